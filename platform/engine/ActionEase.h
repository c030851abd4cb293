#pragma once
// Easing wrappers: they run an interval action with its progress reshaped by a curve. Each curve is 0 at 0
// and exactly 1 at 1, so the wrapped action still ends on its end value.
#include "engine/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return m_inner; }
    // The reshaped progress.
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);
    ActionInterval* m_inner = nullptr; // retained
};

class EaseRateAction : public ActionEase {
public:
    float getRate() const { return m_rate; }
    bool init(ActionInterval* action, float rate);

protected:
    float m_rate = 1.f;
};

// t^rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseIn* clone() const override;
};

// t^(1/rate).
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseOut* clone() const override;
};

// 0.5·(2t)^rate below one half, 1 − 0.5·(2(1 − t))^rate above.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseInOut* clone() const override;
};

// Overshoots a little past the end and settles back on it.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    float ease(float t) const override;
    EaseBackOut* clone() const override;
};

} // namespace engine
