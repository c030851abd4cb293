#pragma once
// Moving a node: MoveTo ends exactly on its point; MoveBy adds its offset to wherever the node is, so several
// MoveBys running at once (a jump as a spawn of a sideways and an up-then-down move) add up.
#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;

protected:
    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_previous;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    Vec2 m_end;
    Vec2 m_start;
};

} // namespace engine
