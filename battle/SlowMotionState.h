#pragma once
// What the battle layer shares with its slow-motion workers. The layer and every worker hold it by
// shared_ptr, so a worker that is still waiting when the layer goes reads live memory and ends at its next
// tick. Every field is atomic; a worker never touches the layer, its lists or the scheduler: the easing
// worker proposes a time scale here and the main thread applies it at the start of its frame.
#include <atomic>
#include <cstdint>
#include <memory>

class SlowMotionState {
public:
    // One tick of both workers, in microseconds (a 60 Hz frame).
    static constexpr int64_t kTickMicros = 16666;
    // Microseconds a phase of one second lasts (60 ticks), and the wait when a phase gives no duration.
    static constexpr double kMicrosPerSecond = 999960.0;
    static constexpr int64_t kDefaultTimeoutMicros = 499980;
    static constexpr float kDefaultTarget = 0.05f;

    std::atomic<bool> slowMotion{false};  // a phase is on
    std::atomic<bool> sceneEnding{false}; // the battle is being left: both workers end
    std::atomic<bool> timedOut{false};    // raised by a timeout worker, cleared by the battle step
    std::atomic<float> target{-1.f};      // speed fraction of gameSpeed; negative reads as 0.05
    std::atomic<float> step{0.f};         // largest change of the fraction per tick
    std::atomic<float> duration{0.f};     // seconds; 0 or less means 0.5 s
    std::atomic<float> gameSpeed{1.f};
    // The time scale as both sides see it: the main thread stores what it sets on the scheduler, the easing
    // worker stores its proposal and raises `proposalPending`.
    std::atomic<float> timeScale{1.f};
    std::atomic<bool> proposalPending{false};
    // The main thread runs the foreground fading once per easing tick.
    std::atomic<bool> fadingRequested{false};

    // Numbers the phases process-wide; a timeout worker of an older phase ends without effect.
    static std::atomic<int> phaseGeneration;

    // One easing tick: moves `timeScale` toward the target while a phase is on, back toward gameSpeed by 0.2
    // a tick while none is (below 0.99 of it). A main-thread store racing with the tick wins.
    void easingTick();

    // Starts the easing worker and a timeout worker of `generation` on their own threads (detached; each
    // holds `state`). The timeout worker reads the duration once, when it starts.
    static void startEasingWorker(const std::shared_ptr<SlowMotionState>& state);
    static void startTimeoutWorker(const std::shared_ptr<SlowMotionState>& state, int generation);

    // Workers that have not ended yet, process-wide (tests wait for them).
    static int liveWorkers();

private:
    static void runEasing(std::shared_ptr<SlowMotionState> state);
    static void runTimeout(std::shared_ptr<SlowMotionState> state, int generation, int64_t limit);
};
