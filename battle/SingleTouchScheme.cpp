/*
 * Turns the touches of one finger into a single gesture for the battle. The touch begin notes the
 * origin, the time and the side of the fighter, moves smooth the path and mark a sideways slide,
 * and the lift sorts the result into tap, hold or slide before dealWithOpInfo receives it. The
 * callbacks share the three trail points, in window coordinates, and the profile's curOpInfo,
 * which they rewrite in place. The begin must run first, since both later steps measure from the
 * points it sets.
 */
#include "battle/SingleTouchScheme.h"

#include <cmath>

#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/MotionStreak.h"
#include "engine/Touch.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/SkillOpGridPanel.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"

namespace {
// Without a profile the input counts as unlocked, so callers still have to check the profile
// pointer before they use it.
bool inputLocked() {
    PlayerInfo* p = GM::profile();
    return p && p->inputLocked;
}
// A finger that travelled at most this far is a tap; past it along x the gesture is a slide.
constexpr float kTapLength = 50.f;
// The limit is inclusive: a short touch of 149 ms is a tap, one of 150 ms is a hold.
constexpr int64_t kTapMillis = 149;
constexpr int kTrackZ = 130;
// Longer than the 0.5 s fade given to the streak, so the tail has faded before the node is
// removed.
constexpr float kTrackLinger = 5.f;
constexpr int kLayerActionTag = 211;
// Press types (TouchRange) of the touch under way.
constexpr int kPressSlideLeft = 1, kPressSlideRight = 2, kPressLeftOfRole = 3, kPressRightOfRole = 4;
constexpr int kOpWalk = OpInfoStruct::kOpPress;

// Built on the first call and returned by reference, so the item search on every move allocates no
// new list.
const std::vector<std::string>& usableTags() {
    static const std::vector<std::string> tags{"usable"};
    return tags;
}
} // namespace

// The early return keeps a second listener from handling each touch twice. The callbacks capture
// this object, so it has to outlive the listener.
void SingleTouchScheme::install() {
    if (listener) return;
    listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  &battle);
}

bool SingleTouchScheme::onTouchBegan(engine::Touch* touch, engine::Event*) {
    PlayerInfo* p = GM::profile();
    if (!touch || inputLocked()) return false;
    // During these two tutorial steps a touch anywhere only completes the step. Returning false
    // declines the touch, so no gesture starts from it.
    if (p && (p->curTutorialId == "slidePanelHint" || p->curTutorialId == "clickPanelHint")) {
        p->curTutorialOpFinished();
        return false;
    }
    touching = true;
    battle.stopActionByTag(kLayerActionTag);

    const engine::Vec2 location = touch->getLocation();
    start = battle.convertToNodeSpace(location);
    // Right is the default: it stands when there is no main fighter, when he has no parent, and
    // when the touch has exactly his x.
    pressType = kPressRightOfRole;
    if (battle.getMainRole() && battle.getMainRole()->getParent()) {
        // The fighter's position is relative to his parent, so it goes through world space into
        // layer space, where it can be compared with start.
        const engine::Vec2 origin = battle.convertToNodeSpace(
            battle.getMainRole()->getParent()->convertToWorldSpace(battle.getMainRole()->getPosition()));
        if (start.x < origin.x) pressType = kPressLeftOfRole;
    }
    if (inputLocked()) return false;

    track = engine::MotionStreak::create(0.5f, 15.f, 60.f, engine::Color3B(255, 255, 255), "light1.png");
    if (track) {
        track->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        battle.addChild(track, kTrackZ);
        track->setPosition(location);
    }
    // With all three points equal, the first smoothed point is not pulled toward the previous
    // touch.
    trailPoints[0] = trailPoints[1] = trailPoints[2] = location;
    startTime = engine::Clock::currentMillis();
    selectAndHighlightGameItemIfPossible(location);
    if (p) {
        p->touchEndPos = location;
        p->curOpInfoFinished = false;
        p->touchBeganTime = startTime;
    }
    slideClassified = false;
    return true;
}

// Follows the finger. Passing 50 units along x from the start makes the gesture a slide; coming
// back inside that distance does not undo it, while crossing to the other side flips the
// direction.
void SingleTouchScheme::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touch || inputLocked()) return;
    PlayerInfo* p = GM::profile();
    OpInfoStruct* op = p ? &p->curOpInfo : nullptr;
    const engine::Vec2 location = touch->getLocation();
    const engine::Vec2 d = battle.convertToNodeSpace(location) - start;
    if (d.x < -kTapLength || d.x > kTapLength) {
        moved = true;
        const bool left = d.x < -kTapLength;
        pressType = left ? kPressSlideLeft : kPressSlideRight;
        if (op) {
            op->opType = OpInfoStruct::kOpSlide;
            op->direction = left ? OpInfoStruct::kDirLeft : OpInfoStruct::kDirRight;
        }
    }
    // True only when there is a profile, so the block below may use p unchecked.
    const bool slide = op && op->opType == OpInfoStruct::kOpSlide;
    if (slide && battle.getSlidePanel() && battle.getSlidePanel()->isVisible() && battle.getMainRole()) {
        const engine::Vec2 world = battle.getMainRole()->convertToWorldSpace(
            battle.getMainRole()->convertToNodeSpace(trailPoints[2]));
        const engine::Vec2 inPanel = battle.getSlidePanel()->convertToNodeSpace(world);
        const engine::Size size = battle.getSlidePanel()->getPanelSize();
        if (inPanel.x >= 0.f && inPanel.y >= 0.f && inPanel.x <= size.width && inPanel.y <= size.height) {
            if (p->curTutorialId == "longDistAttack") battle.getSlidePanel()->hideSlideHintArrow();
            battle.getSlidePanel()->showSlideEffectWithWorldPos(world);
        }
    }
    // Weighted mean of the last smoothed point, the last raw point and the new one. With x at 0
    // and moves to 40 and then 80, the streak goes to 10 and then to 2.5 + 20 + 20 = 42.5. The raw
    // location is stored next, so only one of the two older points carries smoothing forward.
    const engine::Vec2 smoothed = trailPoints[1] * 0.25f + trailPoints[2] * 0.5f + location * 0.25f;
    trailPoints[1] = smoothed;
    trailPoints[2] = location;
    if (track) track->setPosition(smoothed);
    // A slide darkens the item but leaves it selected; the search for another item pauses
    // meanwhile.
    if (slide) {
        if (GameItem* item = selectedGameItem.get()) item->setHighLighted(false);
    } else {
        selectAndHighlightGameItemIfPossible(smoothed);
    }
    if (op) {
        op->vector = smoothed - trailPoints[0];
        p->touchEndPos = smoothed;
    }
}

// A pending tutorial exit takes precedence: the battle ends and the gesture is not delivered.
void SingleTouchScheme::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    PlayerInfo* p = GM::profile();
    if (p && p->tutorialExitRequested) {
        battle.finishTutorialAndExit();
        return;
    }
    dealWithTouchEnd(touch, event);
}

// Finishes the gesture. The press state is reset before the checks, so a null touch or locked
// input leaves no press behind; pressedSide keeps the old value for the hold test below.
void SingleTouchScheme::dealWithTouchEnd(engine::Touch* touch, engine::Event*) {
    PlayerInfo* p = GM::profile();
    const int pressedSide = pressType;
    touching = false;
    pressType = 0;
    if (p) p->curOpInfo.opType = OpInfoStruct::kOpNone;
    battle.hideCurOpHintArrow();
    battle.setPressDef(false);
    moved = false;
    if (!touch || !p || p->inputLocked) return;

    OpInfoStruct& op = p->curOpInfo;
    const engine::Vec2 location = touch->getLocation();
    const engine::Vec2 end = trailPoints[1] * 0.25f + trailPoints[2] * 0.5f + location * 0.25f;
    const engine::Vec2 vector = end - trailPoints[0];
    const int64_t elapsed = engine::Clock::currentMillis() - startTime;
    op.vector = vector;
    p->touchEndPos = end;
    p->touchSwipeVector = vector;
    p->curOpInfoFinished = true;

    if (battle.getSlidePanel() && battle.getSlidePanel()->isVisible())
        battle.getSlidePanel()->showSlideEffectWithGridPos(engine::Vec2(-1.f, -1.f));
    if (op.opType == OpInfoStruct::kOpSlide) {
        if (GameItem* item = selectedGameItem.get()) item->setHighLighted(false);
    } else {
        selectAndHighlightGameItemIfPossible(end);
    }

    // Length is tested before time, on the smoothed end in any direction. One move from 0 to 60
    // and a lift there give 3.75 + 30 + 15 = 48.75, still short enough for a tap within 149 ms.
    // Held longer, that touch has a slide press type and matches neither side, so the operation
    // stays kOpNone.
    if (vector.length() <= kTapLength) {
        if (elapsed <= kTapMillis) {
            if (battle.getRightClickPanel() && battle.getRightClickPanel()->isVisible()) {
                const engine::Vec2 inPanel = battle.getRightClickPanel()->convertToNodeSpace(end);
                const engine::Size size = battle.getRightClickPanel()->getPanelSize();
                if (inPanel.x >= 0.f && inPanel.y >= 0.f && inPanel.x <= size.width &&
                    inPanel.y <= size.height)
                    battle.getRightClickPanel()->showClickEffectWithWorldPos(end);
            }
            op.opType = OpInfoStruct::kOpTap;
        } else if (pressedSide == kPressLeftOfRole || pressedSide == kPressRightOfRole) {
            // A hold that did not slide walks or guards by the side of the fighter it was made on.
            op.opType = kOpWalk;
            op.direction = pressedSide == kPressLeftOfRole ? OpInfoStruct::kDirLeft : OpInfoStruct::kDirRight;
        }
    } else if (!slideClassified) {
        // The direction comes from the whole vector here and replaces the left or right that
        // onTouchMoved wrote on the way.
        op.direction = OpInfoStruct::slideDirectionOfVector(vector);
        op.opType = OpInfoStruct::kOpSlide;
        slideClassified = true;
    }
    // The slide actions read the direction as the fighter sees it; the scheme fills it from its facing.
    if (op.opType == OpInfoStruct::kOpSlide && battle.getMainRole())
        op.relativeDirection = OpInfoStruct::relativeDirectionOf(
            op.direction, battle.getMainRole()->getdirection() == MatchstickPlayer::DirectionLeft);

    battle.dealWithOpInfo(op);
    // Asked after the gesture was handed over, so it sees the state the fighter is in by then; a
    // dead fighter is left alone.
    if (battle.getMainRole() && !battle.getMainRole()->getDead() && battle.getMainRole()->getDefending())
        battle.getMainRole()->playDefenseEnd(true);

    if (track) {
        engine::MotionStreak* fading = track;
        // Cleared first so that the next touch makes its own streak, while this one stays on the
        // layer and removes itself.
        track = nullptr;
        fading->runAction(engine::Sequence::create(engine::DelayTime::create(kTrackLinger),
                                                   engine::RemoveSelf::create(), nullptr));
    }
}

// While selection is suspended the current item stays as it is. Otherwise finding nothing clears
// the selection, and finding the same item again does not darken it in between.
void SingleTouchScheme::selectAndHighlightGameItemIfPossible(engine::Vec2 point) {
    if (itemSelectionSuspended) return;
    GameItem* found = battle.getNearestItemTouchedWithTags(point, usableTags());
    GameItem* previous = selectedGameItem.get();
    if (previous && previous != found) previous->setHighLighted(false);
    if (found) found->setHighLighted(true);
    selectedGameItem = found;
}
