#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tools/gameserver/HttpServer.h"

namespace tools {

// A push service for tests and local play: every request it receives (method, target, headers in the order
// sent, body) is kept in memory and answered with a success reply in the push service's form. It checks
// nothing, so tests can assert exactly what the game sent. What it keeps holds the server key in clear:
// it is for reading in tests, never for printing.
class PushStandIn {
public:
    using Received = HttpRequest;
    using Listener = std::function<void(const Received&)>;

    static constexpr const char* kSendPath = "/fcm/send";

    PushStandIn() = default;
    ~PushStandIn();
    PushStandIn(const PushStandIn&) = delete;
    PushStandIn& operator=(const PushStandIn&) = delete;

    // Listens on 127.0.0.1:port (0: a free port).
    bool start(std::uint16_t port = 0);
    void stop();
    bool running() const { return m_server.running(); }
    std::uint16_t port() const { return m_server.port(); }
    // "http://127.0.0.1:<port>/fcm/send": the game's push endpoint setting.
    std::string endpoint() const;

    std::vector<Received> received() const;
    void clear();
    bool waitForReceived(std::size_t count, std::chrono::milliseconds timeout) const;
    // Called on the connection's thread after each request is kept. Set before start().
    void setListener(Listener listener) { m_listener = std::move(listener); }

private:
    HttpResponse handle(const HttpRequest& request);

    HttpServer m_server;
    Listener m_listener;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Received> m_received;
};

} // namespace tools
