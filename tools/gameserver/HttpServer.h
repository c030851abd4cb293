#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tools {

// One parsed request. Header names keep the case the client sent; lookups ignore case.
struct HttpRequest {
    std::string method;
    std::string target;  // as sent, query included
    std::string path;    // target without the query
    std::string version; // "HTTP/1.0" or "HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The value of the first header with that name (case-insensitive), or "" when absent.
    std::string header(std::string_view name) const;
};

// Reads a request head (the request line and header lines, without the blank line) into `request`: 0, or
// the error status the server answers with.
int parseRequestHead(std::string_view head, HttpRequest& request);
// The body length the head announces: -1, with the error status in `status`, when it is unusable.
long long requestBodyLength(const HttpRequest& request, int& status);

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
};

// A small HTTP/1.1 server on the loopback interface, for tools and tests only. One request per connection
// (every reply closes it), bodies sized by Content-Length, one thread per connection with a cap on how many
// run at once. The head must arrive within kHeaderTimeoutMs of the connection, the whole request within
// kRequestTimeoutMs of it: a client that trickles its head or its body is answered 408 then, however slowly
// it keeps sending. The cap is well above what a test or a few devices open at once, so a burst of clients
// is answered in full; when every slot is taken all the same, the connection that has spent longest
// sending a request it has begun is dropped for the newcomer (one that has sent nothing yet, as a newly
// accepted one of a burst, is never chosen), so slow clients cannot keep the others out. Requests that break
// the size limits or the grammar are answered with a 4xx status by the server itself and never reach the
// handler. The handler may be called from several threads at once.
class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    static constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
    static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;
    static constexpr std::size_t kMaxConnections = 512;
    static constexpr int kHeaderTimeoutMs = 3000;
    static constexpr int kRequestTimeoutMs = 10000;

    HttpServer() = default;
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free port). False when already running or the port cannot be
    // bound.
    bool start(std::uint16_t port, Handler handler);
    // Closes the listening socket, breaks off open connections and joins every thread. Safe to call twice.
    void stop();
    bool running() const { return m_listenFd >= 0; }
    // The bound port, 0 when not running.
    std::uint16_t port() const { return m_port; }

private:
    struct Connection {
        int fd = -1;
        std::thread thread;
        std::atomic<bool> done{false};
        std::atomic<bool> readingHead{true};
        std::atomic<bool> begun{false};  // some of the request has arrived
        std::atomic<bool> reading{true}; // the request is not complete yet
        std::chrono::steady_clock::time_point opened;
        bool evicted = false; // under m_connectionsMutex
    };

    void acceptLoop();
    // Connections still counted against kMaxConnections. Caller holds m_connectionsMutex.
    std::size_t live() const;
    void evictSlowestRequestLocked();
    void serve(Connection& connection);
    void reapFinished(bool all);

    Handler m_handler;
    int m_listenFd = -1;
    int m_wakePipe[2] = {-1, -1};
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    std::mutex m_connectionsMutex;
    std::list<std::unique_ptr<Connection>> m_connections;
};

} // namespace tools
