/*
 * Accepts loopback connections on one thread and hands each to a thread of its own, which reads a
 * request, records it, looks up the scripted reply and sends it. Tests and server threads share
 * the replies, the request list and the stop flag under one mutex. One condition variable
 * announces both new requests and the stop, so each waiter rechecks its own condition. Blocking
 * waits on sockets are cut into short polls so that the threads notice a stop.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace support {

namespace {

// Upper limit on one socket wait, and so roughly how long an idle thread takes to see the stop
// flag.
constexpr int kPollMillis = 20;

// Chooses only the phrase after the number. A status not listed here is still sent as scripted,
// with a neutral phrase.
std::string reasonFor(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Strips spaces and tabs at both ends. For " 12 " b is 1 and e is 2, so two characters are kept; a
// blank string gives an empty one.
std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    std::size_t e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool sendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string LoopbackHttpServer::Request::header(const std::string& name) const {
    for (const auto& [n, v] : headers)
        if (::strcasecmp(n.c_str(), name.c_str()) == 0) return v;
    return "";
}

bool LoopbackHttpServer::Request::hasHeader(const std::string& name) const {
    for (const auto& [n, v] : headers)
        if (::strcasecmp(n.c_str(), name.c_str()) == 0) return true;
    return false;
}

// On failure the descriptor stays -1, so ok() answers false and no thread is started.
LoopbackHttpServer::LoopbackHttpServer() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one; getsockname below reads back which it chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return;
    }
    m_listenFd = fd;
    m_port = ntohs(addr.sin_port);
    // Started last, because the thread reads m_listenFd without a lock.
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackHttpServer::setDefaultReply(const Reply& reply) {
    std::lock_guard lock(m_mutex);
    m_default = reply;
}

// A reply set again for the same target replaces the earlier one. The match covers the query too,
// so "/a" does not serve "/a?b=1".
void LoopbackHttpServer::setReply(const std::string& target, const Reply& reply) {
    std::lock_guard lock(m_mutex);
    m_replies[target] = reply;
}

// Answers a copy, so a connection keeps the reply it looked up even if the test changes the script
// meanwhile.
LoopbackHttpServer::Reply LoopbackHttpServer::replyFor(const std::string& target) const {
    std::lock_guard lock(m_mutex);
    auto it = m_replies.find(target);
    return it != m_replies.end() ? it->second : m_default;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t LoopbackHttpServer::requestCount() const {
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

// The list is never cleared, so n is a total since construction: after two requests, waiting for
// one more means passing 3. Returns at once when the count is already reached.
bool LoopbackHttpServer::waitForRequests(std::size_t n, int timeoutMillis) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMillis),
                              [&] { return m_requests.size() >= n; });
}

// True when the full time passed, false when the server is stopping. A wake-up caused by a new
// request leaves the condition false, and the wait goes on for the time left.
bool LoopbackHttpServer::sleepUnlessStopped(int millis) {
    std::unique_lock lock(m_mutex);
    return !m_changed.wait_for(lock, std::chrono::milliseconds(millis), [&] { return m_stopping.load(); });
}

void LoopbackHttpServer::stop() {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return;
        // Set under the mutex so that a waiter cannot check the flag, miss the notification and
        // then sleep on.
        m_stopping = true;
    }
    m_changed.notify_all();
    // The accept thread ends first; after that no connection thread can be added and the list is
    // final.
    if (m_acceptThread.joinable()) m_acceptThread.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        // The threads are moved out and joined without the lock, since a connection thread may
        // still need the mutex to finish.
        threads.swap(m_connectionThreads);
    }
    for (auto& t : threads)
        t.join();
    if (m_listenFd >= 0) ::close(m_listenFd);
    m_listenFd = -1;
}

int LoopbackHttpServer::unusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // Stays 0 when binding or reading back the address fails.
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd); // never listened on: a connection to it is refused
    return port;
}

void LoopbackHttpServer::acceptLoop() {
    while (!m_stopping) {
        pollfd p{m_listenFd, POLLIN, 0};
        int r = ::poll(&p, 1, kPollMillis);
        if (r <= 0 || !(p.revents & POLLIN)) continue;
        int fd = ::accept(m_listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(m_mutex);
        // A finished thread stays in the list until stop() joins it.
        m_connectionThreads.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackHttpServer::serve(int fd) {
    std::string data;
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    bool haveRequest = false;
    char buffer[16384];
    while (!m_stopping) {
        if (headerEnd == std::string::npos) {
            // Looked for again after each read until found, as the header block may arrive in
            // pieces.
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                // Content-Length decides where the body ends (the client sends one request per connection).
                std::size_t pos = data.find("\r\n");
                while (pos < headerEnd) {
                    std::size_t next = data.find("\r\n", pos + 2);
                    std::string line = data.substr(pos + 2, next - pos - 2);
                    std::size_t colon = line.find(':');
                    if (colon != std::string::npos &&
                        ::strcasecmp(trim(line.substr(0, colon)).c_str(), "Content-Length") == 0)
                        contentLength = std::strtoul(trim(line.substr(colon + 1)).c_str(), nullptr, 10);
                    pos = next;
                }
            }
        }
        // The 4 is the blank line's "\r\n\r\n". With headerEnd 21 and a length of 5, the request
        // is complete at 30 bytes. Without a Content-Length the body counts as empty.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) {
            haveRequest = true;
            break;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kPollMillis) <= 0) continue;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    // The peer closed early or the server is stopping: nothing is recorded and no reply is sent.
    if (!haveRequest) {
        ::close(fd);
        return;
    }

    Request request;
    std::size_t lineEnd = data.find("\r\n");
    std::string requestLine = data.substr(0, lineEnd);
    std::size_t sp1 = requestLine.find(' ');
    std::size_t sp2 = requestLine.find(' ', sp1 + 1);
    request.method = requestLine.substr(0, sp1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so two characters from position 4 are
    // taken: "/a".
    request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    std::size_t pos = lineEnd;
    // pos sits on the line break before each header. The last header's break is headerEnd itself,
    // which ends the loop.
    while (pos < headerEnd) {
        std::size_t next = data.find("\r\n", pos + 2);
        std::string line = data.substr(pos + 2, next - pos - 2);
        std::size_t colon = line.find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
        pos = next;
    }
    request.body = data.substr(headerEnd + 4, contentLength);
    // Copied before the request is moved into the list, because the reply lookup still needs it.
    const std::string target = request.target;
    {
        // Recorded before any delay, so waitForRequests can succeed while the client still waits.
        // The lock is released before replyFor, which takes the same mutex.
        std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(request));
    }
    m_changed.notify_all();

    Reply reply = replyFor(target);
    if (reply.never) {
        while (sleepUnlessStopped(kPollMillis)) {
        }
        ::close(fd);
        return;
    }
    if (reply.delayMillis > 0 && !sleepUnlessStopped(reply.delayMillis)) {
        ::close(fd);
        return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonFor(reply.status) + "\r\n";
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n";
    // Extra header lines are scripted without their line break, which is added here.
    for (const auto& h : reply.headers)
        out += h + "\r\n";
    out += "\r\n";
    out += reply.body;
    sendAll(fd, out);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

} // namespace support
