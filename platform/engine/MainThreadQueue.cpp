/*
 * Collects functions under a lock and runs them in batches on the draining thread.
 */
#include "engine/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::post(std::function<void()> fn) {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(fn));
}

std::size_t MainThreadQueue::drain() {
    {
        std::lock_guard lock(m_mutex);
        // Swapping lets the functions run unlocked, so they can call post() without deadlock.
        m_running.swap(m_queue);
    }
    const std::size_t n = m_running.size();
    for (auto& fn : m_running)
        fn();
    m_running.clear();
    return n;
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

} // namespace engine
