// The hub's arrival (first-run gift, the package list by the first-failure rule, the banner), its leaving,
// and the return to the foreground with and without a friend's challenge.
#include <string>

#include "HubFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hub/KungfuPackagePurchaseLayer.h"
#include "hub/NoviceGuideView.h"

namespace hub_test {
namespace {

class MainSceneEventsTest : public HubFixture {
protected:
    // The cast of a null pop-up is null too, so a hub with nothing open answers false.
    static bool packageListOpen(MainScene* hub) {
        return dynamic_cast<KungfuPackagePurchaseLayer*>(hub->getTempLayer()) != nullptr;
    }
    // The rule is applied on arrival, so both values must be stored before the hub opens.
    static void setLaunch(int launched, int failures) {
        store()->setIntegerForKey(MainScene::kLaunchedKey, launched);
        store()->setIntegerForKey(MainScene::kFirstFailureKey, failures);
    }
};

TEST_F(MainSceneEventsTest, TheFirstRunGiftComesOnceHalfASecondAfterTheFirstArrival) {
    store()->setBoolForKey(MainScene::kGivingKey, true);
    profile->gold = 0;
    MainScene* hub = openHub();
    // The default is true, so only a stored false passes; a key that was merely removed would read
    // as still to be given.
    EXPECT_FALSE(store()->getBoolForKey(MainScene::kGivingKey, true)) << "cleared before it is given";
    EXPECT_TRUE(hub->isScheduled(MainScene::kGiftTimer));
    // 0.4 s falls short of the half second and 0.4 + 0.2 = 0.6 s is past it, which brackets the
    // timer.
    game.stepSeconds(0.4);
    EXPECT_EQ(profile->gold, 0);
    game.stepSeconds(0.2);
    EXPECT_EQ(profile->gold, 100);

    // The second arrival finds the flag cleared and starts no timer, so the gold stays at 100.
    hub = openHub();
    game.stepSeconds(1.0);
    EXPECT_FALSE(hub->isScheduled(MainScene::kGiftTimer));
    EXPECT_EQ(profile->gold, 100);
}

// The flag is cleared on arrival but the gold comes with the hub's timer. Leaving in between ends
// the timer, and the next arrival finds nothing left to give.
TEST_F(MainSceneEventsTest, LeavingWithinHalfASecondLosesTheGift) {
    store()->setBoolForKey(MainScene::kGivingKey, true);
    profile->gold = 0;
    openHub();
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    game.stepSeconds(1.0);
    openHub();
    game.stepSeconds(1.0);
    EXPECT_EQ(profile->gold, 0);
}

TEST_F(MainSceneEventsTest, ThePackageListOpensByTheFirstFailureRule) {
    struct Case {
        int launched, failures;
        bool opens;
        int stored;
    };
    // The rows fit two openings: a stored 0 on exactly the third launch, and a stored 2 on any
    // launch tried. Each opening adds one to the stored value, so {3, 0} leaves 1 and {1, 2}
    // leaves 3; in the other rows the value stays as it was.
    for (const Case c :
         {Case{3, 0, true, 1}, Case{3, 2, true, 3}, Case{1, 2, true, 3}, Case{3, 1, false, 1},
          Case{2, 0, false, 0}, Case{4, 0, false, 0}, Case{3, 3, false, 3}, Case{5, 4, false, 4}}) {
        setLaunch(c.launched, c.failures);
        MainScene* hub = openHub();
        EXPECT_EQ(packageListOpen(hub), c.opens) << c.launched << "/" << c.failures;
        EXPECT_EQ(store()->getIntegerForKey(MainScene::kFirstFailureKey), c.stored)
            << c.launched << "/" << c.failures;
        if (c.opens) {
            // The list hangs on the map layer, as the menu's pop-ups do, not on the hub itself.
            EXPECT_EQ(hub->getTempLayer()->getParent(), hub->getMapLayer());
        }
    }
    // The third launch opens it once: the next arrival finds 1.
    setLaunch(3, 0);
    // This arrival turns the stored 0 into 1, and the pair 3 and 1 opens nothing.
    openHub();
    EXPECT_FALSE(packageListOpen(openHub()));
}

TEST_F(MainSceneEventsTest, WhileTheGuideShowsTheListStaysShutButTheRuleStillCounts) {
    setLaunch(1, 0);
    MainScene* hub = openHub();
    NoviceGuideView::showStep(1, hub->getRootNode(), nullptr);
    ASSERT_TRUE(NoviceGuideView::isShowingNovice());
    // Stored only after the hub has opened, since that first arrival would otherwise use up the 2
    // before the guide is showing.
    setLaunch(1, 2);
    hub->onEnterTransitionDidFinish(); // the next arrival, as after a lost battle
    EXPECT_FALSE(packageListOpen(hub));
    // The value moves from 2 to 3 although no list was seen, so this opening is spent and a later
    // arrival will not make up for it.
    EXPECT_EQ(store()->getIntegerForKey(MainScene::kFirstFailureKey), 3);
}

TEST_F(MainSceneEventsTest, ArrivalShowsTheBannerAndLeavingHidesIt) {
    bridge::JavaStandIn& java = bridge::JavaStandIn::instance();
    openHub();
    // Compares with the very last call to Java, so nothing may call Java after the banner.
    EXPECT_EQ(java.calls().back(), (bridge::JavaCall{"showAdmobBanner", {"true"}}));
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The old scene leaves while frames run, not inside replaceScene(), so its call is looked for
    // after two of them.
    game.step(2);
    EXPECT_EQ(java.calls().back(), (bridge::JavaCall{"showAdmobBanner", {"false"}}));
}

TEST_F(MainSceneEventsTest, TheForegroundStartsAFriendsChallengeOrElseAFullScreenAd) {
    bridge::JavaStandIn& java = bridge::JavaStandIn::instance();
    man->m_bDataReady = true; // as after the loading screen's start button
    openHub();
    bridge::JavaAnswers answers = java.answers();
    answers.hasFullScreenAd = true;
    answers.friendGameUid = "friend-7";
    java.setAnswers(answers);
    // Only the difference counts, as ads may have been shown before this point.
    const std::size_t adsBefore = java.callCount("showFullScreenAd");
    GameApplication::current()->applicationWillEnterForeground();
    // An ad is available here, so its absence comes from the friend's id alone.
    EXPECT_EQ(java.callCount("showFullScreenAd"), adsBefore);
    // A total, not a difference: the hub's arrival must not have asked for the id.
    EXPECT_EQ(java.callCount("getFriendGameUid"), 1u);

    answers.friendGameUid = "";
    java.setAnswers(answers);
    GameApplication::current()->applicationWillEnterForeground();
    EXPECT_EQ(java.callCount("showFullScreenAd"), adsBefore + 1);
}

// The cross-promotion entry and the share button, which nothing in the game builds, and the foreground's
// refresh of the entry.
TEST_F(MainSceneEventsTest, TheCrossPromotionEntryAndTheShareButton) {
    bridge::JavaStandIn& java = bridge::JavaStandIn::instance();
    man->m_bDataReady = true;
    MainScene* hub = openHub();
    hub->loadMoreGames(); // the app promotes no game: nothing is built
    EXPECT_EQ(hub->getMoreGameBtn(), nullptr);

    bridge::JavaAnswers answers = java.answers();
    answers.moreGameName = "sprinter";
    java.setAnswers(answers);
    hub->loadMoreGames();
    engine::ui::Button* entry = hub->getMoreGameBtn();
    ASSERT_NE(entry, nullptr);
    // The picture's path is built from the promoted game's name, as "moreGames/" + name + ".png".
    EXPECT_EQ(entry->getNormalFile(), "moreGames/sprinter.png");
    engine::Node* holder = entry->getParent();
    EXPECT_EQ(holder->getParent(), hub->getRootNode());
    EXPECT_EQ(holder->getPosition(), hub->getLotteryBtn()->getPosition() + engine::Vec2(-200.f, 0.f));
    EXPECT_EQ(entry->getChildByName<engine::ui::Text*>("txt")->getString(), "sprinter");
    // Cleared so that the count below holds only what the tap causes.
    java.clearCalls();
    // The promoted game's picture comes with the app's downloads, not with the game: give it its size.
    entry->ignoreContentAdaptWithSize(false);
    entry->setContentSize(engine::Size(100.f, 100.f));
    tapNode(entry);
    EXPECT_EQ(java.callCount("downLoadGame"), 1u);

    // The foreground follows the game promoted now, then drops the entry when there is none.
    answers.moreGameName = "climber";
    java.setAnswers(answers);
    GameApplication::current()->applicationWillEnterForeground();
    // The same button is updated in place, picture and text alike; the pointer taken above stays
    // the entry until the name is empty.
    EXPECT_EQ(entry->getNormalFile(), "moreGames/climber.png");
    EXPECT_EQ(entry->getChildByName<engine::ui::Text*>("txt")->getString(), "climber");
    answers.moreGameName = "";
    java.setAnswers(answers);
    GameApplication::current()->applicationWillEnterForeground();
    EXPECT_EQ(hub->getMoreGameBtn(), nullptr);
    EXPECT_EQ(entry->getParent(), nullptr);

    const std::size_t before = root(hub)->getChildrenCount();
    hub->shareBtn();
    // The count must have grown by one before the last child can be taken for the new button.
    ASSERT_EQ(root(hub)->getChildrenCount(), before + 1);
    auto* share = dynamic_cast<engine::ui::Button*>(root(hub)->getChildren().back());
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->getNormalFile(), MainScene::kShareButtonImage);
    EXPECT_EQ(share->getPosition(), engine::Vec2(2078.f, 113.f));
    // As with the entry above, the button gets a size of its own so that the tap has an area to
    // hit.
    share->ignoreContentAdaptWithSize(false);
    share->setContentSize(engine::Size(150.f, 150.f));
    tapNode(share);
    // Checked with no frames stepped after the tap, since a finished action would no longer be
    // counted.
    EXPECT_GT(share->getNumberOfRunningActions(), 0u) << "the press action";
}

} // namespace
} // namespace hub_test
