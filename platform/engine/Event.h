/*
 * Carries one touch event to listeners: a fixed phase and a touch list that can be replaced
 * between calls.
 */
#pragma once
#include <vector>

namespace engine {

class Touch;

// A touch event as listeners receive it.
class EventTouch {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    explicit EventTouch(EventCode code) : m_code(code) {}
    EventCode getEventCode() const { return m_code; }
    const std::vector<Touch*>& getTouches() const { return m_touches; }
    void setTouches(std::vector<Touch*> touches) { m_touches = std::move(touches); }

private:
    EventCode m_code;
    // The event takes no references; its sender keeps the touches alive.
    std::vector<Touch*> m_touches;
};

using Event = EventTouch;

} // namespace engine
