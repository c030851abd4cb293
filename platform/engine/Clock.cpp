#include "engine/Clock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

// How long the frame loop waits for a released worker to reach its next sleep. A worker that does real work
// between sleeps gets this long each frame; one that hangs cannot stall the game.
constexpr auto kBarrierTimeout = std::chrono::milliseconds(200);

struct Sleeper {
    int64_t deadline;
    bool released;
};

struct ClockState {
    std::mutex mutex;
    std::condition_variable sleepers; // workers wait here
    std::condition_variable barrier;  // the frame loop waits here
    std::atomic<Clock::Mode> mode{Clock::Mode::Real};
    int64_t virtualMicros = 0;
    double virtualWallOffset = 1767225600.0;
    uint64_t generation = 0; // bumped by reset(): every sleeper returns
    int running = 0;         // workers released this frame that have not slept again yet
    std::vector<Sleeper*> sleeping;
    std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();
};

ClockState& state() {
    static ClockState s;
    return s;
}

// Marks the calling worker as "released and running" until it sleeps again or its thread ends.
struct RunningMark {
    bool running = false;
    uint64_t generation = 0;
    void set(uint64_t gen) {
        running = true;
        generation = gen;
    }
    void clearLocked(ClockState& s) {
        if (running) {
            running = false;
            if (generation != s.generation) return; // counted before a reset: already forgotten
            --s.running;
            s.barrier.notify_all();
        }
    }
    ~RunningMark() {
        if (running) {
            ClockState& s = state();
            std::lock_guard lock(s.mutex);
            clearLocked(s);
        }
    }
};
thread_local RunningMark t_mark;

} // namespace

void Clock::setMode(Mode mode) {
    state().mode = mode;
}
Clock::Mode Clock::getMode() {
    return state().mode;
}

int64_t Clock::currentMillis() {
    ClockState& s = state();
    if (s.mode == Mode::Virtual) {
        std::lock_guard lock(s.mutex);
        return s.virtualMicros / 1000;
    }
    auto d = std::chrono::steady_clock::now() - s.realStart;
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

double Clock::wallSeconds() {
    ClockState& s = state();
    if (s.mode == Mode::Virtual) {
        std::lock_guard lock(s.mutex);
        return s.virtualWallOffset + static_cast<double>(s.virtualMicros) / 1e6;
    }
    auto d = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(d).count();
}

std::tm Clock::localTime() {
    std::time_t t = wallTime();
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void Clock::advance(double seconds) {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    s.virtualMicros += static_cast<int64_t>(seconds * 1e6 + 0.5);
}

void Clock::setWallSeconds(double seconds) {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    s.virtualWallOffset = seconds - static_cast<double>(s.virtualMicros) / 1e6;
}

void Clock::releaseDueSleepers() {
    ClockState& s = state();
    if (s.mode != Mode::Virtual) return;
    std::unique_lock lock(s.mutex);
    // Every due sleeper is counted as running before it wakes, so the wait below cannot pass before it has
    // had its turn.
    for (Sleeper* sleeper : s.sleeping) {
        if (!sleeper->released && sleeper->deadline <= s.virtualMicros) {
            sleeper->released = true;
            ++s.running;
        }
    }
    if (s.running == 0) return;
    s.sleepers.notify_all();
    s.barrier.wait_for(lock, kBarrierTimeout, [&] { return s.running == 0; });
}

void Clock::sleepFor(int64_t microseconds) {
    ClockState& s = state();
    if (s.mode != Mode::Virtual) {
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
        return;
    }
    std::unique_lock lock(s.mutex);
    t_mark.clearLocked(s);
    Sleeper me{s.virtualMicros + microseconds, false};
    const uint64_t gen = s.generation;
    s.sleeping.push_back(&me);
    while (!me.released && s.generation == gen && s.mode == Mode::Virtual) {
        // The timed wait only guards against a missed wake-up; time itself comes from the frame loop.
        s.sleepers.wait_for(lock, std::chrono::milliseconds(50));
    }
    std::erase(s.sleeping, &me);
    // Released by the frame loop: counted as running until this thread sleeps again or ends.
    if (me.released && s.generation == gen) t_mark.set(gen);
}

int Clock::sleeperCount() {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.sleeping.size());
}

void Clock::reset(Mode mode, double wallEpochSeconds) {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    s.mode = mode;
    s.virtualMicros = 0;
    s.virtualWallOffset = wallEpochSeconds;
    s.realStart = std::chrono::steady_clock::now();
    ++s.generation;
    s.running = 0;
    s.sleepers.notify_all();
    s.barrier.notify_all();
}

} // namespace engine
