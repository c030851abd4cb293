/*
 * Turns the finger's position into a stick push on every touch event. Begin, move and release all
 * go through dealWithTouchEnd, which, despite its name, is the general update: it clamps the
 * point, moves the knob and refills opInfo. Begin must set the start point and time before that
 * call, and release must reset after it, because the update writes a gesture kind that the reset
 * clears. The hint arrows are then redrawn from the record, so they follow the update.
 */
#include "battle/OpHandlerForMove.h"

#include <cmath>
#include <string>

#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "core/Platform.h"
#include "core/SpriteOrBlank.h"
#include "engine/Clock.h"
#include "engine/Sprite.h"
#include "fighter/MatchstickPlayer.h"
#include "records/PlayerInfo.h"

namespace {
bool inputLocked() {
    PlayerInfo* p = GM::profile();
    return p && p->inputLocked;
}
// A touch during a panel-hint tutorial step only finishes that step.
bool finishesPanelHintStep() {
    PlayerInfo* p = GM::profile();
    if (!p || (p->curTutorialId != "slidePanelHint" && p->curTutorialId != "clickPanelHint")) return false;
    p->curTutorialOpFinished();
    return true;
}
} // namespace

OpHandlerForMove* OpHandlerForMove::create(GameScene* scene) {
    return engine::createObjectWith<OpHandlerForMove>(
        [scene](OpHandlerForMove& stick) { return stick.initWithScene(scene); });
}

bool OpHandlerForMove::initWithScene(GameScene* scene) {
    if (!engine::Node::init()) return false;
    battle = scene;
    centre = engine::Vec2(GM::Platform::isPhonePlatform() ? kPhoneCentreX : kCentreX, kCentreY);
    radius = kRadius;
    touchStartPos = centre;
    background = spriteOrBlank("handleRocker/moveOpPanelBg.png");
    knob = spriteOrBlank("handleRocker/moveOpPanelSprite.png");
    background->setPosition(centre);
    knob->setPosition(centre);
    if (scene) {
        scene->addChild(background, kZ);
        scene->addChild(knob, kZ);
    }
    const engine::Size bg = background->getContentSize();
    const engine::Vec2 middle(bg.width / 2, bg.height / 2);
    for (int i = 0; i < 8; ++i) {
        // Arrow 0 sits above the middle and the index runs clockwise: i = 2 gives the offset (168,
        // 0) and a rotation of 90. Odd arrows use the second picture and are turned 45 degrees
        // further, so i = 1 is also rotated by 90.
        const bool odd = i % 2 == 1;
        engine::Sprite* arrow =
            spriteOrBlank(std::string("handleRocker/moveOpPanelHintArrow") + (odd ? "2" : "") + ".png");
        background->addChild(arrow);
        arrow->setRotation(odd ? 45.f * i + 45.f : 45.f * i);
        const double a = 45.0 * i * M_PI / 180.0;
        arrow->setPosition(middle + engine::Vec2(static_cast<float>(kArrowRadius * std::sin(a)),
                                                 static_cast<float>(kArrowRadius * std::cos(a))));
        arrow->setOpacity(kArrowDim);
        hintArrows.push_back(arrow);
    }
    return true;
}

void OpHandlerForMove::onTouchBegin(engine::Vec2 point) {
    if (inputLocked() || finishesPanelHintStep()) return;
    touching = true;
    background->setVisible(true);
    // A floating stick is centred on the finger, so its push starts at zero. A fixed one keeps
    // measuring from the centre set at creation, so a touch beside it is a push at once.
    if (!isFixed) {
        background->setPosition(point);
        touchStartPos = point;
    }
    knob->setVisible(true);
    pressType = 0;
    touchStartTime = engine::Clock::currentMillis();
    pressDuration = 0;
    slideClassified = false;
    dealWithTouchEnd(point);
    updateHintArrows();
}

void OpHandlerForMove::onTouchMove(engine::Vec2 point) {
    if (inputLocked()) return;
    // The early mark looks at x alone; past 50 units the update below replaces its direction with
    // one from the whole offset, while pressType keeps the mark.
    markHorizontalMove(point);
    dealWithTouchEnd(point);
    updateHintArrows();
}

void OpHandlerForMove::onTouchEnd(engine::Vec2 point) {
    release(point, true);
}

void OpHandlerForMove::onTouchCancel(engine::Vec2 point) {
    release(point, true);
}

void OpHandlerForMove::dealWithTouchEnd(engine::Vec2 point) {
    PlayerInfo* p = GM::profile();
    if (p && (p->inputLocked || p->stickLocked)) return;
    engine::Vec2 offset = point - touchStartPos;
    float length = offset.length();
    // Beyond the radius the push keeps its direction and loses its excess: (300, 400) has length
    // 500, is scaled by 170 / 500 and becomes (102, 136). The knob and the record both use the
    // clamped values.
    if (length > radius) {
        offset = offset * (radius / length);
        point = touchStartPos + offset;
        length = radius;
    }
    lastOffset = offset;
    lastPoint = lastPointCopy = point;
    knob->setPosition(point);

    opInfo.vector = offset;
    // The facing is read once, so the angle, the stored flag and the relative direction agree
    // within one update.
    const bool facingLeft = mainRoleFacesLeft();
    opInfo.stickAngle = OpInfoStruct::angleOfVector(offset, facingLeft);
    opInfo.facingLeft = facingLeft;
    opInfo.stickSector = OpInfoStruct::stickSectorOfAngle(opInfo.stickAngle);
    opInfo.stickLength = length;

    // A finger drawn back to within 50 units after more than 149 ms keeps its previous kind,
    // although vector, angle and length are already updated.
    if (length <= kTapLength) {
        if (engine::Clock::currentMillis() - touchStartTime <= kTapMillis)
            opInfo.opType = OpInfoStruct::kOpTap;
    } else {
        opInfo.opType = OpInfoStruct::kOpSlide;
        classifySlide(opInfo, offset, facingLeft);
    }
}

void OpHandlerForMove::dealWithTouchOutBound() {
    // Passing the start point makes the offset zero, so the record ends with no push before the
    // state is reset.
    dealWithTouchEnd(touchStartPos);
    resetTouchState();
}

void OpHandlerForMove::updateHintArrows() {
    for (engine::Sprite* arrow : hintArrows)
        arrow->setOpacity(kArrowDim);
    if (!touching || opInfo.stickLength <= kArrowMinLength) return;
    // Negative sectors wrap, so -1 becomes 7. The sector is relative to the fighter's facing but
    // the arrows are fixed on screen, so facing left mirrors the index: 2 becomes 6. Sector 0 is
    // left out because 8 - 0 would fall outside the eight arrows.
    int index = opInfo.stickSector < 0 ? opInfo.stickSector + 8 : opInfo.stickSector;
    if (opInfo.facingLeft && index != 0) index = 8 - index;
    if (index >= 0 && index < static_cast<int>(hintArrows.size())) hintArrows[index]->setOpacity(kArrowLit);
}

void OpHandlerForMove::dealWithTouchEnd1(engine::Vec2) {
    // The release alone: neither the knob's update from the point nor the arrows.
    touching = false;
    pressType = 0;
    opInfo.opType = OpInfoStruct::kOpNone;
    if (isFixed) {
        knob->setPosition(centre);
    } else {
        background->setVisible(false);
        knob->setVisible(false);
    }
    moved = false;
    MatchstickPlayer* role = battle ? battle->getMainRole() : nullptr;
    if (role && role->getActState() == MatchstickPlayer::MotionCrouch) role->stopBlockDownIfNeeded();
}

void OpHandlerForMove::release(engine::Vec2 point, bool endCrouch) {
    // The last point is recorded first and the reset follows; the other way round, the update
    // could put a tap or slide back over kOpNone.
    dealWithTouchEnd(point);
    resetTouchState();
    if (!endCrouch) return;
    MatchstickPlayer* role = battle ? battle->getMainRole() : nullptr;
    if (role && role->getActState() == MatchstickPlayer::MotionCrouch) role->stopBlockDownIfNeeded();
}

void OpHandlerForMove::resetTouchState() {
    touching = false;
    pressType = 0;
    opInfo.opType = OpInfoStruct::kOpNone;
    if (isFixed) {
        knob->setPosition(centre);
    } else {
        background->setVisible(false);
        knob->setVisible(false);
    }
    moved = false;
    // With touching already false, this dims all the arrows.
    updateHintArrows();
}
