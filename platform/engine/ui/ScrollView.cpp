/*
 * Moves an inner container under a fixed view, by finger, by jump or over time. Touches on the
 * view and on widgets inside it feed the same press, move and release handlers, which follow one
 * finger and turn it into a drag past a threshold. Drags, jumps and timed scrolls all end in
 * moveInnerContainer, which sets the position and reports events. Positions run from
 * minContainerPosition up to 0 on each axis, with y growing upwards. Listeners may run arbitrary
 * code, so the view retains itself around callbacks and checks its state again afterwards.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Touch.h"
#include "engine/ui/NodeCloner.h"

namespace engine::ui {
namespace {
// Starting and stopping must use the same key, and one key means one timed scroll per view.
constexpr const char* kAutoScrollKey = "ui.ScrollView.autoScroll";
} // namespace

ScrollView* ScrollView::create() {
    return createObject<ScrollView>();
}

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
    // Pairs with the retain in init; the pointer is still null if init failed early.
    if (m_inner) m_inner->release();
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    m_inner = Layout::create();
    m_inner->retain();
    // insertChild is used because this class's addChild forwards to m_inner, which would add the
    // container to itself.
    insertChild(m_inner, 0);
    m_clipping = true;
    // takesDrags also tests this flag, so switching touch off stops drags that begin on inner
    // widgets too.
    setTouchEnabled(true);
    return true;
}

// ---------------------------------------------------------------- inner container

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // Until init has made the container, a size reaches the layout alone.
    if (!m_inner) return;
    // Keep the container at least as large as the view, its top edge in place.
    setInnerContainerSize(m_inner->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size old = m_inner->getContentSize();
    const Size fitted(std::max(size.width, m_contentSize.width), std::max(size.height, m_contentSize.height));
    Vec2 pos = m_inner->getPosition();
    // Keeps the top edge fixed: a container 200 high at y -50 that grows to 300 moves to -150, and
    // its top stays at 150.
    pos.y += old.height - fitted.height;
    m_inner->setContentSize(fitted);
    // Taken after the resize, because the range depends on the container's new size.
    const Vec2 lo = minContainerPosition();
    pos.x = std::clamp(pos.x, lo.x, 0.f);
    pos.y = std::clamp(pos.y, lo.y, 0.f);
    m_inner->setPosition(pos);
}

const Size& ScrollView::getInnerContainerSize() const {
    return m_inner->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    m_inner->setPosition(position);
    fireEvent(EventType::CONTAINER_MOVED);
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return m_inner->getPosition();
}

Vec2 ScrollView::minContainerPosition() const {
    const Size& inner = m_inner->getContentSize();
    // A view 300 wide over a container 500 wide gives -200; a container that is no larger gives 0,
    // so it cannot move.
    return Vec2(std::min(0.f, m_contentSize.width - inner.width),
                std::min(0.f, m_contentSize.height - inner.height));
}

// ---------------------------------------------------------------- children

void ScrollView::addChild(Node* child) {
    m_inner->addChild(child);
}
void ScrollView::addChild(Node* child, int localZOrder) {
    m_inner->addChild(child, localZOrder);
}
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    m_inner->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    m_inner->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Anything not held by the container, including the container itself, is left to the layout.
    if (child && child->getParent() == m_inner)
        m_inner->removeChild(child, cleanup);
    else
        Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // Empties the container but leaves it in place, as the other methods rely on it.
    m_inner->removeAllChildrenWithCleanup(cleanup);
}

Node* ScrollView::getChildByTag(int tag) const {
    return m_inner->getChildByTag(tag);
}
Node* ScrollView::getChildByName(const std::string& name) const {
    return m_inner->getChildByName(name);
}
const Vector<Node*>& ScrollView::getChildren() const {
    return m_inner->getChildren();
}
std::size_t ScrollView::getChildrenCount() const {
    return m_inner->getChildrenCount();
}

// ---------------------------------------------------------------- moving the container

void ScrollView::fireEvent(EventType type) {
    if (!m_eventCallback) return;
    retain();
    // The copy keeps the running function alive if the listener replaces itself through
    // addEventListener.
    EventCallback callback = m_eventCallback;
    callback(this, type);
    release();
}

void ScrollView::moveInnerContainer(const Vec2& position, bool scrolling) {
    const Vec2 before = m_inner->getPosition();
    // No move means no events, so holding a drag against an end does not report that end again.
    if (before == position) return;
    m_inner->setPosition(position);
    retain();
    if (scrolling) fireEvent(EventType::SCROLLING);
    fireEvent(EventType::CONTAINER_MOVED);
    // Read after the listeners above have run, since they may have resized the container.
    const Vec2 lo = minContainerPosition();
    // Exact comparison works because clamped positions, the 0 and 100 percent positions and the
    // last step of a timed scroll are the end values themselves.
    auto arrived = [](float was, float now, float end) { return now == end && was != end; };
    // Without a scrollable range both ends lie at 0, and one move would count as reaching both.
    if (movesVertically() && lo.y < 0.f) {
        if (arrived(before.y, position.y, lo.y)) fireEvent(EventType::SCROLL_TO_TOP);
        if (arrived(before.y, position.y, 0.f)) fireEvent(EventType::SCROLL_TO_BOTTOM);
    }
    if (movesHorizontally() && lo.x < 0.f) {
        if (arrived(before.x, position.x, 0.f)) fireEvent(EventType::SCROLL_TO_LEFT);
        if (arrived(before.x, position.x, lo.x)) fireEvent(EventType::SCROLL_TO_RIGHT);
    }
    release();
}

Vec2 ScrollView::percentToPosition(const Vec2& percent) const {
    const Vec2 lo = minContainerPosition();
    const float px = std::clamp(percent.x, 0.f, 100.f) / 100.f;
    const float py = std::clamp(percent.y, 0.f, 100.f) / 100.f;
    // Vertical percent runs against y: with lo.y at -200, 0 percent gives -200 (the top), 25 gives
    // -150 and 100 gives 0.
    return Vec2(lo.x * px, lo.y * (1.f - py));
}

float ScrollView::getScrolledPercentHorizontal() const {
    const Vec2 lo = minContainerPosition();
    return lo.x < 0.f ? m_inner->getPositionX() / lo.x * 100.f : 0.f;
}

float ScrollView::getScrolledPercentVertical() const {
    const Vec2 lo = minContainerPosition();
    // The inverse of percentToPosition: -150 in a range of -200 is 0.75, hence 25 percent.
    return lo.y < 0.f ? (1.f - m_inner->getPositionY() / lo.y) * 100.f : 0.f;
}

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0.f);
}
void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100.f);
}
void ScrollView::jumpToLeft() {
    jumpToPercentHorizontal(0.f);
}
void ScrollView::jumpToRight() {
    jumpToPercentHorizontal(100.f);
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    // The other axis keeps its present position.
    moveInnerContainer(Vec2(m_inner->getPositionX(), percentToPosition(Vec2(0.f, percent)).y), false);
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    moveInnerContainer(Vec2(percentToPosition(Vec2(percent, 0.f)).x, m_inner->getPositionY()), false);
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    stopAutoScroll();
    moveInnerContainer(percentToPosition(percent), false);
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    scrollToPercentVertical(0.f, time, attenuated);
}
void ScrollView::scrollToBottom(float time, bool attenuated) {
    scrollToPercentVertical(100.f, time, attenuated);
}
void ScrollView::scrollToLeft(float time, bool attenuated) {
    scrollToPercentHorizontal(0.f, time, attenuated);
}
void ScrollView::scrollToRight(float time, bool attenuated) {
    scrollToPercentHorizontal(100.f, time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    startAutoScroll(Vec2(m_inner->getPositionX(), percentToPosition(Vec2(0.f, percent)).y), time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    startAutoScroll(Vec2(percentToPosition(Vec2(percent, 0.f)).x, m_inner->getPositionY()), time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated) {
    startAutoScroll(percentToPosition(percent), time, attenuated);
}

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    stopAutoScroll();
    // Also keeps autoScrollStep from dividing by zero. Such a jump reports neither SCROLLING nor
    // AUTOSCROLL_ENDED.
    if (time <= 0.f) {
        moveInnerContainer(target, false);
        return;
    }
    m_autoScrolling = true;
    m_autoStart = m_inner->getPosition();
    m_autoTarget = target;
    m_autoTime = time;
    m_autoElapsed = 0.f;
    m_autoAttenuated = attenuated;
    schedule([this](float dt) { autoScrollStep(dt); }, kAutoScrollKey);
}

void ScrollView::stopAutoScroll() {
    // A scroll stopped on the way leaves the container where it is and reports no arrival.
    if (!m_autoScrolling) return;
    m_autoScrolling = false;
    unschedule(kAutoScrollKey);
}

void ScrollView::autoScrollStep(float dt) {
    if (!m_autoScrolling) return;
    m_autoElapsed += dt;
    const float t = std::min(1.f, m_autoElapsed / m_autoTime);
    // Attenuated: fast at first, easing into the target (cubic ease-out).
    const float k = m_autoAttenuated ? 1.f - (1.f - t) * (1.f - t) * (1.f - t) : t;
    // The last step uses the target itself, free of rounding, so the end tests in
    // moveInnerContainer can match.
    const Vec2 pos = t >= 1.f ? m_autoTarget : m_autoStart + (m_autoTarget - m_autoStart) * k;
    retain();
    moveInnerContainer(pos, true);
    // A listener called during the move may have stopped the scroll, and then no arrival is
    // reported.
    if (t >= 1.f && m_autoScrolling) {
        // Stopped before reporting, so that a scroll started by the listener is not cancelled
        // here.
        stopAutoScroll();
        fireEvent(EventType::AUTOSCROLL_ENDED);
        onAutoScrollEnded();
    }
    release();
}

// ---------------------------------------------------------------- touches

bool ScrollView::takesDrags() const {
    return m_enabled && m_touchEnabled && isVisibleInTree();
}

bool ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!takesDrags()) return false;
    switch (type) {
    case TouchEventType::BEGAN:
        // The sender is remembered so that a later drag can take the touch away from it.
        handlePress(touch, sender);
        break;
    case TouchEventType::MOVED:
        handleMove(touch);
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        handleRelease(touch);
        break;
    }
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, EventTouch* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    // A null sender, since the view's own touch leaves no inner widget to cancel.
    handlePress(touch, nullptr);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, EventTouch* event) {
    Layout::onTouchMoved(touch, event);
    handleMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, EventTouch* event) {
    Layout::onTouchEnded(touch, event);
    handleRelease(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, EventTouch* event) {
    Layout::onTouchCancelled(touch, event);
    handleRelease(touch);
}

void ScrollView::handlePress(Touch* touch, Widget* sender) {
    // Several widgets may report the same press; later reports keep the start point and merely add
    // their sender.
    if (m_trackId != touch->getId()) {
        // A new finger replaces the one followed before.
        clearTracking();
        m_trackId = touch->getId();
        m_trackStart = touch->getLocation();
        m_lastLocation = m_trackStart;
        m_containerAtPress = m_inner->getPosition();
        m_dragging = false;
    }
    if (sender && sender != this && !m_senders.contains(sender)) m_senders.pushBack(sender);
}

void ScrollView::handleMove(Touch* touch) {
    if (touch->getId() != m_trackId) return;
    const Vec2 location = touch->getLocation();
    // The view's own listener and a widget inside may both report one move.
    if (location == m_lastLocation) return;
    m_lastLocation = location;
    // Measured from the press, in the view's own space, so scaling is allowed for: in a view
    // scaled by 2, 40 world units move the container by 20.
    Vec2 delta = convertToNodeSpace(location) - convertToNodeSpace(m_trackStart);
    // Locked axes are zeroed before the length is tested, so a sideways swipe never starts a
    // vertical drag.
    if (!movesHorizontally()) delta.x = 0.f;
    if (!movesVertically()) delta.y = 0.f;
    retain();
    if (!m_dragging) {
        if (delta.length() <= kDragThreshold || m_direction == Direction::NONE) {
            release();
            return;
        }
        m_dragging = true;
        // The finger takes over from a running timed scroll, which would otherwise keep moving the
        // container.
        stopAutoScroll();
        // The widgets under the finger lose the touch to the drag.
        Vector<Widget*> senders = m_senders;
        // Walks a copy, because code run by a cancellation may change m_senders, for instance
        // through clearTracking.
        for (Widget* w : senders)
            w->cancelTouchTakenOver();
        fireEvent(EventType::SCROLLING_BEGAN);
        onDragBegan();
    }
    // The callbacks above may have ended the tracking, for example by taking the view off the
    // scene, which runs onExit.
    if (m_dragging && m_trackId == touch->getId()) {
        // Based on the position at the press, so clamping loses nothing: from -50 a drag of +80
        // stops at 0, and going back to +30 gives -20.
        Vec2 pos = m_containerAtPress + delta;
        const Vec2 lo = minContainerPosition();
        if (movesHorizontally()) pos.x = std::clamp(pos.x, lo.x, 0.f);
        if (movesVertically()) pos.y = std::clamp(pos.y, lo.y, 0.f);
        moveInnerContainer(pos, true);
    }
    release();
}

void ScrollView::handleRelease(Touch* touch) {
    if (touch->getId() != m_trackId) return;
    const bool dragged = m_dragging;
    // Cleared before the events, so listeners see isDragging as false and a second report of the
    // same release is ignored. The flag is saved first because this resets it.
    clearTracking();
    // A touch that stayed within the threshold was a tap and reports no scrolling.
    if (!dragged) return;
    retain();
    fireEvent(EventType::SCROLLING_ENDED);
    onDragEnded();
    release();
}

void ScrollView::clearTracking() {
    // -1 stands for no finger being followed.
    m_trackId = -1;
    m_dragging = false;
    m_senders.clear();
}

void ScrollView::onExit() {
    // Leaving in the middle of a drag drops the finger without SCROLLING_ENDED or onDragEnded.
    clearTracking();
    Layout::onExit();
}

std::string ScrollView::describe() const {
    return "ScrollView";
}

// ---------------------------------------------------------------- copies

Widget* ScrollView::createCloneInstance() const {
    return ScrollView::create();
}

void ScrollView::copySpecialProperties(const Widget* from) {
    Layout::copySpecialProperties(from);
    auto* v = dynamic_cast<const ScrollView*>(from);
    if (!v) return;
    m_direction = v->m_direction;
    m_bounceEnabled = v->m_bounceEnabled;
    m_inertiaEnabled = v->m_inertiaEnabled;
    m_barEnabled = v->m_barEnabled;
    m_barAutoHide = v->m_barAutoHide;
    m_barAutoHideTime = v->m_barAutoHideTime;
    m_barOpacity = v->m_barOpacity;
    m_barColor = v->m_barColor;
    m_barWidth = v->m_barWidth;
    // Written straight to the container, so nothing is clamped and no event is sent. The listener
    // and any running scroll are not copied here.
    m_inner->setContentSize(v->m_inner->getContentSize());
    m_inner->setPosition(v->m_inner->getPosition());
    m_inner->setBackGroundColorType(v->m_inner->getBackGroundColorType());
}

void ScrollView::copyClonedChildren(const Widget* from) {
    auto* v = dynamic_cast<const ScrollView*>(from);
    if (!v) return;
    // The copy got its own container in init, so the children are cloned into that one and the
    // container itself is not cloned.
    NodeCloner::cloneChildren(m_inner, v->m_inner);
}

} // namespace engine::ui
