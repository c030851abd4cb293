#pragma once
// Cubic Bezier paths from the node's position when the action starts. BezierTo takes absolute control points
// and end point and lands exactly on the end; BezierBy takes them relative to the start.
#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierTo* clone() const override;

protected:
    // Absolute points the path runs through while the action runs.
    virtual BezierConfig absolutePoints(const Vec2& start) const {
        (void)start;
        return m_config;
    }

    BezierConfig m_config;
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
