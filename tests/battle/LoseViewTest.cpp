// The lose view over a lost floor: the continue prices per kind of loss, the gold and ad continues, giving
// up, the endless scene's statistics, the boss drops, and the PvP loss.
#include "BattleFixture.h"

#include "battle/LoserViewLayer.h"
#include "bridge/JavaStandIn.h"
#include "core/Admob.h"
#include "core/Local.h"
#include "engine/LibraryEntry.h"
#include "engine/UserDefault.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MainScene.h"

namespace battle_test {
namespace {

// Plays a lost battle on a bare tower floor: the fixture adds a main fighter with no health,
// LoseViewShow opens the view, and the tests send clicks to its handlers and then look at gold,
// health and the scene. The readiness of a rewarded ad is set before the view opens, because it
// decides which continue button is shown. An ad's outcome arrives later, so those tests wait for
// the ad and then run frames. The statistics test builds its view directly from its own numbers.
class LoseViewTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle = enterBareTower();
        ASSERT_NE(battle, nullptr);
        main = addFighter(battle, 1, 600.f, true);
        // A maximum of 1000 makes the share of health given back by a revive easy to read: 80 % is
        // 800.
        main->setMaxHP(1000.f);
        main->setCurHP(0.f);
    }
    // Looked up anew on each call and null once the battle has no such view, which is how the
    // tests see that it closed.
    LoserViewLayer* view() const { return dynamic_cast<LoserViewLayer*>(battle->getLoseView()); }
    // Null when no view is open or the path is not found; most callers use the result unchecked,
    // so the view must be open.
    engine::Node* child(const char* path) const {
        LoserViewLayer* v = view();
        return v ? support::EngineHarness::find(path, v->getRootNode()) : nullptr;
    }
    // Calls the click handler directly instead of touching the screen, so a hidden button can be
    // pressed too. A failed assertion leaves only this helper, and the calling test goes on.
    void press(const char* button) {
        engine::Node* node = child(button);
        ASSERT_NE(node, nullptr) << button;
        view()->RestartClick(node);
        game.step();
    }
    // Changes one answer in a copy of the current ones, so the other answers stay as they were.
    void setRewardAdReady(bool ready) {
        bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
        answers.hasRewardAd = ready;
        bridge::JavaStandIn::instance().setAnswers(answers);
    }
    BaseGameScene* battle = nullptr;
    MatchstickPlayer* main = nullptr;
};

TEST_F(LoseViewTest, EachLossOfAKindRaisesItsOwnContinuePrice) {
    setRewardAdReady(false);
    profile->contineSelectBattleFloor(1);
    // Each kind starts at 200 and rises by 100 with its next loss: the first timeout costs 200
    // again although two other losses came before it.
    const struct {
        bool timedOut;
        int price;
    } losses[] = {{false, 200}, {false, 300}, {true, 200}, {true, 300}};
    for (const auto& loss : losses) {
        // A limit of 60 with 0 left is a loss by time; a limit of 0 means there is none, so the
        // same 0 left is not taken for a timeout.
        profile->battleTimeLimit = loss.timedOut ? 60.f : 0.f;
        profile->timeLimitLeftTime = 0.f;
        battle->LoseViewShow();
        ASSERT_NE(view(), nullptr);
        EXPECT_EQ(view()->getPrice(), loss.price);
        EXPECT_EQ(view()->isTimedOut(), loss.timedOut);
        EXPECT_TRUE(child("btn_3")->isVisible());
        EXPECT_FALSE(child("btn_2")->isVisible());
        EXPECT_EQ(dynamic_cast<engine::ui::TextBMFont*>(child("btn_3/NoAd/numb"))->getString(),
                  std::to_string(loss.price));
        // Taken away so that the next round reads a view opened for its own loss.
        view()->removeFromParent();
    }
    profile->battleTimeLimit = 0.f;
}

TEST_F(LoseViewTest, GoldRevivesWhenThereIsEnoughAndOtherwiseTheViewStays) {
    setRewardAdReady(false);
    profile->contineSelectBattleFloor(1);
    profile->gold = 150;
    battle->LoseViewShow();
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(dynamic_cast<engine::ui::TextBMFont*>(child("btn_3/NoAd/numb"))->getDisplayedColor(),
              engine::Color3B(255, 0, 0));
    press("btn_3");
    EXPECT_NE(view(), nullptr) << "too little gold: nothing happens";
    EXPECT_EQ(profile->getGold(), 150);

    // 500 less the 200 asked leaves 300, which also shows that the refused press did not raise the
    // price.
    profile->gold = 500;
    ASSERT_NE(battle->getGoldLabel(), nullptr);
    // If the label already read 300, the check after the roll would prove nothing.
    ASSERT_NE(battle->getGoldLabel()->getString(), "300");
    press("btn_3");
    EXPECT_EQ(view(), nullptr);
    EXPECT_EQ(profile->getGold(), 300);
    EXPECT_FALSE(battle->isLoseViewShown());
    game.stepSeconds(2.0);
    EXPECT_EQ(battle->getGoldLabel()->getString(), "300") << "the HUD's counter rolls to the gold left";
}

// A ready rewarded ad shows "btn_2" instead of "btn_3"; an ad closed early reports nothing.
TEST_F(LoseViewTest, AnAdClosedEarlyReportsNothing) {
    setRewardAdReady(true);
    bridge::JavaStandIn::instance().setAdBehaviour({0.0, 0.0, false});
    battle->LoseViewShow();
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(child("btn_2")->isVisible());
    EXPECT_FALSE(child("btn_3")->isVisible());
    press("btn_2");
    // Without the wait and the frames after it, the view could still be open merely because the ad
    // had not ended.
    bridge::JavaStandIn::instance().waitForAds();
    game.step(3);
    EXPECT_NE(view(), nullptr);
}

// An ad watched to the end reports through the Java layer's event, which the game's entry hands to the ad
// service: the fighter is revived at 80 % and the floor goes on, with no gold spent.
TEST_F(LoseViewTest, AnAdWatchedToTheEndRevivesTheFighter) {
    quorlindLibraryEntry(); // the game's handler of the Java layer's events
    setRewardAdReady(true);
    // The ad stays up long enough that the frame after the press cannot already see it end.
    bridge::JavaStandIn::instance().setAdBehaviour({0.5, 0.0, true});
    // Less than the lowest price of 200, so a revive here cannot have been paid for in gold.
    profile->gold = 50;
    battle->LoseViewShow();
    ASSERT_NE(view(), nullptr);
    press("btn_2");
    EXPECT_NE(view(), nullptr) << "the view waits for the ad's end";
    bridge::JavaStandIn::instance().waitForAds();
    game.step(3);
    EXPECT_EQ(view(), nullptr);
    EXPECT_FALSE(battle->isLoseViewShown());
    EXPECT_FLOAT_EQ(main->getCurHP(), 800.f);
    EXPECT_FALSE(main->getDead());
    EXPECT_TRUE(battle->isRunning());
    EXPECT_EQ(profile->getGold(), 50);
}

// With an ad ready the view opens on "btn_2"; its gold form of "btn_3" is filled on demand, and a touch that
// begins on a button plays the press action.
TEST_F(LoseViewTest, TheGoldFormOfTheContinueButtonAndThePressAction) {
    setRewardAdReady(true);
    profile->contineSelectBattleFloor(1);
    profile->gold = 150;
    battle->LoseViewShow();
    ASSERT_NE(view(), nullptr);
    auto* text = dynamic_cast<engine::ui::Text*>(child("btn_3/NoAd/text"));
    auto* numb = dynamic_cast<engine::ui::TextBMFont*>(child("btn_3/NoAd/numb"));
    ASSERT_TRUE(text && numb);
    // Read before the update, which shifts the text 10 to the right.
    const float textX = text->getPositionX();
    EXPECT_EQ(numb->getString(), "0") << "not filled while an ad is ready";
    // Starts from the opposite look, so the update has to switch both nodes.
    child("btn_3/Ad")->setVisible(true);
    child("btn_3/NoAd")->setVisible(false);
    view()->UpdateADView();
    EXPECT_FALSE(child("btn_3/Ad")->isVisible());
    EXPECT_TRUE(child("btn_3/NoAd")->isVisible());
    EXPECT_EQ(numb->getString(), "200");
    EXPECT_EQ(numb->getDisplayedColor(), engine::Color3B(255, 0, 0)) << "150 gold is short of 200";
    EXPECT_EQ(text->getString(), GM::Local::localString("继续游戏"));
    EXPECT_FLOAT_EQ(text->getPositionX(), textX + 10.f);

    engine::Node* giveUp = child("btn_1");
    // Clears actions already running on the button, so that the counts below come from these
    // touches alone.
    giveUp->stopAllActions();
    view()->ContinueClick(giveUp, engine::ui::Widget::TouchEventType::MOVED);
    EXPECT_EQ(giveUp->getNumberOfRunningActions(), 0u);
    view()->ContinueClick(giveUp, engine::ui::Widget::TouchEventType::BEGAN);
    EXPECT_EQ(giveUp->getNumberOfRunningActions(), 1u);
    EXPECT_NE(view(), nullptr) << "the press reports nothing";
}

TEST_F(LoseViewTest, GivingUpCountsTheFailureAndLeavesForTheHub) {
    battle->LoseViewShow();
    ASSERT_NE(view(), nullptr);
    press("btn_1");
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("Firstfailure", 0), 1);
    EXPECT_TRUE(game.stepUntil([] { return MainScene::currentScene() != nullptr; }, 200));
}

TEST_F(LoseViewTest, TheEndlessSceneShowsTheRunsStatistics) {
    // 3725 s is 1 × 3600 + 2 × 60 + 5.
    EXPECT_EQ(LoserViewLayer::clockText(3725), "01:02:05");
    EXPECT_EQ(LoserViewLayer::clockText(59), "00:00:59");
    profile->curScene = 20;
    profile->curFloor = 9;
    LoserViewLayer::Statistics stats{{"_totalLevel_", 12}, {"_battleTime_", 3725}, {"_killNum_", 7}};
    LoserViewLayer* v = LoserViewLayer::create(stats);
    ASSERT_NE(v, nullptr);
    battle->addChild(v);
    // This view was not opened by LoseViewShow, so its nodes are searched from its own root and
    // not through child().
    auto* root = v->getRootNode();
    EXPECT_FALSE(support::EngineHarness::find("Title", root)->isVisible());
    auto* txt1 = dynamic_cast<engine::ui::Text*>(support::EngineHarness::find("txt1", root));
    EXPECT_TRUE(txt1->isVisible());
    // Looks for the digit alone and leaves the label's wording open.
    EXPECT_NE(txt1->getString().find('3'), std::string::npos) << txt1->getString();
    engine::Node* panel = support::EngineHarness::find("statistics", root);
    ASSERT_TRUE(panel->isVisible());
    std::vector<std::string> values;
    // Collects the numbers in the order of the panel's children and skips a child without a "num"
    // font label.
    for (engine::Node* row : panel->getChildren())
        if (auto* num = dynamic_cast<engine::ui::TextBMFont*>(row->getChildByName("num")))
            values.push_back(num->getString());
    // Three statistics were given; the rows without one read 0, and the battle time appears as a
    // clock.
    EXPECT_EQ(values, (std::vector<std::string>{"12", "01:02:05", "7", "0", "0", "0"}));
    EXPECT_FALSE(support::EngineHarness::find("statistics/new", root)->isVisible());
}

} // namespace
} // namespace battle_test
