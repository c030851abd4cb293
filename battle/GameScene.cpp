/*
 * Carries one battle from set-up to tear-down. The constructor resets shared values and counts the
 * battle, initWithConfig builds the ground, HUD and level, and the end of the scene transition
 * leads to skipVSView, directly or through a choice of floor. Only skipVSView starts play:
 * spawning, touch input, the per-frame step and the slow-motion worker. Pausing and the pause
 * view's answers then steer the running battle. The slow-motion state is shared with the worker
 * and can outlive the scene, so every way out has to mark it as ending.
 */
#include "battle/GameScene.h"

#include <cstdio>

#include "battle/BattleCamera.h"
#include "battle/BattleHud.h"
#include "battle/BattleSpawner.h"
#include "battle/GameItem.h"
#include "battle/OpHandlerForAtk.h"
#include "battle/OpHandlerForMove.h"
#include "battle/OverScene.h"
#include "battle/PauseViewLayer.h"
#include "battle/SingleTouchScheme.h"
#include "battle/SlowMotionState.h"
#include "battle/TwoZoneTouchScheme.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/SRE.h"
#include "core/SceneRegistry.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/CaptureScreen.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/TextBMFont.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/PassageInfo.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

GameScene* GameScene::getCurrent() {
    return static_cast<GameScene*>(SceneRegistry::runningBattle());
}

GameScene::GameScene()
    : hud(std::make_unique<BattleHud>()), singleTouch(std::make_unique<SingleTouchScheme>(*this)),
      camera(std::make_unique<BattleCamera>()), spawner(std::make_unique<BattleSpawner>(*this)),
      slowMotionState(std::make_shared<SlowMotionState>()) {
    PlayerInfo* p = GM::profile();
    startGold = p ? p->getGold() : 0;
    twoZone = std::make_unique<TwoZoneTouchScheme>(*this);
    if (p) {
        // Input flags live in the profile, not in the scene, so whatever the last battle left
        // there must be cleared.
        p->curOpInfoFinished = true;
        p->inputLocked = false;
    }
    // These heights are global. They are set before initWithConfig runs, which places the floor at
    // defaultGroundY.
    GM::RolesPosY = 225.f;
    GM::defaultGroundY = 115.f;
    if (BattleLevelInfo* level = currentBattleLevel()) BossId = level->bossId;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    screenWidth = win.width;
    screenHeight = win.height;
    // Without a profile nothing below applies: there is no record to count in and no level-up to
    // listen for.
    if (!p) return;
    p->setRunningGameScene(this);
    engine::Director::getInstance()->setAnimationInterval(1.0 / 60.0);
    Json::Value& battles = p->getRecordData()["RD15"];
    // Counts battles in the saved record: 7 becomes 8, and an entry that is absent or not a number
    // starts at 1.
    battles = Json::Value::UInt64(battles.isNumeric() ? battles.asUInt64() + 1 : 1);
    // The handler holds a bare pointer to this scene, which is why the destructor sets it back to
    // null.
    p->setLevelupHandler([this](int level) { playerDidLevelup(level); });
    if (p->usingSkillBook) p->addUsedSkillBookRecord(p->usingSkillBook->id);
    p->saveJsonData();
}

GameScene::~GameScene() {
    // A prize effect cut short with the battle never reaches its end, which frees the shared counter.
    resetHudEffectCounters();
    PlayerInfo* p = GM::profile();
    if (p) p->saveJsonData();
    SceneRegistry::withdrawBattle(this);
    SceneRegistry::releaseBattle(this);
    // The scheduler belongs to the director and serves every scene, so a slowed battle would
    // otherwise leave the next scene slow too.
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.f);
    // The workers may still be waiting: they end at their next tick, holding the state until then.
    slowMotionState->sceneEnding = true;
    slowMotionState->timeScale = 1.f;
    if (p) p->setLevelupHandler(nullptr);
    engine::Director::getInstance()->purgeCachedData();
    // Roles are reference counted and may outlive the scene. Both the living and the dead lose
    // their delegate, so none calls back into something that is gone.
    for (MatchstickPlayer* role : PlayersArray)
        role->setDelegate(nullptr);
    for (MatchstickPlayer* role : deadPlayersArray)
        role->setDelegate(nullptr);
}

bool GameScene::initWithConfig(Json::Value& config) {
    if (!engine::Layer::init()) return false;
    levelConfig = config;
    killCount = 0;
    battleClock = 0.f;
    if (BattleLevelInfo* level = currentBattleLevel()) level->battleTime = 0.f;
    // No second of the clock equals -1, so the first one always counts as a change.
    shownBattleSecond = -1;
    opHintActive = counterSkillNoticed = weaponThreatNoticed = false;
    slowMotionState->slowMotion = false;
    slowMotionState->target = -1.f;
    slowMotionState->step = 0.f;
    slowMotionState->duration = 0.f;
    slowMotionState->timedOut = false;
    slowMotionCallback = nullptr;
    battleEndCallback = nullptr;
    camera->reset();

    // The floor exists before the level and its items are loaded. The map takes ownership, so the
    // local pointer is empty after the move.
    auto ground = std::make_unique<GroundInfo>();
    ground->rect.origin.y = GM::defaultGroundY;
    ground->groundId = kFloorGround;
    grounds[kFloorGround] = std::move(ground);

    hud->load(getContentSize().height);
    addChild(hud->getRoot(), kHudZ);

    loadLevelData();
    loadGameItems();
    if (ContentNode) ContentNode->setScale(contentScale);
    return true;
}

std::string GameScene::getMaxFloorStoreKey() const {
    // One key per tower: tower 3 gives "__twMaxScene3__". Without a profile, tower 1 is used.
    char key[64];
    std::snprintf(key, sizeof key, "__twMaxScene%d__", GM::profile() ? GM::profile()->curTower : 1);
    return key;
}

void GameScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    PlayerInfo* p = GM::profile();
    const int maxFloor = engine::UserDefault::getInstance()->getIntegerForKey(getMaxFloorStoreKey(), 1);
    // The choice is offered only when the stored floor lies strictly between the first and the top
    // one. With a top floor of 10, a stored 5 asks the player, while 1 or 10 goes straight into
    // battle.
    if (!p || maxFloor < 2 || maxFloor >= p->getTopFloor(p->curTower)) {
        skipVSView();
        return;
    }
    showFloorChoice(maxFloor);
}

void GameScene::showFloorChoice(int maxFloor) {
    hud->getRoot()->setVisible(false);
    const engine::Size size = getContentSize();
    floorChoiceLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 160), size.width, size.height);
    addChild(floorChoiceLayer, kFloorChoiceZ);
    // The first button, for floor 1, sits below the middle, and the one for the stored floor above
    // it. Each carries its floor as its tag, which the click handler reads back.
    const int floors[2] = {1, maxFloor};
    for (int i = 0; i < 2; ++i) {
        engine::ui::Button* button = engine::ui::Button::create("LoserView/btn_back2.png");
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        button->setPosition(engine::Vec2(size.width / 2, size.height / 2 + (i == 0 ? -140.f : 140.f)));
        button->setTag(floors[i]);
        char text[64];
        // The translated text serves as the format string, so every translation must keep exactly
        // one %d.
        std::snprintf(text, sizeof text, GM::Local::localString("前往第%d层").c_str(), floors[i]);
        engine::Label* label = engine::Label::createWithSystemFont(text, GM::Local::gameFont(), 60);
        label->setTextColor(engine::Color4B(0, 0, 0, 255));
        label->setPosition(
            engine::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
        button->addChild(label);
        button->addTouchEventListener([button](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type != engine::ui::Widget::TouchEventType::BEGAN) return;
            button->runAction(UIButtonAction::createBtnClick(1.f));
            SoundManager::sharedManager()->play(0);
        });
        button->addClickEventListener([this, button](engine::Ref*) {
            // The floor is read before the layer is removed, as the button goes with it. The
            // profile must hold the chosen floor before fixedSelectFloor and skipVSView run.
            const int floor = button->getTag();
            hud->getRoot()->setVisible(true);
            engine::RefGuard keep(this);
            floorChoiceLayer->removeFromParent();
            floorChoiceLayer = nullptr;
            if (PlayerInfo* p = GM::profile()) p->contineSelectBattleFloor(floor);
            fixedSelectFloor();
            skipVSView();
        });
        floorChoiceLayer->addChild(button);
    }
}

void GameScene::skipVSView() {
    PlayerInfo* p = GM::profile();
    BattleLevelInfo* level = currentBattleLevel();
    // Set for this battle either way, so a practice battle does not leave later battles' computer fighters
    // frozen.
    GM::GameManager::sharedManager()->m_bAIPaused = level && level->battleMode == "practice";
    // Until the tutorial is finished, its battles force a fixed skill book at level 1, except in
    // the pack named here. This must come before startBattle and the first spawn, so that they see
    // the forced book.
    if (p && !p->battleTutorialIsFinished() && p->curTutorialPackId != "tutorialPack5" && level) {
        level->mainRoleUseSkillBookId = "whole_book_0001";
        level->mainRoleUseSkillBookLevel = 1;
    }
    // showPauseView does nothing until this is set, so the battle cannot be paused during the
    // floor choice.
    battleRunning = true;
    if (level) level->startBattle();
    checkAndSpawnRole(0.f);
    initBattleUI();
    addTestUI();
    addMultiTouchesHandler();
    scheduleStep();
    loadFellowPlayers(0);
    SlowMotionState::startEasingWorker(slowMotionState);
    // The easing worker's speed is applied on the main thread once a frame, also while the step is stopped
    // (pausing, a waiting hint), as the speed eases whether the battle steps or not.
    schedule([this](float) { applySlowMotionProposal(); }, kSlowMotionApplyKey);
    if (p) engine::utils::captureScreen(nullptr, p->getSelectedLevelRecordFilePath(false, false, true));
    if (p) p->isEnteringBattle = false;
}

void GameScene::scheduleStep() {
    // stepScheduled mirrors whether the update is registered, so repeated calls to this pair do no
    // harm. Scheduling the update elsewhere would put the flag out of step.
    if (stepScheduled) return;
    scheduleUpdate();
    stepScheduled = true;
}

void GameScene::unscheduleStep() {
    if (!stepScheduled) return;
    unscheduleUpdate();
    stepScheduled = false;
}

void GameScene::exitToMainScene() {
    if (PlayerInfo* p = GM::profile()) {
        // Duel, floor and time limit values are kept in the profile and would otherwise carry over
        // into the next battle.
        p->stickLocked = false;
        p->duelCurRoleNum = 0;
        p->duelSelfSpawnedNum = 0;
        p->duelFirstSelfRoleEntered = false;
        p->curFloor = 1;
        p->battleTimeLimit = 0.f;
    }
    // Tells the easing worker to end without waiting for the destructor.
    slowMotionState->sceneEnding = true;
    engine::Director::getInstance()->replaceScene(OverScene::createScene(false));
}

void GameScene::playerDidLevelup(int level) {
    // Runs from the profile's level-up handler, which can fire when the label or the main role
    // does not exist, so each is tested on its own.
    if (hud->getLevelLabel()) hud->getLevelLabel()->setString(std::to_string(level));
    if (mainRole) {
        mainRole->setLevel(level);
        mainRole->levelupEffect();
        mainRole->updateDataForLevelUpInTower();
    }
    SoundManager::sharedManager()->play(13);
}

void GameScene::showPauseView() {
    if (!battleRunning) return;
    if (!pauseViewShown) {
        pauseScene(false, false);
        if (GM::SRE::getIsRecording()) GM::SRE::pauseRecord();
        SoundManager::sharedManager()->pauseBGM();
        // A second call while the view is open (the app back in the foreground) adds no second view.
        if (PauseViewLayer* view = PauseViewLayer::create()) {
            view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            const engine::Size& size = getContentSize();
            view->setPosition(size.width * 0.5f, size.height * 0.5f);
            view->setName(kPauseViewName);
            addChild(view, kHudZ);
            pauseView = view;
            view->setHandler([this](const std::string& choice) { onPauseViewChoice(choice); });
        }
        pauseViewShown = true;
    }
    // Runs on each call, even with the view already open. Normal speed lets the view animate
    // properly, and dropping the pending proposal stops the per-frame callback from bringing the
    // slow speed back.
    setGameSpeed(1.f);
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.f);
    slowMotionState->timeScale = 1.f;
    slowMotionState->proposalPending = false;
}

void GameScene::onPauseViewChoice(const std::string& choice) {
    // The members are cleared before any branch acts, so a new pause view can be opened whatever
    // the choice leads to. The local pointer still reaches the old view.
    engine::Node* view = pauseView;
    pauseView = nullptr;
    pauseViewShown = false;
    SoundManager* sound = SoundManager::sharedManager();
    if (choice == "Continue") {
        sound->resumeBGM();
        if (view) view->removeFromParent();
        resumeScene(false);
    } else if (choice == "Restart") {
        sound->resumeBGM();
        // The floor change comes first, then the view is taken away. The duel counters are reset
        // so that the player's side spawns from the beginning again.
        willGoSpecialFloor(getRestartFloor());
        if (view) view->removeFromParent();
        if (PlayerInfo* p = GM::profile()) {
            p->duelSelfSpawnedNum = 0;
            p->duelFirstSelfRoleEntered = false;
        }
    } else if (choice == "Exit") {
        // The view goes with the battle scene.
        engine::RefGuard keep(this);
        exitToMainScene();
        // Still touches the scene after the switch to the next one has been asked for, hence the
        // guard above.
        stopSlowMotion();
    }
}

engine::Node* GameScene::findHudChild(const std::string& name, engine::Node* parent) const {
    return hud->findChild(name, parent);
}

void GameScene::setPlayersArray(const engine::Vector<MatchstickPlayer*>& roles) {
    // Replaces the whole list. The destructor calls into each entry without a check, so neither
    // list may hold null.
    PlayersArray = roles;
}

void GameScene::setdeadPlayersArray(const engine::Vector<MatchstickPlayer*>& roles) {
    deadPlayersArray = roles;
}
