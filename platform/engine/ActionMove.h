#pragma once
// Moving a node: MoveTo ends exactly on its point; MoveBy adds its offset to wherever the node is, so several
// MoveBys running at once (a jump as a spawn of a sideways and an up-then-down move) add up.
#include "engine/Geometry.h"
#include "engine/ValueAction.h"

namespace engine {

// Made with the offset.
class MoveBy : public ValueAction<MoveBy, Vec2> {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override { return create(m_duration, m_value); }

protected:
    Vec2 m_start;
    Vec2 m_previous;
};

// Made with the end point.
class MoveTo : public ValueAction<MoveTo, Vec2> {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override { return create(m_duration, m_value); }

protected:
    Vec2 m_start;
};

} // namespace engine
