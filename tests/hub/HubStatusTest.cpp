// The hub's status: the rolling gold counter, the first-run gift, the HP countdown, level and experience,
// the shop marker and the lottery button.
#include <string>

#include <json/json.h>

#include "HubFixture.h"
#include "engine/Clock.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace hub_test {
namespace {

// Puts the profile or the stored values into a chosen state, builds or refreshes the hub, and
// steps game time to watch its labels, bars and timers. Deadlines are written as offsets from the
// game's clock, so the countdowns run with the stepped time. Values that the hub reads while it is
// being built have to be set before it is opened; later changes need the matching refresh call or
// a running timer. The last fixture boots in English to check the translated texts.
class HubStatusTest : public HubFixture {
protected:
    int64_t now() const { return man->getCurrentTime(); }
    std::string goldText(MainScene* hub) { return hub->getGoldLabel()->getString(); }
};

TEST_F(HubStatusTest, GoldRollsDownFromTheOverflowMarkAndJumpsPastTheLimit) {
    // Amounts beyond 99999 are shown as "99999+", so the roll down to 500 has to start from a
    // label that is not a plain number.
    profile->gold = 150000;
    MainScene* hub = openHub();
    ASSERT_EQ(goldText(hub), "99999+");
    engine::Sprite* icon = hub->getGoldIcon();
    const engine::Vec2 iconAt = icon->getPosition();

    profile->gold = 500;
    hub->UpdateGold();
    game.stepSeconds(0.1);
    EXPECT_EQ(goldText(hub), "99999+"); // the roll starts after the icon's first hop
    game.stepSeconds(0.1);
    // The plain number is drawn at 0.6; the longer overflow mark gets 0.54, checked at the end.
    EXPECT_FLOAT_EQ(hub->getGoldLabel()->getScale(), 0.6f);
    const int midway = std::stoi(goldText(hub));
    EXPECT_GT(midway, 500);
    // The bound is inclusive because stoi stops at the plus sign and reads "99999+" as 99999.
    EXPECT_LE(midway, 99999);
    game.stepSeconds(1.0);
    EXPECT_EQ(goldText(hub), "500");
    // The icon's hops must bring it back exactly, or it would drift with each update.
    EXPECT_EQ(icon->getPosition(), iconAt);

    profile->gold = 120000;
    hub->UpdateGold();
    game.stepSeconds(0.5);
    // Above the limit there is no number to roll to; the label goes straight to the mark.
    EXPECT_EQ(goldText(hub), "99999+");
    EXPECT_FLOAT_EQ(hub->getGoldLabel()->getScale(), 0.54f);
}

TEST_F(HubStatusTest, ALabelThatIsNotANumberRollsFromZero) {
    MainScene* hub = openHub();
    hub->getGoldLabel()->setString("abc");
    profile->gold = 30;
    hub->UpdateGold();
    // Long enough for the icon's hop and a single step. The other 29 steps of 1 fit into the
    // second that follows.
    game.stepSeconds(0.16);
    EXPECT_EQ(goldText(hub), "1"); // 0 + one step of max(1, 30 / 30)
    game.stepSeconds(1.0);
    EXPECT_EQ(goldText(hub), "30");
}

TEST_F(HubStatusTest, FirstRunGiftGivesOneHundredGoldWithItsIngots) {
    profile->gold = 20;
    MainScene* hub = openHub();
    // Called directly, because the fixture marks the gift as already given during boot.
    hub->givingGold();
    EXPECT_EQ(profile->gold, 120);
    EXPECT_TRUE(hub->isScheduled(MainScene::kIngotTimer));
    // By now the timer has released its five ingots and none has finished its flight; they are
    // counted as sprites directly under the hub.
    game.stepSeconds(0.3);
    int ingots = 0;
    for (engine::Node* child : hub->getChildren())
        if (dynamic_cast<engine::Sprite*>(child)) ++ingots;
    EXPECT_EQ(ingots, 5);
    // Lets the ingots land and the label roll from 20 to 120.
    game.stepSeconds(2.5);
    EXPECT_EQ(goldText(hub), "120");
    // The gift panel and the ingots are gone.
    std::size_t left = 0;
    // Apart from the layout root the hub must have no children left.
    for (engine::Node* child : hub->getChildren())
        if (child != hub->getRootNode()) ++left;
    EXPECT_EQ(left, 0u);
}

// The store has forgotten the gift before it comes: the save must hold its gold at once, or an app killed
// before the next save point comes back with neither the gold nor the gift.
TEST_F(HubStatusTest, TheGiftsGoldIsSavedAsItIsGiven) {
    profile->gold = 20;
    MainScene* hub = openHub();
    hub->givingGold();
    Json::Value saved;
    // Reads the save file with no frame stepped since the gift, so a save put off to a later frame
    // would fail here.
    ASSERT_TRUE(man->loadJsonDataFromFile(PlayerInfo::kSaveFileName, &saved));
    EXPECT_EQ(saved["gold"].asInt(), 120);
}

TEST_F(HubStatusTest, HPCountdownIsHiddenAtFullHPAndTicksOtherwise) {
    MainScene* hub = openHub();
    auto* label = rootChild<engine::ui::TextBMFont>(hub, "playerinfo/timeTxt");
    auto* bar = rootChild<engine::ui::LoadingBar>(hub, "playerinfo/hpbar");
    hub->reloadHP();
    EXPECT_EQ(label->getString(), "00:00:00");
    EXPECT_FALSE(label->isVisible());
    // At full HP the label is not merely hidden: no countdown action may be left running on it.
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.f);

    setMissingHP(500);
    // 125 seconds are 2 minutes and 5 seconds, so the label starts at 03:02:05.
    profile->curHPRecoverFullTime = now() + 3 * 3600 + 125;
    hub->reloadHP();
    hub->reloadHP(); // a second arrival does not start a second countdown
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), "03:02:05");
    // Two actions would take two seconds off at each tick or outlive the end of the countdown.
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(bar->getPercent(), 50.f, 1.f);
    // Slightly more than a second, so exactly one tick falls inside the step.
    game.stepSeconds(1.02);
    EXPECT_EQ(label->getString(), "03:02:04");

    // The deadline moves while the countdown runs, with no reload: the ticks must notice it, hide
    // the label and stop by themselves.
    profile->curHPRecoverFullTime = now() + 1;
    game.stepSeconds(2.1);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
}

TEST_F(HubStatusTest, LevelAndExperienceBar) {
    profile->setLevel(3);
    MainScene* hub = openHub();
    EXPECT_EQ(rootChild<engine::ui::TextBMFont>(hub, "playerinfo/levelLabel")->getString(), "3");
    profile->addExp(profile->getLevelUpExpForDisplay() / 2);
    hub->reloadExpAndLevel();
    // Halving a whole number can lose a fraction, hence the tolerance of one percent.
    EXPECT_NEAR(rootChild<engine::ui::LoadingBar>(hub, "playerinfo/expbar")->getPercent(), 50.f, 1.f);
}

TEST_F(HubStatusTest, ShopMarkerFollowsTheShopsRefreshTimes) {
    struct Case {
        const char* what;
        double big, small; // offsets from now; 0 means "never stored"
        bool shownAtOnce;
    };
    const Case cases[] = {
        {"never opened", 0, 0, true},
        {"one time past", -10, 100, true},
        {"both ahead", 2, 100, false},
    };
    for (const Case& c : cases) {
        const double t = static_cast<double>(now());
        // An offset of 0 stores a plain 0, not the current time, to stand for a key never written.
        store()->setDoubleForKey("_UpdateTime_big_", c.big == 0 ? 0 : t + c.big);
        store()->setDoubleForKey("_UpdateTime_small_", c.small == 0 ? 0 : t + c.small);
        MainScene* hub = openHub();
        ASSERT_NE(hub->getShopIcon(), nullptr);
        EXPECT_EQ(hub->getShopIcon()->isVisible(), c.shownAtOnce) << c.what;
        // The timer runs just while the marker is hidden: once it is shown there is nothing to
        // wait for.
        EXPECT_EQ(hub->isScheduled(MainScene::kShopMarkerTimer), !c.shownAtOnce) << c.what;
        if (c.shownAtOnce) continue;
        // The nearer deadline is 2 seconds ahead: after 1.0 the marker is still hidden, after 2.5
        // in all it must be shown.
        game.stepSeconds(1.0);
        EXPECT_FALSE(hub->getShopIcon()->isVisible()) << c.what;
        game.stepSeconds(1.5);
        EXPECT_TRUE(hub->getShopIcon()->isVisible()) << c.what;
        EXPECT_FALSE(hub->isScheduled(MainScene::kShopMarkerTimer));
    }
}

TEST_F(HubStatusTest, LotteryButtonShowsItsState) {
    const int today = engine::Clock::localTime().tm_yday;
    enum State { Ready, Countdown, UsedUp };
    struct Case {
        const char* what;
        int day, spins;
        double wait;
        bool ad;
        State state;
    };
    // A day other than today resets everything, so 9 spins and a wait of 500 do not count. On the
    // same day a pending wait comes first, even after 7 spins; then a spin needs both a ready ad
    // and fewer than 6 spins made.
    const Case cases[] = {
        {"new day", today - 1, 9, 500, false, Ready},
        {"never spun", -1, 0, 0, false, Ready},
        {"ad spin ready", today, 3, -5, true, Ready},
        {"spins left, no ad", today, 3, -5, false, UsedUp},
        {"all spins made", today, 6, -5, true, UsedUp},
        {"waiting, even past the spins", today, 7, 300, true, Countdown},
    };
    for (const Case& c : cases) {
        store()->setIntegerForKey("_lotteryDay_", c.day);
        store()->setIntegerForKey("_lotteryNumb_", c.spins);
        store()->setDoubleForKey("_lotteryTime_", static_cast<double>(now()) + c.wait);
        // Set before the hub opens, because the button chooses its state while the hub is built.
        setRewardAdReady(c.ad);
        MainScene* hub = openHub();
        engine::ui::Button* button = hub->getLotteryBtn();
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->getChildByName("prompt")->isVisible()) << c.what;
        EXPECT_EQ(button->getChildByName("text")->isVisible(), c.state == Countdown) << c.what;
        // The "fire" text shows both when ready and when used up; the light with its one running
        // action tells the two apart.
        EXPECT_EQ(button->getChildByName("fire")->isVisible(), c.state != Countdown) << c.what;
        EXPECT_EQ(hub->getLotteryLight()->isVisible(), c.state == Ready) << c.what;
        EXPECT_EQ(hub->getLotteryLight()->getNumberOfRunningActions(), c.state == Ready ? 1u : 0u) << c.what;
        EXPECT_EQ(hub->isScheduled(MainScene::kLotteryTimer), c.state == Countdown) << c.what;
    }
}

TEST_F(HubStatusTest, LotteryCountdownDropsTheHoursAndChoosesAgainAtTheEnd) {
    store()->setIntegerForKey("_lotteryDay_", engine::Clock::localTime().tm_yday);
    store()->setIntegerForKey("_lotteryNumb_", 2);
    // 3726 seconds are 1:02:06. One tick later 1:02:05 remain, shown as "02:05" without the hour.
    store()->setDoubleForKey("_lotteryTime_", static_cast<double>(now()) + 3726);
    setRewardAdReady(true);
    MainScene* hub = openHub();
    auto* text = dynamic_cast<engine::ui::TextBMFont*>(hub->getLotteryBtn()->getChildByName("text"));
    game.stepSeconds(1.02);
    EXPECT_EQ(text->getString(), "02:05");

    store()->setDoubleForKey("_lotteryTime_", static_cast<double>(now()) + 2);
    // Chooses the state again while the first countdown is still running; the new deadline must be
    // taken up without adding a second timer.
    hub->initLotteryIcon();
    game.stepSeconds(1.02);
    EXPECT_EQ(text->getString(), "00:01");
    game.stepSeconds(1.02);
    // The wait is over with an ad spin left: ready again, and only one countdown ever ran.
    EXPECT_FALSE(hub->isScheduled(MainScene::kLotteryTimer));
    EXPECT_TRUE(hub->getLotteryLight()->isVisible());
    EXPECT_FALSE(text->isVisible());
}

class EnglishHubTest : public HubStatusTest {
protected:
    // Replaces the inherited set-up instead of calling it, so the game boots once, with Chinese
    // switched off.
    void SetUp() override { boot(0.5625f, false); }
};

TEST_F(EnglishHubTest, TheLotteryTextStaysTranslatedWhenTheStateIsChosenAgain) {
    MainScene* hub = openHub();
    auto* fire = dynamic_cast<engine::ui::Text*>(hub->getLotteryBtn()->getChildByName("fire"));
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getString(), "Free");
    // Choosing the state writes the text again, and this second pass must keep the translation
    // too.
    hub->initLotteryIcon();
    EXPECT_EQ(fire->getString(), "Free");
    EXPECT_EQ(cardChild<engine::ui::Text>(hub, 0, "title/clgLabel")->getString(), "[Floor 1 of 12]");
}

} // namespace
} // namespace hub_test
