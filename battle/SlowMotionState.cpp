#include "battle/SlowMotionState.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Clock.h"

std::atomic<int> SlowMotionState::phaseGeneration{0};

namespace {
std::atomic<int> g_liveWorkers{0};

// On the virtual clock a new worker must be asleep before the frame loop moves time on, or its ticks would
// start a frame late: the starter waits (briefly, in real time) until one more sleeper is counted.
void waitForFirstSleep(int sleepersBefore, const std::atomic<bool>& ended) {
    if (!engine::Clock::isVirtual()) return;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (engine::Clock::sleeperCount() <= sleepersBefore && !ended.load() &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
}

} // namespace

int SlowMotionState::liveWorkers() {
    return g_liveWorkers.load();
}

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
    if (next != scale && timeScale.compare_exchange_strong(scale, next)) proposalPending = true;
    fadingRequested = true;
}

void SlowMotionState::startEasingWorker(const std::shared_ptr<SlowMotionState>& state) {
    auto ended = std::make_shared<std::atomic<bool>>(false);
    const int before = engine::Clock::sleeperCount();
    ++g_liveWorkers; // counted before the thread runs, so a waiter never sees it missing
    std::thread([state, ended] {
        runEasing(state);
        *ended = true;
    }).detach();
    waitForFirstSleep(before, *ended);
}

void SlowMotionState::startTimeoutWorker(const std::shared_ptr<SlowMotionState>& state, int generation) {
    const float seconds = state->duration.load();
    const int64_t limit = seconds > 0.f
                              ? static_cast<int64_t>(static_cast<uint64_t>(seconds * kMicrosPerSecond))
                              : kDefaultTimeoutMicros;
    auto ended = std::make_shared<std::atomic<bool>>(false);
    const int before = engine::Clock::sleeperCount();
    ++g_liveWorkers;
    std::thread([state, generation, limit, ended] {
        runTimeout(state, generation, limit);
        *ended = true;
    }).detach();
    waitForFirstSleep(before, *ended);
}

void SlowMotionState::runEasing(std::shared_ptr<SlowMotionState> state) {
    while (!state->sceneEnding.load()) {
        engine::Clock::sleepFor(kTickMicros);
        if (state->sceneEnding.load()) break;
        state->easingTick();
    }
    state.reset();
    --g_liveWorkers;
}

void SlowMotionState::runTimeout(std::shared_ptr<SlowMotionState> state, int generation, int64_t limit) {
    bool fire = true;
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
