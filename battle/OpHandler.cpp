/*
 * Holds the arithmetic that the handlers share: an offset becomes an absolute and a
 * fighter-relative slide direction, and a clear sideways push is marked while the finger is still
 * down.
 */
#include "battle/OpHandler.h"

#include "battle/GameScene.h"
#include "fighter/MatchstickPlayer.h"

void OpHandler::classifySlide(OpInfoStruct& op, engine::Vec2 offset, bool facingLeft) {
    op.direction = OpInfoStruct::slideDirectionOfVector(offset);
    op.relativeDirection = OpInfoStruct::relativeDirectionOf(op.direction, facingLeft);
}

void OpHandler::markHorizontalMove(engine::Vec2 point) {
    const float dx = point.x - touchStartPos.x;
    // With a start at x 400, a point at 340 marks left and 460 right; 350 and 450 change nothing,
    // so an earlier mark stays.
    if (dx < -kTapLength) {
        moved = true;
        pressType = 1;
        opInfo.opType = OpInfoStruct::kOpSlide;
        opInfo.direction = OpInfoStruct::kDirLeft;
    } else if (dx > kTapLength) {
        moved = true;
        pressType = 2;
        opInfo.opType = OpInfoStruct::kOpSlide;
        opInfo.direction = OpInfoStruct::kDirRight;
    }
}

bool OpHandler::mainRoleFacesLeft() const {
    MatchstickPlayer* role = battle ? battle->getMainRole() : nullptr;
    return role && role->getdirection() == MatchstickPlayer::DirectionLeft;
}
