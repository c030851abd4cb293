#pragma once
// A booted game entering battles through the profile: the shipped documents, a profile built by the boot's
// loading steps, the tower search path, and a battle scene the profile makes and the director shows. The
// fixture leaves the battle at the end and waits for the slow-motion workers to end.
#include <gtest/gtest.h>

#include <map>

#include "battle/BaseGameScene.h"
#include "battle/SlowMotionState.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "support/GameBoot.h"
#include "support/GameHarness.h"

namespace battle_test {

class BattleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedTopFloors = PlayerInfo::towerTopFloorMap;
        engine::FileUtils::getInstance()->setSearchPaths({"res", "res/towerGameScene"});
        man = GM::GameManager::sharedManager();
        profile = support::bootProfile();
        game.runScene();
    }
    void TearDown() override {
        leaveBattle();
        PlayerInfo::towerTopFloorMap = savedTopFloors;
    }

    // Enters floor 1 of the tower of map scene `scene` through the profile; the battle is shown after one
    // frame (its start runs then) and has run its first step after two.
    BaseGameScene* enterTower(int scene = 0, int frames = 2) {
        profile->curScene = scene;
        profile->enterGameScene();
        game.step(frames);
        return layer();
    }
    // The same floor with no one spawned: the tests put their own fighters in (its roster still waits, so
    // the battle stays undecided).
    BaseGameScene* enterBareTower(int scene = 0, int frames = 2) {
        profile->curScene = scene;
        profile->enterGameScene();
        if (profile->curBattleLevelInfo) profile->curBattleLevelInfo->spawnEnemyMode = "none";
        game.step(frames);
        return layer();
    }
    static BaseGameScene* layer() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<BaseGameScene*>(running->getChildren().at(0));
    }
    // Replaces the battle by an empty scene and steps until every slow-motion worker has ended.
    void leaveBattle() {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        game.step();
        EXPECT_TRUE(game.stepUntil([] { return SlowMotionState::liveWorkers() == 0; }, 600));
    }
    // A fighter of the default skeleton on a team, in the battle at x.
    MatchstickPlayer* addFighter(GameScene* battle, int team, float x, bool isMain = false) {
        MatchstickPlayer* role = MatchstickPlayer::create();
        role->teamId = team;
        role->setPosition(engine::Vec2(x, 273.f));
        role->setMaxHP(100.f);
        role->setCurHP(100.f);
        battle->addRoleToBattle(role, isMain);
        return role;
    }
    static float timeScale() { return engine::Director::getInstance()->getScheduler()->getTimeScale(); }

    support::GameHarness game;
    GM::GameManager* man = nullptr;
    PlayerInfo* profile = nullptr;
    std::map<int, int> savedTopFloors;
};

} // namespace battle_test
