#include "engine/ActionMove.h"

#include "engine/ActionLerp.h"
#include "engine/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createObject<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    m_delta = delta;
    return initWithDuration(duration);
}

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
    const Vec2 next = m_start + m_delta * t;
    m_target->setPosition(next);
    m_previous = next;
}

MoveBy* MoveBy::clone() const {
    return create(m_duration, m_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createObject<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    m_end = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t) {
    if (m_target) m_target->setPosition(Vec2(lerp(m_start.x, m_end.x, t), lerp(m_start.y, m_end.y, t)));
}

MoveTo* MoveTo::clone() const {
    return create(m_duration, m_end);
}

} // namespace engine
