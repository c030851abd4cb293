#include "engine/ActionRotate.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return createObject<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    m_end = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    // remainder() folds the difference into [-180, 180].
    m_turn = static_cast<float>(std::remainder(static_cast<double>(m_end) - m_start, 360.0));
}

void RotateTo::update(float t) {
    if (!m_target) return;
    // The last frame sets the asked angle itself; it is the same direction as start + turn.
    m_target->setRotation(t >= 1.f ? m_end : m_start + m_turn * t);
}

RotateTo* RotateTo::clone() const {
    return create(m_duration, m_end);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createObject<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    m_delta = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

RotateBy* RotateBy::clone() const {
    return create(m_duration, m_delta);
}

} // namespace engine
