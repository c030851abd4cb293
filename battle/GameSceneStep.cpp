// The battle's per-frame step, the camera, the recycling of the background pages, the teams, the fighters'
// per-frame decisions, the HP bars and pausing.
#include <cmath>
#include <cstdio>

#include "battle/BattleCamera.h"
#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "battle/OpHandlerForMove.h"
#include "battle/SlowMotionState.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/SceneRegistry.h"
#include "core/SoundManager.h"
#include "engine/ActionInstants.h"
#include "engine/Clock.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/PassageInfo.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"

namespace {
// The battle tutorial is under way at this step.
bool tutorialStepIs(const char* step) {
    // Without a profile no step counts as active.
    PlayerInfo* p = GM::profile();
    return p && !p->battleTutorialIsFinished() && p->curTutorialId == step;
}

// Keeps every entry of a list alive for one walk, so entries that leave the list meanwhile are still visited
// and never used after their release.
template <class T> class RetainedWalk {
public:
    // Copies the list into the caller's buffer, and each RefPtr there holds a reference. The
    // buffer belongs to the caller so that its storage is reused, which means two walks must not
    // share one buffer at the same time.
    RetainedWalk(std::vector<engine::RefPtr<T>>& buffer, const engine::Vector<T*>& list) : m_buffer(buffer) {
        m_buffer.assign(list.begin(), list.end());
    }
    // Lets go of the references. An entry that left the list during the walk may be destroyed
    // here, not in the middle of the loop.
    ~RetainedWalk() { m_buffer.clear(); }
    RetainedWalk(const RetainedWalk&) = delete;
    RetainedWalk& operator=(const RetainedWalk&) = delete;
    auto begin() const { return m_buffer.cbegin(); }
    auto end() const { return m_buffer.cend(); }

private:
    std::vector<engine::RefPtr<T>>& m_buffer;
};
} // namespace

// The order matters: camera and slow motion first, then teams, items and queued hits, then the
// fighters' decisions, and after them the bars, input, hints, clock and spawning. Two early
// returns cut a step short: waiting hits, and a decided battle or boss entrance.
void GameScene::update(float dt) {
    fixedMovedScene(dt, true);
    updateRoleCountLabels();
    SceneRegistry::registerBattle(this); // the running battle from its first step on

    // The timeout only raises a flag; the phase is ended here, so its callback runs within the
    // scene's own step.
    if (slowMotionState->timedOut.exchange(false)) {
        setSlowMotion(false);
        slowMotionState->duration = 0.f;
        if (slowMotionCallback) {
            std::function<void()> callback = std::move(slowMotionCallback);
            slowMotionCallback = nullptr;
            callback();
        }
    }
    if (CameraCenterType due{}; camera->stepDelay(dt, due)) setCameraCenterType(due);
    // Rebuilt before the fighters decide anything, so the dead are out of the team lists by then.
    updatePlayersForTeams();

    // With pauseItemsOnly set the items go on moving through a pause, but the fighters' hit checks
    // are not reset.
    if (!scenePaused || pauseItemsOnly) {
        if (!scenePaused)
            for (MatchstickPlayer* role : PlayersArray)
                role->needCheckHit = false;
        RetainedWalk<GameItem> items(stepItems, itemList);
        for (GameItem* item : items)
            item->update(dt);
    }

    if (hitsQueued) {
        // Queued hits wait one step. The first step that sees them raises the count from 0 to 1
        // and leaves, skipping decisions, clock and spawning; the next one resolves them and goes
        // on.
        if (hitQueueFrames < 1) {
            ++hitQueueFrames;
            return;
        }
        resolveQueuedHits();
    }

    BattleLevelInfo* level = currentBattleLevel();
    if (!battleRunning && level && level->battleResult == 1 && level->hasDroppedEquippedItems &&
        level->itemHintNum == 0 && !winViewShown) {
        // Stopping by tag first keeps at most one win sequence alive. It shows the win view, waits
        // three seconds and then calls willGoUPStairs.
        stopActionByTag(kWinSequenceTag);
        engine::Action* win = runAction(engine::Sequence::create(
            engine::CallFunc::create([this] { showBattleWinView(); }), engine::DelayTime::create(3.f),
            engine::CallFunc::create([this] { willGoUPStairs(); })));
        win->setTag(kWinSequenceTag);
    }
    if (battleDecided && !decidedLabelShown) {
        decidedLabelShown = true;
        updateBattleTimeLabel();
    }

    // Once the player's fighter is dead or missing, the computer fighters stop deciding as well.
    if (mainRole && !mainRole->getDead()) {
        PlayerUpdate(dt);
        AIPlayersUpdate(dt);
    }
    // Drawn after the decisions, so the right bar shows the target chosen in this step.
    updateHpBars();
    updateSkillGridPanelForSlide();

    // From here on a decided battle or a boss entrance takes no input and adds no time. During the
    // entrance the target is still refreshed, hence the second drawing of the bars.
    if (battleDecided || BossAppearInterval) {
        if (BossAppearInterval && mainRole) mainRole->curTarget = getBestFTGPlayer(mainRole);
        updateHpBars();
        return;
    }

    // The single-touch scheme's gesture (never installed by this battle, whose constructor marks it
    // finished) keeps its press duration current while the finger is down.
    if (PlayerInfo* p = GM::profile(); p && !p->curOpInfoFinished)
        p->curOpInfo.pressTime = static_cast<float>(engine::Clock::currentMillis() - p->touchBeganTime);
    if (OpHandlerForMove* stick = getMoveHandler()) dealWithMoveOpInfo(stick->getOpInfo());

    if (opHintActive) {
        if (mainRole && mainRole->canAcceptManualCommand()) {
            if (opHintNode) opHintNode->setVisible(true);
            updateOneOpHintWithOpInfo(opHintNode, mainRole->getOpInfoForManualMode(nullptr), false, false,
                                      false);
        } else if (opHintNode) {
            opHintNode->setVisible(false);
        }
    }

    if (level && level->battleMode == "practice") updatePracticeSkillOpHintSprite();

    // The thrown-weapon threat answers none until thrown weapons fly.
    if (GM::AtkMode == GM::HandleModeManual && mainRole) {
        const float threat = checkIfThereIsThrowingWeaponThreat(mainRole, 400.f);
        if (threat == 0.f) {
            weaponThreatNoticed = false;
        } else if (!weaponThreatNoticed && tutorialStepIs("dodgeThrowingWeapon")) {
            showTutorialIfNeeded();
        } else if (!weaponThreatNoticed) {
            // The flag lets one threat begin one phase. It is armed again when the threat returns
            // to 0 or manual mode ends.
            weaponThreatNoticed = true;
            std::function<void()> none;
            const bool prolonged = false; // no feature is unlocked in this game ("prolongDodgeTime")
            beginSlowMotion(false, prolonged ? 1.2f : 1.f, 0.5f, 0.03f, 1.f, 1.f, none);
        }
    } else {
        weaponThreatNoticed = false;
    }
    if (GM::AtkMode == GM::HandleModeManual && mainRole) {
        if (mainRole->canAcceptManualCommand() &&
            !mainRole->getCounterSkillForTarget(mainRole->curTarget, -1).empty()) {
            if (!counterSkillNoticed && tutorialStepIs("useCounterSkill")) showTutorialIfNeeded();
            // Remembers that the counter skill is on offer, so the lesson opens when the chance
            // appears and not in each step it lasts.
            counterSkillNoticed = true;
        } else {
            counterSkillNoticed = false;
        }
    }

    if (battleRunning) {
        battleClock += dt;
        if (PlayerInfo* p = GM::profile(); p && p->timeLimitLeftTime > 0.f) {
            p->timeLimitLeftTime -= dt;
            // Clamped to 0, which also makes the test above stop the countdown.
            if (p->timeLimitLeftTime < 0.f) p->timeLimitLeftTime = 0.f;
        }
    }
    // Written outside the running check, so the level keeps the final time after the clock stops.
    if (level) level->battleTime = battleClock;
    const int second = static_cast<int>(battleClock);
    // The label is rebuilt when the whole second changes: going from 12.9 to 13.0 redraws it, 13.0
    // to 13.1 does not.
    if (second != shownBattleSecond) {
        shownBattleSecond = second;
        updateBattleTimeLabel();
    }

    if (PlayerInfo* p = GM::profile(); p && !p->battleTutorialIsFinished()) checkTutorialState();
    if (battleRunning) {
        // Spawning comes before the result check, so the check already sees who entered in this
        // step.
        checkAndSpawnRole(dt);
        checkBattleResult(dt);
    }
}

// Without a paused scene, a missing fighter or a missing layer, the camera's target is turned into
// a position for the base layer, which moves the opposite way.
void GameScene::fixedMovedScene(float dt, bool smooth) {
    if (scenePaused || !mainRole || !baseLayer) return;
    float target = 0.f;
    if (!camera->targetX(*mainRole, AimPlayer, target)) return;
    fixedBackgroundPlace(target);

    const double width = getContentSize().width;
    // Puts the target in the middle of the view for a layer anchored at its centre. With a view of
    // 1000, a layer of 3000 and a target at 1800, the layer goes to 500 + (1500 - 1800) = 200.
    const double wanted = width / 2 + (baseLayer->getContentSize().width / 2.0 - target);
    baseLayer->setPositionX(camera->follow(baseLayer->getPositionX(), wanted, dt,
                                           ContentNode ? ContentNode->getScale() : 1.f, smooth));
}

// Makes a few pages serve an endless background by moving the page at the far end to the end the
// camera is nearing. At most one page moves per call.
void GameScene::fixedBackgroundPlace(float x) {
    if (pageList.empty()) return;
    const float width = getContentSize().width;
    auto moveLastToFront = [](engine::Vector<engine::Node*>& list) {
        if (list.size() < 2) return;
        engine::Node* first = list.front();
        engine::Node* last = list.back();
        last->setPositionX(first->getPositionX() - last->getContentSize().width);
        // Leaving the list may drop the page's last reference. The guard keeps it alive until it
        // is inserted again.
        engine::RefGuard keep(last);
        list.popBack();
        list.insert(0, last);
    };
    auto moveFirstToBack = [](engine::Vector<engine::Node*>& list) {
        if (list.size() < 2) return;
        engine::Node* first = list.front();
        engine::Node* last = list.back();
        first->setPositionX(last->getPositionX() + last->getContentSize().width);
        engine::RefGuard keep(first);
        list.erase(static_cast<std::size_t>(0));
        list.pushBack(first);
    };
    // With a width of 1000 and the first page at 0, its middle is 500: a target at 1900 is 1400
    // away and moves the last page, one at 2000 is exactly 1500 away and does not. The front end
    // is tested first and wins if both are near.
    if (std::fabs(x - (pageList.front()->getPositionX() + width / 2)) < 1.5f * width) {
        moveLastToFront(pageList);
        // The front list turns together with the pages, so the two layers keep covering the same
        // stretch.
        moveLastToFront(frontList);
    } else if (std::fabs(x - (pageList.back()->getPositionX() + width / 2)) < 1.5f * width) {
        moveFirstToBack(pageList);
        moveFirstToBack(frontList);
    }
}

void GameScene::setCameraCenterType(CameraCenterType type) {
    camera->setCenterType(type);
}

void GameScene::setCameraCenterTypeWithDelay(CameraCenterType type, float seconds) {
    camera->setCenterTypeWithDelay(type, seconds);
}

CameraCenterType GameScene::getCameraCenterType() const {
    return camera->getCenterType();
}

void GameScene::setCameraBlend(float x, float factor) {
    camera->setBlend(x, factor);
}

void GameScene::setFocusNode(engine::Node* node) {
    camera->setFocusNode(node);
}

std::pair<float, float> GameScene::getCameraWidth() const {
    return BattleCamera::visibleRange(getContentSize().width, baseLayer ? baseLayer->getPositionX() : 0.f);
}

void GameScene::updatePlayersForTeams() {
    for (auto& [team, list] : teams)
        list.clear(); // the lists keep their storage from frame to frame
    for (MatchstickPlayer* role : PlayersArray)
        if (!role->getDead()) teams[role->teamId].push_back(role);
    // Teams without a living fighter lose their entry, so a team found in the map has at least one
    // member.
    std::erase_if(teams, [](const auto& entry) { return entry.second.empty(); });
}

void GameScene::PlayerUpdate(float dt) {
    MatchstickPlayer* role = mainRole;
    if (!role || role->getToBeDead() || role->isShowGetHitAnim()) return;
    // Tasks and skills run below could take the fighter out of the battle; the guard keeps the
    // object alive until this method returns.
    engine::RefGuard keep(role);
    // A task that is under way uses up the step, so target and skill stay as they were.
    if (role->doTaskIfNeeded(dt)) return;
    PlayerInfo* p = GM::profile();
    // Until the battle tutorial is finished the opponent is its partner, not the best target.
    MatchstickPlayer* opponent =
        (!p || p->battleTutorialIsFinished()) ? getBestFTGPlayer(role) : tutorialPartner.get();
    role->curTarget = opponent;
    // The camera follows this as well: fixedMovedScene reads it at the start of the next step.
    AimPlayer = opponent;
    if (GM::AtkMode == GM::HandleModeAuto && goesToAnotherGround(role)) return;
    if (!role->isDoingOneTaskOfType("MoveToPos")) role->fixDirectionAccordingToCurTarget();
    if (role->getComboing() || BossAppearInterval) return;
    // In manual mode no skill is chosen here; the player's gestures do that through
    // dealWithOpInfo. Carrying out the next skill is common to both modes.
    if (GM::AtkMode == GM::HandleModeAuto) role->chooseNextSkillIfNeeded(dt);
    role->doNextSkillIfPossible(dt);
}

// True means the caller should do nothing more this step. That includes a fighter who must change
// ground but is busy, and one for whom no passage was found.
bool GameScene::goesToAnotherGround(MatchstickPlayer* role) {
    if (!role->targetGroundId.empty()) return false;
    const std::string ground = role->checkIfNeedGoToAnotherGroundForCurTarget();
    if (ground.empty()) return false;
    // Nothing is noted while the fighter is busy, so the question is asked afresh in the next
    // step.
    if (role->isBusyDoingCurSkill() || role->hasTaskToDo()) return true;
    const std::string from = role->curGround ? role->curGround->groundId : std::string();
    if (PassageInfo* passage = getOneNearestPassageInfoForRole(role, from, ground))
        role->addUsePassageTask(passage);
    return true;
}

void GameScene::AIPlayersUpdate(float dt) {
    if (battleDecided || BossAppearInterval) return;
    RetainedWalk<MatchstickPlayer> fighters(stepFighters, PlayersArray);
    for (MatchstickPlayer* role : fighters) {
        if (role->isShowGetHitAnim() || role->isMainRole || role->getDead() || role->getToBeDead() ||
            role->getInterrupt())
            continue;
        if (role->doTaskIfNeeded(dt)) continue;
        role->curTarget = getBestFTGPlayer(role);
        role->fixDirectionAccordingToCurTarget();
        if (goesToAnotherGround(role)) continue;
        // Pausing the computer fighters stops their skills. They still finish tasks, turn to their
        // target and change ground.
        if (GM::GameManager::sharedManager()->m_bAIPaused) continue;
        role->chooseNextSkillIfNeeded(dt);
        role->doNextSkillIfPossible(dt);
    }
}

void GameScene::updateHpBars() {
    // A hidden bar is drawn with no fighter instead of being skipped.
    drawHpBar("leftBar", leftBarHidden ? nullptr : mainRole, false);
    updateTheFellowHPBar();
    MatchstickPlayer* target = mainRole ? mainRole->curTarget : nullptr;
    drawHpBar("rightBar", rightBarHidden ? nullptr : target, target && !target->getisBoss());
}

void GameScene::pauseScene(bool keepUpdate, bool itemsOnly) {
    // Set even if the battle is already paused, so a second call can change whether the items keep
    // moving.
    pauseItemsOnly = itemsOnly;
    if (scenePaused) return;
    scenePaused = true;
    for (MatchstickPlayer* role : PlayersArray)
        role->setTimeScale(0.f);
    // Who pauses without keepUpdate has to resume without it too, or schedule the step separately;
    // otherwise update does not run again.
    if (!keepUpdate) unscheduleStep();
}

// Does nothing unless the battle is paused, so a spare call cannot set frozen fighters moving.
void GameScene::resumeScene(bool keepUpdate) {
    if (!scenePaused) return;
    scenePaused = false;
    for (MatchstickPlayer* role : PlayersArray)
        role->setTimeScale(1.f);
    if (!keepUpdate) scheduleStep();
}
