#include "bridge/NativeEntries.h"

#include "bridge/AppBridge.h"
#include "bridge/JavaStandIn.h"
#include "bridge/Settings.h"

#include "engine/Director.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using bridge::JavaStandIn;
using engine::Director;

namespace {

TEST(GetConstId, ZeroGivesTheFirstAdUnitAndAnythingElseTheSecond) {
    EXPECT_NE(bridge::getconstid(0), bridge::getconstid(1));
    // Holds only while the built-in defaults are current, which is why the test restores them at
    // its end.
    EXPECT_EQ(bridge::getconstid(0), bridge::Settings().adUnitId(0));

    bridge::Settings s;
    s.setAdUnitIds("unit-first", "unit-second");
    bridge::Settings::setCurrent(s);
    std::string fromJavaThread;
    // The join comes before the text is read, so the other thread has finished writing to it.
    std::thread([&] { fromJavaThread = bridge::getconstid(0); }).join();
    EXPECT_EQ(fromJavaThread, "unit-first");
    EXPECT_EQ(bridge::getconstid(1), "unit-second");
    EXPECT_EQ(bridge::getconstid(-1), "unit-second");
    EXPECT_EQ(bridge::getconstid(7), "unit-second");
    bridge::Settings::setCurrent(bridge::Settings());
}

// The game's handler sees each event with the thread and the frame it ran in.
class AppCallbackTest : public ::testing::Test {
protected:
    struct Event {
        std::string text;
        std::thread::id thread;
        uint64_t frame;
    };

    void SetUp() override {
        JavaStandIn::instance().reset();
        bridge::setMainThreadPoster(
            [](std::function<void()> fn) { Director::getInstance()->runOnMainThread(std::move(fn)); });
        // The handler captures this fixture, so it must be removed before the fixture is
        // destroyed; TearDown does that.
        bridge::setAppCallbackHandler([this](const std::string& text) {
            events.push_back({text, std::this_thread::get_id(), Director::getInstance()->getTotalFrames()});
        });
        harness.runScene();
    }
    void TearDown() override {
        JavaStandIn::instance().reset();
        bridge::setAppCallbackHandler(nullptr);
        bridge::setMainThreadPoster(nullptr);
    }

    support::EngineHarness harness;
    std::vector<Event> events;
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(AppCallbackTest, RunsOnTheMainThreadAtTheNextFrameAndNeverBefore) {
    harness.step(3);
    const uint64_t before = Director::getInstance()->getTotalFrames();
    std::thread javaThread([] {
        std::string text = "admob";
        bridge::appCallback(text.c_str());
        text.assign("XXXXX"); // the Java string is released when the call returns
    });
    // Once joined, the callback has returned, so an empty list shows that the event was queued and
    // not run on the spot.
    javaThread.join();
    EXPECT_TRUE(events.empty()) << "ran on the Java thread or before a frame";

    harness.step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "admob");
    EXPECT_EQ(events[0].thread, mainThread);
    EXPECT_EQ(events[0].frame, before); // at the start of that frame, before it counted
    harness.step(3);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(AppCallbackTest, WaitsWhileTheFrameLoopIsStopped) {
    Director::getInstance()->stopAnimation();
    std::thread([] { bridge::appCallback("admob"); }).join();
    harness.step(5);
    EXPECT_TRUE(events.empty());
    // The event was held, not lost, while the loop stood still: the first frame after the restart
    // delivers it.
    Director::getInstance()->startAnimation();
    harness.step();
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(AppCallbackTest, ManyThreadsEachEventOnceOtherTextsPassedAsGiven) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([i] {
            for (int k = 0; k < 25; ++k)
                bridge::appCallback(("event-" + std::to_string(i)).c_str());
        });
    }
    for (auto& t : threads)
        t.join();
    // Posted after all the joins, so it is last in the queue. A null text arrives as an empty one.
    bridge::appCallback(nullptr);
    harness.step();
    // 8 threads with 25 events each make 200, and the null text is one more. The order among the
    // threads is open, so only the last event's text is checked.
    ASSERT_EQ(events.size(), 201u);
    EXPECT_EQ(events.back().text, "");
    for (const Event& e : events)
        EXPECT_EQ(e.thread, mainThread);
}

TEST_F(AppCallbackTest, WithoutAPosterTheEventIsDropped) {
    bridge::setMainThreadPoster(nullptr);
    std::thread([] { bridge::appCallback("admob"); }).join();
    // The poster is back before the frames run; otherwise an event kept for later could not show
    // itself and the empty list would prove little.
    bridge::setMainThreadPoster(
        [](std::function<void()> fn) { Director::getInstance()->runOnMainThread(std::move(fn)); });
    harness.step(2);
    EXPECT_TRUE(events.empty());
}

// The stand-in's ads: the host's part is played here by hooks that stop the loop and flag the return.
class AdTest : public AppCallbackTest {
protected:
    void SetUp() override {
        AppCallbackTest::SetUp();
        bridge::JavaAnswers answers;
        answers.hasRewardAd = true;
        answers.hasFullScreenAd = true;
        java.setAnswers(answers);
        // The values are the seconds an ad shows, the seconds until the next has loaded, and
        // whether a rewarded ad is watched to its end.
        java.setAdBehaviour({0.02, 0.0, true});
        java.setLifecycleHooks(
            [this] {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                ++backgrounds;
                Director::getInstance()->stopAnimation();
            },
            [this] { ++foregrounds; });
    }

    // What the host does on its main thread when the ad has closed.
    void comeBack() {
        // Waits for the ad to close before restarting the loop. A failed assertion leaves only
        // this helper, so the loop then stays stopped and the calling test goes on.
        java.waitForAds();
        ASSERT_FALSE(java.isAdOnScreen());
        Director::getInstance()->startAnimation();
    }

    JavaStandIn& java = JavaStandIn::instance();
    // Atomic because the return hook, unlike the background hook, is not held to the main thread.
    std::atomic<int> backgrounds{0};
    std::atomic<int> foregrounds{0};
};

TEST_F(AdTest, RewardedAdWatchedToEndReportsAdmobAtTheFirstFrameBack) {
    ASSERT_TRUE(bridge::AppBridge::hasRewardAdmob());
    // The background hook has already run when this returns, so the loop is stopped and the ad is
    // on screen.
    bridge::AppBridge::showRewardAd();
    EXPECT_TRUE(java.isAdOnScreen());
    EXPECT_EQ(backgrounds, 1);
    EXPECT_FALSE(Director::getInstance()->isAnimationRunning());

    java.waitForAds();
    EXPECT_EQ(foregrounds, 1);
    harness.step(3); // the loop is still stopped until the host brings it back
    EXPECT_TRUE(events.empty());

    comeBack();
    harness.step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "admob");
    EXPECT_EQ(events[0].thread, mainThread);
}

TEST_F(AdTest, RewardedAdClosedEarlyAndFullScreenAdReportNothing) {
    java.setAdBehaviour({0.01, 0.0, false});
    bridge::AppBridge::showRewardAd();
    comeBack();
    bridge::AppBridge::showFullScreenAd();
    comeBack();
    harness.step(3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(backgrounds, 2);
    EXPECT_EQ(foregrounds, 2);
}

TEST_F(AdTest, AShownAdIsUsedUpUntilTheNextHasLoaded) {
    // With 60 seconds to reload, the used ad cannot become available again during the test.
    java.setAdBehaviour({0.01, 60.0, true});
    bridge::AppBridge::showFullScreenAd();
    bridge::AppBridge::showRewardAd(); // one ad screen at a time
    EXPECT_EQ(backgrounds, 1);
    comeBack();
    EXPECT_FALSE(bridge::AppBridge::hasFullScreenAdmob());
    // The refused request did not use up the rewarded ad.
    EXPECT_TRUE(bridge::AppBridge::hasRewardAdmob());
    bridge::AppBridge::showFullScreenAd(); // not loaded again yet: nothing shows
    EXPECT_FALSE(java.isAdOnScreen());
    EXPECT_EQ(backgrounds, 1);
    // Both requests are counted, though only the first showed an ad.
    EXPECT_EQ(java.callCount("showFullScreenAd"), 2u);
}

TEST_F(AdTest, AnAdShownFromTheReturnHookPlaysAfterTheFirst) {
    // A host whose return hook reaches the game at once may have the game ask for the next ad from there.
    java.setLifecycleHooks([this] { ++backgrounds; },
                           [this] {
                               // Only the first return asks for another ad. Without the count,
                               // each return would start a new one, as reloading takes no time
                               // here.
                               if (++foregrounds == 1) bridge::AppBridge::showFullScreenAd();
                           });
    bridge::AppBridge::showRewardAd();
    // One wait covers both ads, including the one requested from within the hook.
    java.waitForAds();
    EXPECT_EQ(backgrounds, 2);
    EXPECT_EQ(foregrounds, 2);
    EXPECT_FALSE(java.isAdOnScreen());
}

TEST_F(AdTest, ResetDismissesAnAdOnScreenWithoutRewardOrReturn) {
    java.setAdBehaviour({30.0, 0.0, true});
    bridge::AppBridge::showRewardAd();
    ASSERT_TRUE(java.isAdOnScreen());
    java.reset(); // returns at once: the ad's wait is cut short
    EXPECT_FALSE(java.isAdOnScreen());
    // The background hook stopped the loop and no return follows a reset, so it is restarted by
    // hand; otherwise a wrongly queued reward would stay unseen.
    Director::getInstance()->startAnimation();
    harness.step(2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(foregrounds, 0);
}

} // namespace
