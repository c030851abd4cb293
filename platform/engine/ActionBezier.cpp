/*
 * Fixes four absolute points when the action starts, then places the node on the cubic curve they
 * define for each progress t.
 */
#include "engine/ActionBezier.h"

#include "engine/Node.h"

namespace engine {
namespace {
// Written so that t = 1 gives d exactly (every other term is a product with zero).
float cubic(float a, float b, float c, float d, float t) {
    const float u = 1.f - t;
    return u * u * u * a + 3.f * u * u * t * b + 3.f * u * t * t * c + t * t * t * d;
}
} // namespace

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_p0 = target->getPosition();
    // A virtual call: BezierTo returns its points unchanged, while BezierBy adds the start, so
    // from (10, 20) an end offset of (100, 0) gives (110, 20).
    const BezierConfig points = absolutePoints(m_p0);
    m_p1 = points.controlPoint_1;
    m_p2 = points.controlPoint_2;
    m_p3 = points.endPosition;
}

void BezierTo::update(float t) {
    if (!m_target) return;
    m_target->setPosition(
        Vec2(cubic(m_p0.x, m_p1.x, m_p2.x, m_p3.x, t), cubic(m_p0.y, m_p1.y, m_p2.y, m_p3.y, t)));
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createObject<BezierBy>(duration, config);
}

BezierConfig BezierBy::absolutePoints(const Vec2& start) const {
    return {start + m_value.controlPoint_1, start + m_value.controlPoint_2, start + m_value.endPosition};
}

// Copies the relative offsets, not the points worked out at the start, so the copy runs from
// wherever its own node stands.
BezierBy* BezierBy::clone() const {
    return create(m_duration, m_value);
}

} // namespace engine
