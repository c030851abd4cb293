#pragma once
// The process's HTTP client. Every request runs on a worker thread of its own (libcurl), so any number may be
// in flight and their replies come back in whatever order they finish. The reply reaches the request's
// callback on the main thread, through the director's main-thread queue, at the start of a frame.
//
// Time-outs are client-wide and in real seconds (the network does not follow the virtual clock):
//   - connect: how long establishing the connection may take;
//   - read: how long the whole transfer may take from its start, connection included. It is a total limit
//     rather than a stall limit, so a server that trickles bytes cannot hold a request open either: no
//     request lives longer than the read time-out.
// A reply body is capped (client-wide, 1 MiB unless set): a larger one breaks the transfer off and fails it,
// so a server cannot make the client hold more than that.
// A transfer that fails (refused, unreachable, timed out, too large) is delivered like any other reply, with
// isSucceed() false, code 0 and an error text.
//
// send, the time-out setters and cancelAll are main-thread calls.
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>

namespace engine {

class HttpRequest;

class HttpClient {
public:
    static constexpr int kDefaultConnectTimeout = 30;
    static constexpr int kDefaultReadTimeout = 60;
    static constexpr std::size_t kDefaultMaxResponseBytes = 1024 * 1024;

    static HttpClient* getInstance();
    // Cancels what is in flight (see cancelAll) and drops the instance; the next getInstance starts afresh
    // with the default time-outs.
    static void destroyInstance();

    // Starts the transfer now. The request is retained until its reply has been delivered (or dropped).
    void send(HttpRequest* request);

    // Seconds; values below 1 are ignored.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return m_connectTimeout; }
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return m_readTimeout; }
    // Bytes of reply body a transfer may receive; 0 is ignored.
    void setMaxResponseBytes(std::size_t bytes);
    std::size_t getMaxResponseBytes() const { return m_maxResponseBytes; }

    // Transfers started and not yet finished on their worker (replies waiting in the main-thread queue are
    // not counted).
    std::size_t getTransfersInFlight() const;

    // Aborts every transfer in flight, waits for their workers and drops every reply not yet delivered, also
    // those already waiting in the main-thread queue: no callback of a request sent before runs afterwards.
    void cancelAll();

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Transfer;
    HttpClient();
    static void run(Transfer& transfer);
    // Joins and forgets workers that have finished. Caller holds m_mutex.
    void reapFinishedLocked();
    // cancelAll; `releaseUndelivered` false leaks what was never delivered (at process exit).
    void abortAll(bool releaseUndelivered);

    int m_connectTimeout = kDefaultConnectTimeout;
    int m_readTimeout = kDefaultReadTimeout;
    std::size_t m_maxResponseBytes = kDefaultMaxResponseBytes;
    mutable std::mutex m_mutex;
    std::list<std::unique_ptr<Transfer>> m_transfers;
};

} // namespace engine
