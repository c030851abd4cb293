// The single-touch control scheme: one swallowing listener for the whole screen. The finger leaves a light
// trail, highlights a usable battle item under it and writes the profile's gesture record; when it lifts, the
// gesture becomes an action of the player's fighter. The battle installs the two-zone handlers instead, so
// this scheme is only ever installed by a caller of addHandleEvent.
#include <cmath>

#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "battle/OpHandlerForMove.h"
#include "battle/SkillOpGridPanel.h"
#include "battle/SlowMotionState.h"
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
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "records/TutorialInfo.h"

namespace {
bool inputLocked() {
    PlayerInfo* p = GM::profile();
    return p && p->inputLocked;
}
// A finger that travelled at most this far is a tap; past it along x the gesture is a slide.
constexpr float kTapLength = 50.f;
constexpr int64_t kTapMillis = 149;
constexpr int kTrackZ = 130;
constexpr float kTrackLinger = 5.f;
constexpr int kLayerActionTag = 211;
constexpr float kStairSlideLength = 600.f;
constexpr float kGuardSlideX = 300.f;
constexpr float kForwardJumpStickY = 200.f;
// Press types (TouchRange) of the touch under way.
constexpr int kPressSlideLeft = 1, kPressSlideRight = 2, kPressLeftOfRole = 3, kPressRightOfRole = 4;
constexpr int kOpWalk = OpInfoStruct::kOpPress;

// Fixed once per touch when its slide direction is classified; cleared at touch begin.
bool slideClassified = false;

const std::vector<std::string>& usableTags() {
    static const std::vector<std::string> tags{"usable"};
    return tags;
}
} // namespace

void GameScene::addHandleEvent() {
    if (singleTouchListener) return;
    singleTouchListener = engine::EventListenerTouchOneByOne::create();
    singleTouchListener->setSwallowTouches(true);
    singleTouchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onSingleTouchBegan(t, e);
    };
    singleTouchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
        onSingleTouchMoved(t, e);
    };
    singleTouchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        onSingleTouchEnded(t, e);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        singleTouchListener, this);
}

bool GameScene::onSingleTouchBegan(engine::Touch* touch, engine::Event*) {
    PlayerInfo* p = GM::profile();
    if (!touch || inputLocked()) return false;
    if (p && (p->curTutorialId == "slidePanelHint" || p->curTutorialId == "clickPanelHint")) {
        p->curTutorialOpFinished();
        return false;
    }
    singleTouching = true;
    singleTouchFloat = 0.f;
    stopActionByTag(kLayerActionTag);

    const engine::Vec2 location = touch->getLocation();
    singleTouchStart = convertToNodeSpace(location);
    pressType = kPressRightOfRole;
    if (mainRole && mainRole->getParent()) {
        const engine::Vec2 origin =
            convertToNodeSpace(mainRole->getParent()->convertToWorldSpace(mainRole->getPosition()));
        if (singleTouchStart.x < origin.x) pressType = kPressLeftOfRole;
    }
    if (inputLocked()) return false;

    track = engine::MotionStreak::create(0.5f, 15.f, 60.f, engine::Color3B(255, 255, 255), "light1.png");
    if (track) {
        track->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        addChild(track, kTrackZ);
        track->setPosition(location);
    }
    trailPoints[0] = trailPoints[1] = trailPoints[2] = location;
    singleTouchStartTime = engine::Clock::currentMillis();
    selectAndHighlightGameItemIfPossible(location);
    if (p) {
        p->touchEndPos = location;
        p->curOpInfoFinished = false;
        p->touchBeganTime = singleTouchStartTime;
    }
    slideClassified = false;
    return true;
}

void GameScene::onSingleTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touch || inputLocked()) return;
    PlayerInfo* p = GM::profile();
    OpInfoStruct* op = p ? &p->curOpInfo : nullptr;
    const engine::Vec2 location = touch->getLocation();
    const engine::Vec2 d = convertToNodeSpace(location) - singleTouchStart;
    if (d.x < -kTapLength || d.x > kTapLength) {
        singleTouchMoved = true;
        const bool left = d.x < -kTapLength;
        pressType = left ? kPressSlideLeft : kPressSlideRight;
        if (op) {
            op->opType = OpInfoStruct::kOpSlide;
            op->direction = left ? OpInfoStruct::kDirLeft : OpInfoStruct::kDirRight;
        }
    }
    const bool slide = op && op->opType == OpInfoStruct::kOpSlide;
    if (slide && slidePanel && slidePanel->isVisible() && mainRole) {
        const engine::Vec2 world =
            mainRole->convertToWorldSpace(mainRole->convertToNodeSpace(trailPoints[2]));
        const engine::Vec2 inPanel = slidePanel->convertToNodeSpace(world);
        const engine::Size size = slidePanel->getPanelSize();
        if (inPanel.x >= 0.f && inPanel.y >= 0.f && inPanel.x <= size.width && inPanel.y <= size.height) {
            if (p->curTutorialId == "longDistAttack") slidePanel->hideSlideHintArrow();
            slidePanel->showSlideEffectWithWorldPos(world);
        }
    }
    const engine::Vec2 smoothed = trailPoints[1] * 0.25f + trailPoints[2] * 0.5f + location * 0.25f;
    trailPoints[1] = smoothed;
    trailPoints[2] = location;
    if (track) track->setPosition(smoothed);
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

void GameScene::onSingleTouchEnded(engine::Touch* touch, engine::Event* event) {
    PlayerInfo* p = GM::profile();
    if (p && p->tutorialExitRequested) {
        finishTutorialAndExit();
        return;
    }
    dealWithTouchEnd(touch, event);
}

void GameScene::dealWithTouchEnd(engine::Touch* touch, engine::Event*) {
    PlayerInfo* p = GM::profile();
    const int pressedSide = pressType;
    singleTouching = false;
    pressType = 0;
    if (p) p->curOpInfo.opType = OpInfoStruct::kOpNone;
    hideCurOpHintArrow();
    pressDef = false;
    singleTouchMoved = false;
    if (!touch || !p || p->inputLocked) return;

    OpInfoStruct& op = p->curOpInfo;
    const engine::Vec2 location = touch->getLocation();
    const engine::Vec2 end = trailPoints[1] * 0.25f + trailPoints[2] * 0.5f + location * 0.25f;
    const engine::Vec2 vector = end - trailPoints[0];
    const int64_t elapsed = engine::Clock::currentMillis() - singleTouchStartTime;
    op.vector = vector;
    p->touchEndPos = end;
    p->touchSwipeVector = vector;
    p->curOpInfoFinished = true;

    if (slidePanel && slidePanel->isVisible())
        slidePanel->showSlideEffectWithGridPos(engine::Vec2(-1.f, -1.f));
    if (op.opType == OpInfoStruct::kOpSlide) {
        if (GameItem* item = selectedGameItem.get()) item->setHighLighted(false);
    } else {
        selectAndHighlightGameItemIfPossible(end);
    }

    if (vector.length() <= kTapLength) {
        if (elapsed <= kTapMillis) {
            if (rightClickPanel && rightClickPanel->isVisible()) {
                const engine::Vec2 inPanel = rightClickPanel->convertToNodeSpace(end);
                const engine::Size size = rightClickPanel->getPanelSize();
                if (inPanel.x >= 0.f && inPanel.y >= 0.f && inPanel.x <= size.width &&
                    inPanel.y <= size.height)
                    rightClickPanel->showClickEffectWithWorldPos(end);
            }
            op.opType = OpInfoStruct::kOpTap;
        } else if (pressedSide == kPressLeftOfRole || pressedSide == kPressRightOfRole) {
            // A hold that did not slide walks or guards by the side of the fighter it was made on.
            op.opType = kOpWalk;
            op.direction = pressedSide == kPressLeftOfRole ? OpInfoStruct::kDirLeft : OpInfoStruct::kDirRight;
        }
    } else if (!slideClassified) {
        op.direction = OpInfoStruct::slideDirectionOfVector(vector);
        op.opType = OpInfoStruct::kOpSlide;
        slideClassified = true;
    }
    // The slide actions read the direction as the fighter sees it; the scheme fills it from its facing.
    if (op.opType == OpInfoStruct::kOpSlide && mainRole)
        op.relativeDirection = OpInfoStruct::relativeDirectionOf(
            op.direction, mainRole->getdirection() == MatchstickPlayer::DirectionLeft);

    dealWithOpInfo(op);
    if (mainRole && !mainRole->getDead() && mainRole->getDefending()) mainRole->playDefenseEnd(true);

    if (track) {
        engine::MotionStreak* fading = track;
        track = nullptr;
        fading->runAction(engine::Sequence::create(engine::DelayTime::create(kTrackLinger),
                                                   engine::RemoveSelf::create(), nullptr));
    }
}

void GameScene::selectAndHighlightGameItemIfPossible(engine::Vec2 point) {
    if (itemSelectionSuspended) return;
    GameItem* found = getNearestItemTouchedWithTags(point, usableTags());
    GameItem* previous = selectedGameItem.get();
    if (previous && previous != found) previous->setHighLighted(false);
    if (found) found->setHighLighted(true);
    selectedGameItem = found;
}

GameItem* GameScene::getNearestItemTouchedWithTags(engine::Vec2 point,
                                                   const std::vector<std::string>& tags) const {
    const engine::Vec2 inBase = baseLayer ? baseLayer->convertToNodeSpace(point) : point;
    for (GameItem* item : itemList)
        if (item->checkIfIsValidForTagRequirement(tags) && item->checkIfPosIsWithinItem(inBase)) return item;
    return nullptr;
}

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

void GameScene::dealWithOpInfo(OpInfoStruct& op) {
    MatchstickPlayer* role = mainRole;
    PlayerInfo* p = GM::profile();
    if (battleDecided || !role || role->getDead() || !p || p->inputLocked) return;
    const bool manual = GM::AtkMode == GM::HandleModeManual;
    const bool slide = op.opType == OpInfoStruct::kOpSlide;

    if (manual && role->needCheckOpForCombo &&
        (op.opType == OpInfoStruct::kOpTap || (slide && op.relativeDirection == OpInfoStruct::kDirRight))) {
        ++role->pendingComboInputs;
        if (p->curTutorialId == "comboAttack" && role->pendingComboInputs > 1) {
            role->hideComboLabel();
            p->curTutorialOpFinished();
            scheduleStep();
        }
    }

    // A required tutorial gesture: anything else freezes the fighters until the right one comes.
    if (!p->battleTutorialIsFinished() && p->tutorialGestureRequired) {
        const OpInfoStruct& wanted = p->tutorialOpInfo;
        const bool directed = wanted.opType == OpInfoStruct::kOpSlide || wanted.opType == kOpWalk;
        if (op.opType != wanted.opType || (directed && op.direction != wanted.direction)) {
            if (!tutorialPaused) {
                tutorialPaused = true;
                for (MatchstickPlayer* fighter : PlayersArray)
                    fighter->setTimeScale(0.f);
            }
            return;
        }
        scheduleStep();
        // The right gesture lets go of fighters a wrong one froze, or the taught move could never play out.
        // A walk is taught by walking: under the right hold the battle the step froze moves again too.
        if (op.opType == kOpWalk) resumeScene(true);
        unfreezeTutorialFighters();
    }

    if (!role->canAcceptManualCommand() || !manual) return;

    if (op.opType == kOpWalk) {
        if (role->isBusyDoingCurSkill()) return;
        if (op.direction != OpInfoStruct::kDirRight && op.direction != OpInfoStruct::kDirLeft) return;
        const bool towardFacing = (op.direction == OpInfoStruct::kDirRight) ==
                                  (role->getdirection() == MatchstickPlayer::DirectionRight);
        if (!towardFacing) {
            role->playDefenseAccordingToTouchPos();
            role->backFTGWalk(false);
        } else {
            role->playDefenseEnd(true);
            BattleLevelInfo* level = p->curBattleLevelInfo;
            if (level && level->battleMode == "practice" && singleTouchMoved)
                role->prepareForFTG(false);
            else
                role->moveForward();
        }
        return;
    }
    if (op.opType < OpInfoStruct::kOpNone || op.opType > 2) return;
    if (op.opType == OpInfoStruct::kOpNone) {
        if (role->getDefending()) role->playDefenseEnd(true);
        if (!role->approachBeforeAttack && !role->isBusyDoingCurSkill()) role->prepareForFTG(false);
        return;
    }
    if (op.opType != OpInfoStruct::kOpSlide) role->playDefenseEnd(true);

    if (GameItem* item = selectedGameItem.get()) {
        bool attack = true;
        if (p->curTutorialId == "useItemForAttack") {
            // The lesson's own item, tapped, is the only answer the lesson takes.
            GameItem* lesson = p->curTutorialInfo ? p->curTutorialInfo->targetItem.get() : nullptr;
            if (slide || item != lesson) return;
            p->curTutorialOpFinished();
        } else {
            BattleLevelInfo* level = p->curBattleLevelInfo;
            attack = !slide && !(level && level->disableMainRoleAttack);
        }
        const bool queued = attack && role->addUseItemAttackTaskIfPossible(item);
        item->setHighLighted(false);
        selectedGameItem = nullptr;
        if (queued) return;
    }

    if (useCounterSkillIfPossible(op, false)) return;

    bool lastStep = false;
    if (slide) {
        switch (op.relativeDirection) {
        case OpInfoStruct::kDirDown:
            role->playCrouch();
            return;
        case OpInfoStruct::kDirUp:
            if (p->touchSwipeVector.length() <= kStairSlideLength || !role->addJumpStairTaskIfPossible())
                role->playJump();
            return;
        case OpInfoStruct::kDirLeft:
            if (role->getDefending() && std::abs(op.vector.x) < kGuardSlideX) {
                if (p->battleTutorialIsFinished()) role->setReadyState();
            } else {
                role->playBackflip();
            }
            return;
        case OpInfoStruct::kDirRight:
            if (op.trailingFlag) {
                const float stickY = moveHandler ? moveHandler->getOpInfo().vector.y : 0.f;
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
        std::function<void()> callback = std::move(slowMotionCallback);
        slowMotionCallback = nullptr;
        callback();
    }
}
