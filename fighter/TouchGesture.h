#pragma once
// What a fighter reads of a battle touch handler in manual mode: the last gesture of its side of the screen
// (where the finger last was, how far it moved from its start, how long it was down, and the gesture record).
// The battle's handlers implement it; the fighter neither keeps nor owns one.
#include <cstdint>

#include "core/OpInfoStruct.h"
#include "engine/Geometry.h"

// A skill that hits both ways is offered while opposing fighters stand within this distance on both sides.
inline constexpr float kHitBothSidesRange = 300.f;

class TouchGesture {
public:
    virtual engine::Vec2 getLastOffset() const = 0;
    virtual engine::Vec2 getLastPoint() const = 0;
    virtual int64_t getPressDuration() const = 0;
    virtual const OpInfoStruct& getOpInfo() const = 0;

protected:
    TouchGesture() = default;
    // Not deleted through the interface: the battle layer owns its handlers.
    ~TouchGesture() = default;
};
