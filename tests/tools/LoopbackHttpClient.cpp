/*
 * A small blocking HTTP client for tests against a server on the loopback address. post builds the
 * request text, sendRaw opens a connection and sends it, readReply gathers bytes, and parse splits
 * them into status, headers and body. Content-Length is not used to find the end of a reply:
 * reading stops when the server closes or the time is up, so a connection left open costs the
 * whole time-out.
 */
#include "LoopbackHttpClient.h"

#include <cctype>
#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace toolstest {

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Without a complete head and an HTTP/1.1 status line, only raw is filled in and received is not
// set. In "HTTP/1.1 200 OK" the status is the three characters from index 9.
HttpReply parse(std::string raw) {
    HttpReply reply;
    reply.raw = raw;
    std::size_t headEnd = raw.find("\r\n\r\n");
    if (headEnd == std::string::npos || !raw.starts_with("HTTP/1.1 ") || raw.size() < 12) return reply;
    reply.received = true;
    reply.status = std::atoi(raw.substr(9, 3).c_str());
    std::size_t pos = raw.find("\r\n") + 2;
    while (pos < headEnd) {
        std::size_t end = raw.find("\r\n", pos);
        std::string line = raw.substr(pos, end - pos);
        std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            // A header with nothing after its colon gets an empty value.
            std::size_t v = line.find_first_not_of(' ', colon + 1);
            reply.headers.emplace_back(line.substr(0, colon), v == std::string::npos ? "" : line.substr(v));
        }
        pos = end + 2;
    }
    reply.body = raw.substr(headEnd + 4);
    return reply;
}

} // namespace

// Names match in any case and the first match wins; a missing header gives an empty string.
std::string HttpReply::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (lower(key) == lower(name)) return value;
    }
    return {};
}

// The caller owns the descriptor and must close it; -1 means no connection.
int connectLoopback(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

HttpReply readReply(int fd, int timeoutMs) {
    // Fixed once for the whole reply, so a server that trickles bytes cannot extend it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string raw;
    char chunk[8192];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        // Zero is the server's close, the normal end. After an error, too, what has arrived so far
        // is parsed.
        if (n <= 0) break;
        raw.append(chunk, static_cast<std::size_t>(n));
    }
    return parse(std::move(raw));
}

HttpReply sendRaw(std::uint16_t port, const std::string& bytes) {
    int fd = connectLoopback(port);
    if (fd < 0) return {};
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        // The server may refuse a request and close before all of it is sent, so its reply is
        // still read.
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    HttpReply reply = readReply(fd);
    ::close(fd);
    return reply;
}

// Header lines are passed without their line ends, which are added here.
HttpReply post(std::uint16_t port, const std::string& path, const std::string& body,
               const std::vector<std::string>& headerLines) {
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
    for (const std::string& line : headerLines)
        request += line + "\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    return sendRaw(port, request);
}

} // namespace toolstest
