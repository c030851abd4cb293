// The player's HP between battles: what the battle reports, the full refill, the time until full, and the HP
// carried through a save into the next run.
#include <gtest/gtest.h>

#include "ProfileOpsFixture.h"
#include "engine/WeakRef.h"
#include "fighter/MatchstickPlayer.h"

namespace {

// Follows the HP a battle reports through saveCurrentHP into the next fight, the refill and the
// save file. A stored HP of 0 means that nothing is left over, and getCurrentHP then answers with
// the data fighter's maximum. Refilling works with or without a fighter at hand, which decides
// whose maximum is stored. Reports and refills change memory only, so the HP reaches the next run
// only after saveJsonData.
constexpr int kRefillSound = 5;

// The refill price the hub and the pre-battle selection show.
int refillPrice(const PlayerInfo& p) {
    // Both HP values lose their fraction before the subtraction and the product is cut once more:
    // 300 - 120 = 180, times 1.05 times 2.5 is 472.5, so the price is 472.
    return static_cast<int>((static_cast<int>(p.curMaxHP) - static_cast<int>(p.getCurrentHP())) * 1.05 * 2.5);
}

class HPOpsTest : public records_test::ProfileOpsFixture {};

TEST_F(HPOpsTest, ANewPlayerIsAtTheDataFightersFullHPAndPaysNothingForARefill) {
    ASSERT_NE(profile->getDataPlayer(), nullptr);
    const float full = profile->getDataPlayer()->getMaxHP();
    ASSERT_GT(full, 0.f);
    EXPECT_EQ(profile->curRemainHP, 0.f);
    EXPECT_EQ(profile->getCurrentHP(), full);
    EXPECT_EQ(profile->curMaxHP, full);
    EXPECT_EQ(refillPrice(*profile), 0);
}

TEST_F(HPOpsTest, ReportedHPIsKeptAndAFighterAtZeroStartsFullNextTime) {
    // A leftover time that the report has to clear.
    profile->curHPRecoverFullTime = 12345;
    profile->saveCurrentHP(120.f, 300.f);
    EXPECT_EQ(profile->getCurrentHP(), 120.f);
    EXPECT_EQ(profile->curHPRecoverFullTime, 0);
    EXPECT_EQ(refillPrice(*profile), 472);

    profile->saveCurrentHP(0.f, 300.f);
    // The refilled value comes from the data fighter, not from the 300 reported with the zero.
    EXPECT_EQ(profile->getCurrentHP(), profile->getDataPlayer()->getMaxHP());
    EXPECT_EQ(savesSinceLastCheck(), 0);
}

TEST_F(HPOpsTest, RefillWithoutAFighterCopiesTheMaximumAndClicksOnce) {
    profile->saveCurrentHP(120.f, 300.f);
    profile->curHPRecoverFullTime = 99;
    // With no fighter to ask, the maximum from the last report, 300, becomes the HP.
    profile->recoverFullHP(nullptr);
    EXPECT_EQ(profile->curRemainHP, 300.f);
    EXPECT_EQ(profile->curHPRecoverFullTime, 0);
    EXPECT_EQ(playsOfUiSound(kRefillSound), 1);
    EXPECT_EQ(savesSinceLastCheck(), 0);
}

TEST_F(HPOpsTest, RefillWithAFighterGivesItItsMaximumAndStoresThat) {
    MatchstickPlayer* fighter = MatchstickPlayer::createPlayerForData("role_main_0001", 10);
    ASSERT_NE(fighter, nullptr);
    // Brought down to 1 first, so that the refill is visible on the fighter itself.
    fighter->setCurHP(1.f);
    profile->saveCurrentHP(50.f, 300.f);
    profile->recoverFullHP(fighter);
    const float full = fighter->getMaxHP();
    EXPECT_EQ(fighter->getCurHP(), full);
    // The fighter's own maximum replaces the 300 reported before.
    EXPECT_EQ(profile->curMaxHP, full);
    EXPECT_EQ(profile->curRemainHP, full);
}

TEST_F(HPOpsTest, TheTimeUntilFullCountsDownWithTheGameClockAndStopsAtZero) {
    game.runScene();
    EXPECT_EQ(profile->getHPFullTimeInterval(), 0);
    // The field holds a point on the game clock, not a duration. 90 seconds ahead leaves 60 after
    // 30 seconds, and the next 100 would give -40, which is returned as 0.
    profile->curHPRecoverFullTime = man->getCurrentTime() + 90;
    EXPECT_EQ(profile->getHPFullTimeInterval(), 90);
    game.stepSeconds(30.0);
    EXPECT_EQ(profile->getHPFullTimeInterval(), 60);
    game.stepSeconds(100.0);
    EXPECT_EQ(profile->getHPFullTimeInterval(), 0);
    // Nothing raises the HP meanwhile.
    profile->saveCurrentHP(80.f, 300.f);
    game.stepSeconds(60.0);
    EXPECT_EQ(profile->getCurrentHP(), 80.f);
}

TEST_F(HPOpsTest, TheHPLeftAfterABattleIsThereInTheNextRun) {
    // 999 is a maximum that must not survive the restore; the last check compares with the data
    // fighter instead.
    profile->saveCurrentHP(120.f, 999.f);
    profile->saveJsonData();

    game.simulateRestart();
    engine::FileUtils::getInstance()->addSearchPath("res");
    man = GM::GameManager::sharedManager();
    man->loadConstData(records_test::kRoleDoc);
    man->initPlayerInfo(nullptr);
    PlayerInfo* next = man->getPlayerInfo();
    // The document has to be in srcData before loadDataFromPlayerJson restores the fields from it.
    ASSERT_TRUE(man->loadJsonDataFromFile(PlayerInfo::kSaveFileName, &next->srcData));
    next->loadDataFromPlayerJson();
    EXPECT_EQ(next->getCurrentHP(), 120.f);
    // The stored maximum gives way to the data fighter's.
    EXPECT_EQ(next->curMaxHP, next->getDataPlayer()->getMaxHP());
}

TEST_F(HPOpsTest, EachRestoreGivesBackTheDataFighterItReplaces) {
    game.runScene();
    // A weak reference does not keep the fighter alive and turns null once it is destroyed, so the
    // test itself cannot hide a fighter that was never given back.
    engine::WeakRef<MatchstickPlayer> first = profile->getDataPlayer();
    ASSERT_NE(first.get(), nullptr);
    restoreFrom(R"({"curExp": 0})");
    engine::WeakRef<MatchstickPlayer> second = profile->getDataPlayer();
    restoreFrom("{}");
    game.step();
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    ASSERT_NE(profile->getDataPlayer(), nullptr);
    EXPECT_GT(profile->getDataPlayer()->getMaxHP(), 0.f);
}

} // namespace
