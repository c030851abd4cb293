#pragma once
// Actions change a node over time. An interval action starts from the node's value when it starts, advances
// by the scaled frame time and ends exactly on its end value; an instant action acts once.
#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Called when the action starts on a target (also when a sequence reaches it).
    virtual void startWithTarget(Node* target);
    // Called when the action is removed from its target before or after it ends.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // One frame: dt is already multiplied by the global time scale.
    virtual void step(float dt) = 0;
    // Progress 0 … 1 (interval actions) or the single act (instant actions, with t = 1).
    virtual void update(float t) = 0;
    // A fresh copy that has not started; composite actions copy their members.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

protected:
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

protected:
    float m_duration = 0.f;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return m_elapsed; }

protected:
    double m_elapsed = 0.0;
    bool m_firstTick = true;
    bool m_done = false;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }

protected:
    bool m_done = false;
};

} // namespace engine
