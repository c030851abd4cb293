/*
 * Runs the two background workers of slow motion: one eases the time scale every tick, the other
 * waits out a phase and raises timedOut. They talk to the battle only through the atomics of the
 * shared state, and both stop once sceneEnding is seen after a sleep.
 */
#include "battle/SlowMotionState.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/WorkerThread.h"

// Must only grow, because a timeout worker takes any larger number as a newer phase.
std::atomic<int> SlowMotionState::phaseGeneration{0};

namespace {
std::atomic<int> g_liveWorkers{0};
} // namespace

int SlowMotionState::liveWorkers() {
    return g_liveWorkers.load();
}

// Works on the fraction scale / gameSpeed. At speed 1, target 0.05 and step 0.2, a scale of 1 goes
// to 0.8, then 0.6; max and min stop it at the target. After the phase 0.5 climbs to 0.7, 0.9 and
// 1. A speed of 0 or less returns before the division.
void SlowMotionState::easingTick() {
    float scale = timeScale.load();
    const float speed = gameSpeed.load();
    if (speed <= 0.f) return;
    const float f = scale / speed;
    float next = scale;
    if (slowMotion.load()) {
        float t = target.load();
        if (t < 0.f) t = kDefaultTarget;
        const float s = step.load();
        next = (f >= t ? std::max(t, f - s) : std::min(t, f + s)) * speed;
    } else if (f < 0.99f) {
        const float raised = f + 0.2f;
        next = speed * std::min(1.f, raised);
    }
    // The exchange fails if the scale changed since it was read, which drops this proposal. The
    // flag is raised after the store, so whoever sees it finds the new scale in place.
    if (next != scale && timeScale.compare_exchange_strong(scale, next)) proposalPending = true;
    fadingRequested = true;
}

// Both workers are detached threads that count on the engine's clock from the frame that starts them, so on
// the virtual clock their ticks land on the same frames in every run.
void SlowMotionState::startEasingWorker(const std::shared_ptr<SlowMotionState>& state) {
    ++g_liveWorkers; // counted before the thread runs, so a waiter never sees it missing
    engine::WorkerThread::startDetached([state] { runEasing(state); });
}

void SlowMotionState::startTimeoutWorker(const std::shared_ptr<SlowMotionState>& state, int generation) {
    const float seconds = state->duration.load();
    // One second gives 999960 microseconds, exactly 60 ticks of 16666; the default gives 30.
    const int64_t limit = seconds > 0.f
                              ? static_cast<int64_t>(static_cast<uint64_t>(seconds * kMicrosPerSecond))
                              : kDefaultTimeoutMicros;
    ++g_liveWorkers;
    engine::WorkerThread::startDetached([state, generation, limit] { runTimeout(state, generation, limit); });
}

void SlowMotionState::runEasing(std::shared_ptr<SlowMotionState> state) {
    while (!state->sceneEnding.load()) {
        engine::Clock::sleepFor(kTickMicros);
        // Checked again because the battle may have ended during the sleep.
        if (state->sceneEnding.load()) break;
        state->easingTick();
    }
    state.reset();
    --g_liveWorkers;
}

void SlowMotionState::runTimeout(std::shared_ptr<SlowMotionState> state, int generation, int64_t limit) {
    bool fire = true;
    // Counts whole ticks, so a limit between two ticks rounds up: 0.51 s is 30.6 ticks and fires
    // after 31.
    for (int64_t elapsed = 0; elapsed < limit; elapsed += kTickMicros) {
        engine::Clock::sleepFor(kTickMicros);
        if (state->sceneEnding.load() || phaseGeneration.load() > generation) {
            fire = false;
            break;
        }
    }
    if (fire) state->timedOut = true;
    state.reset();
    --g_liveWorkers;
}
