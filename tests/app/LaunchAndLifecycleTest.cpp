// The library's start-up and the app's trips to the background and back, driven as the host drives them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "app/GameApplication.h"
#include "battle/BaseGameScene.h"
#include "bridge/JavaStandIn.h"
#include "bridge/NativeEntries.h"
#include "core/Admob.h"
#include "core/GameManager.h"
#include "engine/AndroidLog.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/LibraryEntry.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "hub/MainScene.h"
#include "records/PlayerInfo.h"
#include "support/GameHarness.h"

namespace {

using engine::Director;
using engine::UserDefault;

class LaunchTest : public ::testing::Test {
protected:
    // The app's start-up: entry point, GL attributes, launch.
    GameApplication* launch() {
        // The order matters: the entry point sets up the application object that current()
        // returns, and the GL attributes are in place before the launch makes a view.
        quorlindLibraryEntry();
        auto* app = GameApplication::current();
        app->initGLContextAttrs();
        EXPECT_TRUE(app->applicationDidFinishLaunching());
        return app;
    }
    // A key that was not stored reads as -1, which keeps it apart from a counter that is really 0,
    // as Firstfailure is after a launch.
    int kvInt(const char* key) { return UserDefault::getInstance()->getIntegerForKey(key, -1); }
    bool saveExists() {
        return engine::FileUtils::getInstance()->isFileExist(game.writableDir() + "playerInfo.json");
    }

    support::GameHarness game;
};

TEST_F(LaunchTest, EntryPointLogsOnceAndReplacesTheApplication) {
    std::vector<std::pair<std::string, std::string>> lines;
    engine::setAndroidLogSink([&](int priority, const std::string& tag, const std::string& text) {
        EXPECT_EQ(priority, engine::ANDROID_LOG_DEBUG);
        lines.emplace_back(tag, text);
    });
    quorlindLibraryEntry();
    GameApplication* first = GameApplication::current();
    quorlindLibraryEntry();
    // The sink refers to the local vector, so it is taken out before that vector goes away.
    engine::setAndroidLogSink({});
    // One line per call of the entry point.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, "main");
    ASSERT_NE(GameApplication::current(), nullptr);
    EXPECT_NE(GameApplication::current(), first);
}

TEST_F(LaunchTest, GLAttributesAreRGBA8Depth24Stencil8WithoutMultisampling) {
    launch();
    // Read through the class, not through a view object, since the attributes are held statically.
    const engine::GLContextAttrs a = engine::GLView::getGLContextAttrs();
    EXPECT_EQ(a.redBits, 8);
    EXPECT_EQ(a.greenBits, 8);
    EXPECT_EQ(a.blueBits, 8);
    EXPECT_EQ(a.alphaBits, 8);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
    EXPECT_EQ(a.multisamplingCount, 0);
}

TEST_F(LaunchTest, FirstAndLaterLaunchesCountInTheStore) {
    launch();
    EXPECT_EQ(kvInt("_Launched_"), 1);
    EXPECT_EQ(kvInt("Firstfailure"), 0);
    EXPECT_EQ(kvInt("_commentsIndex_"), 1);

    // Battles given up meanwhile; the next launch sets the count back to 0.
    UserDefault::getInstance()->setIntegerForKey("Firstfailure", 4);
    // The 4 has to reach the file. If the first launch's 0 were still stored there, the check
    // after the restart would pass without any reset.
    UserDefault::getInstance()->flush();
    game.simulateRestart();
    launch();
    EXPECT_EQ(kvInt("_Launched_"), 2);
    EXPECT_EQ(kvInt("Firstfailure"), 0);
    EXPECT_EQ(kvInt("_commentsIndex_"), 2);
}

TEST_F(LaunchTest, CountersAreFlushedToTheStoreFile) {
    launch();
    // A process that dies right after launching still has its counters.
    UserDefault::resetForPath(game.writableDir() + UserDefault::kFileName);
    EXPECT_EQ(kvInt("_Launched_"), 1);
    EXPECT_EQ(kvInt("_commentsIndex_"), 1);
}

TEST_F(LaunchTest, DesignSizeFollowsTheDeviceRatioWithShowAll) {
    Director* director = Director::getInstance();
    director->setOpenGLView(nullptr); // the app makes its own view
    // Stats on and half a second per frame are the opposite of what is expected below, so the
    // checks show that the launch sets both itself.
    director->setDisplayStats(true);
    director->setAnimationInterval(0.5);
    launch();
    engine::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "Quorlind");
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, 2208.f);
    // The width is fixed and the height follows the device: 2208 x 0.5625 = 1242.
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, 1242.f);
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_NEAR(director->getAnimationInterval(), 1.0 / 60.0, 1e-9);
    ASSERT_NE(director->getRunningScene(), nullptr);
}

TEST_F(LaunchTest, UnusableDeviceRatioFallsBackTo16By9) {
    // NaN is the awkward case, because every ordered comparison with it is false and a plain test
    // for ratio <= 0 would let it through.
    for (float ratio :
         {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        game.simulateRestart();
        bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
        answers.deviceHeightWidthScale = ratio;
        bridge::JavaStandIn::instance().setAnswers(answers);
        launch();
        EXPECT_FLOAT_EQ(Director::getInstance()->getOpenGLView()->getDesignResolutionSize().height, 1242.f)
            << "ratio " << ratio;
    }
    // The counterpart: a usable ratio is followed and not replaced, 2208 x 0.75 = 1656.
    game.simulateRestart();
    bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
    answers.deviceHeightWidthScale = 0.75f;
    bridge::JavaStandIn::instance().setAnswers(answers);
    launch();
    EXPECT_FLOAT_EQ(Director::getInstance()->getOpenGLView()->getDesignResolutionSize().height, 1656.f);
}

TEST_F(LaunchTest, SearchPathsAreAppendedInOrderAfterTheEditionQuery) {
    // A path that was there before shows that the launch appends its own and keeps what it finds.
    engine::FileUtils::getInstance()->setSearchPaths({"fonts"});
    launch();
    const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
    ASSERT_GE(paths.size(), 3u);
    EXPECT_NE(paths[0].find("fonts"), std::string::npos);
    EXPECT_NE(paths[1].find("res"), std::string::npos);
    // The text "res" also occurs in "res/towerGameScene", so the search above would accept the two
    // paths in the wrong order; this line rules that out.
    EXPECT_EQ(paths[1].find("towerGameScene"), std::string::npos);
    EXPECT_NE(paths[2].find("res/towerGameScene"), std::string::npos);
    EXPECT_EQ(bridge::JavaStandIn::instance().callCount("isCN"), 1u);
}

TEST_F(LaunchTest, BackgroundSavesOnlyOnceTheDataIsReady) {
    GameApplication* app = launch();
    // With a profile in place, m_bDataReady alone separates the two trips below: the first must
    // leave no save, the second must write one.
    GM::GameManager::sharedManager()->initPlayerInfo(nullptr);

    app->applicationDidEnterBackground(); // still booting
    // The frame loop stops whether or not there is anything to save.
    EXPECT_FALSE(Director::getInstance()->isAnimationRunning());
    EXPECT_FALSE(saveExists());
    app->applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimationRunning());

    GM::GameManager::sharedManager()->m_bDataReady = true;
    app->applicationDidEnterBackground();
    EXPECT_TRUE(saveExists());
    Json::Value save;
    // Parsing the file back shows that it holds a complete JSON object and is not just present.
    EXPECT_TRUE(GM::GameManager::sharedManager()->loadJsonDataFromFile("playerInfo.json", &save));
    EXPECT_TRUE(save.isObject());
}

class ForegroundTest : public LaunchTest {
protected:
    void SetUp() override {
        app = launch();
        GM::GameManager::sharedManager()->m_bDataReady = true;
        bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
        answers.hasFullScreenAd = true;
        answers.hasRewardAd = true;
        bridge::JavaStandIn::instance().setAnswers(answers);
        // Ads close at once; unless a test says otherwise the player closes rewarded ads early.
        bridge::JavaStandIn::instance().setAdBehaviour({0.0, 0.0, false});
        game.step();
    }
    // Ads report from their own threads. Waiting here, before the fixture's members are destroyed,
    // keeps a late report out of the next test.
    void TearDown() override { bridge::JavaStandIn::instance().waitForAds(); }
    GameScene* startBattle(bool running) {
        Json::Value config;
        Director::getInstance()->replaceScene(BaseGameScene::createScene(config));
        game.step(2); // the scene is shown, the battle starts, its first step makes it current
        GameScene* battle = GameScene::getCurrent();
        battle->setRunning(running);
        return battle;
    }
    // A running total, not the number since the last check: a second return that shows no ad
    // leaves it at 1.
    std::size_t fullScreenAds() { return bridge::JavaStandIn::instance().callCount("showFullScreenAd"); }
    // No frame is stepped, so what the tests check afterwards was done by the two lifecycle calls
    // themselves.
    void comeBack() {
        app->applicationDidEnterBackground();
        app->applicationWillEnterForeground();
    }
    GameApplication* app = nullptr;
};

// An ad is available here as well; it stays away because neither a battle nor the hub is on
// screen.
TEST_F(ForegroundTest, NoBattleNoHubShowsNoAd) {
    comeBack();
    EXPECT_EQ(fullScreenAds(), 0u);
}

TEST_F(ForegroundTest, BattleWithoutPauseViewPausesAndShowsAnAd) {
    GameScene* battle = startBattle(true);
    ASSERT_EQ(GameScene::getCurrent(), battle);
    // The return has to set the time scale back to 1, or the game would go on at a fifth of its
    // speed.
    Director::getInstance()->getScheduler()->setTimeScale(0.2f); // slow motion when the app left
    comeBack();
    EXPECT_TRUE(battle->isShowingPauseView());
    EXPECT_FLOAT_EQ(Director::getInstance()->getScheduler()->getTimeScale(), 1.f);
    EXPECT_EQ(fullScreenAds(), 1u);

    // Back again with the pause view open: no second ad from this hook.
    comeBack();
    EXPECT_EQ(fullScreenAds(), 1u);
}

TEST_F(ForegroundTest, NotReadyDoesNothingButRestartTheLoop) {
    startBattle(true);
    // Cleared after the battle has started. The same return with the flag set pauses the battle
    // and shows an ad, as the test above proves.
    GM::GameManager::sharedManager()->m_bDataReady = false;
    comeBack();
    EXPECT_EQ(fullScreenAds(), 0u);
    EXPECT_FALSE(GameScene::getCurrent()->isShowingPauseView());
    EXPECT_TRUE(Director::getInstance()->isAnimationRunning());
}

TEST_F(ForegroundTest, HubRefreshShowsAnAdWithoutAFriendChallenge) {
    Director::getInstance()->replaceScene(MainScene::createScene());
    game.step();
    ASSERT_NE(MainScene::currentScene(), nullptr);
    comeBack();
    EXPECT_EQ(fullScreenAds(), 1u);
}

TEST_F(ForegroundTest, AfterARewardedAdNoFullScreenAdUntilTheNextRewardQuery) {
    GameScene* battle = startBattle(true);
    // The Java layer's own ad, watched to the end: it reports "admob" from the ad's thread.
    bridge::JavaStandIn::instance().setAdBehaviour({0.0, 0.0, true});
    int rewards = 0;
    // Success adds 1 and failure 100, so a total of 1 can only mean one success and no failure;
    // one of each would give 101.
    GM::Admob::showRewardAd([&](bool ok) { rewards += ok ? 1 : 100; });
    bridge::JavaStandIn::instance().waitForAds();
    // The ad is over, but its report is still waiting for the next frame.
    EXPECT_EQ(rewards, 0);
    game.step();
    EXPECT_EQ(rewards, 1);

    // The return right after the rewarded ad is let through once without an ad, and the battle is
    // not paused either.
    comeBack();
    EXPECT_FALSE(battle->isShowingPauseView());
    EXPECT_EQ(fullScreenAds(), 0u);

    // This call does more than ask: it ends the exemption, so the next return pauses the battle
    // and shows an ad again.
    EXPECT_TRUE(GM::Admob::hasRewardAd());
    comeBack();
    EXPECT_TRUE(battle->isShowingPauseView());
    EXPECT_EQ(fullScreenAds(), 1u);
}

TEST_F(ForegroundTest, AdmobTwiceCallsTheStoredCallbackOnce) {
    int calls = 0;
    GM::Admob::showRewardAd([&](bool ok) {
        EXPECT_TRUE(ok);
        ++calls;
    });
    // The first report uses up the callback and leaves a no-op in its place. The second meets the
    // no-op, so the count stays at 1.
    std::thread java([] {
        bridge::appCallback("admob");
        bridge::appCallback("admob");
        bridge::appCallback("admob2");
    });
    java.join();
    EXPECT_EQ(calls, 0); // nothing runs on the Java layer's thread
    game.step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(GM::Admob::hasStoredRewardCallback()); // the no-op stays until hasRewardAd
}

TEST_F(ForegroundTest, AdmobWithoutARequestedAdDoesNothing) {
    bridge::appCallback("admob");
    game.step();
    EXPECT_FALSE(GM::Admob::hasStoredRewardCallback());
    // A report that no request was waiting for does not hold full-screen ads back, unlike one that
    // ends a requested ad.
    EXPECT_TRUE(GM::Admob::hasFullscreenAd());
}

TEST(NativeEntries, AdUnitIdsComeFromTheSettings) {
    // A plain test without the fixture, so it brings its own harness; the ids can be read without
    // launching the app.
    support::GameHarness game;
    const std::string first = bridge::getconstid(0);
    const std::string second = bridge::getconstid(1);
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
    // An index outside the pair is answered with the second id, not with an empty string.
    EXPECT_EQ(bridge::getconstid(-1), second);
    std::string fromJava;
    std::thread java([&] { fromJava = bridge::getconstid(0); });
    // The join comes before the read, since the other thread writes fromJava.
    java.join();
    EXPECT_EQ(fromJava, first);
}

} // namespace
