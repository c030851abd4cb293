// The battle's side of the single-touch scheme (SingleTouchScheme holds the touch itself): the entry points
// the game calls it by, the item under a point and the finished gesture turned into the player's fighter's
// action.
#include <cmath>

#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "battle/OpHandlerForMove.h"
#include "battle/SingleTouchScheme.h"
#include "battle/SlowMotionState.h"
#include "battle/TwoZoneTouchScheme.h"
#include "core/GameGlobals.h"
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
#include "records/TutorialInfo.h"

namespace {
// An upward slide has to be longer than this before a stair is tried. At exactly 600 it is still a
// plain jump.
constexpr float kStairSlideLength = 600.f;
// While the fighter guards, a backward slide with less sideways travel than this does not become a
// backflip.
constexpr float kGuardSlideX = 300.f;
constexpr float kForwardJumpStickY = 200.f;
constexpr int kOpWalk = OpInfoStruct::kOpPress;

} // namespace

void GameScene::addHandleEvent() {
    singleTouch->install();
}

bool GameScene::onSingleTouchBegan(engine::Touch* touch, engine::Event* event) {
    return singleTouch->onTouchBegan(touch, event);
}

void GameScene::onSingleTouchMoved(engine::Touch* touch, engine::Event* event) {
    singleTouch->onTouchMoved(touch, event);
}

void GameScene::onSingleTouchEnded(engine::Touch* touch, engine::Event* event) {
    singleTouch->onTouchEnded(touch, event);
}

void GameScene::dealWithTouchEnd(engine::Touch* touch, engine::Event* event) {
    singleTouch->dealWithTouchEnd(touch, event);
}

void GameScene::selectAndHighlightGameItemIfPossible(engine::Vec2 point) {
    singleTouch->selectAndHighlightGameItemIfPossible(point);
}

int GameScene::getPressType() const {
    return singleTouch->getPressType();
}

void GameScene::setPressType(int type) {
    singleTouch->setPressType(type);
}

bool GameScene::isSingleTouching() const {
    return singleTouch->isTouching();
}

GameItem* GameScene::getSelectedGameItem() const {
    return singleTouch->getSelectedGameItem();
}

engine::MotionStreak* GameScene::getTrack() const {
    return singleTouch->getTrack();
}

void GameScene::setTrack(engine::MotionStreak* streak) {
    singleTouch->setTrack(streak);
}

void GameScene::setItemSelectionSuspended(bool on) {
    singleTouch->setItemSelectionSuspended(on);
}

// The first item in itemList order that passes both tests is returned. Distances are not compared,
// so the order of the list decides between overlapping items.
GameItem* GameScene::getNearestItemTouchedWithTags(engine::Vec2 point,
                                                   const std::vector<std::string>& tags) const {
    // The items are tested in the base layer's coordinates, which shift as the camera moves that
    // layer. Without a base layer the point is used as it came.
    const engine::Vec2 inBase = baseLayer ? baseLayer->convertToNodeSpace(point) : point;
    for (GameItem* item : itemList)
        if (item->checkIfIsValidForTagRequirement(tags) && item->checkIfPosIsWithinItem(inBase)) return item;
    return nullptr;
}

// The flag is dropped even while the battle itself is paused. resumeScene later gives the fighters
// their time scale back, so nothing has to remember the tutorial freeze.
void GameScene::unfreezeTutorialFighters() {
    if (!tutorialPaused) return;
    tutorialPaused = false;
    if (scenePaused) return; // the battle's own pause keeps them still until it resumes
    for (MatchstickPlayer* fighter : PlayersArray)
        fighter->setTimeScale(1.f);
}

void GameScene::hideCurOpHintArrow() {
    if (curOpHintArrow) curOpHintArrow->setVisible(false);
}

// Takes one gesture through a fixed order: combo count, tutorial gate, walking, release, selected
// item, counter skill, then the slide or skill itself. Most stages return once they have used the
// gesture, so an earlier stage hides it from the later ones.
void GameScene::dealWithOpInfo(OpInfoStruct& op) {
    MatchstickPlayer* role = mainRole;
    PlayerInfo* p = GM::profile();
    if (battleDecided || !role || role->getDead() || !p || p->inputLocked) return;
    const bool manual = GM::AtkMode == GM::HandleModeManual;
    const bool slide = op.opType == OpInfoStruct::kOpSlide;

    // Counted before the checks on tutorial gesture and command state, so an input made during a
    // running attack still counts when it is refused further down.
    if (manual && role->needCheckOpForCombo &&
        (op.opType == OpInfoStruct::kOpTap || (slide && op.relativeDirection == OpInfoStruct::kDirRight))) {
        ++role->pendingComboInputs;
        // The first counted input leaves the lesson open. The second brings the count to 2, which
        // closes it and starts the step again.
        if (p->curTutorialId == "comboAttack" && role->pendingComboInputs > 1) {
            role->hideComboLabel();
            p->curTutorialOpFinished();
            scheduleStep();
        }
    }

    // A required tutorial gesture: anything else freezes the fighters until the right one comes.
    if (!p->battleTutorialIsFinished() && p->tutorialGestureRequired) {
        const OpInfoStruct& wanted = p->tutorialOpInfo;
        // Direction matters just for slides and walks. A wanted tap is matched by its type alone,
        // whatever direction the gesture carries.
        const bool directed = wanted.opType == OpInfoStruct::kOpSlide || wanted.opType == kOpWalk;
        if (op.opType != wanted.opType || (directed && op.direction != wanted.direction)) {
            // Further wrong gestures find the flag set and leave the fighters as they are.
            if (!tutorialPaused) {
                tutorialPaused = true;
                for (MatchstickPlayer* fighter : PlayersArray)
                    fighter->setTimeScale(0.f);
            }
            return;
        }
        // The step may have been unscheduled by a pause. Scheduling it here is why resumeScene can
        // be told below to leave the schedule alone.
        scheduleStep();
        // The right gesture lets go of fighters a wrong one froze, or the taught move could never play out.
        // A walk is taught by walking: under the right hold the battle the step froze moves again too.
        if (op.opType == kOpWalk) resumeScene(true);
        // This has to follow resumeScene: while scenePaused is still set, the call drops its flag
        // but leaves the fighters at time scale 0.
        unfreezeTutorialFighters();
    }

    // In automatic mode gestures end here, after they have had their effect on the combo count and
    // the tutorial.
    if (!role->canAcceptManualCommand() || !manual) return;

    if (op.opType == kOpWalk) {
        if (role->isBusyDoingCurSkill()) return;
        if (op.direction != OpInfoStruct::kDirRight && op.direction != OpInfoStruct::kDirLeft) return;
        // True when both sides agree, also when both are false: holding left while facing left
        // compares false with false and counts as forward.
        const bool towardFacing = (op.direction == OpInfoStruct::kDirRight) ==
                                  (role->getdirection() == MatchstickPlayer::DirectionRight);
        if (!towardFacing) {
            // Holding away from the facing side raises the guard and steps back. Holding toward it
            // drops the guard first.
            role->playDefenseAccordingToTouchPos();
            role->backFTGWalk(false);
        } else {
            role->playDefenseEnd(true);
            BattleLevelInfo* level = p->curBattleLevelInfo;
            if (level && level->battleMode == "practice" && singleTouch->hasMoved())
                role->prepareForFTG(false);
            else
                role->moveForward();
        }
        return;
    }
    if (op.opType < OpInfoStruct::kOpNone || op.opType > 2) return;
    // An empty gesture lowers the guard. The fighter's stance is then left alone if it is closing
    // in for an attack or still busy with a skill.
    if (op.opType == OpInfoStruct::kOpNone) {
        if (role->getDefending()) role->playDefenseEnd(true);
        if (!role->approachBeforeAttack && !role->isBusyDoingCurSkill()) role->prepareForFTG(false);
        return;
    }
    // A slide keeps the guard up for now, because the left case below still has to ask whether the
    // fighter is defending.
    if (op.opType != OpInfoStruct::kOpSlide) role->playDefenseEnd(true);

    if (GameItem* item = singleTouch->getSelectedGameItem()) {
        bool attack = true;
        if (p->curTutorialId == "useItemForAttack") {
            // The lesson's own item, tapped, is the only answer the lesson takes.
            GameItem* lesson = p->curTutorialInfo ? p->curTutorialInfo->targetItem.get() : nullptr;
            // A wrong answer returns before the selection is cleared, so the item stays selected
            // and highlighted for another try.
            if (slide || item != lesson) return;
            p->curTutorialOpFinished();
        } else {
            BattleLevelInfo* level = p->curBattleLevelInfo;
            // A slide, or a level that disables the player's attack, gives up the item. The
            // selection is cleared below and the gesture goes on as an ordinary move.
            attack = !slide && !(level && level->disableMainRoleAttack);
        }
        const bool queued = attack && role->addUseItemAttackTaskIfPossible(item);
        item->setHighLighted(false);
        singleTouch->clearSelectedGameItem();
        // When the fighter refuses the item task, the gesture is not lost but falls through to the
        // moves below.
        if (queued) return;
    }

    // A counter skill has first claim on the gesture. When it takes it, the slow motion is not
    // ended by this method.
    if (useCounterSkillIfPossible(op, false)) return;

    bool lastStep = false;
    if (slide) {
        // These directions are the relative ones, while the tutorial and walk checks above use
        // op.direction. Down, up and left return at once; right goes on to the skill and the end
        // of slow motion.
        switch (op.relativeDirection) {
        case OpInfoStruct::kDirDown:
            role->playCrouch();
            return;
        case OpInfoStruct::kDirUp:
            // The length comes from the profile's swipe vector, not from op. A swipe of 650 asks
            // for the stair and jumps if that is refused; one of 500 jumps without asking.
            if (p->touchSwipeVector.length() <= kStairSlideLength || !role->addJumpStairTaskIfPossible())
                role->playJump();
            return;
        case OpInfoStruct::kDirLeft:
            // With the guard up, a sideways part of -250 goes to the ready state once the tutorial
            // is finished, and -320 flips back. Without the guard any left slide flips back.
            if (role->getDefending() && std::abs(op.vector.x) < kGuardSlideX) {
                if (p->battleTutorialIsFinished()) role->setReadyState();
            } else {
                role->playBackflip();
            }
            return;
        case OpInfoStruct::kDirRight:
            // With the trailing flag set the move stick picks the move: above 200 upward is a
            // forward jump, anything else, or no stick, is prepareForFTG. Either way lastStep
            // keeps the skill request below from running.
            if (op.trailingFlag) {
                OpHandlerForMove* stick = twoZone->getMoveHandler();
                const float stickY = stick ? stick->getOpInfo().vector.y : 0.f;
                if (stickY > kForwardJumpStickY)
                    role->playForwardJump();
                else
                    role->prepareForFTG(false);
                lastStep = true;
            }
            break;
        default:
            return;
        }
    }
    if (!lastStep && manual) (void)role->getRandomSkill(0.f);

    setSlowMotion(false);
    slowMotionState->duration = 0.f;
    if (slowMotionCallback) {
        // The callback is moved out and the member emptied before the call. A callback that begins
        // a new slow motion can then store its own without having it wiped afterwards.
        std::function<void()> callback = std::move(slowMotionCallback);
        slowMotionCallback = nullptr;
        callback();
    }
}
