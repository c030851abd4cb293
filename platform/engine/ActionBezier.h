#pragma once
// Cubic Bezier paths from the node's position when the action starts. BezierTo takes absolute control points
// and end point and lands exactly on the end; BezierBy takes them relative to the start.
#include "engine/Geometry.h"
#include "engine/ValueAction.h"

namespace engine {

struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

// Made with the path's points.
class BezierTo : public ValueAction<BezierTo, BezierConfig> {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierTo* clone() const override { return create(m_duration, m_value); }

protected:
    // Absolute points the path runs through while the action runs.
    virtual BezierConfig absolutePoints(const Vec2& start) const {
        (void)start;
        return m_value;
    }

    Vec2 m_p0, m_p1, m_p2, m_p3;
};

class BezierBy : public BezierTo {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;

protected:
    BezierConfig absolutePoints(const Vec2& start) const override;
};

} // namespace engine
