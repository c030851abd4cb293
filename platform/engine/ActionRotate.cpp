#include "engine/ActionRotate.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    // remainder() folds the difference into [-180, 180].
    m_turn = static_cast<float>(std::remainder(static_cast<double>(m_value) - m_start, 360.0));
}

void RotateTo::update(float t) {
    if (!m_target) return;
    // The last frame sets the asked angle itself; it is the same direction as start + turn.
    m_target->setRotation(t >= 1.f ? m_value : m_start + m_turn * t);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_value * t);
}

} // namespace engine
