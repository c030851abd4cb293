/*
 * Runs scenes through the engine harness and checks when the director applies a scene change,
 * drains its main-thread queue and advances virtual time. Time moves only through the harness's
 * step, one sixtieth of a second per frame, so durations below are counted in frames: 0.5 s is 30.
 * A replacement or a queued job is only a request until the next step. Scenes report destruction
 * and the end of their entry through pointers into the test's locals, which must therefore outlive
 * the harness.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "support/EngineHarness.h"

namespace {

using engine::Director;

// Either pointer may be null, in which case that event goes unreported. The scene does not own
// what they point to.
struct TrackedScene : engine::Scene {
    bool* destroyed = nullptr;
    int* finished = nullptr;
    static TrackedScene* make(bool* destroyed, int* finished) {
        auto* s = engine::createObject<TrackedScene>();
        s->destroyed = destroyed;
        s->finished = finished;
        return s;
    }
    ~TrackedScene() override {
        if (destroyed) *destroyed = true;
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        if (finished) ++*finished;
    }
};

TEST(DirectorTest, PlainReplaceTakesEffectInTheNextFrameAndFinishesTheEntry) {
    // Declared before the harness: the running scene is destroyed with it and still reports to them.
    bool oldGone = false, newGone = false;
    int oldFinished = 0, newFinished = 0;
    support::EngineHarness h;
    h.runScene(TrackedScene::make(&oldGone, &oldFinished));
    // The first scene has no transition to wait for, so its entry has already finished when
    // runScene returns.
    EXPECT_EQ(oldFinished, 1);
    auto* next = TrackedScene::make(&newGone, &newFinished);
    Director::getInstance()->replaceScene(next);
    // The request alone leaves the old scene running, so code that calls replaceScene can go on
    // using it until the frame applies the change.
    EXPECT_NE(h.runningScene(), next);
    h.step();
    EXPECT_EQ(h.runningScene(), next);
    EXPECT_EQ(newFinished, 1);
    EXPECT_TRUE(oldGone);
}

TEST(DirectorTest, CrossFadeKeepsTheOldSceneAliveUntilItsEnd) {
    bool oldGone = false, newGone = false;
    int oldFinished = 0, newFinished = 0;
    support::EngineHarness h;
    auto* old = TrackedScene::make(&oldGone, &oldFinished);
    h.runScene(old);
    auto* next = TrackedScene::make(&newGone, &newFinished);
    Director::getInstance()->replaceScene(engine::TransitionFade::create(0.5f, next));
    h.step(); // the transition starts at the end of this frame
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    EXPECT_EQ(h.runningScene(), next); // the game already finds its new scene
    EXPECT_TRUE(next->isRunning());
    EXPECT_TRUE(old->isRunning());
    // One frame started the fade and 29 more leave it one short of the 30 that 0.5 s needs. A
    // duration counted from the request instead of the start would end it here.
    h.step(29);
    EXPECT_FALSE(oldGone);
    EXPECT_EQ(newFinished, 0);
    h.step(1); // 0.5 s after it started
    EXPECT_TRUE(oldGone);
    EXPECT_EQ(newFinished, 1);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_EQ(h.runningScene(), next);
}

TEST(DirectorTest, SlideInAndStoppedLoop) {
    support::EngineHarness h;
    h.runScene();
    auto* next = engine::Scene::create();
    auto* slide = engine::TransitionSlideInR::create(0.5f, next);
    Director::getInstance()->replaceScene(slide);
    h.step();
    h.step(15);
    // After 15 of 30 frames the new scene should be half of 2208 away, at 1104. An even slide
    // covers about 73.6 per frame, so the margin of 40 would still expose a count that is one
    // frame off.
    EXPECT_NEAR(slide->incomingOffsetX(), 2208.f / 2, 40.f);
    Director::getInstance()->stopAnimation();
    const uint64_t frames = Director::getInstance()->getTotalFrames();
    // These steps must not count as frames while the loop is stopped. The 15 frames before the
    // stop and the 15 after the restart make up the 30 of the slide.
    h.step(100);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);
    Director::getInstance()->startAnimation();
    h.step(15);
    EXPECT_EQ(h.runningScene(), next);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
}

TEST(DirectorTest, MainThreadQueueFromEightThreadsLosesNothing) {
    support::EngineHarness h;
    h.runScene();
    constexpr int kThreads = 8, kEach = 5000;
    // Holds the threads back until all eight exist, so that their posts compete for the queue
    // instead of coming one thread after another.
    std::atomic<bool> go{false};
    int ran = 0; // touched by the main thread only
    const auto mainId = std::this_thread::get_id();
    bool allOnMain = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < kEach; ++i)
                Director::getInstance()->runOnMainThread([&] {
                    ++ran;
                    allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                });
        });
    }
    go = true;
    // Joining first means all 40000 jobs are queued before the single step that has to run them.
    // The jobs refer to this test's locals, so they must run before it returns.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ran, 0); // nothing runs before a frame
    h.step();
    EXPECT_EQ(ran, kThreads * kEach);
    EXPECT_TRUE(allOnMain);
}

TEST(DirectorTest, TerminateIsInterceptedInTests) {
    support::EngineHarness h;
    engine::Application::terminate(0);
    // Getting here at all shows that terminate returned. The assertion stops the test before an
    // empty optional would be dereferenced.
    ASSERT_TRUE(h.terminatedWith().has_value());
    EXPECT_EQ(*h.terminatedWith(), 0);
}

TEST(ClockTest, VirtualTimeAndWorkerSleepsFollowTheFrameLoop) {
    support::EngineHarness h(1242.f, 1767225600.0 + 86400.0 * 40); // 10 February 2026
    h.runScene();
    // Milliseconds count from the harness's start, not from the calendar time given to it.
    EXPECT_EQ(engine::Clock::currentMillis(), 0);
    std::tm t = engine::Clock::localTime();
    // tm_mon counts from 0, so 1 is February.
    EXPECT_EQ(t.tm_mon, 1);
    h.step(60);
    EXPECT_EQ(engine::Clock::currentMillis(), 1000);

    // A worker ticking every 16666 µs runs exactly once per frame, before the frame's main-thread work.
    std::atomic<int> ticks{0};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop) {
            // Just under one frame (1/60 s is about 16666.67 µs), so each frame's advance is
            // enough to end one sleep.
            engine::Clock::sleepFor(16666);
            ++ticks;
        }
    });
    // The worker has to be asleep on the virtual clock before the first frame. If it fell asleep
    // later, it would miss that frame's wake-up and the counts below would be one short.
    while (engine::Clock::sleeperCount() == 0)
        std::this_thread::yield();
    const int before = ticks;
    std::vector<int> seen;
    for (int i = 0; i < 10; ++i) {
        // Posted before the frame and run inside it, so the value shows whether the worker's tick
        // came first: the first job has to see before + 1, not before.
        Director::getInstance()->runOnMainThread([&] { seen.push_back(ticks.load()); });
        h.step(1);
    }
    EXPECT_EQ(ticks - before, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], before + i + 1) << i;
    stop = true;
    // The worker sleeps in virtual time and cannot see the flag until a frame wakes it. Joining
    // without this step would wait forever.
    h.step(1);
    worker.join();
}

} // namespace
