#pragma once
// The one clock of the process. The frame loop, the millisecond clock, wall-clock seconds, local time and the
// sleeps of worker threads all read it. In real mode it follows the system clocks; in virtual mode time moves
// only when the frame loop advances it, so a test steps a whole game, workers included, deterministically.
#include <cstdint>
#include <ctime>

namespace engine {

class Clock {
public:
    enum class Mode { Real, Virtual };

    static void setMode(Mode mode);
    static Mode getMode();
    static bool isVirtual() { return getMode() == Mode::Virtual; }

    // Milliseconds since an arbitrary start (monotonic).
    static int64_t currentMillis();
    // Seconds since the epoch (wall clock).
    static double wallSeconds();
    static std::time_t wallTime() { return static_cast<std::time_t>(wallSeconds()); }
    // Local calendar time of the wall clock.
    static std::tm localTime();

    // Virtual mode only: moves virtual time forward (the frame loop calls this once per frame) without waking
    // sleepers; releaseDueSleepers() does that.
    static void advance(double seconds);
    // Virtual mode only: sets the wall clock (seconds since the epoch) without moving the monotonic clock.
    static void setWallSeconds(double seconds);
    // Virtual mode: wakes every worker whose sleep has ended and waits until each of them has gone back to
    // sleep or ended, so the ticks due in a frame run before the frame's main-thread work.
    static void releaseDueSleepers();

    // For worker threads: sleeps for the given time on this clock. In virtual mode it returns when virtual
    // time has advanced that far (or when the clock is reset). The time counts from the frame that last woke
    // the thread, or, for a registered worker's first sleep, from the moment it was registered.
    static void sleepFor(int64_t microseconds);
    // Workers sleeping on the virtual clock right now (tests wait for a worker to reach its sleep).
    static int sleeperCount();

    // Workers on the virtual clock from the moment they are started (engine::WorkerThread does all of this).
    // registerWorker(), called on the starting thread before the worker starts, counts the worker as running:
    // the next frame waits for it to reach its first sleep, and that sleep counts from the virtual time of
    // the call, so a worker's ticks land on the same frames however the new thread is scheduled. The worker
    // calls enterWorker(ticket) first thing. In real mode the ticket is empty and both do nothing.
    struct WorkerTicket {
        bool counted = false;
        uint64_t generation = 0;
        int64_t startMicros = 0;
    };
    static WorkerTicket registerWorker();
    static void enterWorker(const WorkerTicket& ticket);

    // Back to a fresh virtual (or real) clock: monotonic 0, wall clock at the given epoch second. Sleepers
    // are released: each returns from sleepFor at once and its thread should look at its own stop flag. The
    // clock itself is never destroyed, so a worker still asleep when the process exits does not hold it up.
    static void reset(Mode mode, double wallEpochSeconds = 1767225600.0 /* 2026-01-01 00:00 UTC */);
};

} // namespace engine
