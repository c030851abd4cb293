// The lottery wheel: the prize draw over scripted random numbers, the day's turns (free spin, ad spins, the
// 600 s wait, used up after six), its prizes of gold and fragments (saved as they are given), and an ad
// that ends after the wheel.
#include <string>

#include <json/json.h>

#include "HubFixture.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/LotteryLayer.h"
#include "records/SkillBookInfo.h"

namespace hub_test {
namespace {

using engine::ui::Button;

// The draw is static, so the table needs no hub or wheel. Its rows fit this reading: the first
// number counts modulo 100, where 0 to 4 gives prize 4, 5 to 14 prize 8, 15 to 44 takes a second
// number for prize 3 or 7, and the rest draws again modulo 550. There, up to 543 a third number
// picks 5 or 1, 544 to 548 gives prize 2, and 549 gives prize 6.
TEST(LotteryOddsTest, ScriptedRandomNumbersDrawTheirPrize) {
    support::EngineHarness harness;
    struct Case {
        std::vector<uint32_t> randoms;
        int prize;
    };
    // Rows sit on both sides of each limit, and some pass the modulus: {145, 1099} counts as 45
    // and 1099 - 550 = 549, so prize 6, while 1094 counts as 544, so prize 2.
    const Case cases[] = {
        {{0}, 4},       {{104}, 4},      {{5}, 8},         {{14}, 8},         {{15, 1}, 3},
        {{44, 2}, 7},   {{45, 0, 1}, 5}, {{45, 0, 2}, 1},  {{99, 543, 7}, 5}, {{45, 544}, 2},
        {{45, 548}, 2}, {{45, 549}, 6},  {{145, 1099}, 6}, {{45, 1094}, 2},
    };
    for (const Case& c : cases) {
        engine::Random::script(c.randoms);
        // The message reads randoms[0], so a row must hold at least one number.
        EXPECT_EQ(LotteryLayer::winningOdds(), c.prize) << c.randoms[0] << "," << c.randoms.size();
    }
}

class LotteryLayerTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        bridge::JavaStandIn::instance().setAdBehaviour({0.0, 0.0, true});
        // The wheel offers an ad spin only with a video ready; a test that needs another ad state
        // sets it before the wheel reads it.
        setRewardAdReady(true);
    }
    // Null when the hub's pop-up is not a wheel, so callers assert on the result before using it.
    LotteryLayer* openWheel(MainScene* hub) {
        tapNode(rootChild(hub, "btn_lottery"));
        game.step();
        return dynamic_cast<LotteryLayer*>(hub->getTempLayer());
    }
    // lable_1 belongs to the free spin, lable_3 holds the countdown, and lable_2 carries the ad
    // spin's texts, the used-up notice among them.
    static engine::Node* label(LotteryLayer* wheel, const char* name) {
        return wheel->getStartBtn()->getChildByName(name);
    }
    // Both flags must be on: a button that is enabled but takes no touch does not count as
    // offered.
    static bool offered(LotteryLayer* wheel) {
        return wheel->getStartBtn()->isEnabled() && wheel->getStartBtn()->isTouchEnabled();
    }
    // Presses start (watching the video for an ad spin) and waits until the prize view has gone.
    void spin(LotteryLayer* wheel) {
        tapNode(wheel->getStartBtn());
        // An ad spin starts only once the video is over, so the wheel is checked after the wait
        // and one more frame.
        bridge::JavaStandIn::instance().waitForAds();
        game.step();
        // A failed ASSERT leaves only spin(), not the calling test, which then goes on to its own
        // checks.
        ASSERT_TRUE(wheel->isSpinning());
        ASSERT_TRUE(game.stepUntil([&] { return !wheel->isSpinning(); }));
    }
    int count() const { return store()->getIntegerForKey(LotteryLayer::kCountKey, 0); }
};

TEST_F(LotteryLayerTest, TheDaysTurnsGoFreeThenAdThenEveryTenMinutesUntilSixAreUsed) {
    MainScene* hub = openHub();
    LotteryLayer* wheel = openWheel(hub);
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(label(wheel, "lable_1")->isVisible());
    EXPECT_TRUE(offered(wheel));
    // The default of -1 tells a stored 0 from a key that was never written: opening the wheel must
    // store the count.
    EXPECT_EQ(store()->getIntegerForKey(LotteryLayer::kCountKey, -1), 0);

    spin(wheel); // the free spin
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(store()->getIntegerForKey(LotteryLayer::kDayKey), engine::Clock::localTime().tm_yday);
    EXPECT_TRUE(wheel->isAdSpin());
    EXPECT_TRUE(label(wheel, "lable_2")->isVisible());
    EXPECT_TRUE(offered(wheel)) << "the first ad spin has no wait";

    for (int turn = 2; turn <= 6; ++turn) {
        spin(wheel);
        EXPECT_EQ(count(), turn);
        // The sixth turn is the day's last, so no countdown follows it.
        if (turn == 6) break;
        EXPECT_FALSE(offered(wheel)) << turn;
        ASSERT_TRUE(label(wheel, "lable_3")->isVisible()) << turn;
        const std::string left =
            dynamic_cast<engine::ui::TextBMFont*>(label(wheel, "lable_3")->getChildByName("lab_1"))
                ->getString();
        // The wait of 600 s runs while the prize is shown: after 3 s, 597 s are left, which reads
        // 09:57.
        EXPECT_TRUE(left == "09:59" || left == "09:58" || left == "09:57")
            << left; // the prize view took seconds
        // A full 600 s is more than what is left, so the countdown must run out with the same
        // wheel open.
        game.stepSeconds(600.0);
        EXPECT_TRUE(offered(wheel)) << "the countdown ends into an ad spin without reopening";
        EXPECT_TRUE(label(wheel, "lable_2")->isVisible());
    }
    EXPECT_FALSE(offered(wheel));
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(label(wheel, "lable_2")->getChildByName("lab"))->getString(),
              "次数用完");

    // The next day starts with a free spin again.
    engine::Clock::setWallSeconds(engine::Clock::wallSeconds() + 86400.0);
    // The wheel is taken away without its close button, so closeButton() has to put the hub back
    // before the menu can be tapped again.
    wheel->removeFromParent();
    hub->closeButton();
    wheel = openWheel(hub);
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(label(wheel, "lable_1")->isVisible());
    EXPECT_TRUE(offered(wheel));
    EXPECT_EQ(count(), 0);
}

TEST_F(LotteryLayerTest, WithoutAReadyVideoTheAdSpinAsksToTryAgain) {
    // Today's day with a count of 1 opens the wheel past its free spin. With another day stored,
    // the count would go back to 0 and the free spin would be offered.
    store()->setIntegerForKey(LotteryLayer::kDayKey, engine::Clock::localTime().tm_yday);
    store()->setIntegerForKey(LotteryLayer::kCountKey, 1);
    setRewardAdReady(false);
    LotteryLayer* wheel = openWheel(openHub());
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(offered(wheel));
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(label(wheel, "lable_2")->getChildByName("lab"))->getString(),
              "再来一次");
}

TEST_F(LotteryLayerTest, GoldPrizesAreAddedAndTheCloseButtonWaitsForTheSpin) {
    profile->gold = 0;
    MainScene* hub = openHub();
    LotteryLayer* wheel = openWheel(hub);
    ASSERT_NE(wheel, nullptr);
    // Scripted after the wheel is open and right before the tap, so that the draw takes the 0.
    engine::Random::script({0}); // prize 4: 2000
    tapNode(wheel->getStartBtn());
    game.step();
    tapNode(wheel->getRootNode()->getChildByName("btn_close"));
    game.step();
    EXPECT_EQ(hub->getTempLayer(), wheel) << "ignored while spinning";
    ASSERT_TRUE(game.stepUntil([&] { return wheel->isPrizeShown(); }));
    EXPECT_EQ(profile->gold, 2000);
    ASSERT_NE(wheel->getWinningSp(), nullptr);
    EXPECT_EQ(wheel->getWinningSp()->getTexture()->getName(), "res/clickPage/lottery/prize_4.png");
    // The digits of the prize and of its cell are in the wheel's bitmap font.
    auto digitsIn = [](engine::Node* parent) {
        // Joins the bitmap-font texts among the direct children only; "x2000" is the prize view's
        // text, "2000" the one in the cell tagged with prize number 4.
        std::string found;
        for (engine::Node* child : parent->getChildren())
            if (auto* digits = dynamic_cast<engine::ui::TextBMFont*>(child)) found += digits->getString();
        return found;
    };
    EXPECT_EQ(digitsIn(wheel->getWinningV()), "x2000");
    EXPECT_EQ(digitsIn(wheel->getRootNode()->getChildByName("layout")->getChildByTag(4)), "2000");
    // A tap on the wheel (off its cells) ends the prize view; then the wheel closes.
    const engine::Vec2 corner =
        wheel->getRootNode()->getChildByName("layout")->convertToWorldSpace({4.f, 4.f});
    game.tap(corner.x, corner.y);
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_EQ(wheel->getWinningV(), nullptr);
    tapNode(wheel->getRootNode()->getChildByName("btn_close"));
    game.stepSeconds(0.2);
    EXPECT_EQ(hub->getTempLayer(), nullptr);
}

TEST_F(LotteryLayerTest, FragmentPrizesGiveAMissingFragmentOnceAndTheTopPrizeGoldToo) {
    struct Case {
        std::vector<uint32_t> randoms; // prize draw, then book and fragment
        bool ownedBefore;
        const char* fragment;
        int gold;
    };
    // The third number picks the book and the fourth the fragment, both from 0: {45, 546, 1, 1} is
    // prize 2 with whole_book_0002_2. The rows share one profile, so each fragment expected as new
    // must not come from an earlier row.
    for (const Case& c : {Case{{45, 544, 1, 0}, true, "whole_book_0002_1", 0},
                          Case{{45, 546, 1, 1}, false, "whole_book_0002_2", 0},
                          Case{{45, 549, 2, 1}, false, "whole_book_0003_2", 10000}}) {
        profile->gold = 0;
        if (c.ownedBefore) profile->addSkillBook(c.fragment, false, false);
        // Taken after the fragment owned beforehand is added, so the difference below is the
        // wheel's doing alone.
        const std::size_t books = profile->skillBookInfoMap.size();
        // No day of the year is -1, so each round starts with a free spin; the count left by the
        // round before would otherwise ask for a video.
        store()->setIntegerForKey(LotteryLayer::kDayKey, -1);
        LotteryLayer* wheel = openWheel(openHub());
        ASSERT_NE(wheel, nullptr);
        engine::Random::script(c.randoms);
        tapNode(wheel->getStartBtn());
        ASSERT_TRUE(game.stepUntil([&] { return wheel->isPrizeShown(); }));
        EXPECT_EQ(profile->gold, c.gold) << c.fragment;
        SkillBookInfo* owned = profile->getOneSkillBookWithConstId(c.fragment);
        ASSERT_NE(owned, nullptr);
        // A fragment the wheel adds is marked new. One already owned keeps its 0, adds no entry
        // and, as the first row's gold of 0 shows, is not paid out in gold.
        EXPECT_EQ(owned->isNew, c.ownedBefore ? 0 : 1) << c.fragment;
        EXPECT_EQ(profile->skillBookInfoMap.size(), books + (c.ownedBefore ? 0 : 1));
        EXPECT_EQ(wheel->getWinningSp()->getTexture()->getName(), owned->getIconFile(false));
        // The store has counted the spin; the save holds its prize as it is given.
        Json::Value saved;
        // Read while the prize is still on show: the save must not wait for the view to end.
        ASSERT_TRUE(man->loadJsonDataFromFile(PlayerInfo::kSaveFileName, &saved)) << c.fragment;
        EXPECT_EQ(saved["gold"].asInt(), c.gold) << c.fragment;
        EXPECT_TRUE(saved["skillBookInfoMap"].isMember(c.fragment)) << c.fragment;
    }
}

TEST_F(LotteryLayerTest, AVideoThatEndsAfterTheWheelClosedSpinsNothing) {
    store()->setIntegerForKey(LotteryLayer::kDayKey, engine::Clock::localTime().tm_yday);
    store()->setIntegerForKey(LotteryLayer::kCountKey, 1);
    profile->gold = 0;
    MainScene* hub = openHub();
    LotteryLayer* wheel = openWheel(hub);
    ASSERT_NE(wheel, nullptr);
    // The video now lasts past the tap on the close button. It has to be set before the start
    // button is pressed.
    bridge::JavaStandIn::instance().setAdBehaviour({0.05, 0.0, true});
    tapNode(wheel->getStartBtn());
    tapNode(wheel->getRootNode()->getChildByName("btn_close"));
    game.stepSeconds(0.2);
    ASSERT_EQ(hub->getTempLayer(), nullptr);
    bridge::JavaStandIn::instance().waitForAds();
    // Long enough for a spin to start and pay out, so an unchanged count and gold show that the
    // late video used no turn.
    game.stepSeconds(10.0);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(profile->gold, 0);
}

} // namespace
} // namespace hub_test
