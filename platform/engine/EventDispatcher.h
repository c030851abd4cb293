#pragma once
// Delivers touches to listeners in scene-graph priority: the node drawn last (front-most) hears first. Only
// listeners whose node is running and visible (with all its ancestors) take part in a new touch; listeners go
// away with their node.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class EventListener;
class EventListenerTouchOneByOne;
class EventListenerTouchAllAtOnce;
class Node;
class Touch;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    std::size_t listenerCount() const;

    // Input from the host or a test, in design coordinates. A moved event carries only the touches that
    // moved.
    using TouchPoint = std::pair<int, Vec2>;
    void handleTouchesBegin(const std::vector<TouchPoint>& points);
    void handleTouchesMove(const std::vector<TouchPoint>& points);
    void handleTouchesEnd(const std::vector<TouchPoint>& points);
    void handleTouchesCancel(const std::vector<TouchPoint>& points);
    // Ends every touch still down as cancelled (the app went to the background).
    void cancelAllTouches();
    std::size_t activeTouchCount() const { return m_touches.size(); }

    // While off (during a scene transition) new touches are ignored.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

private:
    struct Entry {
        EventListener* listener; // retained
        Node* node;
        bool removed = false;
    };
    std::vector<Entry*> orderedOneByOne() const;
    std::vector<Entry*> allAtOnce() const;
    bool takesNewTouches(const Entry& e) const;
    void dispatch(EventTouch::EventCode code, const std::vector<TouchPoint>& points);
    void sweep();

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::map<int, Touch*> m_touches;                     // retained, by id
    std::map<int, std::vector<EventListener*>> m_claims; // touch id → claiming listeners (retained)
    int m_dispatching = 0;
    bool m_dirty = false;
    bool m_enabled = true;
};

} // namespace engine
