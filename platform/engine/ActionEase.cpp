/*
 * Runs an inner interval action with bent progress: the wrapper's step keeps the time, ease
 * reshapes t, and the inner action receives only update. The inner elapsed time and done flag
 * therefore do not advance, and the wrapper decides when to end. Start and stop go to both, since
 * the inner action holds its own target and start value.
 */
#include "engine/ActionEase.h"

#include <cmath>

namespace engine {

ActionEase::~ActionEase() {
    if (m_inner) m_inner->release();
}

// Null fails and leaves m_inner null, which the destructor allows for. The duration is copied
// here, so changing the inner one later does not alter the wrapper's timing.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::update(float t) {
    if (m_target) m_inner->update(ease(t));
}

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

bool EaseRateAction::init(ActionInterval* action, float rate) {
    m_rate = rate;
    return initWithAction(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createObject<EaseIn>(action, rate);
}
float EaseIn::ease(float t) const {
    return std::pow(t, m_rate);
}
// The inner action is cloned too, so the copy does not share its target or start value.
EaseIn* EaseIn::clone() const {
    return create(static_cast<ActionInterval*>(m_inner->clone()), m_rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createObject<EaseOut>(action, rate);
}
float EaseOut::ease(float t) const {
    return std::pow(t, 1.f / m_rate);
}
EaseOut* EaseOut::clone() const {
    return create(static_cast<ActionInterval*>(m_inner->clone()), m_rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createObject<EaseInOut>(action, rate);
}
// With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float EaseInOut::ease(float t) const {
    if (t < 0.5f) return 0.5f * std::pow(2.f * t, m_rate);
    return 1.f - 0.5f * std::pow(2.f * (1.f - t), m_rate);
}
EaseInOut* EaseInOut::clone() const {
    return create(static_cast<ActionInterval*>(m_inner->clone()), m_rate);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createObject<EaseBackOut>(action);
}
// At t = 0.5, u is -0.5 and the result is about 1.088, so the inner update must cope with progress
// above 1.
float EaseBackOut::ease(float t) const {
    constexpr float kOvershoot = 1.70158f;
    const float u = t - 1.f;
    return u * u * ((kOvershoot + 1.f) * u + kOvershoot) + 1.f;
}
EaseBackOut* EaseBackOut::clone() const {
    return create(static_cast<ActionInterval*>(m_inner->clone()));
}

} // namespace engine
