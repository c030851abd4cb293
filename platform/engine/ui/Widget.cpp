/*
 * Turns the touches of one finger into widget events and clicks, keeps the state switches, and
 * makes deep copies. m_activeTouchId names the finger being followed, and m_touchTakenOver keeps
 * following it while the widget itself stays silent. The touch handlers show an event to the
 * ancestors before the widget's own callback, so an ancestor can take the touch over first. When a
 * touch ends, its state is cleared before the callbacks run. Copying starts in clone, which calls
 * virtual steps that subclasses extend.
 */
#include "engine/ui/Widget.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"
#include "engine/ui/NodeCloner.h"

namespace engine::ui {

Widget* Widget::create() {
    return createObject<Widget>();
}

Widget::Widget() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

Widget::~Widget() {
    // The listener's handlers capture this widget, so it must leave the dispatcher before the
    // widget is gone.
    if (m_listener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
        m_listener->release();
        m_listener = nullptr;
    }
}

bool Widget::init() {
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return Node::init();
}

// ---------------------------------------------------------------- switches

void Widget::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Written directly rather than through setHighlighted, so one onPressStateChanged call covers
    // both changes.
    if (!enabled) m_highlighted = false;
    onPressStateChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    // Without this return, enabling twice would create a second listener and lose the pointer to
    // the first.
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (enabled) {
        m_listener = EventListenerTouchOneByOne::create();
        m_listener->retain();
        m_listener->setSwallowTouches(m_swallowTouches);
        m_listener->onTouchBegan = [this](Touch* t, EventTouch* e) { return onTouchBegan(t, e); };
        m_listener->onTouchMoved = [this](Touch* t, EventTouch* e) { onTouchMoved(t, e); };
        m_listener->onTouchEnded = [this](Touch* t, EventTouch* e) { onTouchEnded(t, e); };
        m_listener->onTouchCancelled = [this](Touch* t, EventTouch* e) { onTouchCancelled(t, e); };
        dispatcher->addEventListenerWithSceneGraphPriority(m_listener, this);
    } else if (m_listener) {
        dispatcher->removeEventListener(m_listener);
        m_listener->release();
        m_listener = nullptr;
        // The finger it was following is gone for this widget.
        if (m_activeTouchId >= 0) {
            // The pressed look goes off without a CANCELED event to the callback.
            m_highlighted = false;
            onPressStateChanged();
        }
        resetTouch();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    m_swallowTouches = swallow;
    // With no listener yet, the stored flag is applied when touch is enabled.
    if (m_listener) m_listener->setSwallowTouches(swallow);
}

void Widget::setBright(bool bright) {
    if (m_bright == bright) return;
    m_bright = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted) return;
    m_highlighted = highlighted;
    onPressStateChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    m_ignoreSize = ignore;
}

// ---------------------------------------------------------------- touches

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(p);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Plain nodes and widgets that do not clip are passed over, but the walk goes on to the root,
    // so nested clipping areas must all contain the point.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<const Widget*>(n);
        if (w && w->clipsChildren() && !w->hitTest(worldPoint)) return false;
    }
    return true;
}

void Widget::resetTouch() {
    m_activeTouchId = -1;
    m_touchTakenOver = false;
}

bool Widget::onTouchBegan(Touch* touch, EventTouch*) {
    // A second finger is refused while one is followed, which leaves that touch to other
    // listeners.
    if (!m_enabled || !m_touchEnabled || !isVisibleInTree() || m_activeTouchId >= 0) return false;
    const Vec2 p = touch->getLocation();
    if (!hitTest(p) || !isClippingParentContainsPoint(p)) return false;

    bool ignored = false;
    if (m_touchIntervalEnabled) {
        const int64_t now = Clock::currentMillis();
        // Seconds become milliseconds, counted from the last accepted touch; an ignored one does
        // not restart the wait. With 0.5 and a touch accepted at 1000, one at 1300 is ignored and
        // one at 1500 is accepted. A stored time of -1 means none was accepted yet.
        const auto interval = static_cast<int64_t>(m_touchInterval * 1000.f);
        if (m_lastAcceptedMillis >= 0 && now - m_lastAcceptedMillis < interval)
            ignored = true;
        else
            m_lastAcceptedMillis = now;
    }
    m_activeTouchId = touch->getId();
    m_touchBeganPosition = p;
    m_touchMovePosition = p;
    // An ignored touch is still claimed (so it does not fall through to what lies behind) and still reaches
    // an enclosing scroll view, but this widget shows and reports nothing for it.
    m_touchTakenOver = ignored;
    if (!ignored) setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    // Read again because an ancestor may have taken the touch over during the call above. CANCELED
    // has then been sent already, and BEGAN must not follow it.
    if (!m_touchTakenOver) fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, EventTouch*) {
    if (touch->getId() != m_activeTouchId) return;
    const Vec2 p = touch->getLocation();
    m_touchMovePosition = p;
    // Sliding out of the widget only turns the pressed look off; the finger is still followed, and
    // sliding back in turns it on again.
    if (!m_touchTakenOver) setHighlighted(hitTest(p));
    propagateTouchEvent(TouchEventType::MOVED, touch);
    if (!m_touchTakenOver) fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, EventTouch*) {
    if (touch->getId() != m_activeTouchId) return;
    const Vec2 p = touch->getLocation();
    m_touchEndPosition = p;
    propagateTouchEvent(TouchEventType::ENDED, touch);
    // Saved first, because resetTouch clears the flag.
    const bool takenOver = m_touchTakenOver;
    resetTouch();
    if (takenOver) return;
    setHighlighted(false);
    // A release counts as a click only inside both the widget and its clipping ancestors;
    // elsewhere the touch ends as CANCELED.
    if (hitTest(p) && isClippingParentContainsPoint(p)) {
        fireTouchEvent(TouchEventType::ENDED);
        fireClick();
    } else {
        fireTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch, EventTouch*) {
    if (touch->getId() != m_activeTouchId) return;
    m_touchEndPosition = touch->getLocation();
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    const bool takenOver = m_touchTakenOver;
    resetTouch();
    if (takenOver) return;
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::cancelTouchTakenOver() {
    // CANCELED is sent at most once per touch, and not at all for one the interval guard ignored,
    // since its BEGAN was not reported either.
    if (m_activeTouchId < 0 || m_touchTakenOver) return;
    // The touch id stays set, so later moves and the release still reach the ancestor that took
    // over.
    m_touchTakenOver = true;
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

bool Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*) {
    return false;
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (!m_propagateTouchEvents) return;
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->interceptTouchEvent(type, this, touch)) return;
    }
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!m_touchCallback) return;
    // The handler may replace itself or remove this widget; both outlive the call.
    retain();
    TouchCallback callback = m_touchCallback;
    callback(this, type);
    release();
}

void Widget::fireClick() {
    if (!m_clickCallback) return;
    retain();
    ClickCallback callback = m_clickCallback;
    callback(this);
    release();
}

void Widget::onExit() {
    // A widget leaving the scene in mid-touch drops its pressed look and forgets the finger, so it
    // can accept a new touch when it returns.
    if (m_activeTouchId >= 0) {
        m_highlighted = false;
        onPressStateChanged();
    }
    resetTouch();
    Node::onExit();
}

std::string Widget::describe() const {
    return "Widget";
}

// ---------------------------------------------------------------- copies

Widget* Widget::clone() const {
    // The order matters: an empty instance of the same kind, then its properties, then the exact
    // size, and the children last.
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copySpecialProperties(this);
    // A kind that adapts its size to its image may have resized itself while copying.
    copy->setContentSize(getContentSize());
    copy->copyClonedChildren(this);
    return copy;
}

Widget* Widget::createCloneInstance() const {
    return Widget::create();
}

void Widget::copySpecialProperties(const Widget* from) {
    NodeCloner::copyNodeProperties(this, from);
    setEnabled(from->m_enabled);
    setSwallowTouches(from->m_swallowTouches);
    // The setter gives the copy a listener of its own; copying the flag alone would leave it deaf
    // to touches.
    setTouchEnabled(from->m_touchEnabled);
    m_propagateTouchEvents = from->m_propagateTouchEvents;
    m_touchIntervalEnabled = from->m_touchIntervalEnabled;
    m_touchInterval = from->m_touchInterval;
    m_ignoreSize = from->m_ignoreSize;
    setBright(from->m_bright);
}

void Widget::copyClonedChildren(const Widget* from) {
    NodeCloner::cloneChildren(this, from);
}

} // namespace engine::ui
