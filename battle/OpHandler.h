#pragma once
// The touch state both battle touch handlers share: whether a finger of their side is down, where and when
// it started, its last point and offset, and the gesture record the handler keeps current while the finger
// moves. The battle layer creates the two handlers (the movement stick and the attack handler), adds them as
// its children and routes each touch to the one of its side of the screen.
#include <cstdint>

#include "core/OpInfoStruct.h"
#include "engine/Node.h"
#include "fighter/TouchGesture.h"

class GameScene;

// A handler's press type: 0 none, 1 and 2 the finger went more than 50 units left or right of its start;
// 3 and 4 belong to the single-touch handlers the battle does not install.
using TouchRange = int;

class OpHandler : public engine::Node, public TouchGesture {
public:
    // Gesture thresholds: a tap ends within kTapLength units at most kTapMillis after it began; a push beyond
    // kTapLength is a slide.
    static constexpr float kTapLength = 50.f;
    static constexpr int64_t kTapMillis = 149;

    virtual TouchRange getPressType() const { return pressType; }
    virtual void setPressType(TouchRange type) { pressType = type; }

    // The plain entry points the battle layer calls on the concrete handler; the base ignores touches.
    void onTouchBegin(engine::Vec2) {}
    void onTouchMove(engine::Vec2) {}
    void onTouchEnd(engine::Vec2) {}
    void onTouchCancel(engine::Vec2) {}
    void dealWithTouchEnd(engine::Vec2) {}

    GameScene* getGameScene() const { return battle; }
    void setGameScene(GameScene* scene) { battle = scene; }
    bool isTouching() const { return touching; }
    bool isMoved() const { return moved; }
    engine::Vec2 getTouchStartPos() const { return touchStartPos; }
    engine::Vec2 getLastOffset() const override { return lastOffset; }
    engine::Vec2 getLastPoint() const override { return lastPoint; }
    int64_t getPressDuration() const override { return pressDuration; }
    OpInfoStruct& getOpInfo() { return opInfo; }
    const OpInfoStruct& getOpInfo() const override { return opInfo; }

    // The direction of a slide along `offset` and, seen from the main fighter, its relative direction.
    static void classifySlide(OpInfoStruct& op, engine::Vec2 offset, bool facingLeft);

protected:
    // The early horizontal mark of a move: only x is compared with the touch start.
    void markHorizontalMove(engine::Vec2 point);
    // Whether the main fighter of the battle faces left.
    bool mainRoleFacesLeft() const;

    GameScene* battle = nullptr; // the battle layer that made the handler; not owned
    bool slideClassified = false;
    bool touching = false;
    bool moved = false;
    engine::Vec2 touchStartPos;
    TouchRange pressType = 0;
    int64_t touchStartTime = 0;
    engine::Vec2 lastOffset;
    engine::Vec2 lastPoint;
    engine::Vec2 lastPointCopy; // written together with lastPoint
    OpInfoStruct opInfo = OpInfoStruct::forTouch();
    int64_t pressDuration = 0; // reset at each touch begin and never advanced
};
