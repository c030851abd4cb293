/*
 * Turns frame time into progress: an interval action adds up dt, divides by its duration and hands
 * the result to update, while an instant action passes 1 straight away.
 */
#include "engine/Action.h"
#include "engine/TimeTolerance.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

// The original target stays set, because ActionManager::removeAction finds the entry by it.
void Action::stop() {
    m_target = nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(duration, 0.f);
    m_elapsed = 0.0;
    m_firstTick = true;
    m_done = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0;
    m_firstTick = true;
    m_done = false;
}

void ActionInterval::step(float dt) {
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0.0;
        // The frame that starts the action also advances it; zero-length actions finish at once.
    }
    // With a duration of 0.5 and frames of 0.25, t is 0.5 and then 1, which also sets m_done.
    m_elapsed += dt;
    double t = 1.0;
    if (m_duration > 0.f) {
        t = m_elapsed / m_duration;
        if (t + kTimeEpsilon >= 1.0) t = 1.0;
    }
    t = std::clamp(t, 0.0, 1.0);
    if (t >= 1.0) m_done = true;
    update(static_cast<float>(t));
}

bool ActionInterval::isDone() const {
    return m_done;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    // Set before update, since a callback run there may release this action.
    m_done = true;
    update(1.f);
}

} // namespace engine
