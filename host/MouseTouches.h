#pragma once
// The mouse as the player's fingers, through the same touch dispatcher the touch scripts use.
//
// The left button is a finger: pressed, dragged and released, it is a touch's began, moved and ended (id 0).
// A phone has two fingers for the movement stick and a skill button at once; a mouse has one pointer, so
// Shift keeps a finger down: pressed while the left button holds a touch, that touch stays where it is (the
// button's release no longer lifts it) and the mouse is free again, its next press a second finger (id 1).
// Releasing Shift lifts the kept finger. Positions are design coordinates, kept within the screen; a press
// outside it (the window's black borders) touches nothing.
#include <optional>

#include "engine/Geometry.h"

class MouseTouches {
public:
    // Outside the screen a press touches nothing, and a drag stays at its edge.
    void setScreen(const engine::Size& design) { m_screen = design; }

    // Each returns whether the event reached the dispatcher; with `deliver` false (the app is in the
    // background) nothing is sent and the fingers stay up.
    bool press(const engine::Vec2& point, bool deliver);
    bool drag(const engine::Vec2& point, bool deliver);
    bool release(const engine::Vec2& point, bool deliver);
    void shiftDown();
    bool shiftUp(bool deliver);
    // The dispatcher cancelled every touch (the app went to the background) or the window lost the
    // pointer: the fingers are up without an ended event of their own.
    void forget();

    bool fingerDown() const { return m_following.has_value(); }
    bool fingerKept() const { return m_kept.has_value(); }
    long sent() const { return m_sent; }

private:
    struct Finger {
        int id = 0;
        engine::Vec2 at;
    };
    bool inside(const engine::Vec2& p) const;
    engine::Vec2 clamped(const engine::Vec2& p) const;

    engine::Size m_screen{2208.f, 1242.f};
    std::optional<Finger> m_following; // the touch under the pointer (left button down)
    std::optional<Finger> m_kept;      // the touch Shift keeps where it was
    bool m_shift = false;
    long m_sent = 0;
};
