#pragma once
// Rotating a node, in degrees, positive clockwise. RotateTo turns the short way round (at most 180 degrees)
// and ends with the rotation set to exactly the asked angle; RotateBy turns by its angle, any size, from the
// current one.
#include "engine/ValueAction.h"

namespace engine {

// Made with the end angle.
class RotateTo : public ValueAction<RotateTo, float> {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override { return create(m_duration, m_value); }

private:
    float m_start = 0.f;
    float m_turn = 0.f;
};

// Made with the turn.
class RotateBy : public ValueAction<RotateBy, float> {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override { return create(m_duration, m_value); }

private:
    float m_start = 0.f;
};

} // namespace engine
