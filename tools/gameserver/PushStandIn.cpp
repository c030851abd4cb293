/*
 * Records every request an HttpServer hands over, so that tests can look at it later. The server
 * calls handle() on its connection threads, which store the request, wake waiters, run the
 * listener and build a numbered success reply. received(), clear() and waitForReceived() work on
 * the same list from other threads, under one mutex.
 */
#include "tools/gameserver/PushStandIn.h"

namespace tools {

PushStandIn::~PushStandIn() {
    // m_server is declared first and so destroyed last. Stopping here joins its threads while the
    // mutex, list and listener they use still exist.
    stop();
}

bool PushStandIn::start(std::uint16_t port) {
    return m_server.start(port, [this](const HttpRequest& request) { return handle(request); });
}

void PushStandIn::stop() {
    m_server.stop();
}

std::string PushStandIn::endpoint() const {
    return "http://127.0.0.1:" + std::to_string(port()) + kSendPath;
}

std::vector<PushStandIn::Received> PushStandIn::received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

void PushStandIn::clear() {
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

bool PushStandIn::waitForReceived(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    // The predicate is tested before waiting too, so requests that came earlier count. On timeout
    // the result is whether the count has been reached by then.
    return m_changed.wait_for(lock, timeout, [&] { return m_received.size() >= count; });
}

HttpResponse PushStandIn::handle(const HttpRequest& request) {
    std::size_t number = 0;
    {
        std::lock_guard lock(m_mutex);
        m_received.push_back(request);
        // Taken under the same lock as the push, so simultaneous requests get different numbers.
        // After clear() numbering starts again at 1.
        number = m_received.size();
    }
    m_changed.notify_all();
    // Runs after the lock is released, so a listener may call received() or clear() without
    // deadlock.
    if (m_listener) m_listener(request);

    HttpResponse response;
    response.body = R"({"multicast_id":)" + std::to_string(number) +
                    R"(,"success":1,"failure":0,"canonical_ids":0,"results":[{"message_id":"standin-)" +
                    std::to_string(number) + R"("}]})";
    return response;
}

} // namespace tools
