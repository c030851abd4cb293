/*
 * Turns a swipe vector and a press time into the values by which gestures are told apart: an
 * angle, a time level and a slide direction. The static helpers keep no state; setGesture runs
 * them together on one record. It reads opType, so the kind must be set before the call.
 */
#include "core/OpInfoStruct.h"

#include <cmath>

OpInfoStruct OpInfoStruct::forTouch() {
    OpInfoStruct op;
    op.opType = kOpNone;
    op.vector = {100.f, 50.f};
    op.pressTime = 0.5f;
    op.angle = 30.f;
    return op;
}

// x is passed first, so the angle is measured from straight up: {1, 0} gives about 90, and about
// -90 when facing left.
float OpInfoStruct::angleOfVector(engine::Vec2 v, bool facingLeft) {
    const double degrees =
        std::atan2(static_cast<double>(v.x), static_cast<double>(v.y)) / kGesturePi * 180.0;
    const float angle = static_cast<float>(degrees);
    return facingLeft ? -angle : angle;
}

int32_t OpInfoStruct::timeLevelOfPressTime(float t) {
    return static_cast<int32_t>(t / kTimeLevelStep);
}

float OpInfoStruct::timeLevelValueOfPressTime(float t) {
    return t / kTimeLevelStep;
}

int32_t OpInfoStruct::slideDirectionOfVector(engine::Vec2 v) {
    const float ax = std::fabs(v.x);
    // A steep slide counts as vertical, and one with y of exactly 0 then counts as down.
    if (ax < kMinSlideX || std::fabs(v.y) / ax >= kVerticalSlideRatio) return v.y > 0.f ? kDirUp : kDirDown;
    return v.x > 0.f ? kDirRight : kDirLeft;
}

int32_t OpInfoStruct::relativeDirectionOf(int32_t dir, bool facingLeft) {
    if (!facingLeft) return dir;
    if (dir == kDirRight) return kDirLeft;
    if (dir == kDirLeft) return kDirRight;
    return dir;
}

int32_t OpInfoStruct::stickSectorOfAngle(float angle) {
    // The cast truncates towards zero, so half a sector is added away from zero first: 50 gives 1,
    // -50 gives -1.
    const int32_t sector = angle > -22.5f ? static_cast<int32_t>((angle + 22.5f) / 45.f)
                                          : static_cast<int32_t>((angle - 22.5f) / 45.f);
    // -180 comes out as -4 but is the same heading as 180, so both answer 4.
    return sector == -4 ? 4 : sector;
}

void OpInfoStruct::setGesture(engine::Vec2 v, float t, bool left) {
    leadingFlag = false;
    trailingFlag = false;
    trailingValue = 0;
    vector = v;
    pressTime = t;
    facingLeft = left;
    angle = angleOfVector(v, left);
    timeLevel = timeLevelOfPressTime(t);
    timeLevelValue = timeLevelValueOfPressTime(t);
    // Other kinds keep whatever direction the record held before.
    if (opType == kOpSlide) {
        direction = slideDirectionOfVector(v);
        relativeDirection = relativeDirectionOf(direction, left);
    }
}
