// The HP refill pop-up opened from the avatar: its price, paying with gold, the rewarded video, and what a
// reward that outlives the pop-up may touch.
#include <string>

#include "HubFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/ClickHeadView.h"

namespace hub_test {
namespace {

// Drives the refill pop-up by taps, as a player would, and checks the profile, the labels and the
// hub afterwards. A test sets the missing HP before it opens the hub and taps the avatar; the
// pop-up then works on the same profile the test holds, so a test can change HP behind an open
// pop-up. The derived fixture adds a ready video and takes the gold away, which leaves the video
// as the way to refill.
class ClickHeadViewTest : public HubFixture {
protected:
    // The hub keeps the open pop-up as its temporary layer. A failed cast is recorded here but
    // null is still returned, so callers assert on the result before using it.
    ClickHeadView* openRefill(MainScene* hub) {
        tapHead(hub);
        auto* view = dynamic_cast<ClickHeadView*>(hub->getTempLayer());
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Paths start at the pop-up's first child, the root of its layout, not at the pop-up itself.
    static engine::Node* part(ClickHeadView* view, const std::string& path) {
        return support::EngineHarness::find(path, view->getChildren().at(0));
    }
    static std::string text(ClickHeadView* view, const std::string& path) {
        if (auto* bm = dynamic_cast<engine::ui::TextBMFont*>(part(view, path))) return bm->getString();
        if (auto* t = dynamic_cast<engine::ui::Text*>(part(view, path))) return t->getString();
        return "<none>";
    }
    // Searches by name, so it can be asked after the pop-up's own pointer has gone stale.
    bool refillOpen(MainScene* hub) { return hub->getChildByName(MainScene::kPopupName) != nullptr; }
};

TEST_F(ClickHeadViewTest, PriceIsTwoAndFiveEighthsGoldPerMissingPointTruncated) {
    profile->gold = 5000;
    struct Case {
        int missing, gold;
    };
    // The price is missing × 2.625 with the fraction cut: 1 gives 2.625, so 2; 3 gives 7.875, so
    // 7; 100 gives 262.5, so 262. Rounding to nearest would already fail on the first two cases.
    for (const Case& c : {Case{1, 2}, Case{3, 7}, Case{4, 10}, Case{100, 262}, Case{400, 1050}}) {
        setMissingHP(c.missing);
        MainScene* hub = openHub();
        ClickHeadView* view = openRefill(hub);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(ClickHeadView::refillCost(), c.gold) << c.missing;
        EXPECT_EQ(text(view, "txtGold"), std::to_string(c.gold)) << c.missing;
        EXPECT_EQ(text(view, "btn/txtGold"), std::to_string(c.gold)) << c.missing;
    }
}

TEST_F(ClickHeadViewTest, PayingWithExactlyTheGoldHeldRefillsAndCloses) {
    setMissingHP(100);
    // Exactly the price of 100 missing points, so the check for enough gold has to include
    // equality.
    profile->gold = 262;
    MainScene* hub = openHub();
    ClickHeadView* view = openRefill(hub);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(text(view, "btn/txt"), "元宝回血");
    // With no video ready its button is hidden and the pay button stands at 100; with one ready it
    // moves to -250 to make room.
    EXPECT_FALSE(part(view, "btn_ad")->isVisible());
    EXPECT_FLOAT_EQ(part(view, "btn")->getPositionX(), 100.f);

    tapNode(part(view, "btn"));
    EXPECT_EQ(profile->gold, 0);
    EXPECT_FLOAT_EQ(profile->getCurrentHP(), profile->curMaxHP);
    EXPECT_FALSE(refillOpen(hub));
    EXPECT_EQ(hub->getTempLayer(), nullptr);
    // The hub's gold label rolls to its new value, so it needs time to reach 0.
    game.stepSeconds(0.5);
    EXPECT_EQ(hub->getGoldLabel()->getString(), "0");
}

TEST_F(ClickHeadViewTest, ShortOfGoldSaysSoAndPayingChangesNothing) {
    setMissingHP(100);
    // One gold below the price of 262.
    profile->gold = 261;
    MainScene* hub = openHub();
    ClickHeadView* view = openRefill(hub);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(text(view, "btn/txt"), "元宝不足");
    const engine::Color4B red(255, 0, 0, 255);
    EXPECT_TRUE(dynamic_cast<engine::ui::Text*>(part(view, "btn/txt"))->getTextColor() == red);
    const float hp = profile->getCurrentHP();
    tapNode(part(view, "btn"));
    EXPECT_EQ(profile->gold, 261);
    EXPECT_FLOAT_EQ(profile->getCurrentHP(), hp);
    // The tap closes the pop-up even though nothing was bought.
    EXPECT_FALSE(refillOpen(hub));
}

TEST_F(ClickHeadViewTest, PayingAtFullHPSpendsNothingAndCloses) {
    setMissingHP(100);
    profile->gold = 1000;
    MainScene* hub = openHub();
    ClickHeadView* view = openRefill(hub);
    ASSERT_NE(view, nullptr);
    profile->recoverFullHP(nullptr); // full again while the pop-up is open
    tapNode(part(view, "btn"));
    EXPECT_EQ(profile->gold, 1000);
    EXPECT_FALSE(refillOpen(hub));
}

TEST_F(ClickHeadViewTest, ThePriceChargedIsThePriceShown) {
    setMissingHP(400);
    profile->gold = 2000;
    MainScene* hub = openHub();
    ClickHeadView* view = openRefill(hub);
    ASSERT_NE(view, nullptr);
    // HP recovers while the pop-up is open; the labels follow within a second.
    setMissingHP(100);
    // Just over one second, enough for the once-a-second refresh of the labels.
    game.stepSeconds(1.05);
    EXPECT_EQ(text(view, "btn/txtGold"), "262");
    tapNode(part(view, "btn"));
    // The price at opening was 1050 for 400 points; the charge must follow the refreshed label,
    // 262.
    EXPECT_EQ(profile->gold, 2000 - 262);
}

TEST_F(ClickHeadViewTest, BackdropClosesWithoutPaying) {
    setMissingHP(10);
    profile->gold = 100;
    MainScene* hub = openHub();
    ASSERT_NE(openRefill(hub), nullptr);
    // A point on the backdrop, away from the pay button.
    game.tap(200.f, 300.f);
    EXPECT_FALSE(refillOpen(hub));
    EXPECT_EQ(profile->gold, 100);
    // Closing must end with the banner ad switched on again.
    EXPECT_EQ(bridge::JavaStandIn::instance().calls().back(),
              (bridge::JavaCall{"showAdmobBanner", {"true"}}));
}

class RefillAdTest : public ClickHeadViewTest {
protected:
    // The base set-up comes first: it boots the game and fills in the profile changed here.
    void SetUp() override {
        ClickHeadViewTest::SetUp();
        setRewardAdReady(true);
        setMissingHP(100);
        profile->gold = 0;
    }
    // The video closes at once; watched to the end or not.
    void watchVideo(ClickHeadView* view, bool toTheEnd) {
        bridge::JavaStandIn::instance().setAdBehaviour({0.0, 0.0, toTheEnd});
        tapNode(part(view, "btn_ad"));
        // Blocks until the video has ended. The callers then step the game before they look at the
        // result.
        bridge::JavaStandIn::instance().waitForAds();
    }
};

TEST_F(RefillAdTest, AWatchedVideoRefillsForFree) {
    MainScene* hub = openHub();
    ClickHeadView* view = openRefill(hub);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(part(view, "btn_ad")->isVisible());
    EXPECT_FLOAT_EQ(part(view, "btn")->getPositionX(), -250.f);
    watchVideo(view, true);
    game.step();
    EXPECT_FLOAT_EQ(profile->getCurrentHP(), profile->curMaxHP);
    EXPECT_FALSE(refillOpen(hub));
    EXPECT_EQ(bridge::JavaStandIn::instance().callCount("umevent"), 1u);
}

TEST_F(RefillAdTest, AVideoClosedEarlyLeavesThePopUpOpen) {
    MainScene* hub = openHub();
    ClickHeadView* view = openRefill(hub);
    ASSERT_NE(view, nullptr);
    const float hp = profile->getCurrentHP();
    watchVideo(view, false);
    // A few frames give a wrongly granted reward the chance to show.
    game.step(3);
    EXPECT_FLOAT_EQ(profile->getCurrentHP(), hp);
    EXPECT_TRUE(refillOpen(hub));
}

TEST_F(RefillAdTest, ARewardAfterTheHubWasReplacedStillRefillsAndTouchesNothingGone) {
    MainScene* hub = openHub();
    ClickHeadView* view = openRefill(hub);
    ASSERT_NE(view, nullptr);
    // A short delay keeps the video running past the tap, so the scene can be replaced before the
    // reward comes.
    bridge::JavaStandIn::instance().setAdBehaviour({0.05, 0.0, true});
    tapNode(part(view, "btn_ad"));
    // The old hub and its pop-up are destroyed while the video still plays.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    game.step(2);
    // Confirms that the hub is gone; from here the reward can reach the profile but must not use
    // the view.
    ASSERT_EQ(MainScene::currentScene(), nullptr);
    bridge::JavaStandIn::instance().waitForAds();
    game.step();
    EXPECT_FLOAT_EQ(profile->getCurrentHP(), profile->curMaxHP);
}

} // namespace
} // namespace hub_test
