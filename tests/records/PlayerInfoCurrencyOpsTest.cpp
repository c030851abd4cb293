// The profile's gold and coins with their "record" counters and the gold-gain sound, the experience with the
// level computed from it and the level-up handler, and when money changes reach the save file.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ProfileOpsFixture.h"
#include "engine/UserDefault.h"
#include "fighter/MatchstickPlayer.h"
#include "hub/MainScene.h"

namespace {

// Checks each money or experience change from several sides: the profile's field, its "RD"
// counter, the sounds and timers it starts, and the stored document. Gains are heard through
// timers on the hub node, so the tests that expect those sounds first run MainScene and step a
// frame, while spending is checked without a scene. The sound and save counters run from their
// previous reading, as the repeated 1, 0, 1 checks show, so the order of the expectations is part
// of each test. Experience is checked separately, first as a pure table lookup and then through
// the setters that call the handler.
constexpr int kGoldSound = 4;

class CurrencyOpsTest : public records_test::ProfileOpsFixture {
protected:
    // The flag is written before any test body runs, because three of the tests create the hub
    // scene and measure gold or sounds afterwards.
    void SetUp() override {
        ProfileOpsFixture::SetUp();
        // Past the first-run gift, whose 100 gold would land among the gains counted here.
        engine::UserDefault::getInstance()->setBoolForKey(MainScene::kGivingKey, false);
    }
    // A key that was never written reads as 0, since jsoncpp converts null to 0. A zero here
    // therefore does not prove that a counter exists; the test of non-positive amounts looks for
    // the "record" member instead.
    uint64_t counter(const char* key) { return profile->getRecordData()[key].asUInt64(); }
    // The "_schedule_<n>" timers on the node, by n.
    static std::vector<int> goldSoundTimers(engine::Node* node) {
        std::vector<int> found;
        // Tries the names one after the other, so a timer numbered 10000 or higher would be
        // missed. The result is ascending, which the two-gain test needs when it compares keys[1]
        // with keys[0] + 1.
        for (int n = 0; n < 10000; ++n)
            if (node->isScheduled("_schedule_" + std::to_string(n))) found.push_back(n);
        return found;
    }
};

TEST_F(CurrencyOpsTest, GoldGainPlaysTheGoldSoundMinNPlusOneTimesTenthsOfASecondApart) {
    game.runScene(MainScene::createScene());
    game.step();
    MainScene* hub = MainScene::currentScene();
    ASSERT_NE(hub, nullptr);

    struct Case {
        int gain;
        int plays;
    };
    // The expected plays are min(gain, 6) + 1: a gain of 3 gives 4, while 6 and 50 both give 7.
    for (const Case c : {Case{1, 2}, Case{3, 4}, Case{6, 7}, Case{50, 7}}) {
        engine::AudioEngine::getInstance()->clearRecord();
        // Gold is not reset between the cases, so each one compares with the amount it started
        // from.
        const int before = profile->gold;
        profile->addGold(c.gain);
        EXPECT_EQ(profile->gold, before + c.gain);
        // Exactly one timer can be expected because the previous case ended by checking that its
        // own was gone.
        ASSERT_EQ(goldSoundTimers(hub).size(), 1u) << c.gain;
        game.stepSeconds(0.05);
        EXPECT_EQ(playsOfUiSound(kGoldSound), 0) << "the first play waits one interval";
        // Seven plays a tenth of a second apart need 0.7 seconds, so one more second covers the
        // longest case and lets the timer end.
        game.stepSeconds(1.0);
        EXPECT_EQ(playsOfUiSound(kGoldSound), c.plays) << c.gain;
        EXPECT_TRUE(goldSoundTimers(hub).empty());
    }
}

TEST_F(CurrencyOpsTest, TwoGainsInOneFrameUseTwoKeysAndBothSound) {
    game.runScene(MainScene::createScene());
    game.step();
    MainScene* hub = MainScene::currentScene();
    ASSERT_NE(hub, nullptr);
    profile->addGold(1);
    profile->addGold(1);
    // The keys are read before the next frame, while both timers are still waiting. A shared key
    // would leave a single entry here.
    const std::vector<int> keys = goldSoundTimers(hub);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1], keys[0] + 1);
    game.stepSeconds(1.0);
    // Each gain of 1 plays min(1, 6) + 1 = 2 times, and neither replaces the other, so 4 in all.
    EXPECT_EQ(playsOfUiSound(kGoldSound), 4);
    EXPECT_EQ(counter("RD10"), 2u);
}

TEST_F(CurrencyOpsTest, GoldGainWithNeitherHubNorBattleIsSilentButCounted) {
    game.runScene();
    profile->addGold(40);
    // A gain of 40 in the hub would have sounded within 0.7 seconds, so a full second is long
    // enough to prove the silence.
    game.stepSeconds(1.0);
    EXPECT_EQ(profile->gold, 40);
    EXPECT_EQ(counter("RD10"), 40u);
    EXPECT_EQ(playsOfUiSound(kGoldSound), 0);
}

TEST_F(CurrencyOpsTest, NonPositiveGoldAmountsChangeNothing) {
    profile->gold = 20;
    for (int n : {0, -5}) {
        profile->addGold(n);
        EXPECT_FALSE(profile->spendGold(n));
        profile->offlineLostGold(n);
    }
    EXPECT_EQ(profile->gold, 20);
    // The member is absent altogether: a refused amount does not even create a counter holding 0.
    EXPECT_FALSE(profile->getsrcData().isMember("record"));
    EXPECT_EQ(playsOfUiSound(kGoldSound), 0);
}

TEST_F(CurrencyOpsTest, SpendingGoldPaysCountsAndClicksButMoreThanHeldFailsAndChangesNothing) {
    profile->gold = 50;
    EXPECT_TRUE(profile->spendGold(30));
    EXPECT_EQ(profile->gold, 20);
    EXPECT_EQ(counter("RD12"), 30u);
    EXPECT_EQ(playsOfUiSound(kGoldSound), 1);

    EXPECT_FALSE(profile->spendGold(30));
    EXPECT_EQ(profile->gold, 20);
    // The refused payment is not counted either; only gold that was really paid goes into RD12.
    EXPECT_EQ(counter("RD12"), 30u);
    EXPECT_EQ(playsOfUiSound(kGoldSound), 0);

    EXPECT_TRUE(profile->spendGold(20));
    EXPECT_EQ(profile->gold, 0);
    EXPECT_EQ(playsOfUiSound(kGoldSound), 1);

    // A loss outside the menus takes what there is, no more, silently and uncounted.
    profile->gold = 10;
    profile->offlineLostGold(1000);
    EXPECT_EQ(profile->gold, 0);
    // 30 + 20 from the two payments; the 10 lost just before is not part of it.
    EXPECT_EQ(counter("RD12"), 50u);
    EXPECT_EQ(playsOfUiSound(kGoldSound), 0);
}

TEST_F(CurrencyOpsTest, GoldNeverOverflowsAndATamperedAmountReadsAs100) {
    profile->gold = INT_MAX - 5;
    // Only 5 more fit into an int, so the gold stops at INT_MAX while the counter still takes the
    // full 100.
    profile->addGold(100);
    EXPECT_EQ(profile->gold, INT_MAX);
    EXPECT_EQ(counter("RD10"), 100u);

    // The limit lies between these two values: 999998 is returned as it is, 999999 is replaced.
    // getGold is thus not a plain read, as it can also change the field.
    profile->gold = 999998;
    EXPECT_EQ(profile->getGold(), 999998);
    profile->gold = 999999;
    EXPECT_EQ(profile->getGold(), 100);
    EXPECT_EQ(profile->gold, 100); // stored back
}

TEST_F(CurrencyOpsTest, CoinsTakeAnyAmountButStayBetweenZeroAndTheLimitAndSoDoTheirCounters) {
    profile->addCoin(300);
    profile->spendCoin(100);
    EXPECT_EQ(profile->getCoin(), 200);
    EXPECT_EQ(counter("RD09"), 300u);
    EXPECT_EQ(counter("RD11"), 100u);

    profile->spendCoin(500); // more than held: down to 0, the full amount counted
    EXPECT_EQ(profile->getCoin(), 0);
    EXPECT_EQ(counter("RD11"), 600u);

    profile->addCoin(-1000); // a negative gain lowers the counter, never below 0
    EXPECT_EQ(profile->getCoin(), 0);
    EXPECT_EQ(counter("RD09"), 0u);
    // 300 - 1000 would be -700, and a stored negative number would fail this type check.
    EXPECT_TRUE(profile->getRecordData()["RD09"].isUInt64());

    profile->coin = INT_MAX;
    profile->addCoin(1);
    EXPECT_EQ(profile->getCoin(), INT_MAX);
}

TEST_F(CurrencyOpsTest, LostCoinStopsAtAThousandAndSaves) {
    struct Case {
        int held, lost, left, saves;
    };
    // 1500 - 600 would be 900, so the loss is cut to leave 1000. A holding of 900 is already below
    // that floor and stays 900, neither lowered nor raised. A save happens only when coins were
    // really taken.
    for (const Case c : {Case{1500, 600, 1000, 1}, Case{1500, 200, 1300, 1}, Case{900, 600, 900, 0},
                         Case{1000, 1, 1000, 0}, Case{1500, 0, 1500, 0}}) {
        profile->coin = c.held;
        profile->lostCoin(c.lost);
        EXPECT_EQ(profile->getCoin(), c.left) << c.held << " - " << c.lost;
        EXPECT_EQ(savesSinceLastCheck(), c.saves) << c.held << " - " << c.lost;
    }
    profile->coin = 0;
    profile->addTaskRewardCoins();
    EXPECT_EQ(profile->getCoin(), 1000);
    EXPECT_EQ(savedDocument()["coin"].asInt(), 1000);
    EXPECT_EQ(savesSinceLastCheck(), 1);
}

TEST_F(CurrencyOpsTest, MoneyChangesReachTheFileOnlyWithTheNextSavePoint) {
    game.runScene(MainScene::createScene());
    game.step();
    profile->addGold(500);
    profile->spendGold(120);
    profile->offlineLostGold(30);
    profile->addCoin(70);
    profile->spendCoin(20);
    profile->addExp(150);
    game.stepSeconds(1.0);
    EXPECT_EQ(savesSinceLastCheck(), 0);

    profile->saveJsonData();
    EXPECT_EQ(savesSinceLastCheck(), 1);
    profile->saveJsonData();
    const Json::Value doc = savedDocument();
    // Gold is 500 - 120 - 30 = 350, yet RD12 below holds only the 120 spent. The 150 experience
    // passes the 100 needed for level 2.
    EXPECT_EQ(doc["gold"].asInt(), 350);
    EXPECT_EQ(doc["coin"].asInt(), 50);
    EXPECT_EQ(doc["curExp"].asInt64(), 150);
    EXPECT_EQ(doc["level"].asInt(), 2);
    EXPECT_EQ(doc["record"]["RD10"].asUInt64(), 500u);
    EXPECT_EQ(doc["record"]["RD12"].asUInt64(), 120u);
    EXPECT_EQ(doc["record"]["RD09"].asUInt64(), 70u);
    EXPECT_EQ(doc["record"]["RD11"].asUInt64(), 20u);
}

TEST_F(CurrencyOpsTest, LevelAndDisplayFollowTheExperienceTable) {
    struct Case {
        int64_t exp;
        int level, shown, needed;
    };
    // Shown is the experience minus the level's starting point: level 2 starts at 100, so 399
    // shows 299 of 300, and 400 opens level 3 at 0. Most rows sit right on or just before such a
    // step.
    for (const Case c : {Case{0, 1, 0, 100}, Case{99, 1, 99, 100}, Case{100, 2, 0, 300},
                         Case{399, 2, 299, 300}, Case{400, 3, 0, 600}, Case{4600, 6, 0, 3000},
                         Case{2146600, 69, 0, 66000}, Case{2212599, 69, 65999, 66000},
                         // Past the table's end: the top level with a full bar.
                         Case{2212600, 70, 66000, 66000}, Case{9000000, 70, 66000, 66000}}) {
        // Writing the field directly is enough, since the level is worked out from the experience
        // and not from a stored level.
        profile->curExp = c.exp;
        EXPECT_EQ(profile->getLevel(), c.level) << c.exp;
        EXPECT_EQ(profile->getExpForDisplay(), c.shown) << c.exp;
        EXPECT_EQ(profile->getLevelUpExpForDisplay(), c.needed) << c.exp;
    }
}

TEST_F(CurrencyOpsTest, ALevelRiseUpdatesTheDataFighterAndCallsTheHandlerOnceWithTheHighestLevel) {
    std::vector<int> calls;
    profile->setLevelupHandler([&](int level) { calls.push_back(level); });
    MatchstickPlayer* fighter = profile->getDataPlayer();
    ASSERT_NE(fighter, nullptr);
    const float hpAtLevel1 = fighter->getMaxHP();

    profile->setLevel(5);
    EXPECT_EQ(profile->getExp(), 2200);
    EXPECT_EQ(calls, std::vector<int>{5});
    EXPECT_EQ(fighter->level, 5);
    EXPECT_GT(fighter->getMaxHP(), hpAtLevel1);

    // From 2200, 2400 completes level 5 and 3000 completes level 6, so the total of 7601 is one
    // point into level 7. The handler gets a single call with 7 and none for 6.
    profile->addExp(2400 + 3000 + 1); // through level 6 into level 7 at once
    EXPECT_EQ(profile->getLevel(), 7);
    EXPECT_EQ(calls, (std::vector<int>{5, 7}));

    profile->addExp(10);  // no new level
    profile->setLevel(2); // lower: silent, the fighter keeps its level
    EXPECT_EQ(profile->getLevel(), 2);
    EXPECT_EQ(calls, (std::vector<int>{5, 7}));
    EXPECT_EQ(fighter->level, 7);

    profile->setLevel(1);
    EXPECT_EQ(profile->getExp(), 0);
    profile->setExp(2212600); // the table's end is level 70, not a fall back to 1
    EXPECT_EQ(calls.back(), 70);
}

TEST_F(CurrencyOpsTest, TreasureBoxesAndTheFeatureMapDoNothing) {
    // Starting from 7 rather than 0 makes a write through the pointer visible.
    int box = 7;
    EXPECT_FALSE(profile->addTreasureBox(true, &box));
    EXPECT_EQ(box, 7);
    EXPECT_TRUE(profile->openTreasureBox(1).isNull());
}

} // namespace
