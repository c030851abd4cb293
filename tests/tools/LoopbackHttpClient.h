#pragma once
// A tiny blocking HTTP/1.1 client for the stand-in tests: one request per connection, reply read to the
// end of the stream (the stand-ins always close). Deliberately separate from the engine's client.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace toolstest {

struct HttpReply {
    bool received = false; // a status line came back
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string raw;

    std::string header(const std::string& name) const;
};

// Connects to 127.0.0.1:port; -1 when refused.
int connectLoopback(std::uint16_t port);

// Sends `bytes` as they are, then reads the reply until the server closes (5 s limit).
HttpReply sendRaw(std::uint16_t port, const std::string& bytes);

// POST with Content-Length and the given extra header lines ("Name: value").
HttpReply post(std::uint16_t port, const std::string& path, const std::string& body,
               const std::vector<std::string>& headerLines = {});

// Reads from a connected socket until the server closes it or the time runs out, and parses the reply.
HttpReply readReply(int fd, int timeoutMs = 5000);

} // namespace toolstest
