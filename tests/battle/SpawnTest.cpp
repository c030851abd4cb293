// Who enters the battle by the level's spawn mode (waves on a clear field, bosses, soldiers by time, the duel
// line-ups, the PvP opponent, a fellow), and the entrances with their camera, locks and the Ready-Go banners.
#include <algorithm>

#include "BattleFixture.h"
#include "engine/Random.h"
#include "records/BattleRoleInfo.h"

namespace battle_test {
namespace {

constexpr int kDuelEntranceTag = 789;

class SpawnTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle = enterBareTower();
        ASSERT_NE(battle, nullptr);
        level = profile->curBattleLevelInfo;
        ASSERT_NE(level, nullptr);
        ASSERT_GE(level->soldiersToAddArray.size(), 3u);
        level->maxEnemyNumVariance = 0;
        level->multiSpawnTimesLeft = 0;
    }
    void TearDown() override {
        profile->selfRolesSkillBookIdArrayForDuelMode.clear();
        profile->duelSelfSpawnedNum = 0;
        profile->duelFirstSelfRoleEntered = false;
        BattleFixture::TearDown();
    }
    // The level's first `n` soldier records become its boss list (the level holds one reference to each).
    void soldiersAsBosses(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            BattleRoleInfo* record = level->soldiersToAddArray[i];
            record->retain();
            level->bossesToAddArray.push_back(record);
        }
    }
    int enemiesListed() const {
        int n = 0;
        for (MatchstickPlayer* role : battle->getPlayersArray())
            n += role->teamId != 1 ? 1 : 0;
        return n;
    }
    MatchstickPlayer* lastListed() const { return battle->getPlayersArray().back(); }
    bool inputLocked() const { return profile->inputLocked; }
    void seconds(float s) { game.step(static_cast<int>(s * 60.f + 0.5f)); }

    BaseGameScene* battle = nullptr;
    BattleLevelInfo* level = nullptr;
};

TEST_F(SpawnTest, NormalWavesEnterOnlyOnAClearFieldAndTheMainFighterGetsItsFellow) {
    level->spawnEnemyMode = "normal";
    level->maxEnemyNum = 2;
    level->totalFriendSoldierNum = 1;
    game.step();
    MatchstickPlayer* main = battle->getMainRole();
    ASSERT_NE(main, nullptr);
    EXPECT_FLOAT_EQ(main->getPositionX(), battle->getCameraWidth().first + 900.f);
    EXPECT_EQ(enemiesListed(), 2);

    // The fellow stands 300 ahead of the main fighter, facing it, and shows itself 0.5 s later.
    MatchstickPlayer* fellow = battle->getLastFellow();
    ASSERT_NE(fellow, nullptr);
    EXPECT_EQ(fellow->teamId, 1);
    EXPECT_FLOAT_EQ(fellow->getPositionX(), main->getPositionX() + 300.f);
    EXPECT_EQ(fellow->getdirection(), MatchstickPlayer::DirectionLeft);
    EXPECT_FALSE(fellow->isVisible());
    seconds(0.6f);
    EXPECT_TRUE(fellow->isVisible());

    seconds(1.f);
    EXPECT_EQ(enemiesListed(), 2) << "no wave while one is standing";
    level->enemiesOnFieldNum = 0; // the wave fell
    const int left = level->soldiersToAddNum;
    ASSERT_GE(left, 1);
    game.step();
    EXPECT_EQ(enemiesListed(), 2 + std::min(2, left)) << "the next wave, of at most two";
}

TEST_F(SpawnTest, AllBossesOfA1vNLevelEnterInOneFrameOnlyTheFirstWithItsShow) {
    level->spawnEnemyMode = "normal";
    level->battleMode = "1vN";
    level->soldiersToAddNum = 0;
    soldiersAsBosses(3);
    level->bossesToAddNum = 3;
    game.step();
    MatchstickPlayer* main = battle->getMainRole();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(enemiesListed(), 3);
    EXPECT_EQ(level->bossesToAddNum, 0);
    EXPECT_EQ(level->enemiesOnFieldNum, 3);
    EXPECT_TRUE(battle->isLastStage());
    EXPECT_TRUE(battle->isBossAppearInterval());
    EXPECT_TRUE(inputLocked());
    for (MatchstickPlayer* role : battle->getPlayersArray()) {
        if (role == main) continue;
        // The first 1vN level: 500 + a random 0..199 beyond the main fighter.
        EXPECT_GE(role->getPositionX(), main->getPositionX() + 500.f);
        EXPECT_LT(role->getPositionX(), main->getPositionX() + 700.f);
        EXPECT_EQ(role->getdirection(), MatchstickPlayer::DirectionLeft);
    }
    // The first 1vN level's entrance: camera mode 5 at once, greetings, Ready-Go after 3 s, the end after 5 s.
    EXPECT_EQ(battle->getCameraCenterType(), CameraCenterMainAndFocus);
    seconds(3.1f);
    EXPECT_NE(battle->getChildByName("readyGoPanel"), nullptr);
    EXPECT_NE(battle->getChildByName("readyGoGo"), nullptr);
    seconds(1.45f);
    EXPECT_EQ(battle->getChildByName("readyGoPanel"), nullptr) << "the banners go 1.45 s after they came";
    EXPECT_EQ(battle->getChildByName("readyGoGo"), nullptr);
    EXPECT_TRUE(battle->isBossAppearInterval());
    seconds(0.5f);
    EXPECT_FALSE(battle->isBossAppearInterval());
    EXPECT_FALSE(inputLocked());
    EXPECT_EQ(battle->getCameraCenterType(), CameraCenterBetweenRoles);
}

TEST_F(SpawnTest, ByTimeFillsUpToTheCapThenOneMorePerInterval) {
    level->spawnEnemyMode = "byTime";
    level->maxEnemyNum = 2;
    level->spawnEnemyInterval = 5.f;
    game.step(2);
    EXPECT_EQ(enemiesListed(), 2);
    seconds(4.9f);
    EXPECT_EQ(enemiesListed(), 2);
    seconds(0.2f);
    EXPECT_EQ(enemiesListed(), 3) << "due after the interval though two still stand";
}

TEST_F(SpawnTest, TheDuelLineUps) {
    const std::string book = "whole_book_0001_1";
    profile->selfRolesSkillBookIdArrayForDuelMode = {book, book, book};
    profile->duelSelfSpawnedNum = 0;
    profile->duelFirstSelfRoleEntered = false;
    level->spawnEnemyMode = "duel";
    level->battleMode = "duel";
    level->soldiersToAddNum = 0;
    soldiersAsBosses(1);
    level->enemyRoleNum = 1;
    level->bossesToAddNum = 1;
    game.step();
    MatchstickPlayer* first = battle->getMainRole();
    ASSERT_NE(first, nullptr);
    const float scale = 1.3f;
    EXPECT_NEAR(first->getPositionX(), battle->getCameraWidth().first - 400.f / scale, 0.5f);
    EXPECT_FALSE(first->keepBody);
    EXPECT_TRUE(inputLocked());
    EXPECT_TRUE(profile->stickLocked);
    EXPECT_NE(battle->getContentNode()->getActionByTag(kDuelEntranceTag), nullptr);
    EXPECT_EQ(enemiesListed(), 0) << "the opponent waits for the player's first fighter";

    // The first fighter's timeline: 0.3 s, the pose, 1 s; the locks stay for the opponent's entrance.
    seconds(1.4f);
    EXPECT_TRUE(profile->duelFirstSelfRoleEntered);
    EXPECT_TRUE(inputLocked());
    ASSERT_EQ(enemiesListed(), 1);
    MatchstickPlayer* opponent = lastListed();
    EXPECT_NEAR(opponent->getPositionX(), battle->getCameraWidth().second + 400.f / scale, 250.f);
    EXPECT_FLOAT_EQ(opponent->skillPrecision, 1.f);
    seconds(2.6f);
    EXPECT_FALSE(inputLocked());
    EXPECT_FALSE(profile->stickLocked);
    EXPECT_FALSE(battle->isBossAppearInterval());

    // The player's next fighters: the second comes with the KO slow motion and an empty bar during its
    // entrance; the last stays on the floor after its defeat.
    first->setCurHP(0.f);
    game.step();
    MatchstickPlayer* second = battle->getMainRole();
    ASSERT_NE(second, first);
    EXPECT_TRUE(battle->isLeftBarHidden());
    EXPECT_TRUE(battle->getSlowMotion());
    EXPECT_FALSE(second->keepBody);
    EXPECT_NEAR(second->getPositionX(), battle->getCameraWidth().first - 600.f, 250.f);
    battle->stopSlowMotion();
    seconds(4.4f); // its entrance: 2 s, 0.3 s, 1 s, the pose, 1 s
    EXPECT_FALSE(battle->isLeftBarHidden());
    second->setCurHP(0.f);
    game.step();
    MatchstickPlayer* third = battle->getMainRole();
    ASSERT_NE(third, second);
    EXPECT_TRUE(third->keepBody);
    EXPECT_EQ(profile->duelSelfSpawnedNum, 3);
    battle->stopSlowMotion();
}

// A duel floor's roster names its last opponent as the level's boss; the duel sends its opponents itself, so
// beating the last of them must count the boss as sent and win the duel, for a full line-up and a short one.
TEST_F(SpawnTest, BeatingTheDuelsLastOpponentWinsIt) {
    for (const bool shortLineUp : {false, true}) {
        SCOPED_TRACE(shortLineUp ? "a line-up shorter than promised" : "a full line-up");
        leaveBattle();
        battle = enterBareTower();
        ASSERT_NE(battle, nullptr);
        level = profile->curBattleLevelInfo;
        profile->selfRolesSkillBookIdArrayForDuelMode = {"whole_book_0001_1"};
        profile->duelSelfSpawnedNum = 0;
        profile->duelFirstSelfRoleEntered = false;
        level->spawnEnemyMode = "duel";
        level->battleMode = "duel";
        level->soldiersToAddNum = 0;
        soldiersAsBosses(1);
        level->enemyRoleNum = shortLineUp ? 2 : 1;
        level->bossesToAddNum = level->enemyRoleNum;
        level->bossId = level->bossesToAddArray.back()->roleId;
        level->hasBossBeenSent = false;
        seconds(1.5f);
        ASSERT_EQ(enemiesListed(), 1);
        seconds(2.6f);
        lastListed()->setCurHP(0.f);
        // A second opponent the line-up lacks is looked for on the clear field, then the result is taken.
        seconds(1.f);
        EXPECT_EQ(level->getEnemiesToAddNum(), 0);
        EXPECT_EQ(level->battleResult, 1) << "the player's fighter stands alone";
        battle->stopSlowMotion();
    }
}

TEST_F(SpawnTest, ThePvPOpponentsAndALineUpShorterThanPromised) {
    level->spawnEnemyMode = "pk";
    level->isPkLevel = true;
    soldiersAsBosses(2);
    level->soldiersToAddNum = 3; // one more than the list holds
    game.step();
    ASSERT_EQ(enemiesListed(), 1);
    MatchstickPlayer* opponent = lastListed();
    EXPECT_NEAR(opponent->getPositionX(), battle->getCameraWidth().second + 600.f / 1.3f, 250.f);
    EXPECT_TRUE(battle->isBossAppearInterval()) << "the first opponent's entrance at once";
    EXPECT_FALSE(battle->getSlowMotion());
    seconds(4.1f);
    EXPECT_FALSE(battle->isBossAppearInterval());

    level->enemiesOnFieldNum = 0;
    game.step();
    ASSERT_EQ(enemiesListed(), 2);
    EXPECT_TRUE(battle->getSlowMotion()) << "a later opponent comes in with the KO slow motion";
    EXPECT_TRUE(inputLocked());
    battle->stopSlowMotion(); // the KO slow motion's end starts the opponent's entrance
    seconds(4.1f);
    EXPECT_FALSE(battle->isBossAppearInterval());

    level->enemiesOnFieldNum = 0;
    game.step();
    EXPECT_EQ(enemiesListed(), 2) << "an entry past the list spawns nothing";
    EXPECT_EQ(level->getEnemiesToAddNum(), 0) << "and counts as no opponent left";
}

TEST_F(SpawnTest, BossEntrancesByLevelType) {
    // The roster still waits, so nothing is decided while the bosses come in by hand.
    MatchstickPlayer* main = addFighter(battle, 1, 900.f, true);
    soldiersAsBosses(1);
    level->battleMode = "1vN";
    level->battleOrder = 2.f; // not a first level: 1500 + a random 0..199 beyond, and 7 s
    battle->bossComein(true, true, level->bossesToAddArray[0]);
    EXPECT_TRUE(inputLocked());
    EXPECT_TRUE(battle->isLastStage());
    ASSERT_EQ(enemiesListed(), 1);
    MatchstickPlayer* boss = lastListed();
    EXPECT_EQ(battle->getAimPlayer(), boss);
    EXPECT_GE(boss->getPositionX(), main->getPositionX() + 1500.f);
    EXPECT_LT(boss->getPositionX(), main->getPositionX() + 1700.f);
    game.step();
    EXPECT_EQ(battle->getCameraCenterType(), CameraCenterFixed) << "not a first level";
    seconds(6.9f);
    EXPECT_TRUE(battle->isBossAppearInterval());
    seconds(0.2f);
    EXPECT_FALSE(battle->isBossAppearInterval());
    EXPECT_FALSE(inputLocked());

    // Any other level type: 1 s, the camera follows the boss; 2 s, between the two; 1 s, the end.
    level->battleMode = "normal";
    battle->showRoleComeinAnim(boss, true);
    seconds(1.1f);
    EXPECT_EQ(battle->getCameraCenterType(), CameraCenterFocusNode);
    seconds(2.f);
    EXPECT_EQ(battle->getCameraCenterType(), CameraCenterMainAndFocus);
    EXPECT_TRUE(inputLocked());
    seconds(1.f);
    EXPECT_EQ(battle->getCameraCenterType(), CameraCenterBetweenRoles);
    EXPECT_FALSE(inputLocked());
    EXPECT_FALSE(battle->isBossAppearInterval());
    EXPECT_FALSE(battle->isRightBarHidden());

    // A fight-boss boss: its bar at once, input back after 2 s.
    battle->showRoleComeinAnimForFightBossMode(boss);
    game.step();
    EXPECT_TRUE(inputLocked());
    seconds(2.f);
    EXPECT_FALSE(inputLocked());
    EXPECT_FALSE(battle->isBossAppearInterval());
}

} // namespace
} // namespace battle_test
