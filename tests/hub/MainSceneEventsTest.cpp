// The hub's arrival (first-run gift, the package list by the first-failure rule, the banner), its leaving,
// and the return to the foreground with and without a friend's challenge.
#include <string>

#include "HubFixture.h"
#include "hub/KungfuPackagePurchaseLayer.h"
#include "screens/NoviceGuideView.h"

namespace hub_test {
namespace {

class MainSceneEventsTest : public HubFixture {
protected:
    static bool packageListOpen(MainScene* hub) {
        return dynamic_cast<KungfuPackagePurchaseLayer*>(hub->getTempLayer()) != nullptr;
    }
    static void setLaunch(int launched, int failures) {
        store()->setIntegerForKey(MainScene::kLaunchedKey, launched);
        store()->setIntegerForKey(MainScene::kFirstFailureKey, failures);
    }
};

TEST_F(MainSceneEventsTest, TheFirstRunGiftComesOnceHalfASecondAfterTheFirstArrival) {
    store()->setBoolForKey(MainScene::kGivingKey, true);
    profile->gold = 0;
    MainScene* hub = openHub();
    EXPECT_FALSE(store()->getBoolForKey(MainScene::kGivingKey, true)) << "cleared before it is given";
    EXPECT_TRUE(hub->isScheduled(MainScene::kGiftTimer));
    game.stepSeconds(0.4);
    EXPECT_EQ(profile->gold, 0);
    game.stepSeconds(0.2);
    EXPECT_EQ(profile->gold, 100);

    hub = openHub();
    game.stepSeconds(1.0);
    EXPECT_FALSE(hub->isScheduled(MainScene::kGiftTimer));
    EXPECT_EQ(profile->gold, 100);
}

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
    for (const Case c :
         {Case{3, 0, true, 1}, Case{3, 2, true, 3}, Case{1, 2, true, 3}, Case{3, 1, false, 1},
          Case{2, 0, false, 0}, Case{4, 0, false, 0}, Case{3, 3, false, 3}, Case{5, 4, false, 4}}) {
        setLaunch(c.launched, c.failures);
        MainScene* hub = openHub();
        EXPECT_EQ(packageListOpen(hub), c.opens) << c.launched << "/" << c.failures;
        EXPECT_EQ(store()->getIntegerForKey(MainScene::kFirstFailureKey), c.stored)
            << c.launched << "/" << c.failures;
        if (c.opens) {
            EXPECT_EQ(hub->getTempLayer()->getParent(), hub->getMapLayer());
        }
    }
    // The third launch opens it once: the next arrival finds 1.
    setLaunch(3, 0);
    openHub();
    EXPECT_FALSE(packageListOpen(openHub()));
}

TEST_F(MainSceneEventsTest, WhileTheGuideShowsTheListStaysShutButTheRuleStillCounts) {
    setLaunch(1, 0);
    MainScene* hub = openHub();
    NoviceGuideView::showStep(1, hub->getRootNode(), nullptr);
    ASSERT_TRUE(NoviceGuideView::isShowingNovice());
    setLaunch(1, 2);
    hub->onEnterTransitionDidFinish(); // the next arrival, as after a lost battle
    EXPECT_FALSE(packageListOpen(hub));
    EXPECT_EQ(store()->getIntegerForKey(MainScene::kFirstFailureKey), 3);
}

TEST_F(MainSceneEventsTest, ArrivalShowsTheBannerAndLeavingHidesIt) {
    bridge::JavaStandIn& java = bridge::JavaStandIn::instance();
    openHub();
    EXPECT_EQ(java.calls().back(), (bridge::JavaCall{"showAdmobBanner", {"true"}}));
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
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
    const std::size_t adsBefore = java.callCount("showFullScreenAd");
    GameApplication::current()->applicationWillEnterForeground();
    EXPECT_EQ(java.callCount("showFullScreenAd"), adsBefore);
    EXPECT_EQ(java.callCount("getFriendGameUid"), 1u);

    answers.friendGameUid = "";
    java.setAnswers(answers);
    GameApplication::current()->applicationWillEnterForeground();
    EXPECT_EQ(java.callCount("showFullScreenAd"), adsBefore + 1);
}

} // namespace
} // namespace hub_test
