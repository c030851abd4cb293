#include "engine/Clock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/AndroidLog.h"

namespace engine {
namespace {

// How long one frame waits, in all, for the workers it released (and the workers started since the last
// frame) to reach their next sleep. Each tick lands on its frame however slowly the system schedules the
// threads (a new thread under a thread sanitizer on a busy machine can take a second to run at all): the
// frame waits for it, so one seed plays one game. Only a worker that has not slept for this long counts as
// hung: the wait gives up, says so, and later frames wait only the short time until every worker has slept
// again, so a hung worker cannot stall the game.
constexpr auto kBarrierTimeout = std::chrono::seconds(20);
constexpr auto kStalledBarrierTimeout = std::chrono::milliseconds(200);

struct Sleeper {
    int64_t deadline;
    uint64_t lastRound; // the release round that last woke this thread (0: never)
    bool released;
    int64_t releasedAt; // virtual time of the release: the base of the thread's next sleep
};

struct ClockState {
    std::mutex mutex;
    std::condition_variable sleepers; // workers wait here
    std::condition_variable barrier;  // the frame loop waits here
    std::atomic<Clock::Mode> mode{Clock::Mode::Real};
    int64_t virtualMicros = 0;
    double virtualWallOffset = 1767225600.0;
    uint64_t generation = 0; // bumped by reset(): every sleeper returns
    uint64_t round = 0;      // bumped by each releaseDueSleepers()
    int running = 0;         // workers released or started that have not slept (or ended) yet
    bool stalled = false;    // a frame gave up on a worker; cleared when all have slept again
    std::vector<Sleeper*> sleeping;
    std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();
};

// Lives as long as the process and is never destroyed: a detached worker may still be waiting on it while the
// process exits, and destroying a condition variable that has a waiter never returns.
ClockState& state() {
    static ClockState* s = new ClockState();
    return *s;
}

// What the clock knows about the calling worker: whether it counts as running (released, or started and not
// yet asleep), and the virtual time its next sleep counts from.
struct WorkerMark {
    bool running = false;
    uint64_t generation = 0;
    bool hasBase = false;
    int64_t base = 0;
    uint64_t lastRound = 0;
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
    ~WorkerMark() {
        if (running) {
            ClockState& s = state();
            std::lock_guard lock(s.mutex);
            clearLocked(s);
        }
    }
};
thread_local WorkerMark t_mark;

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
    const uint64_t round = ++s.round;
    const auto giveUp =
        std::chrono::steady_clock::now() + (s.stalled ? kStalledBarrierTimeout : kBarrierTimeout);
    for (;;) {
        // Every due sleeper is counted as running before it wakes, so the wait below cannot pass before it
        // has had its turn. A worker started since the last frame reaches its first sleep during the wait;
        // the next pass releases it if that sleep is already due. A thread wakes at most once per frame.
        bool woke = false;
        for (Sleeper* sleeper : s.sleeping) {
            if (!sleeper->released && sleeper->lastRound != round && sleeper->deadline <= s.virtualMicros) {
                sleeper->released = true;
                sleeper->releasedAt = s.virtualMicros;
                ++s.running;
                woke = true;
            }
        }
        if (s.running == 0) {
            s.stalled = false;
            return;
        }
        if (woke) s.sleepers.notify_all();
        if (!s.barrier.wait_until(lock, giveUp, [&] { return s.running == 0; })) {
            if (!s.stalled) {
                const int running = s.running;
                lock.unlock();
                androidLog(ANDROID_LOG_WARN, "Clock",
                           "%d worker(s) did not reach their sleep in %lld s: frames go on without them",
                           running,
                           static_cast<long long>(
                               std::chrono::duration_cast<std::chrono::seconds>(kBarrierTimeout).count()));
                lock.lock();
            }
            s.stalled = true;
            return;
        }
    }
}

void Clock::sleepFor(int64_t microseconds) {
    ClockState& s = state();
    if (s.mode != Mode::Virtual) {
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
        return;
    }
    std::unique_lock lock(s.mutex);
    t_mark.clearLocked(s);
    const uint64_t gen = s.generation;
    const bool counted = t_mark.hasBase && t_mark.generation == gen;
    const int64_t base = counted ? t_mark.base : s.virtualMicros;
    Sleeper me{base + microseconds, counted ? t_mark.lastRound : 0, false, 0};
    s.sleeping.push_back(&me);
    while (!me.released && s.generation == gen && s.mode == Mode::Virtual) {
        // The timed wait only guards against a missed wake-up; time itself comes from the frame loop.
        s.sleepers.wait_for(lock, std::chrono::milliseconds(50));
    }
    std::erase(s.sleeping, &me);
    t_mark.hasBase = false;
    // Released by the frame loop: counted as running until this thread sleeps again or ends, and its next
    // sleep counts from the frame that woke it.
    if (me.released && s.generation == gen) {
        t_mark.set(gen);
        t_mark.hasBase = true;
        t_mark.base = me.releasedAt;
        t_mark.lastRound = s.round;
    }
}

int Clock::sleeperCount() {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.sleeping.size());
}

Clock::WorkerTicket Clock::registerWorker() {
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.mode != Mode::Virtual) return {};
    ++s.running;
    return WorkerTicket{true, s.generation, s.virtualMicros};
}

void Clock::enterWorker(const WorkerTicket& ticket) {
    if (!ticket.counted) return;
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    if (ticket.generation != s.generation) return; // the clock was reset meanwhile: the count is gone
    t_mark.set(ticket.generation);
    t_mark.hasBase = true;
    t_mark.base = ticket.startMicros;
    t_mark.lastRound = 0;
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
    s.stalled = false;
    s.sleepers.notify_all();
    s.barrier.notify_all();
}

} // namespace engine
