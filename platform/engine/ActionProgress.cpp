/*
 * Drives a percentage between two values over an action's duration. Starting resolves the target
 * into one of two typed pointers, each update interpolates and writes through whichever is set,
 * and stopping clears both. ProgressTo reuses that path but takes its start value from the target.
 */
#include "engine/ActionProgress.h"

#include "engine/ActionLerp.h"
#include "engine/Node.h"
#include "engine/PercentageTarget.h"
#include "engine/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createObject<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    m_from = fromPercentage;
    m_to = toPercentage;
    return initWithDuration(duration);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_timer = dynamic_cast<ProgressTimer*>(target);
    // At most one of the two pointers is set. A target of neither type leaves both null, and
    // updates then write nothing.
    m_progress = m_timer ? nullptr : dynamic_cast<PercentageTarget*>(target);
}

float ProgressFromTo::currentPercentage() const {
    if (m_timer) return m_timer->getPercentage();
    return m_progress ? m_progress->getPercentage() : 0.f;
}

void ProgressFromTo::applyPercentage(float percentage) {
    if (m_timer)
        m_timer->setPercentage(percentage);
    else if (m_progress)
        m_progress->setPercentage(percentage);
}

void ProgressFromTo::update(float t) {
    if (m_target) applyPercentage(lerp(m_from, m_to, t));
}

void ProgressFromTo::stop() {
    m_timer = nullptr;
    m_progress = nullptr;
    ActionInterval::stop();
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(m_duration, m_from, m_to);
}

ProgressTo* ProgressTo::create(float duration, float percentage) {
    // The start is read from the target when the action starts.
    return createObject<ProgressTo>(duration, 0.f, percentage);
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Must follow the base call, which sets the pointers read here. From 30 towards 80, t = 0.5
    // gives 55.
    m_from = currentPercentage();
}

ProgressTo* ProgressTo::clone() const {
    // m_from is left out because a clone reads its own start value.
    return create(m_duration, m_to);
}

} // namespace engine
