#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/WorkerThread.h"
#include "support/EngineHarness.h"

namespace {

using engine::Director;

constexpr int64_t kFrameMicros = 16667;

// A slow-motion style worker: started from a timer, it ticks `ticks` times one frame apart and reports its
// last tick to the main thread. Answers the number of frames from the timer's frame to that report.
// `lateStartMs`: real time the new thread takes before it starts; `slowTickMs`: real time its first tick
// works between two sleeps.
int framesUntilWorkerEnds(int ticks, int lateStartMs, int slowTickMs = 0) {
    struct Run {
        std::atomic<bool> ending{false};
        uint64_t startFrame = 0, endFrame = 0; // main thread only
    };
    auto run = std::make_shared<Run>();
    support::EngineHarness h;
    h.runScene();
    auto* node = engine::Node::create();
    h.runningScene()->addChild(node);
    node->scheduleOnce(
        [run, ticks, lateStartMs, slowTickMs](float) {
            run->startFrame = Director::getInstance()->getTotalFrames();
            engine::WorkerThread::startDetached([run, ticks, lateStartMs, slowTickMs] {
                // The system may get a new thread going only after the next frame has begun.
                std::this_thread::sleep_for(std::chrono::milliseconds(lateStartMs));
                for (int i = 0; i < ticks; ++i) {
                    engine::Clock::sleepFor(kFrameMicros);
                    if (run->ending) return;
                    if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(slowTickMs));
                }
                Director::getInstance()->runOnMainThread(
                    [run] { run->endFrame = Director::getInstance()->getTotalFrames(); });
            });
        },
        0.1f, "start");
    const bool ended = h.stepUntil([&] { return run->endFrame != 0; }, 200);
    run->ending = true;
    return ended ? static_cast<int>(run->endFrame - run->startFrame) : -1;
}

// Every run lands on the same frame, including runs whose thread is slow to start.
TEST(WorkerThreadTest, WorkerStartedFromATimerEndsOnTheSameFrameEveryRun) {
    int same = 0;
    for (int run = 0; run < 200; ++run) {
        const int frames = framesUntilWorkerEnds(36, run % 4 == 0 ? 3 : 0);
        if (frames == 36)
            ++same;
        else
            ADD_FAILURE() << "run " << run << ": " << frames << " frames";
    }
    EXPECT_EQ(same, 200);
}

// However long the system takes to run the worker (a new thread under a thread sanitizer on a busy machine
// may wait most of a second), its ticks land on the same frames: the frame waits for it.
TEST(WorkerThreadTest, AWorkerSlowToRunStillEndsOnItsFrame) {
    EXPECT_EQ(framesUntilWorkerEnds(12, 700), 12);
    EXPECT_EQ(framesUntilWorkerEnds(12, 0, 700), 12);
}

// A worker registered between frames counts from then; a worker that sleeps less than a frame right after it
// starts still gets its tick in the next frame, before that frame's main-thread work, once per frame.
TEST(WorkerThreadTest, ShortSleepsTickOncePerFrameFromTheFirstFrame) {
    support::EngineHarness h;
    h.runScene();
    std::atomic<int> ticks{0};
    std::atomic<bool> stop{false};
    engine::WorkerThread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        while (!stop) {
            engine::Clock::sleepFor(0);
            ++ticks;
        }
    });
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        Director::getInstance()->runOnMainThread([&] { seen.push_back(ticks.load()); });
        h.step();
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
    stop = true;
    h.step();
    worker.join();
}

// A worker that ends without ever sleeping does not hold up the frames after it.
TEST(WorkerThreadTest, WorkerThatNeverSleepsReleasesTheFrame) {
    support::EngineHarness h;
    h.runScene();
    std::atomic<bool> ran{false};
    engine::WorkerThread worker([&] { ran = true; });
    const auto before = std::chrono::steady_clock::now();
    h.step(3);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(150));
    worker.join();
    EXPECT_TRUE(ran);
}

// Resetting the clock (the harness does it when a test ends) wakes a sleeper, which then sees its flag.
TEST(WorkerThreadTest, ClockResetWakesSleepersSoTheyCanSeeTheirScenesEnd) {
    auto ending = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> ended{false};
    engine::WorkerThread worker;
    {
        support::EngineHarness h;
        h.runScene();
        worker = engine::WorkerThread([ending, &ended] {
            while (!*ending)
                engine::Clock::sleepFor(3600LL * 1000000);
            ended = true;
        });
        h.step();
        ASSERT_EQ(engine::Clock::sleeperCount(), 1);
        *ending = true;
    }
    const auto before = std::chrono::steady_clock::now();
    worker.join();
    EXPECT_TRUE(ended);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
}

// A process that leaves a detached worker asleep on the virtual clock exits at once, with its own status.
TEST(WorkerThreadTest, ProcessWithADetachedSleeperExitsAtOnce) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Clock::reset(engine::Clock::Mode::Virtual);
        // A battle leaves several: its easing, its slow motion, a late effect.
        for (int i = 0; i < 4; ++i)
            engine::WorkerThread::startDetached([] {
                for (;;)
                    engine::Clock::sleepFor(3600LL * 1000000);
            });
        while (engine::Clock::sleeperCount() < 4)
            std::this_thread::yield();
        std::exit(0); // runs the process's static destructors, as returning from main does
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the process did not exit";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
