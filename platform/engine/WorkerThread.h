#pragma once
// A thread that counts on the engine's clock from the moment it is started.
//
// Start every game worker that sleeps through Clock::sleepFor with this class rather than std::thread: on the
// virtual clock the worker is registered before its thread exists, so the next frame waits for it to reach
// its first sleep, and that sleep counts from the frame in which it was started. Its ticks then land on the
// same frames in every run, however late the system gets the thread going. On the real clock it is a plain
// thread.
//
//   engine::WorkerThread::startDetached([flag] {
//       for (int i = 0; i < 36 && !flag->ending; ++i) {
//           engine::Clock::sleepFor(16667);
//           engine::Director::getInstance()->runOnMainThread([=] { /* one step of the easing */ });
//       }
//   });
//
// A worker that outlives its scene must look at a flag of its own after every sleep: a clock reset (the test
// harness does one after each test) wakes every sleeper at once, and a worker still asleep when the process
// exits never holds the exit up.
#include <functional>
#include <thread>

namespace engine {

class WorkerThread {
public:
    WorkerThread() = default;
    // Registers the worker with the clock, then starts body on a new thread.
    explicit WorkerThread(std::function<void()> body);
    WorkerThread(WorkerThread&&) noexcept = default;
    WorkerThread& operator=(WorkerThread&& other) noexcept;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    // Joins a thread that is still joinable.
    ~WorkerThread();

    bool joinable() const { return m_thread.joinable(); }
    void join();
    void detach();

    // Starts a worker nobody joins.
    static void startDetached(std::function<void()> body);

private:
    std::thread m_thread;
};

} // namespace engine
