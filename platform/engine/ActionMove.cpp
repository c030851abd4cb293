#include "engine/ActionMove.h"

#include "engine/ActionLerp.h"
#include "engine/Node.h"

namespace engine {

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    m_previous = m_start;
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // Whatever else moved the node since the last frame shifts this move's origin along with it.
    const Vec2 current = m_target->getPosition();
    m_start += current - m_previous;
    const Vec2 next = m_start + m_value * t;
    m_target->setPosition(next);
    m_previous = next;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t) {
    if (m_target) m_target->setPosition(Vec2(lerp(m_start.x, m_value.x, t), lerp(m_start.y, m_value.y, t)));
}

} // namespace engine
