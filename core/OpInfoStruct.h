#pragma once
// A touch gesture, or the gesture a skill expects, passed by value. The battle's touch handlers describe what
// the player did with one, SkillInfo::getStandardOpInfo describes what a skill wants, and the fighter
// compares the two.
#include <cstdint>

#include "engine/Geometry.h"

struct OpInfoStruct {
    // Gesture kinds.
    static constexpr int32_t kOpNone = -1;
    static constexpr int32_t kOpTap = 0;
    static constexpr int32_t kOpSlide = 1;
    // A hold by one side of the player's fighter (the direction says which side).
    static constexpr int32_t kOpPress = 3;
    // Slide directions on screen (direction) and as the fighter sees them (relativeDirection: 1 forward,
    // 2 backward, 3 up, 4 down).
    static constexpr int32_t kDirRight = 1;
    static constexpr int32_t kDirLeft = 2;
    static constexpr int32_t kDirUp = 3;
    static constexpr int32_t kDirDown = 4;
    // A slide is vertical when |y| / |x| reaches this (tan of 70 degrees), or when |x| is below kMinSlideX.
    static constexpr float kVerticalSlideRatio = 2.7471697f;
    static constexpr float kMinSlideX = 0.01f;
    // Press-time levels are steps of this many seconds.
    static constexpr float kTimeLevelStep = 0.2f;
    // The game measures angles with this value of pi, so its degrees differ slightly from true degrees; the
    // skill tables' angles were tuned against it.
    static constexpr double kGesturePi = 3.14;

    // A touch handler's starting record: no kind yet, a default vector, press time and angle.
    static OpInfoStruct forTouch();

    // The gesture's angle in degrees: straight up 0, positive x +90; negated for a fighter facing left.
    static float angleOfVector(engine::Vec2 vector, bool facingLeft);
    // Press time in whole steps of 0.2 s (truncated), and the unrounded quotient.
    static int32_t timeLevelOfPressTime(float pressTime);
    static float timeLevelValueOfPressTime(float pressTime);
    // The screen direction of a slide along `vector`.
    static int32_t slideDirectionOfVector(engine::Vec2 vector);
    // The direction as the fighter sees it: right and left swapped when it faces left.
    static int32_t relativeDirectionOf(int32_t direction, bool facingLeft);
    // The movement stick's 45-degree sector of an angle; -4 counts as 4.
    static int32_t stickSectorOfAngle(float angle);

    // Fills vector, pressTime, facingLeft, angle, timeLevel and timeLevelValue and, for a slide, direction
    // and relativeDirection from one finished touch.
    void setGesture(engine::Vec2 gestureVector, float gesturePressTime, bool gestureFacingLeft);

    bool leadingFlag = false;
    int32_t opType = kOpNone;
    int32_t direction = 0;
    int32_t relativeDirection = 0;
    bool stickReleased = false;
    float stickAngle = 0.f;
    int32_t stickSector = 0;
    float stickLength = 0.f;
    bool facingLeft = false;
    engine::Vec2 vector;
    float pressTime = 0.f;
    float angle = 0.f;
    engine::Vec2 gridPos;
    bool trailingFlag = false;
    int64_t trailingValue = 0;
    int32_t timeLevel = 0;
    float timeLevelValue = 0.f;
};
