/*
 * Drives a frame: update scales the frame time, runs the action manager, then the per-frame steps,
 * then the timers. Both lists change through marking: unscheduling or replacing sets an entry's
 * removed flag, and sweep erases flagged entries once no pass is running, so indices and entry
 * pointers used by a running pass stay valid. Entries hold plain target pointers and retain the
 * target just for the length of a callback, so a target has to be unscheduled before it is
 * destroyed. Pausing is kept per entry and also per target, so that entries added later start
 * paused too.
 */
#include "engine/Scheduler.h"
#include "engine/TimeTolerance.h"

#include <algorithm>

#include "engine/ActionManager.h"

namespace engine {

namespace {
// A timer whose interval is far below the frame time catches up at most this many runs per frame.
constexpr int kMaxRunsPerFrame = 64;

} // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// A target has at most one live step. Scheduling again swaps the function in place, so the entry
// keeps its position in the run order and its present paused state; the paused argument matters
// for a new entry alone.
void Scheduler::scheduleUpdate(Ref* target, std::function<void(float)> fn, bool paused) {
    for (auto& e : m_updates) {
        if (e->target == target && !e->removed) {
            e->fn = std::move(fn);
            return;
        }
    }
    paused = paused || m_pausedTargets.count(target) > 0;
    m_updates.push_back(std::make_unique<UpdateEntry>(UpdateEntry{target, std::move(fn), paused, false}));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (auto& e : m_updates) {
        if (e->target == target && !e->removed) {
            e->removed = true;
            m_dirty = true;
        }
    }
    // Inside a pass the entry stays in the list, merely flagged, and the end of the outermost pass
    // erases it.
    if (m_updating == 0) sweep();
}

// Selector timers and keyed timers are separate namespaces: with a selector the key is ignored,
// and without one the selector timers are passed over. Flagged timers are skipped, so a
// replacement is found instead of the timer it replaced.
Scheduler::Timer* Scheduler::findTimer(const Ref* target, const std::string& key, SEL_SCHEDULE selector) {
    for (auto& t : m_timers) {
        if (t->removed || t->target != target) continue;
        if (selector ? t->selector == selector : (!t->selector && t->key == key)) return t.get();
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const Ref* target, const std::string& key,
                                             SEL_SCHEDULE selector) const {
    return const_cast<Scheduler*>(this)->findTimer(target, key, selector);
}

void Scheduler::schedule(std::function<void(float)> fn, Ref* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    paused = paused || m_pausedTargets.count(target) > 0;
    if (Timer* old = findTimer(target, key, nullptr)) {
        // The old timer is flagged, not overwritten, because it may be the one whose callback is
        // running now. Its elapsed time and run count are dropped with it.
        old->removed = true;
        m_dirty = true;
    }
    // A negative interval or delay becomes 0, which means every frame and no initial delay.
    auto t = std::make_unique<Timer>(Timer{target, std::move(fn), nullptr, key,
                                           std::max(0.0, double(interval)), std::max(0.0, double(delay)), 0.0,
                                           repeat, 0, delay > 0.f, paused, false});
    m_timers.push_back(std::move(t));
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    paused = paused || m_pausedTargets.count(target) > 0;
    if (Timer* old = findTimer(target, {}, selector)) {
        old->removed = true;
        m_dirty = true;
    }
    // Wrapping the member function lets runTimer call both kinds of timer the same way; the
    // selector is still stored, as it is what findTimer compares.
    auto fn = [target, selector](float dt) { (target->*selector)(dt); };
    m_timers.push_back(std::make_unique<Timer>(Timer{target,
                                                     fn,
                                                     selector,
                                                     {},
                                                     std::max(0.0, double(interval)),
                                                     std::max(0.0, double(delay)),
                                                     0.0,
                                                     repeat,
                                                     0,
                                                     delay > 0.f,
                                                     paused,
                                                     false}));
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    if (Timer* t = findTimer(target, key, nullptr)) {
        t->removed = true;
        m_dirty = true;
    }
    if (m_updating == 0) sweep();
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (Timer* t = findTimer(target, {}, selector)) {
        t->removed = true;
        m_dirty = true;
    }
    if (m_updating == 0) sweep();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return findTimer(target, key, nullptr) != nullptr;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return findTimer(target, {}, selector) != nullptr;
}

// Also forgets that the target was paused. The set is keyed by address, so a stale entry would
// make a later object at the same address start paused.
void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (auto& e : m_updates)
        if (e->target == target) e->removed = true;
    for (auto& t : m_timers)
        if (t->target == target) t->removed = true;
    m_pausedTargets.erase(target);
    m_dirty = true;
    if (m_updating == 0) sweep();
}

void Scheduler::pauseTarget(Ref* target) {
    m_pausedTargets.insert(target);
    for (auto& e : m_updates)
        if (e->target == target) e->paused = true;
    for (auto& t : m_timers)
        if (t->target == target) t->paused = true;
}

// Clears the flag on every entry of the target, including those that were scheduled with paused
// set to true.
void Scheduler::resumeTarget(Ref* target) {
    m_pausedTargets.erase(target);
    for (auto& e : m_updates)
        if (e->target == target) e->paused = false;
    for (auto& t : m_timers)
        if (t->target == target) t->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    return m_pausedTargets.count(target) > 0;
}

// Adds the frame time and fires as often as it covers. With interval 0.1 and a frame of 0.35 the
// timer runs three times, each with 0.1, and about 0.05 carries over to the next frame.
void Scheduler::runTimer(Timer& t, double dt) {
    t.elapsed += dt;
    int runs = 0;
    auto fire = [&](double step) {
        RefGuard keep(t.target);
        // Entries are only swept between passes, so the callback may unschedule or replace this very timer.
        ++t.executed;
        // With repeat 2 the third run makes executed 3 and flags the timer. This happens before
        // the callback, so the callback already sees the timer as unscheduled and may schedule the
        // same key afresh.
        if (!t.forever() && t.executed > t.repeat) t.removed = true;
        t.fn(static_cast<float>(step));
        m_dirty = m_dirty || t.removed;
    };
    if (t.useDelay) {
        if (t.elapsed + kTimeEpsilon < t.delay) return;
        // Time beyond the delay counts towards the first interval: delay 1, interval 0.5 and a
        // frame of 1.2 fire once with 1 and leave 0.2.
        t.elapsed -= t.delay;
        t.useDelay = false;
        fire(t.delay);
        ++runs;
        if (t.interval <= 0.0) return; // an every-frame timer starts with the next frame
    }
    if (t.interval <= 0.0) {
        if (!t.removed && !t.paused) fire(dt);
        t.elapsed = 0.0;
        return;
    }
    // The flags are tested before each run because the callback may have unscheduled or paused the
    // timer. Runs cut off by the limit are not lost, since the remaining elapsed time is kept for
    // later frames; a delayed first run counts towards the limit.
    while (!t.removed && !t.paused && t.elapsed + kTimeEpsilon >= t.interval && runs < kMaxRunsPerFrame) {
        t.elapsed -= t.interval;
        fire(t.interval);
        ++runs;
    }
    // The tolerance allows a run slightly early, which can leave elapsed just below zero.
    if (t.elapsed < 0.0) t.elapsed = 0.0;
}

void Scheduler::update(float rawDt) {
    const float dt = rawDt * m_timeScale;
    // A counter, not a flag, so that a pass started from inside a callback does not sweep the
    // lists the outer pass is still walking.
    ++m_updating;
    // What is scheduled during the pass (from an action, a step or a timer) starts with the next pass, so a
    // timer counts from the frame after the one that made it, wherever it was made.
    const std::size_t updates = m_updates.size();
    const std::size_t timers = m_timers.size();
    if (m_actionManager) {
        RefGuard keep(m_actionManager);
        m_actionManager->update(dt);
    }
    for (std::size_t i = 0; i < updates; ++i) {
        // New entries may reallocate the vector during the callback, but each entry has its own
        // allocation, so this pointer stays good.
        UpdateEntry* e = m_updates[i].get();
        if (e->removed || e->paused) continue;
        RefGuard keep(e->target);
        e->fn(dt);
    }
    for (std::size_t i = 0; i < timers; ++i) {
        Timer* t = m_timers[i].get();
        if (t->removed || t->paused) continue;
        runTimer(*t, dt);
    }
    --m_updating;
    if (m_updating == 0) sweep();
}

void Scheduler::sweep() {
    if (!m_dirty) return;
    m_dirty = false;
    std::erase_if(m_updates, [](const auto& e) { return e->removed; });
    std::erase_if(m_timers, [](const auto& t) { return t->removed; });
}

std::size_t Scheduler::timerCount(const Ref* target) const {
    std::size_t n = 0;
    for (auto& e : m_updates)
        if (e->target == target && !e->removed) ++n;
    for (auto& t : m_timers)
        if (t->target == target && !t->removed) ++n;
    return n;
}

// Lists timers without the per-frame step, so it can be shorter than timerCount; member-function
// timers have no key and share one placeholder.
std::vector<std::string> Scheduler::timerKeys(const Ref* target) const {
    std::vector<std::string> keys;
    for (auto& t : m_timers)
        if (t->target == target && !t->removed)
            keys.push_back(t->selector ? std::string("<member>") : t->key);
    return keys;
}

} // namespace engine
