#pragma once
// The base of every UI widget: a node that takes touches through its own one-by-one listener (registered with
// scene-graph priority on the widget, so widgets and plain node listeners share one front-to-back ordering)
// and reports them as numbered events.
//
// A widget takes a touch only when it is enabled, touch-enabled, visible with all its ancestors, the touch
// lands inside its content rectangle (in world space) and inside every clipping ancestor. It follows one
// finger at a time. Its touches are also shown to the nearest enclosing scroll or page view, which takes the
// touch over (the widget gets CANCELED, and no ENDED) once the finger has dragged the view.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class EventTouch;
} // namespace engine

namespace engine::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;

    // The interval the guard uses when it is switched on without one being set.
    static constexpr float kDefaultTouchInterval = 0.5f;

    static Widget* create();
    Widget();
    ~Widget() override;
    bool init() override;

    // --- switches ---
    // A disabled widget takes no touches; kinds with a disabled look show it.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // On by default: a claimed touch is hidden from every listener behind the widget.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallowTouches; }
    // On by default: the widget's touches are shown to the enclosing scroll or page view.
    void setPropagateTouchEvents(bool on) { m_propagateTouchEvents = on; }
    bool isPropagateTouchEvents() const { return m_propagateTouchEvents; }
    // A touch that comes within the interval (seconds) after an accepted one is ignored. Off by default.
    void setTouchIntervalEnabled(bool on) { m_touchIntervalEnabled = on; }
    bool isTouchIntervalEnabled() const { return m_touchIntervalEnabled; }
    void setTouchInterval(float seconds) { m_touchInterval = seconds; }
    float getTouchInterval() const { return m_touchInterval; }

    // Bright is the normal look; a widget that is not bright shows its disabled look.
    virtual void setBright(bool bright);
    bool isBright() const { return m_bright; }
    // Pressed look, on while a claimed finger is inside the widget.
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

    // Each replaces the last. The click listener fires when a touch is released inside the widget.
    void addTouchEventListener(TouchCallback callback) { m_touchCallback = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { m_clickCallback = std::move(callback); }

    // When on (the default for most kinds), the content size follows the widget's own content (image, text);
    // off, it keeps the size it was given.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }

    // --- touches ---
    // Whether the widget clips its children to its content rectangle (a layout with clipping on); clipping
    // ancestors also restrict where their descendants can be touched.
    virtual bool clipsChildren() const { return false; }
    // The point (world space) lies in the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Every ancestor that clips its children contains the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    const Vec2& getTouchBeganPosition() const { return m_touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return m_touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return m_touchEndPosition; }
    // The touch this widget is following was taken over by an enclosing scroll or page view: CANCELED now,
    // and nothing more for that touch.
    void cancelTouchTakenOver();
    bool isFollowingTouch() const { return m_activeTouchId >= 0; }

    // A scroll or page view hears its descendants' touches here; answers whether it handled them (which stops
    // the search further up).
    virtual bool interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    // The widget's listener callbacks.
    virtual bool onTouchBegan(Touch* touch, EventTouch* event);
    virtual void onTouchMoved(Touch* touch, EventTouch* event);
    virtual void onTouchEnded(Touch* touch, EventTouch* event);
    virtual void onTouchCancelled(Touch* touch, EventTouch* event);

    // --- copies ---
    // A deep copy of the widget and its subtree (plain nodes, sprites and labels included): names, tags,
    // geometry, colours, visibility, switches and each kind's own properties. Listeners are not copied.
    Widget* clone() const;

    void onExit() override;
    std::string describe() const override;

protected:
    // Each kind answers a fresh, initialised instance of itself...
    virtual Widget* createCloneInstance() const;
    // ...and copies its own properties into it (the base copies the node and widget state).
    virtual void copySpecialProperties(const Widget* from);
    // The subtree; kinds whose children live in an inner container override it.
    virtual void copyClonedChildren(const Widget* from);
    // Called when enabled, bright or highlighted changes, so kinds can switch images.
    virtual void onPressStateChanged() {}

    void fireTouchEvent(TouchEventType type);
    void fireClick();
    // Shows the event to the nearest enclosing widget that intercepts it.
    void propagateTouchEvent(TouchEventType type, Touch* touch);

    bool m_enabled = true;
    bool m_touchEnabled = false;
    bool m_swallowTouches = true;
    bool m_propagateTouchEvents = true;
    bool m_touchIntervalEnabled = false;
    float m_touchInterval = kDefaultTouchInterval;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_ignoreSize = true;

private:
    void resetTouch();

    EventListenerTouchOneByOne* m_listener = nullptr; // retained while touch is enabled
    TouchCallback m_touchCallback;
    ClickCallback m_clickCallback;
    int m_activeTouchId = -1;
    bool m_touchTakenOver = false;
    int64_t m_lastAcceptedMillis = -1;
    Vec2 m_touchBeganPosition;
    Vec2 m_touchMovePosition;
    Vec2 m_touchEndPosition;
};

} // namespace engine::ui
