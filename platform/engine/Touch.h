/*
 * Keeps a finger's start, previous and current positions; each moveTo shifts the current one into
 * previous, so getDelta covers the latest move alone.
 */
#pragma once
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

// One finger, in design coordinates (origin lower left).
class Touch : public Ref {
public:
    Touch(int id, const Vec2& location)
        : m_id(id), m_start(location), m_previous(location), m_location(location) {}
    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    void moveTo(const Vec2& location) {
        // Saved before the overwrite: moving from (0,0) to (3,0) to (5,0) leaves a delta of (2,0).
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_start;
    Vec2 m_previous;
    Vec2 m_location;
};

} // namespace engine
