#pragma once
// Work handed to the main thread from any thread; the frame loop drains it at the start of each frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void post(std::function<void()> fn);
    // Runs everything posted so far, in posting order; work posted while draining waits for the next drain.
    std::size_t drain();
    std::size_t pending() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_queue;
    std::vector<std::function<void()>> m_running;
};

} // namespace engine
