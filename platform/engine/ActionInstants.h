#pragma once
// Instant actions: each acts once, in the frame that reaches it (inside a sequence, in order with its
// neighbours).
#include <functional>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override { return create(); }
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override { return create(); }
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    void update(float t) override;
    ToggleVisibility* clone() const override { return create(); }
};

// Jumps the node to a point.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float t) override;
    Place* clone() const override { return create(m_position); }

private:
    Vec2 m_position;
};

// Takes the node out of its parent (by default with clean-up, which stops this very action). The action
// manager keeps the node alive until the step returns, so this is safe as the last step of a sequence on the
// node.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;
    RemoveSelf* clone() const override { return create(m_cleanup); }

private:
    bool m_cleanup = true;
};

// Calls a function. The function may stop the node's actions, run new ones, or remove the node.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void update(float t) override;
    CallFunc* clone() const override { return create(m_fn); }

private:
    std::function<void()> m_fn;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn);
    void update(float t) override;
    CallFuncN* clone() const override { return create(m_fn); }

private:
    std::function<void(Node*)> m_fn;
};

} // namespace engine
