// The profile's progression: entering a tower battle (the first floor as the current level and the battle
// scene in place of the hub), moving to the next floor, the unlocked scenes and floors, chest floors, the
// continue prices, the battle-level sequence after losses, and the level-up table queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProfileOpsFixture.h"
#include "battle/GameScene.h"
#include "bridge/JavaStandIn.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "fighter/MatchstickPlayer.h"
#include "hub/MainScene.h"
#include "records/BattleLevelInfo.h"

namespace {

class LevelsOpsTest : public records_test::ProfileOpsFixture {
protected:
    void SetUp() override {
        ProfileOpsFixture::SetUp();
        useBattleLevels();
    }
    std::string currentLevelId() const {
        return profile->curBattleLevelInfo ? profile->curBattleLevelInfo->id : std::string("(none)");
    }
    bool isTableLevel(const BattleLevelInfo* level) const {
        for (const auto& [id, l] : profile->battleLevelInfoMap)
            if (l.get() == level) return true;
        return false;
    }
};

TEST_F(LevelsOpsTest, EnteringATowerLoadsItsFirstFloorAndAsksForTheBattleScene) {
    game.runScene(MainScene::createScene());
    game.step();
    bridge::JavaStandIn::instance().clearCalls();
    profile->curScene = 5;
    profile->loseViewCountAfterDefeat = 2;
    profile->loseViewCountAfterTimeOver = 1;
    profile->curFloor = 7;
    profile->getOneBattleLevelInfoWithId("towerLevel_002_0001")->isPkLevel = true;

    profile->enterGameScene();
    EXPECT_EQ(profile->curTower, 2);
    EXPECT_EQ(currentLevelId(), "towerLevel_002_0001");
    EXPECT_FALSE(profile->curBattleLevelInfo->isPkLevel);
    EXPECT_TRUE(profile->isEnteringBattle);
    EXPECT_EQ(profile->curFloor, 1);
    EXPECT_EQ(profile->loseViewCountAfterDefeat, 0);
    EXPECT_EQ(profile->loseViewCountAfterTimeOver, 0);
    const auto calls = bridge::JavaStandIn::instance().calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), bridge::JavaCall{"showAdmobBanner", {"false"}}),
              calls.end());

    game.step(); // the replacement takes effect in the next frame, without a transition
    EXPECT_EQ(GameScene::getCurrent(), nullptr) << "current from the battle's first step on";
    game.step();
    ASSERT_NE(GameScene::getCurrent(), nullptr);
    EXPECT_EQ(MainScene::currentScene(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), GameScene::getCurrent()->getParent());
}

TEST_F(LevelsOpsTest, TheEnteredBattleIsTheProfilesRunningBattleAndStartingTheLevelSetsItRunning) {
    game.runScene(MainScene::createScene());
    game.step();
    profile->curScene = 5;
    profile->enterGameScene();
    game.step(2); // shown, started, and its first step registers it
    GameScene* battle = GameScene::getCurrent();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(profile->getRunningGameScene(), battle);
    // Its first step may already have decided it (the floor's roster here holds no opponent).
    EXPECT_TRUE(battle->isRunning() || profile->curBattleLevelInfo->battleResult != 0)
        << "the battle's start starts the level";
    battle->setRunning(false);
    profile->curBattleLevelInfo->startBattle();
    EXPECT_TRUE(battle->isRunning());

    game.runScene(MainScene::createScene()); // the battle goes with its scene
    game.step();
    EXPECT_EQ(GameScene::getCurrent(), nullptr);
    EXPECT_EQ(profile->getRunningGameScene(), nullptr);
    EXPECT_NE(MainScene::currentScene(), nullptr);
}

TEST_F(LevelsOpsTest, AContinueAfterALossGivesTimeOrRevivesButAPlainContinueOnlyResumes) {
    game.runScene(MainScene::createScene());
    game.step();
    profile->curScene = 5;
    profile->enterGameScene();
    game.step(2);
    GameScene* battle = GameScene::getCurrent();
    ASSERT_NE(battle, nullptr);
    MatchstickPlayer* main = battle->getMainRole();
    ASSERT_NE(main, nullptr);

    // Lost on time: more time, and the battle runs again.
    battle->setRunning(false);
    profile->timeLimitLeftTime = 10.f;
    EXPECT_TRUE(profile->continueGameIfPossible());
    EXPECT_FLOAT_EQ(profile->timeLimitLeftTime, 250.f);
    EXPECT_TRUE(battle->isRunning());

    // The plain continue resumes the fight and gives nothing: a fallen fighter stays down, the clock stays.
    battle->setRunning(false);
    main->setCurHP(0.f);
    main->setDead(true);
    profile->continueGame();
    EXPECT_FLOAT_EQ(profile->timeLimitLeftTime, 250.f);
    EXPECT_FLOAT_EQ(main->getCurHP(), 0.f);
    EXPECT_TRUE(main->getDead());
    EXPECT_FALSE(battle->isRunning());

    // Lost by death: the continue revives at 80 % of the maximum HP.
    EXPECT_TRUE(profile->continueGameIfPossible());
    EXPECT_FLOAT_EQ(main->getCurHP(), 0.8f * main->getMaxHP());
    EXPECT_FALSE(main->getDead());
}

TEST_F(LevelsOpsTest, TheNextFloorAndAPvpResultAreSteeredAndReadOnTheBattleTheProfileHolds) {
    game.runScene(MainScene::createScene());
    game.step();
    profile->curScene = 0;
    profile->enterGameScene();
    game.step(2);
    GameScene* battle = GameScene::getCurrent();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(profile->getRunningGameScene(), battle);

    // The stair to the next floor stops the battle and takes its win view down while the floor changes.
    battle->setRunning(true);
    battle->setWinViewShown(true);
    profile->continueForNextBattle(PlayerInfo::getTowerLevelIdForArgs(1, 2));
    EXPECT_EQ(currentLevelId(), PlayerInfo::getTowerLevelIdForArgs(1, 2));
    EXPECT_FALSE(battle->isRunning());
    EXPECT_FALSE(battle->isWinViewShown());

    // The end of a PvP fight keeps the HP record from the battle's own fighter: a fighter at half HP leaves
    // the record at 65 % of its maximum.
    MatchstickPlayer* main = battle->getMainRole();
    ASSERT_NE(main, nullptr);
    ASSERT_GT(main->getMaxHP(), 0.f);
    main->setCurHP(0.5f * main->getMaxHP());
    profile->curBattleLevelInfo->battleMode = "pk";
    profile->curBattleLevelInfo->isPkLevel = true;
    profile->sendBattleResultIfNeeded();
    EXPECT_FLOAT_EQ(profile->pkMaxHP, main->getMaxHP());
    EXPECT_FLOAT_EQ(profile->pkCurHP, 0.65f * main->getMaxHP());
}

TEST_F(LevelsOpsTest, ATowerWithoutAFirstFloorLeavesTheHubRunning) {
    game.runScene(MainScene::createScene());
    game.step();
    profile->curScene = 10; // tower 3 has no levels here
    profile->enterGameScene();
    EXPECT_EQ(profile->curTower, 3);
    EXPECT_EQ(profile->curBattleLevelInfo, nullptr);
    game.step();
    EXPECT_NE(MainScene::currentScene(), nullptr);
    EXPECT_EQ(GameScene::getCurrent(), nullptr);

    profile->curScene = 7; // not a scene: the tower stays
    profile->enterGameScene();
    EXPECT_EQ(profile->curTower, 3);
}

TEST_F(LevelsOpsTest, ClimbingMovesTheCurrentLevelAndUnlocksFloorsAndTheTopUnlocksTheNextScene) {
    profile->curScene = 0;
    profile->enterGameScene();
    ASSERT_EQ(currentLevelId(), "towerLevel_001_0001");
    // The battle's stair: next floor's id, then the floor it climbed to.
    for (int floor = 2; floor <= 3; ++floor) {
        ++profile->curFloor;
        profile->continueForNextBattle(PlayerInfo::getTowerLevelIdForArgs(profile->curTower, floor));
        profile->addUnlockSceneFloor(profile->curFloor);
        EXPECT_EQ(currentLevelId(), PlayerInfo::getTowerLevelIdForArgs(1, floor));
        EXPECT_EQ(profile->getFloorForScene(0), floor);
    }
    ASSERT_TRUE(profile->curBattleLevelInfo->isTopLevel);
    EXPECT_FALSE(profile->isUnlockedScene(5));
    profile->unlockNextScene();
    EXPECT_TRUE(profile->isUnlockedScene(5));
    EXPECT_EQ(profile->getFloorForScene(5), 1);

    // A floor chosen at the start of a run.
    profile->loseViewCountAfterDefeat = 4;
    profile->contineSelectBattleFloor(2);
    EXPECT_EQ(currentLevelId(), "towerLevel_001_0002");
    EXPECT_EQ(profile->curFloor, 2);
    EXPECT_EQ(profile->loseViewCountAfterDefeat, 0);
    profile->contineSelectBattleFloor(50); // no such floor: nothing is touched
    EXPECT_EQ(profile->curFloor, 2);

    profile->saveJsonData();
    EXPECT_EQ(savedDocument()["unlockedSceneArray"]["0"].asInt(), 3);
    EXPECT_EQ(savedDocument()["unlockedSceneArray"]["5"].asInt(), 1);
}

TEST_F(LevelsOpsTest, SceneFloorsOnlyRiseAndTheNextSceneStartsAgainAtOne) {
    EXPECT_TRUE(profile->isUnlockedScene(0));
    EXPECT_EQ(profile->getFloorForScene(15), 1);
    profile->curScene = 5;
    profile->addUnlockSceneFloor(0); // no entry and no floor: nothing
    EXPECT_FALSE(profile->isUnlockedScene(5));
    profile->addUnlockSceneFloor(3);
    EXPECT_EQ(profile->getFloorForScene(5), 3);
    profile->unlockedSceneMap[5] = 5;
    profile->addUnlockSceneFloor(3);
    EXPECT_EQ(profile->getFloorForScene(5), 5);
    profile->addUnlockSceneFloor(5);
    EXPECT_EQ(profile->getFloorForScene(5), 5);
    profile->addUnlockSceneFloor(6);
    EXPECT_EQ(profile->getFloorForScene(5), 6);
    profile->unlockedSceneMap[10] = 0;
    EXPECT_EQ(profile->getFloorForScene(10), 1);
    EXPECT_TRUE(profile->isUnlockedScene(10));

    profile->unlockedSceneMap[10] = 7;
    profile->unlockNextScene(); // from 5: scene 10 back at floor 1
    EXPECT_EQ(profile->unlockedSceneMap[10], 1);
    for (int scene : {20, 3}) {
        profile->curScene = scene;
        const auto before = profile->unlockedSceneMap;
        profile->unlockNextScene();
        EXPECT_EQ(profile->unlockedSceneMap, before) << scene;
    }
}

TEST_F(LevelsOpsTest, ChestFloorsStopAtAMissingTopOrLoopLevel) {
    EXPECT_EQ(profile->getArrayForTowerLevelWithChest(1), (std::vector<int>{2, 3}));
    EXPECT_EQ(profile->getArrayForTowerLevelWithChest(4), (std::vector<int>{2}));
    EXPECT_TRUE(profile->getArrayForTowerLevelWithChest(3).empty());
    EXPECT_EQ(profile->getTopFloor(4), 3);
    EXPECT_EQ(profile->getTopFloor(77), 0);
}

TEST_F(LevelsOpsTest, IdsAndLookups) {
    EXPECT_EQ(PlayerInfo::getTowerLevelIdForArgs(2, 1), "towerLevel_002_0001");
    EXPECT_EQ(PlayerInfo::getOneBattleLevelIdWithDiffLevel("x", 1), "x");
    EXPECT_EQ(PlayerInfo::getOneBattleLevelIdWithDiffLevel("x", 3), "x_3");
    BattleLevelInfo* variant = profile->getOneBattleLevelInfoWithDiffLevel("towerLevel_001_0002", 2);
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->diffLevel, 2);
    EXPECT_EQ(profile->getOneBattleLevelInfoForMainRoleLevel(3),
              profile->getOneBattleLevelInfo("towerLevel_002_0001"));
    EXPECT_EQ(profile->getOneBattleLevelInfoForMainRoleLevel(42), nullptr);
    EXPECT_EQ(profile->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("nope"), nullptr);
    EXPECT_EQ(profile->curBattleLevelInfo, nullptr);
}

TEST_F(LevelsOpsTest, ContinuePricesFollowTheFloorsOrderAndTimeLimit) {
    struct Case {
        const char* id;
        int cost;
    };
    for (const Case c : {Case{"towerLevel_001_0001", 1}, Case{"towerLevel_001_0002", 1},
                         Case{"towerLevel_001_0003", 2}, Case{"towerLevel_001_0004", 2}}) {
        profile->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(c.id);
        EXPECT_EQ(profile->getContinueGameGoldCost(), c.cost) << c.id;
    }
    profile->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("towerLevel_001_0001");
    EXPECT_FLOAT_EQ(profile->getExtraBattleTimeValue(), 19.98f);
    // No battle layer can be continued here.
    EXPECT_FALSE(profile->continueGameIfPossible());
}

TEST_F(LevelsOpsTest, ThreeLossesInARowMoveTheSequenceBackAndEveryLossSaves) {
    profile->generateNewBattleLevelInfoArrayWithArg(1, 4);
    EXPECT_EQ(profile->roundLevelNum, 24); // eight levels and their two variants each
    ASSERT_EQ(profile->roundBattleLevelArray.size(), 24u);
    for (const BattleLevelInfo* level : profile->roundBattleLevelArray)
        EXPECT_TRUE(isTableLevel(level));
    EXPECT_EQ(profile->getCurBattleEnemyBonusRoleLevel(), 4);

    for (int loss = 1; loss <= 2; ++loss) {
        profile->battleLose();
        EXPECT_EQ(profile->battleLoseTime, loss);
        EXPECT_EQ(savesSinceLastCheck(), 1);
    }
    profile->battleLose();
    EXPECT_EQ(profile->battleLoseTime, 0);
    EXPECT_EQ(profile->curBattleLevelIndex, 2);
    EXPECT_EQ(profile->curGameRound, 1);
    EXPECT_EQ(savedDocument()["curBattleLevelIndex"].asInt(), 2);
    EXPECT_EQ(savesSinceLastCheck(), 1);

    // Near the start of round 1 the sequence cannot go further back.
    profile->battleLoseTime = 2;
    profile->battleLose();
    EXPECT_EQ(profile->curBattleLevelIndex, 0);
}

TEST_F(LevelsOpsTest, LaterRoundsOwnTheirRecordsAndWrapBackIntoTheRoundBefore) {
    profile->generateNewBattleLevelInfoArrayWithArg(2, 1);
    ASSERT_EQ(profile->roundBattleLevelArray.size(), 24u);
    int own = 0;
    for (const BattleLevelInfo* level : profile->roundBattleLevelArray)
        if (!isTableLevel(level)) ++own;
    EXPECT_EQ(own, 15); // every ordered position; the nine levels of order 0 stay the table's
    EXPECT_EQ(profile->roundBattleLevelArray[0]->id, "towerLevel_001_0004_3");
    EXPECT_EQ(profile->getCurBattleEnemyBonusRoleLevel(), 1 + 24);

    profile->loadCurBattleLevelInfo();
    const BattleLevelInfo* playing = profile->curBattleLevelInfo;
    ASSERT_NE(playing, nullptr);
    EXPECT_FALSE(isTableLevel(playing));
    profile->battleLoseTime = 2;
    profile->battleLose(); // index 1 - 2 wraps into round 1
    EXPECT_EQ(profile->curGameRound, 1);
    EXPECT_EQ(profile->curBattleLevelIndex, 23);
    // The current level moved off the records that went with the old sequence.
    EXPECT_EQ(profile->curBattleLevelInfo, profile->roundBattleLevelArray[23]);
    EXPECT_TRUE(isTableLevel(profile->curBattleLevelInfo));

    profile->generateNewBattleLevelInfoArrayWithArg(3, 0);
    man->initPlayerInfo(nullptr); // the old profile goes with a sequence of its own records
    profile = man->getPlayerInfo();
    EXPECT_TRUE(profile->roundBattleLevelArray.empty());
}

TEST_F(LevelsOpsTest, LevelUpTableQueriesAndFeatureSwitchesAnswerTheirConstants) {
    EXPECT_EQ(profile->getRoleLevelForNewFeatureId("maxUsableSkillBookNum"), 0);
    EXPECT_EQ(profile->getLevelForNextKungfu(), 0);
    EXPECT_EQ(profile->getRoleLevelForNewBattleLevelId("towerLevel_001_0001"), 0);
    EXPECT_TRUE(profile->getTotalBattleLevelIdArray().empty());
    EXPECT_TRUE(profile->getTotalNeedUnlockSkillIdArray().empty());
    for (const char* name : {"bounceOnWall", "jumpStair", "maxFellowNum", ""})
        EXPECT_EQ(profile->getFeatureUnlockValue(name), 0) << name;
    EXPECT_EQ(profile->getMaxKungfuCount(), 1);
    EXPECT_EQ(profile->getBattleMapUnlockValue("x"), 1);
    profile->battleMapUnlockSwitch = false;
    EXPECT_EQ(profile->getBattleMapUnlockValue("x"), 0);
}

} // namespace
