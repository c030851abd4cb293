/*
 * Drives timers on a node with a harness that steps frames of 1/60 s, then counts how often the
 * callbacks ran. Lambda timers are told apart by a string key, member timers by their function.
 * SetUp puts a new node in a running scene, which the tests need before they schedule anything.
 * The counters belong to the test body or the node, so a timer must not outlive them.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "support/EngineHarness.h"

namespace {

using engine::Node;

struct Ticker : Node {
    int steps = 0;
    int memberRuns = 0;
    float lastDt = 0;
    static Ticker* create() { return engine::createObject<Ticker>(); }
    void update(float dt) override {
        ++steps;
        lastDt = dt;
    }
    void tick(float) { ++memberRuns; }
};

class SchedulerTest : public ::testing::Test {
protected:
    support::EngineHarness h;
    Ticker* node = nullptr;
    void SetUp() override {
        h.runScene();
        node = Ticker::create();
        h.runningScene()->addChild(node);
    }
};

TEST_F(SchedulerTest, RepeatNRunsNPlusOneTimesAtItsInterval) {
    std::vector<uint64_t> frames;
    // A repeat of 3 means three runs after the first. With 0.1 s equal to six frames, they fall on
    // frames 5, 11, 17 and 23, and then the key is free again.
    node->schedule([&](float) { frames.push_back(engine::Director::getInstance()->getTotalFrames()); }, 0.1f,
                   3, 0.f, "_schedule_0");
    h.step(60);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], 5u); // 0.1 s is the sixth frame (counting from 0)
    EXPECT_EQ(frames[3], 23u);
    EXPECT_FALSE(node->isScheduled("_schedule_0"));
}

TEST_F(SchedulerTest, TimersWithTable) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        double seconds;
        int expected;
    };
    const Case cases[] = {
        {"every second for 3 s", 1.f, engine::kRepeatForever, 0.f, 3.0, 3},
        {"forever as 2147483647", 1.f, 2147483647u, 0.f, 3.0, 3},
        {"first delay then interval", 1.f, engine::kRepeatForever, 2.5f, 5.0, 3}, // 2.5, 3.5, 4.5
        {"once after 0.5 s", 0.f, 0u, 0.5f, 2.0, 1},
        {"every frame", 0.f, engine::kRepeatForever, 0.f, 1.0, 60},
    };
    for (const Case& c : cases) {
        int runs = 0;
        node->schedule([&](float) { ++runs; }, c.interval, c.repeat, c.delay, "k");
        h.stepSeconds(c.seconds);
        EXPECT_EQ(runs, c.expected) << c.name;
        // The callback holds a reference to this pass's runs, so it must be gone before the next
        // pass.
        node->unschedule("k");
    }
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesAndKeysCoexist) {
    int a = 0, b = 0, a2 = 0;
    node->schedule([&](float) { ++a; }, 0.1f, "_schedule_0");
    node->schedule([&](float) { ++b; }, 0.1f, "_schedule_1");
    // No frame has passed since the first callback was set, so a stays 0.
    node->schedule([&](float) { ++a2; }, 0.1f, "_schedule_0");
    h.stepSeconds(1.0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(a2, 10);
    EXPECT_EQ(b, 10);
}

TEST_F(SchedulerTest, MemberTimersAreKeyedByFunction) {
    node->schedule(schedule_selector(Ticker::tick), 0.05f);
    // The 0.05 s timer would have run about 20 times in the second; two runs prove it is gone.
    node->schedule(schedule_selector(Ticker::tick), 0.5f); // replaces
    h.stepSeconds(1.0);
    EXPECT_EQ(node->memberRuns, 2);
    node->unschedule(schedule_selector(Ticker::tick));
    h.stepSeconds(1.0);
    EXPECT_EQ(node->memberRuns, 2);
    node->scheduleOnce(schedule_selector(Ticker::tick), 0.5f);
    h.stepSeconds(2.0);
    EXPECT_EQ(node->memberRuns, 3);
}

TEST_F(SchedulerTest, TimeScaleScalesStepsAndTimers) {
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    int runs = 0;
    node->scheduleUpdate();
    node->schedule([&](float) { ++runs; }, 1.f, "time");
    // Two seconds at half speed are one scaled second: one run of the 1 s timer.
    scheduler->setTimeScale(0.5f);
    h.stepSeconds(2.0);
    EXPECT_EQ(runs, 1);
    EXPECT_FLOAT_EQ(node->lastDt, 0.5f / 60.f);
    // lastDt can drop to 0 only if update() is still called while time stands still.
    scheduler->setTimeScale(0.f);
    h.stepSeconds(2.0);
    EXPECT_EQ(runs, 1);
    EXPECT_FLOAT_EQ(node->lastDt, 0.f);
}

TEST_F(SchedulerTest, TimersDieWithTheirNodeAndMayUnscheduleThemselves) {
    int runs = 0;
    node->schedule(
        [&](float) {
            if (++runs == 2) node->unschedule("self");
        },
        0.f, "self");
    h.step(5);
    EXPECT_EQ(runs, 2);

    int orphan = 0;
    node->schedule([&](float) { ++orphan; }, 0.f, "time_chip");
    node->removeFromParent();
    h.step(5);
    EXPECT_EQ(orphan, 0);
}

} // namespace
