#pragma once
// A scrolling panel. Its children live in an inner container (a layout of its own size, at least the view's
// size) that the player drags along the scroll direction, or that the game moves at once or over time.
//
// Dragging: a touch on the view or on any widget inside it (widgets show their touches to the view) becomes a
// drag once the finger has moved more than kDragThreshold design units along the scroll direction. From
// then on the container follows the finger (clamped to the inner container's extent), the widget that had the
// touch gets CANCELED and nothing more, and the view reports SCROLLING_BEGAN; releasing the finger reports
// SCROLLING_ENDED (11), the end of the player's scrolling. There is no inertia and no bounce: the container
// stops where the finger left it.
//
// Timed scrolls (scrollTo…) move the container on the frame loop and report AUTOSCROLL_ENDED when they
// arrive.
#include <functional>
#include <string>

#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE = 0, VERTICAL = 1, HORIZONTAL = 2, BOTH = 3 };
    enum class EventType {
        SCROLL_TO_TOP = 0,    // the container reached its top end (showing the top of the content)
        SCROLL_TO_BOTTOM = 1, // ... its bottom end
        SCROLL_TO_LEFT = 2,
        SCROLL_TO_RIGHT = 3,
        SCROLLING = 4,  // the container moved by a drag or a timed scroll
        BOUNCE_TOP = 5, // bounce events are never sent: there is no bounce
        BOUNCE_BOTTOM = 6,
        BOUNCE_LEFT = 7,
        BOUNCE_RIGHT = 8,
        CONTAINER_MOVED = 9,  // the container's position changed for any reason
        SCROLLING_BEGAN = 10, // the player's touch became a drag
        SCROLLING_ENDED = 11, // the player released a drag: the end of the player's scrolling
        AUTOSCROLL_ENDED = 12 // a timed scroll arrived
    };
    using EventCallback = std::function<void(Ref*, EventType)>;

    static constexpr float kDragThreshold = 10.f;

    static ScrollView* create();
    ScrollView();
    ~ScrollView() override;
    bool init() override;

    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }

    // --- inner container ---
    Layout* getInnerContainer() const { return m_inner; }
    // At least the view's size in each direction. A taller container keeps its top edge where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Placed as given (not clamped); reports CONTAINER_MOVED.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    // Children go to (and are looked up in) the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;
    template <class T> T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    template <class T> T getChildByTag(int tag) const { return dynamic_cast<T>(getChildByTag(tag)); }
    // The inner container's children (the engine itself walks the real tree through Node).
    const Vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const;

    // --- moving the container ---
    // Percent 0 is the top (vertical) or the left (horizontal) end, 100 the bottom or right end.
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    // Over `time` seconds on the frame loop; attenuated scrolls slow down towards the end (ease-out), others
    // move at constant speed. A time of 0 or less jumps.
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
    bool isAutoScrolling() const { return m_autoScrolling; }
    void stopAutoScroll();
    // Where the container sits, in percent of its scrollable range (0 when it cannot scroll that way).
    float getScrolledPercentHorizontal() const;
    float getScrolledPercentVertical() const;
    bool isDragging() const { return m_dragging; }

    // Stored for the game; the view has neither (see above).
    void setBounceEnabled(bool on) { m_bounceEnabled = on; }
    bool isBounceEnabled() const { return m_bounceEnabled; }
    void setInertiaScrollEnabled(bool on) { m_inertiaEnabled = on; }
    bool isInertiaScrollEnabled() const { return m_inertiaEnabled; }

    // --- scroll bar (stored; the renderer draws none) ---
    void setScrollBarEnabled(bool on) { m_barEnabled = on; }
    bool isScrollBarEnabled() const { return m_barEnabled; }
    void setScrollBarAutoHideEnabled(bool on) { m_barAutoHide = on; }
    bool isScrollBarAutoHideEnabled() const { return m_barAutoHide; }
    void setScrollBarAutoHideTime(float seconds) { m_barAutoHideTime = seconds; }
    float getScrollBarAutoHideTime() const { return m_barAutoHideTime; }
    void setScrollBarOpacity(uint8_t opacity) { m_barOpacity = opacity; }
    uint8_t getScrollBarOpacity() const { return m_barOpacity; }
    void setScrollBarColor(const Color3B& color) { m_barColor = color; }
    const Color3B& getScrollBarColor() const { return m_barColor; }
    void setScrollBarWidth(float width) { m_barWidth = width; }
    float getScrollBarWidth() const { return m_barWidth; }

    // Replaces the last.
    void addEventListener(EventCallback callback) { m_eventCallback = std::move(callback); }

    void setContentSize(const Size& size) override;
    bool interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    bool onTouchBegan(Touch* touch, EventTouch* event) override;
    void onTouchMoved(Touch* touch, EventTouch* event) override;
    void onTouchEnded(Touch* touch, EventTouch* event) override;
    void onTouchCancelled(Touch* touch, EventTouch* event) override;
    void onExit() override;
    std::string describe() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;
    void copyClonedChildren(const Widget* from) override;

    // Hooks for page and list views.
    virtual void onDragBegan() {}
    virtual void onDragEnded() {}
    virtual void onAutoScrollEnded() {}

    void fireEvent(EventType type);
    // Moves the container and reports SCROLLING (when `scrolling`), CONTAINER_MOVED and any end reached.
    void moveInnerContainer(const Vec2& position, bool scrolling);
    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    // The container position range: x in [min.x, 0], y in [min.y, 0].
    Vec2 minContainerPosition() const;
    Vec2 percentToPosition(const Vec2& percent) const;
    bool movesHorizontally() const {
        return m_direction == Direction::HORIZONTAL || m_direction == Direction::BOTH;
    }
    bool movesVertically() const {
        return m_direction == Direction::VERTICAL || m_direction == Direction::BOTH;
    }

    Layout* m_inner = nullptr;

private:
    void handlePress(Touch* touch, Widget* sender);
    void handleMove(Touch* touch);
    void handleRelease(Touch* touch);
    void clearTracking();
    void autoScrollStep(float dt);
    bool takesDrags() const;

    Direction m_direction = Direction::VERTICAL;
    EventCallback m_eventCallback;

    // The finger being followed.
    int m_trackId = -1;
    Vec2 m_trackStart;   // world
    Vec2 m_lastLocation; // world; repeated reports of one move are ignored
    Vec2 m_containerAtPress;
    bool m_dragging = false;
    Vector<Widget*> m_senders; // widgets inside that showed us this touch

    bool m_autoScrolling = false;
    Vec2 m_autoStart;
    Vec2 m_autoTarget;
    float m_autoTime = 0.f;
    float m_autoElapsed = 0.f;
    bool m_autoAttenuated = true;

    bool m_bounceEnabled = false;
    bool m_inertiaEnabled = true;
    bool m_barEnabled = true;
    bool m_barAutoHide = true;
    float m_barAutoHideTime = 0.2f;
    uint8_t m_barOpacity = 100;
    Color3B m_barColor = Color3B(52, 65, 87);
    float m_barWidth = 4.f;
};

} // namespace engine::ui
