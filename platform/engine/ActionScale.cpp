/*
 * Interpolates a node's x and y scale separately, from the values read at start to a pair of end
 * values. ScaleBy works out those end values at each start and then runs on ScaleTo's update.
 */
#include "engine/ActionScale.h"

#include "engine/ActionLerp.h"
#include "engine/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createObject<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    m_endX = scaleX;
    m_endY = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(lerp(m_startX, m_endX, t));
    m_target->setScaleY(lerp(m_startY, m_endY, t));
}

ScaleTo* ScaleTo::clone() const {
    return create(m_duration, m_endX, m_endY);
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    ScaleBy* action = createObject<ScaleBy>(duration, factorX, factorY);
    if (action) {
        action->m_factorX = factorX;
        action->m_factorY = factorY;
    }
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the factors that init() stored as end values. At scale 2 with factor 1.5 the end is
    // 3; started again from 3, it is 4.5.
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

ScaleBy* ScaleBy::clone() const {
    // Passes the factors, since after a start m_endX and m_endY hold absolute scales.
    return create(m_duration, m_factorX, m_factorY);
}

} // namespace engine
