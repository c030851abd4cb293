// Whether the fight is decided, and what follows: the lose sequence and the lose view's statistics and
// choices, the win sequence up to the floor climb, the win statistics, and going on after a loss (a revive
// or extra time).
#include "battle/BattleHud.h"
#include "battle/GameScene.h"
#include "battle/LoserViewLayer.h"
#include "battle/PVPWinView.h"
#include "battle/SlowMotionState.h"
#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/ActionInstants.h"
#include "engine/ActionScale.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "engine/UserDefault.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

namespace {
// Tag shared by the camera zoom actions on ContentNode, so that a new zoom can stop the one still
// running.
constexpr int kCameraShowTag = 456;
constexpr float kLoseViewDelay = 5.f;
constexpr float kExtraBattleTime = 240.f;
constexpr float kRecoverDelay = 2.5f;

// A null role counts as not alive. So does a fighter that still has health but is already marked
// as dying, so a death under way is enough to decide the fight.
bool alive(const MatchstickPlayer* role) {
    return role && role->getCurHP() > 0.f && !role->getDead() && !role->getToBeDead();
}
} // namespace

// The order of the checks is the rule of the fight: the main fighter's death comes first, so if he
// and the last enemy fall together the battle is lost. The dodge goal comes next, then the clock,
// and the count of enemies last.
void GameScene::checkBattleResult(float) {
    BattleLevelInfo* level = currentBattleLevel();
    PlayerInfo* p = GM::profile();
    // Without a main fighter (none could be made) nothing is decided.
    if (!level || !p || !mainRole) return;
    if (!alive(mainRole)) {
        battleLose();
        return;
    }
    // In this mode reaching the needed number of dodges wins at once, even with enemies still on
    // the field.
    if (level->battleMode == "dodgeThrowingWeapon" && level->dodgedThrowingWeaponNum >= level->needDodgeNum) {
        battleWin();
        return;
    }
    // A limit of zero or less means the battle has no clock. The isTimeOver flag lets a run-out
    // clock cause one loss only; addExtraBattleTime clears it to arm the check again.
    if (p->battleTimeLimit > 0.f && !p->isTimeOver && p->timeLimitLeftTime <= 0.f) {
        p->isTimeOver = true;
        battleLose();
        return;
    }
    // An empty field is not a win while more enemies are waiting to be added.
    if (level->getEnemiesToAddNum() > 0 || level->enemiesOnFieldNum > 0) return;
    // A duel has a further reserve of its own, which must also be used up before the win.
    if (level->battleMode == "duel" && level->getAvailableRoleNumForDuel(2) > 0) return;
    battleWin();
}

void GameScene::battleLose() {
    // Either flag means an outcome is already settled, so repeated calls do nothing until
    // continueGame clears both.
    if (battleDecided || BeginReward) return;
    battleRunning = false;
    battleDecided = true;
    disableBattleButtons();
    PlayerInfo* p = GM::profile();
    BattleLevelInfo* level = currentBattleLevel();
    // The streak and the result code (2 for a loss, 1 for a win) are written before the result is
    // sent.
    if (p) p->curWinningStreak = 0;
    if (level) level->battleResult = 2;
    if (p) p->sendBattleResultIfNeeded();
    if (p && level && level->isPkLevel) ++p->pkLossTimes;
    // The scheduler returns to normal speed first, so that slow motion does not stretch the delays
    // started below.
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.f);
    counterSkillNoticed = false;

    // The winner is whoever the main fighter was targeting. With no target the knockout show is
    // skipped, but the lose view still comes.
    if (MatchstickPlayer* winner = getOtherPlayer(mainRole)) {
        if (winner->getDead()) winner->keepBody = true;
        // The callbacks run seconds later, when the battle may have dropped this fighter from its
        // lists, so a counted reference travels with them.
        engine::RefPtr<MatchstickPlayer> kept = winner;
        showKORoleEffect(2.f, [this, kept] {
            runAction(engine::Sequence::create(
                engine::DelayTime::create(2.f), engine::CallFunc::create([this] {
                    BattleLevelInfo* now = currentBattleLevel();
                    PlayerInfo* profileNow = GM::profile();
                    // The count includes the fighter now on the field, so the index is one less:
                    // with three sent, the icon at index 2 is updated.
                    if (now && profileNow && now->battleMode == "duel")
                        updateRolesIcon(true, profileNow->duelSelfSpawnedNum - 1);
                }),
                engine::DelayTime::create(2.5f), engine::CallFunc::create([this, kept] {
                    showReadyAnimExceptTheWinner(kept);
                    kept->showWinPose();
                })));
        });
    }
    // Set at once rather than with the view, so no second outcome can start during the wait. The
    // five seconds run from here and do not depend on the knockout show calling back.
    BeginReward = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(kLoseViewDelay),
                                       engine::CallFunc::create([this] { showBattleLoseView(); })));
}

// The profile is saved before the view appears, so the loss is stored even if the player quits at
// the choice.
void GameScene::showBattleLoseView() {
    SoundManager::sharedManager()->play(16);
    PlayerInfo* p = GM::profile();
    if (p) p->saveJsonData();
    if (BattleLevelInfo* level = currentBattleLevel(); level && level->isPkLevel)
        slowMotionState->sceneEnding = true;
    LoseViewShow();
}

// Collects the figures of this battle under the keys handed to the view. Without a profile the
// floor falls back to 1 and the gold to 0.
void GameScene::LoseViewShow() {
    PlayerInfo* p = GM::profile();
    loseStats.clear();
    loseStats["_totalLevel_"] = p ? p->getFloorForScene(20) : 1;
    // Whole seconds only: a clock of 95.7 is passed on as 95.
    loseStats["_battleTime_"] = static_cast<int>(battleClock);
    loseStats["_killNum_"] = killCount;
    loseStats["_boxNum_"] = chestCount;
    // The change since the battle began: 1200 now against 1000 at the start gives 200. It is
    // negative if more was spent than earned.
    loseStats["_goldNum_"] = p ? p->getGold() - startGold : 0;
    loseStats["_weaponNum_"] = pickedWeaponCount;
    loseStats["_curHp_"] = mainRole ? static_cast<int>(mainRole->getCurHP()) : 0;
    loseViewShown = true;
    SoundManager::sharedManager()->pauseBGM();
    LoserViewLayer* view = LoserViewLayer::create(loseStats);
    if (!view) return;
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& size = getContentSize();
    view->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(view, kHudZ);
    loseView = view;
    // The battle removes the view when it reports; the choice may leave the battle.
    view->setHandler([this](const std::string& button) {
        // The choice may leave the battle, so the scene holds a reference to itself until the
        // handler has returned.
        engine::RefGuard keep(this);
        if (engine::Node* shown = loseView.get()) shown->removeFromParent();
        loseView = nullptr;
        onLoseViewChoice(button);
    });
}

// Leaving and going on both pass through here. The two buttons that go on leave the decision to
// the profile's continueGameIfPossible; reviveTheMainRole and addExtraBattleTime are the ways back
// into the fight.
void GameScene::onLoseViewChoice(const std::string& button) {
    loseViewShown = false;
    PlayerInfo* p = GM::profile();
    if (button == "btn_pvp") {
        if (p) p->enterPVPGameScene(true);
    } else if (button == "btn_1") {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setIntegerForKey("Firstfailure", store->getIntegerForKey("Firstfailure", 0) + 1);
        store->flush();
        // Members are still used after exitToMainScene, so the scene must outlive that call.
        engine::RefGuard keep(this);
        exitToMainScene();
        setSlowMotion(false);
        slowMotionState->duration = 0.f;
        if (slowMotionCallback) {
            // The callback is moved out and its slot emptied before it runs, so it cannot run
            // twice and may itself store a new one.
            std::function<void()> callback = std::move(slowMotionCallback);
            slowMotionCallback = nullptr;
            callback();
        }
        if (GM::Admob::hasRewardAd()) GM::Admob::showRewardAd([](bool) {});
    } else if (button == "btn_2") {
        if (p) p->continueGameIfPossible();
        SoundManager::sharedManager()->resumeBGM();
    } else if (button == "btn_3") {
        SoundManager::sharedManager()->resumeBGM();
        // Raised before the fight can resume, so that no hit counts in the first moments; the
        // timer below lowers it after 2.5 seconds.
        ignoreAttacks = true;
        if (p) p->continueGameIfPossible();
        // The gold just paid leaves the HUD's counter.
        IngotAnimation();
        scheduleOnce([this](float) { ignoreAttacks = false; }, kRecoverDelay, "_mainroleRecoverDelay_");
    }
}

// Reopens a decided battle. Both outcome flags must be cleared here, or the next loss would be
// ignored by battleLose and the next win by processBattleWinData.
void GameScene::continueGame(bool revive) {
    battleDecided = false;
    BeginReward = false;
    BossAppearInterval = false;
    setCameraCenterType(CameraCenterBetweenRoles);
    // The step is scheduled again only if the battle was paused, together with the fighters' own
    // time scales.
    if (scenePaused) {
        scenePaused = false;
        for (MatchstickPlayer* role : PlayersArray)
            role->setTimeScale(1.f);
        scheduleStep();
    }
    if (!mainRole) return;
    if (MatchstickPlayer* target = mainRole->curTarget; alive(target)) target->showReadySkillAnim();
    mainRole->setTimeScale(1.f);
    if (revive)
        mainRole->PlayResurgenceEffect();
    else
        mainRole->showReadySkillAnim();
}

// The fighter must be whole again before continueGame: with no health or a death flag left, the
// next checkBattleResult would declare the loss again.
void GameScene::reviveTheMainRole() {
    if (!mainRole) return;
    // He comes back with four fifths of his health, so 400 of 500.
    mainRole->setCurHP(0.8f * mainRole->getMaxHP());
    mainRole->setDead(false);
    mainRole->setToBeDead(false);
    mainRole->dyingTime = 0.f;
    mainRole->deathSoundPending = true;
    continueGame(true);
    enableBattleButtons();
    // In a duel his newest icon takes the picture of his present skill book and loses its "fork"
    // mark.
    if (!selfDuelIcons.empty() && mainRole->getSkillBook()) {
        engine::ui::ImageView* icon = selfDuelIcons.back();
        SkillBookInfo* book = mainRole->getSkillBook();
        icon->setName(book->getIconFile(true));
        icon->loadTexture(book->getIconFile(false));
        if (engine::Node* fork = icon->getChildByName("fork")) fork->setVisible(false);
    }
}

void GameScene::addExtraBattleTime() {
    if (PlayerInfo* p = GM::profile()) {
        // The time is added to what is left: a clock that stopped at -0.1 goes on from 239.9.
        p->timeLimitLeftTime += kExtraBattleTime;
        p->isTimeOver = false;
    }
    continueGame(false);
    enableBattleButtons();
}

void GameScene::enableBattleButtons() {
    const engine::Color3B white(255, 255, 255);
    if (throwWeaponButton) throwWeaponButton->setColor(white);
    if (hud->getPauseBtn()) {
        hud->getPauseBtn()->setEnabled(true);
        hud->getPauseBtn()->setColor(white);
    }
}

void GameScene::showReadyAnimExceptTheWinner(MatchstickPlayer* winner) {
    // Fighters in the middle of a skill are left to finish it, since the ready animation would cut
    // it short.
    for (MatchstickPlayer* role : PlayersArray)
        if (role != winner && !role->isBusyDoingCurSkill()) role->showReadySkillAnim();
}

// Starts the win but does not settle it: the statistics and flags wait for processBattleWinData,
// which showBattleWinView calls once the drops are dealt with.
void GameScene::battleWin() {
    battleRunning = false;
    const float s = contentScale;
    if (ContentNode) {
        // An earlier zoom is stopped first, so that two actions do not fight over the scale. The
        // new one goes to one and a half times the normal scale and back, for example 0.8 to 1.2
        // to 0.8.
        ContentNode->stopActionByTag(kCameraShowTag);
        engine::Action* zoom = ContentNode->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.5f, s * 1.5f), engine::DelayTime::create(2.f),
                                     engine::ScaleTo::create(0.5f, s)));
        zoom->setTag(kCameraShowTag);
    }
    setCameraCenterType(CameraCenterMainTarget);
    disableBattleButtons();
    BattleLevelInfo* level = currentBattleLevel();
    PlayerInfo* p = GM::profile();
    if (level) level->battleResult = 1;
    if (p && level && p->timeLimitFinishLevelId == level->id) {
        p->resetBattleTimeLimitData();
        updateBattleTimeLabel();
    }

    pendingDropCount = 0;
    // Must be stored before the slow-motion ending starts, because stopWinSlowlyAction does
    // nothing while it is empty. It runs when no drop is left to pick up.
    battleEndCallback = [this] {
        stopActionByTag(kWinSequenceTag);
        engine::Action* win = runAction(engine::Sequence::create(
            engine::DelayTime::create(1.f), engine::CallFunc::create([this] {
                BattleLevelInfo* now = currentBattleLevel();
                if (now && now->battleMode == "duel") updateRolesIcon(false, now->duelEnemiesSentNum - 1);
                for (MatchstickPlayer* role : PlayersArray)
                    if (role != mainRole && !role->isBusyDoingCurSkill()) role->showReadySkillAnim();
                showBattleWinView();
            }),
            engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { willGoUPStairs(); })));
        win->setTag(kWinSequenceTag);
    };
    startWinSlowlyAction(nullptr);
    // A PK win shows its view after four seconds without waiting for drops. If the callback's
    // sequence gets there too, winViewShown turns the later call into nothing.
    if (level && level->isPkLevel)
        runAction(engine::Sequence::create(engine::DelayTime::create(4.f),
                                           engine::CallFunc::create([this] { showBattleWinView(); })));
}

void GameScene::showBattleWinView() {
    if (winViewShown) return;
    winViewShown = true;
    processBattleWinData();
    PlayerInfo* p = GM::profile();
    BattleLevelInfo* level = currentBattleLevel();
    // A PvP win's own view reports its end through its handler, which leaves for the hub after an ad.
    if (p && !(level && level->isPkLevel)) p->battleWin();
    if (p) p->saveJsonData();
    if (!level || !level->isPkLevel) return;
    PVPWinView* view = PVPWinView::create();
    if (!view) return;
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& size = getContentSize();
    view->setPosition(size.width * 0.5f, size.height * 0.5f);
    view->setName(kPauseViewName);
    addChild(view, kHudZ);
    view->setHandler([this] {
        engine::RefGuard keep(this);
        GM::Admob::showFullscreenAd([](bool) {});
        exitToMainScene();
    });
}

// The first settled outcome stands, so a win that arrives after a loss changes no statistics.
void GameScene::processBattleWinData() {
    if (battleDecided || BeginReward) return;
    battleDecided = true;
    PlayerInfo* p = GM::profile();
    BattleLevelInfo* level = currentBattleLevel();
    if (p) {
        // A win on a special level leaves the count of losses as it was.
        if (!(level && level->isSpecial)) p->battleLoseTime = 0;
        ++p->curWinningStreak;
        if (level && level->isPkLevel) ++p->pkWinTimes;
        // A reference into the record, so assigning to it updates the stored best. A missing or
        // non-numeric entry counts as 0, and an equal streak is not written again.
        Json::Value& best = p->getRecordData()["RD16"];
        const int stored = best.isNumeric() ? best.asInt() : 0;
        if (p->curWinningStreak > stored) best = p->curWinningStreak;
        p->sendBattleResultIfNeeded();
    }
    counterSkillNoticed = false;
    BeginReward = true;
}
