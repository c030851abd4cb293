#pragma once
// Touch listeners. A one-by-one listener claims a touch by answering true from onTouchBegan; the claimer
// alone gets that touch's moved, ended and cancelled events, and a swallowing claimer hides the touch from
// every listener after it. An all-at-once listener gets, in one list, the touches no one-by-one listener
// swallowed.
#include <functional>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    Node* getAssociatedNode() const { return m_node; }

protected:
    friend class EventDispatcher;
    bool m_enabled = true;
    bool m_registered = false;
    Node* m_node = nullptr;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool m_swallow = false;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    bool init() { return true; }

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

} // namespace engine
