#pragma once
// Per-frame steps and timers. Every step and timer receives the frame time multiplied by the global time
// scale. Callbacks may schedule, unschedule, or destroy their own target: entries are marked and swept after
// the pass, and the target is retained while its callback runs.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class ActionManager;
using SEL_SCHEDULE = void (Ref::*)(float);
#define schedule_selector(_SELECTOR) static_cast<engine::SEL_SCHEDULE>(&_SELECTOR)

// A repeat count at or above this runs for ever (the game also writes 2147483647 for "for ever").
inline constexpr unsigned int kRepeatForever = 0x7fffffffu;

class Scheduler : public Ref {
public:
    Scheduler();
    ~Scheduler() override;

    // Per-frame step of a target, called as fn(dt × time scale) once per frame until unscheduled.
    void scheduleUpdate(Ref* target, std::function<void(float)> fn, bool paused = false);
    void unscheduleUpdate(Ref* target);

    // Keyed timer: first run after `delay` (or after `interval` when delay is 0), then every `interval`
    // (0 = every frame); runs repeat + 1 times, for ever from kRepeatForever. Scheduling a key again for the
    // same target replaces the timer.
    void schedule(std::function<void(float)> fn, Ref* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(std::function<void(float)> fn, Ref* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(fn), target, interval, kRepeatForever, 0.f, paused, key);
    }
    // Member-function timer, keyed by the member function.
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void unschedule(const std::string& key, Ref* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    void unscheduleAllForTarget(Ref* target);

    // Timers and steps of a paused target do not run (nodes are paused while not in the running scene).
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    void setActionManager(ActionManager* manager) { m_actionManager = manager; }

    // One pass: actions, per-frame steps, then timers, each with dt × time scale.
    void update(float dt);

    // Number of live timers and steps of a target (test and dump helpers).
    std::size_t timerCount(const Ref* target) const;
    std::vector<std::string> timerKeys(const Ref* target) const;

private:
    struct UpdateEntry {
        Ref* target;
        std::function<void(float)> fn;
        bool paused;
        bool removed;
    };
    struct Timer {
        Ref* target;
        std::function<void(float)> fn;
        SEL_SCHEDULE selector;
        std::string key;
        double interval;
        double delay;
        double elapsed;
        unsigned int repeat;
        unsigned int executed;
        bool useDelay;
        bool paused;
        bool removed;
        bool forever() const { return repeat >= kRepeatForever; }
    };
    void runTimer(Timer& t, double dt);
    void sweep();
    Timer* findTimer(const Ref* target, const std::string& key, SEL_SCHEDULE selector);
    const Timer* findTimer(const Ref* target, const std::string& key, SEL_SCHEDULE selector) const;

    std::vector<std::unique_ptr<UpdateEntry>> m_updates;
    std::vector<std::unique_ptr<Timer>> m_timers;
    std::unordered_set<const Ref*> m_pausedTargets;
    float m_timeScale = 1.f;
    int m_updating = 0;
    bool m_dirty = false;
    ActionManager* m_actionManager = nullptr;
};

} // namespace engine
