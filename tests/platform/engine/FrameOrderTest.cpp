// What a frame runs, in what order, and from which frame things made during a frame count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TransitionScene.h"
#include "support/EngineHarness.h"

namespace {

using engine::Director;
using engine::Node;

// The frame now running (1, 2, ...), or the last one run when called between frames.
int frameNow(bool duringFrame) {
    return static_cast<int>(Director::getInstance()->getTotalFrames()) + (duringFrame ? 1 : 0);
}

enum class From { ActionCallStep, Step, Timer, BetweenFrames };

const char* name(From from) {
    switch (from) {
    case From::ActionCallStep:
        return "an action's call step";
    case From::Step:
        return "a per-frame step";
    case From::Timer:
        return "a timer";
    case From::BetweenFrames:
        return "between frames";
    }
    return "";
}

// A node whose per-frame step runs a one-off job on a chosen frame.
struct Stepper : Node {
    std::function<void()> job;
    static Stepper* create() { return engine::createObject<Stepper>(); }
    void update(float) override {
        if (auto run = std::exchange(job, nullptr)) run();
    }
};

// Runs `make` once, on frame 10, from the given place. The maker node's action entry comes before the
// target's, and the target already has an action running, so an action pass that stepped what was added
// during it would show.
void makeFrom(support::EngineHarness& h, From from, Node* maker, Stepper* stepper, Node* target,
              const std::function<void()>& make) {
    target->runAction(engine::DelayTime::create(100.f));
    switch (from) {
    case From::ActionCallStep:
        h.step(9);
        maker->runAction(engine::CallFunc::create(make));
        h.step(1);
        return;
    case From::Step:
        h.step(9);
        stepper->job = make;
        h.step(1);
        return;
    case From::Timer:
        h.step(9);
        maker->scheduleOnce([make](float) { make(); }, 0.f, "make");
        h.step(1);
        return;
    case From::BetweenFrames:
        h.step(10);
        make();
        return;
    }
}

// A timer, an action or a step made during a frame starts counting with the next frame, wherever it was made:
// a 0.5 s once-timer and a 0.5 s delay fire 30 frames later, a new step first runs 1 frame later.
TEST(FrameOrderTest, WhatIsMadeDuringAFrameCountsFromTheNextFrame) {
    for (From from : {From::ActionCallStep, From::Step, From::Timer, From::BetweenFrames}) {
        SCOPED_TRACE(name(from));
        support::EngineHarness h;
        h.runScene();
        auto* maker = Node::create();
        auto* stepper = Stepper::create();
        auto* target = Node::create();
        for (Node* n : {maker, static_cast<Node*>(stepper), target})
            h.runningScene()->addChild(n);
        maker->runAction(engine::DelayTime::create(100.f)); // the maker's action entry comes first
        stepper->scheduleUpdate();
        const bool during = from != From::BetweenFrames;
        int made = 0, timerFired = 0, actionFired = 0, firstStep = 0;
        auto* late = Stepper::create();
        h.runningScene()->addChild(late);
        makeFrom(h, from, maker, stepper, target, [&] {
            made = frameNow(during);
            target->scheduleOnce([&](float) { timerFired = frameNow(true); }, 0.5f, "half a second");
            target->runAction(
                engine::Sequence::create(engine::DelayTime::create(0.5f),
                                         engine::CallFunc::create([&] { actionFired = frameNow(true); })));
            late->job = [&] { firstStep = frameNow(true); };
            late->scheduleUpdate();
        });
        h.step(40);
        EXPECT_EQ(made, 10);
        EXPECT_EQ(timerFired - made, 30);
        EXPECT_EQ(actionFired - made, 30);
        EXPECT_EQ(firstStep - made, 1);
    }
}

// One scheduler pass: every action, then the per-frame steps in the order they were scheduled, then the
// timers. Pausing and resuming a node keeps its step's place; a step unscheduled and scheduled again goes
// last.
TEST(FrameOrderTest, ActionsThenStepsInScheduleOrderThenTimers) {
    support::EngineHarness h;
    h.runScene();
    std::vector<std::string> log;
    struct Logger : Node {
        std::vector<std::string>* log = nullptr;
        void update(float) override { log->push_back("step " + getName()); }
    };
    std::vector<Logger*> nodes;
    for (const char* n : {"a", "b", "c"}) {
        auto* node = engine::createObject<Logger>();
        node->log = &log;
        node->setName(n);
        h.runningScene()->addChild(node);
        nodes.push_back(node);
    }
    for (Logger* n : nodes)
        n->schedule([&log, n](float) { log.push_back("timer " + n->getName()); }, "every frame");
    for (Logger* n : nodes)
        n->scheduleUpdate();
    for (Logger* n : nodes)
        n->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(0.f),
            engine::CallFunc::create([&log, n] { log.push_back("action " + n->getName()); }))));
    h.step();
    log.clear();
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"action a", "action b", "action c", "step a", "step b", "step c",
                                             "timer a", "timer b", "timer c"}));

    Director::getInstance()->getScheduler()->pauseTarget(nodes[1]);
    h.step();
    Director::getInstance()->getScheduler()->resumeTarget(nodes[1]);
    log.clear();
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"action a", "action b", "action c", "step a", "step b", "step c",
                                             "timer a", "timer b", "timer c"}))
        << "a pause keeps the step's place";

    nodes[0]->unscheduleUpdate();
    nodes[0]->scheduleUpdate();
    log.clear();
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"action a", "action b", "action c", "step b", "step c", "step a",
                                             "timer a", "timer b", "timer c"}))
        << "scheduled again, the step goes last";
}

// A replacement asked for during a frame's scheduler pass is applied after that pass, before the frame is
// drawn; one asked for between frames, at the same point of the next frame. A transition's time counts from
// the frame after the one that applied it.
TEST(FrameOrderTest, SceneReplacementIsAppliedAfterThePassThatAskedForIt) {
    for (From from : {From::ActionCallStep, From::Step, From::Timer, From::BetweenFrames}) {
        for (float fade : {0.f, 0.5f}) {
            SCOPED_TRACE(testing::Message() << name(from) << (fade > 0.f ? ", fading" : ", plain"));
            support::EngineHarness h;
            engine::Scene* old = h.runScene();
            auto* maker = Node::create();
            auto* stepper = Stepper::create();
            auto* target = Node::create();
            for (Node* n : {maker, static_cast<Node*>(stepper), target})
                old->addChild(n);
            stepper->scheduleUpdate();
            int lastOldTimer = 0; // a timer of the old scene that runs after the request in the same pass
            target->schedule([&](float) { lastOldTimer = frameNow(true); }, "old scene");
            std::vector<std::pair<int, engine::Scene*>> drawn;
            Director::getInstance()->setRenderHook(
                [&](engine::Scene* s) { drawn.emplace_back(frameNow(true), s); });
            engine::RefPtr<engine::Scene> next(engine::Scene::create()); // asked for frames later
            int asked = 0;
            makeFrom(h, from, maker, stepper, target, [&] {
                asked = frameNow(from != From::BetweenFrames);
                engine::Scene* scene = next.get();
                if (fade > 0.f) scene = engine::TransitionFade::create(fade, next);
                Director::getInstance()->replaceScene(scene);
            });
            const int applied = from == From::BetweenFrames ? asked + 1 : asked;
            if (from == From::BetweenFrames) h.step();
            ASSERT_FALSE(drawn.empty());
            EXPECT_EQ(drawn.back().first, applied);
            EXPECT_EQ(h.runningScene(), next.get())
                << "the game finds the new scene from the applying frame on";
            if (fade == 0.f) {
                EXPECT_EQ(drawn.back().second, next.get()) << "drawn in the frame that applied it";
                EXPECT_EQ(lastOldTimer, applied) << "the old scene finished that frame's pass";
                continue;
            }
            EXPECT_TRUE(Director::getInstance()->isInTransition());
            EXPECT_NE(drawn.back().second, next.get()) << "the transition is drawn";
            h.step(29);
            EXPECT_TRUE(Director::getInstance()->isInTransition());
            h.step(1);
            EXPECT_FALSE(Director::getInstance()->isInTransition()) << "0.5 s counted from the request";
            EXPECT_EQ(drawn.back().first, applied + 30);
            EXPECT_EQ(drawn.back().second, next.get());
        }
    }
}

} // namespace
