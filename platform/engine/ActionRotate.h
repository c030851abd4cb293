#pragma once
// Rotating a node, in degrees, positive clockwise. RotateTo turns the short way round (at most 180 degrees)
// and ends with the rotation set to exactly the asked angle; RotateBy turns by its angle, any size, from the
// current one.
#include "engine/Action.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    float m_end = 0.f;
    float m_start = 0.f;
    float m_turn = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;

private:
    float m_delta = 0.f;
    float m_start = 0.f;
};

} // namespace engine
