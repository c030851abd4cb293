#include "tools/gameserver/HttpServer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <string_view>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tools {

namespace {

using Clock = std::chrono::steady_clock;

// Short poll slices so a stopping server is noticed quickly even while a client sits idle.
constexpr int kPollSliceMs = 100;
// After the reply, unread input is drained for a moment so closing does not reset the connection
// before the client has read the reply.
constexpr int kDrainMs = 200;
constexpr std::size_t kDrainBytes = 64 * 1024;

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), isTokenChar);
}

std::string_view trimOws(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

const char* reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}

int remainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, kPollSliceMs));
}

bool sendAll(int fd, std::string_view data, Clock::time_point deadline, const std::atomic<bool>& stopping) {
    while (!data.empty()) {
        if (stopping.load() || Clock::now() >= deadline) return false;
        pollfd p{fd, POLLOUT, 0};
        int ready = ::poll(&p, 1, remainingMs(deadline));
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string serialise(const HttpResponse& response) {
    std::string out =
        "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    return out;
}

HttpResponse errorResponse(int status) {
    HttpResponse r;
    r.status = status;
    r.contentType = "text/plain; charset=utf-8";
    r.body = std::string(reasonPhrase(status)) + "\n";
    return r;
}

// Outcome of reading one request: either a request for the handler or a status the server answers itself
// (0 means: say nothing, the peer went away or the server is stopping).
struct ReadResult {
    bool complete = false;
    int errorStatus = 0;
};

// The head has its own, shorter time; the whole request has one time from the connection on, so a client that
// trickles its head or its body holds a slot for that long at most (and less when the slots run out, see
// acceptLoop).
ReadResult readRequest(int fd, HttpRequest& request, const std::atomic<bool>& stopping,
                       std::atomic<bool>& readingHead, std::atomic<bool>& begun, Clock::time_point opened) {
    Clock::time_point deadline = opened + std::chrono::milliseconds(HttpServer::kHeaderTimeoutMs);
    std::string buffer;
    std::size_t headEnd = std::string::npos;
    long long wanted = -1; // body length, known once the head is parsed
    bool continueSent = false;
    char chunk[8192];

    for (;;) {
        if (headEnd == std::string::npos) {
            headEnd = buffer.find("\r\n\r\n");
            if (headEnd == std::string::npos && buffer.size() > HttpServer::kMaxHeaderBytes)
                return {false, 431};
            if (headEnd != std::string::npos) {
                if (headEnd > HttpServer::kMaxHeaderBytes) return {false, 431};
                if (int status = parseRequestHead(std::string_view(buffer).substr(0, headEnd), request))
                    return {false, status};
                int status = 0;
                wanted = requestBodyLength(request, status);
                if (wanted < 0) return {false, status};
                readingHead = false;
                deadline = opened + std::chrono::milliseconds(HttpServer::kRequestTimeoutMs);
            }
        }
        if (headEnd != std::string::npos) {
            std::size_t bodyStart = headEnd + 4;
            std::size_t have = buffer.size() - bodyStart;
            if (have >= static_cast<std::size_t>(wanted)) {
                request.body = buffer.substr(bodyStart, static_cast<std::size_t>(wanted));
                return {true, 0};
            }
            // Some clients hold a larger body back until the server agrees to take it.
            if (!continueSent && equalsIgnoreCase(request.header("Expect"), "100-continue")) {
                continueSent = true;
                if (!sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n", deadline, stopping)) return {false, 0};
            }
        }

        if (stopping.load()) return {false, 0};
        if (Clock::now() >= deadline) return {false, 408};
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, remainingMs(deadline));
        if (ready < 0 && errno != EINTR) return {false, 0};
        if (ready <= 0) continue;
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return {false, 0};
        }
        if (n == 0) return {false, buffer.empty() ? 0 : 400}; // closed mid-request
        buffer.append(chunk, static_cast<std::size_t>(n));
        begun = true;
    }
}

void finishConnection(int fd, const HttpResponse& response, const std::atomic<bool>& stopping) {
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(HttpServer::kRequestTimeoutMs);
    if (!sendAll(fd, serialise(response), deadline, stopping)) return;
    ::shutdown(fd, SHUT_WR);
    const Clock::time_point drainUntil = Clock::now() + std::chrono::milliseconds(kDrainMs);
    std::size_t drained = 0;
    char chunk[4096];
    while (drained < kDrainBytes && !stopping.load() && Clock::now() < drainUntil) {
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, remainingMs(drainUntil));
        if (ready < 0 && errno != EINTR) return;
        if (ready <= 0) continue;
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return;
        drained += static_cast<std::size_t>(n);
    }
}

} // namespace

// Parses the head (request line and header lines, without the blank line). Returns 0 or an error status.
int parseRequestHead(std::string_view head, HttpRequest& request) {
    std::size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);

    std::size_t sp1 = requestLine.find(' ');
    std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : requestLine.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos || requestLine.find(' ', sp2 + 1) != std::string_view::npos) return 400;
    std::string_view method = requestLine.substr(0, sp1);
    std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string_view version = requestLine.substr(sp2 + 1);
    if (!isToken(method) || target.empty() || target.front() != '/') return 400;
    for (char c : target) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return 400;
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        return version.starts_with("HTTP/") ? 505 : 400;
    }
    request.method = method;
    request.target = target;
    request.path = target.substr(0, target.find('?'));
    request.version = version;

    while (!rest.empty()) {
        std::size_t end = rest.find("\r\n");
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        if (line.empty()) return 400;
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return 400;
        std::string_view name = line.substr(0, colon);
        if (!isToken(name)) return 400; // also rejects folded lines and space before the colon
        std::string_view value = trimOws(line.substr(colon + 1));
        for (char c : value) {
            auto u = static_cast<unsigned char>(c);
            if ((u < 0x20 && c != '\t') || u == 0x7F) return 400;
        }
        request.headers.emplace_back(std::string(name), std::string(value));
    }
    return 0;
}

// Reads the body length from the headers: -1 with an error status in `status` when they are unusable.
long long requestBodyLength(const HttpRequest& request, int& status) {
    long long length = 0;
    bool seen = false;
    for (const auto& [name, value] : request.headers) {
        if (equalsIgnoreCase(name, "Transfer-Encoding")) {
            status = 501;
            return -1;
        }
        if (!equalsIgnoreCase(name, "Content-Length")) continue;
        long long parsed = 0;
        const char* first = value.data();
        const char* last = value.data() + value.size();
        if (value.empty() || value.size() > 12 ||
            !std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) {
            status = 400;
            return -1;
        }
        std::from_chars(first, last, parsed);
        if (seen && parsed != length) {
            status = 400;
            return -1;
        }
        seen = true;
        length = parsed;
    }
    if (length > static_cast<long long>(HttpServer::kMaxBodyBytes)) {
        status = 413;
        return -1;
    }
    return length;
}

std::string HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoreCase(key, name)) return value;
    }
    return {};
}

HttpServer::~HttpServer() {
    stop();
}

bool HttpServer::start(std::uint16_t port, Handler handler) {
    if (running() || !handler) return false;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return false;
    }
    if (::pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(fd);
        m_wakePipe[0] = m_wakePipe[1] = -1;
        return false;
    }
    m_handler = std::move(handler);
    m_listenFd = fd;
    m_port = ntohs(address.sin_port);
    m_stopping = false;
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

void HttpServer::stop() {
    if (!running()) return;
    m_stopping = true;
    char wake = 1;
    [[maybe_unused]] ssize_t ignored = ::write(m_wakePipe[1], &wake, 1);
    if (m_acceptThread.joinable()) m_acceptThread.join();
    {
        std::lock_guard lock(m_connectionsMutex);
        for (auto& connection : m_connections)
            ::shutdown(connection->fd, SHUT_RDWR);
    }
    reapFinished(true);
    ::close(m_listenFd);
    ::close(m_wakePipe[0]);
    ::close(m_wakePipe[1]);
    m_listenFd = -1;
    m_wakePipe[0] = m_wakePipe[1] = -1;
    m_port = 0;
    m_handler = nullptr;
}

void HttpServer::acceptLoop() {
    while (!m_stopping.load()) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        int ready = ::poll(fds, 2, 1000);
        reapFinished(false);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0 || !(fds[0].revents & POLLIN)) continue;
        int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) continue;

        std::lock_guard lock(m_connectionsMutex);
        if (live() >= kMaxConnections) evictSlowestRequestLocked();
        if (live() >= kMaxConnections || m_connections.size() >= 2 * kMaxConnections) {
            // Too many at once: say so without a thread and move on.
            std::string busy = serialise(errorResponse(503));
            [[maybe_unused]] ssize_t ignored = ::send(client, busy.data(), busy.size(), MSG_NOSIGNAL);
            ::close(client);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->fd = client;
        connection->opened = Clock::now();
        Connection* raw = connection.get();
        m_connections.push_back(std::move(connection));
        raw->thread = std::thread([this, raw] {
            serve(*raw);
            // The peer sees the end at once; the descriptor itself is closed when the thread is reaped.
            ::shutdown(raw->fd, SHUT_RDWR);
            raw->done = true;
        });
    }
}

void HttpServer::serve(Connection& connection) {
    HttpRequest request;
    ReadResult read = readRequest(connection.fd, request, m_stopping, connection.readingHead,
                                  connection.begun, connection.opened);
    connection.reading = false;
    if (!read.complete) {
        if (read.errorStatus != 0)
            finishConnection(connection.fd, errorResponse(read.errorStatus), m_stopping);
        return;
    }
    finishConnection(connection.fd, m_handler(request), m_stopping);
}

std::size_t HttpServer::live() const {
    std::size_t n = 0;
    for (const auto& connection : m_connections)
        if (!connection->evicted && !connection->done) ++n;
    return n;
}

void HttpServer::evictSlowestRequestLocked() {
    // The connection that has spent longest on a request it has begun gives its slot up: an ordinary client
    // sends its request at once, so only a trickling one is ever this far behind. One that has sent nothing
    // yet may be a newcomer of a burst whose thread has not read yet: it keeps its slot.
    Connection* oldest = nullptr;
    for (const auto& connection : m_connections)
        if (!connection->evicted && !connection->done && connection->reading && connection->begun &&
            (!oldest || connection->opened < oldest->opened))
            oldest = connection.get();
    if (!oldest) return;
    oldest->evicted = true;
    ::shutdown(oldest->fd, SHUT_RDWR); // its thread sees the end at its next poll and finishes
}

void HttpServer::reapFinished(bool all) {
    std::list<std::unique_ptr<Connection>> finished;
    {
        std::lock_guard lock(m_connectionsMutex);
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            if (all || (*it)->done.load()) {
                finished.push_back(std::move(*it));
                it = m_connections.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Joined outside the lock; the socket is closed only after its thread is gone, so stop() never
    // shuts down a descriptor number that has already been reused.
    for (auto& connection : finished) {
        if (connection->thread.joinable()) connection->thread.join();
        ::close(connection->fd);
    }
}

} // namespace tools
