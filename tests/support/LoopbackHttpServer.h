#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of the HTTP client. It listens on a free port from the
// moment it is made, serves each connection on a thread of its own (one request per connection), records
// every request (method, target, headers, body) and answers as scripted: a status and body, optionally after
// a delay, or not at all (the connection is held open until the server stops).
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace support {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMillis = 0;
        bool never = false;               // read the request, then never answer
        std::vector<std::string> headers; // extra header lines
    };

    struct Request {
        std::string method;
        std::string target;                                       // path and query as sent
        std::vector<std::pair<std::string, std::string>> headers; // names and values as sent, in order
        std::string body;

        // The first header of that name (case-insensitive), or "".
        std::string header(const std::string& name) const;
        bool hasHeader(const std::string& name) const;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer(); // stops
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool ok() const { return m_listenFd >= 0; }
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path = "/") const;

    // The reply for targets without one of their own.
    void setDefaultReply(const Reply& reply);
    // The reply for one exact target ("/a?b=1").
    void setReply(const std::string& target, const Reply& reply);

    std::vector<Request> requests() const;
    std::size_t requestCount() const;
    // Waits (real time) until at least n requests were read in full; false after timeoutMillis.
    bool waitForRequests(std::size_t n, int timeoutMillis = 5000) const;

    // Closes the listening socket and every connection, joins every thread.
    void stop();

    // A loopback port with nothing listening on it (bound, then closed).
    static int unusedPort();

private:
    void acceptLoop();
    void serve(int fd);
    Reply replyFor(const std::string& target) const;
    bool sleepUnlessStopped(int millis);

    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    Reply m_default;
    std::map<std::string, Reply> m_replies;
    std::vector<Request> m_requests;
    std::thread m_acceptThread;
    std::vector<std::thread> m_connectionThreads;
};

} // namespace support
