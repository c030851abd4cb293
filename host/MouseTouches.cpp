/*
 * Tracks up to two fingers driven by one mouse and sends their touches to the dispatcher. A press
 * creates the finger under the pointer, shiftDown() moves it to the kept slot, and release() or
 * shiftUp() empties its slot before sending the end.
 */
#include "MouseTouches.h"

#include <algorithm>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace {

using Points = std::vector<engine::EventDispatcher::TouchPoint>;

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

} // namespace

bool MouseTouches::inside(const engine::Vec2& p) const {
    return p.x >= 0 && p.y >= 0 && p.x <= m_screen.width && p.y <= m_screen.height;
}

engine::Vec2 MouseTouches::clamped(const engine::Vec2& p) const {
    return {std::clamp(p.x, 0.f, m_screen.width), std::clamp(p.y, 0.f, m_screen.height)};
}

bool MouseTouches::press(const engine::Vec2& point, bool deliver) {
    if (!deliver || m_following || !inside(point)) return false;
    // Takes whichever id the kept finger leaves free. If 0 is kept the next press is 1; if 1 was
    // kept after 0 was lifted, it is 0 again.
    const int id = (m_kept && m_kept->id == 0) ? 1 : 0;
    m_following = Finger{id, point};
    dispatcher()->handleTouchesBegin(Points{{id, point}});
    ++m_sent;
    return true;
}

bool MouseTouches::drag(const engine::Vec2& point, bool deliver) {
    if (!m_following) return false;
    const engine::Vec2 at = clamped(point);
    // Compared after clamping, so moving further out past a corner sends no repeated moves.
    if (at == m_following->at) return false;
    m_following->at = at;
    if (!deliver) return false;
    dispatcher()->handleTouchesMove(Points{{m_following->id, at}});
    ++m_sent;
    return true;
}

bool MouseTouches::release(const engine::Vec2& point, bool deliver) {
    if (!m_following) return false;
    const Finger finger{m_following->id, clamped(point)};
    // Cleared even when nothing is delivered, so no finger outlives its button.
    m_following.reset();
    if (!deliver) return false;
    dispatcher()->handleTouchesEnd(Points{{finger.id, finger.at}});
    ++m_sent;
    return true;
}

void MouseTouches::shiftDown() {
    if (m_shift) return; // the key's repeats
    m_shift = true;
    // Only a finger already down is kept; pressing the button while Shift is held makes an
    // ordinary touch.
    if (m_following && !m_kept) {
        m_kept = m_following;
        m_following.reset();
    }
}

bool MouseTouches::shiftUp(bool deliver) {
    m_shift = false;
    if (!m_kept) return false;
    const Finger finger = *m_kept;
    m_kept.reset();
    if (!deliver) return false;
    dispatcher()->handleTouchesEnd(Points{{finger.id, finger.at}});
    ++m_sent;
    return true;
}

void MouseTouches::forget() {
    m_following.reset();
    m_kept.reset();
}
