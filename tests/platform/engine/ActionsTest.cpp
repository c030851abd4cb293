/*
 * Fixes the timing and results of actions as seen on the nodes they drive. Each test gives actions
 * to nodes in a running scene, steps whole frames of 1/60 s and reads the nodes' properties.
 * Values on the way are compared with a tolerance, while end values are mostly compared exactly,
 * because an action must land on its end value and not on a rounded sum of steps. Time left over
 * when a sequence member or a repeat round ends goes to what follows, and many of the frame counts
 * depend on that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/PercentageTarget.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;

// A bare node with the percentage interface, so progress actions can be watched without any
// drawing. The value is stored as given, with no clamping that could hide a wrong one.
struct Gauge : Node, PercentageTarget {
    float percentage = 0.f;
    static Gauge* create() { return createObject<Gauge>(); }
    void setPercentage(float p) override { percentage = p; }
    float getPercentage() const override { return percentage; }
};

class ActionsTest : public ::testing::Test {
protected:
    support::EngineHarness h;
    Node* node = nullptr;
    void SetUp() override {
        h.runScene();
        node = Node::create();
        h.runningScene()->addChild(node);
    }
    // The count of frames already finished: a callback in the 60th frame reads 59.
    uint64_t frame() const { return Director::getInstance()->getTotalFrames(); }
};

// Sixty floating-point steps of 1/60 s need not add up to exactly 1, yet the move must end in
// frame 60, neither one earlier nor one later, and on the exact target.
TEST_F(ActionsTest, OneSecondMoveOverSixtyFramesEndsExactlyOnItsTarget) {
    node->setPosition(10.3f, 20.7f);
    const Vec2 target(333.3f, -77.7f);
    node->runAction(MoveTo::create(1.f, target));
    h.step(30);
    EXPECT_NEAR(node->getPositionX(), (10.3f + 333.3f) / 2, 0.01f);
    h.step(29);
    EXPECT_NE(node->getPosition(), target);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.step(1);
    EXPECT_EQ(node->getPositionX(), target.x);
    EXPECT_EQ(node->getPositionY(), target.y);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Every interval kind starts from the node's value, passes the middle and lands exactly on its end value.
TEST_F(ActionsTest, IntervalActionsEndExactlyOnTheirEndValues) {
    // One row of the table. An empty setUp means the node's defaults are the start values. The
    // action comes from a function so that it is created only when its case runs.
    struct Case {
        const char* name;
        std::function<void(Node*)> setUp;
        std::function<Action*()> make;
        std::function<void(Node*)> checkMiddle; // after 30 of 60 frames
        std::function<void(Node*)> checkEnd;
    };
    // Rotating by 720 from 10 ends at 730, with no wrap at a full turn. Rotating to 10 from 350
    // goes forward by 20 through 360, then stores 10 and not 370. Opacity is a whole number, so
    // the middle of a fade, such as 229.5 between 255 and 204, is allowed to be off by 1.
    const Case cases[] = {
        {"move by", [](Node* n) { n->setPosition(0.1f, 0.2f); },
         [] { return MoveBy::create(1.f, Vec2(-773.85f, 3.f)); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 0.1f - 773.85f / 2, 0.05f); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f - 773.85f, 3.2f)); }},
        {"scale to uniform", [](Node* n) { n->setScale(0.3f); }, [] { return ScaleTo::create(1.f, 1.7f); },
         [](Node* n) { EXPECT_NEAR(n->getScaleX(), 1.f, 1e-4f); },
         [](Node* n) {
             // From 0.3 to 1.7 the middle is 1.0, and the single factor given applies to both
             // axes.
             EXPECT_EQ(n->getScaleX(), 1.7f);
             EXPECT_EQ(n->getScaleY(), 1.7f);
         }},
        {"scale to x, y", nullptr, [] { return ScaleTo::create(1.f, 1.f, 0.f); },
         [](Node* n) { EXPECT_NEAR(n->getScaleY(), 0.5f, 1e-4f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 1.f);
             EXPECT_EQ(n->getScaleY(), 0.f);
         }},
        {"scale by", [](Node* n) { n->setScale(2.f); }, [] { return ScaleBy::create(1.f, 1.5f, -1.f); },
         [](Node* n) { EXPECT_NEAR(n->getScaleX(), 2.5f, 1e-4f); },
         [](Node* n) {
             // The factors multiply the starting scale of 2: 2 * 1.5 = 3 and 2 * -1 = -2. Halfway,
             // x is 2.5.
             EXPECT_EQ(n->getScaleX(), 3.f);
             EXPECT_EQ(n->getScaleY(), -2.f);
         }},
        {"rotate by, clockwise, more than a turn", [](Node* n) { n->setRotation(10.f); },
         [] { return RotateBy::create(1.f, 720.f); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), 370.f, 0.01f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 730.f); }},
        {"rotate to turns the short way", [](Node* n) { n->setRotation(350.f); },
         [] { return RotateTo::create(1.f, 10.f); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), 360.f, 0.01f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 10.f); }},
        {"fade to 204", nullptr, [] { return FadeTo::create(1.f, 204); },
         [](Node* n) { EXPECT_NEAR(n->getOpacity(), 230, 1); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 204); }},
        {"fade out", nullptr, [] { return FadeOut::create(1.f); },
         [](Node* n) { EXPECT_NEAR(n->getOpacity(), 128, 1); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"fade in from the current opacity", [](Node* n) { n->setOpacity(55); },
         [] { return FadeIn::create(1.f); }, [](Node* n) { EXPECT_NEAR(n->getOpacity(), 155, 1); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"bezier to (absolute)", [](Node* n) { n->setPosition(100.f, 100.f); },
         [] {
             // Two control points and then the end point, all in the parent's coordinates.
             return BezierTo::create(
                 1.f, BezierConfig{Vec2(100.f, 300.f), Vec2(500.f, 300.f), Vec2(500.f, 100.f)});
         },
         [](Node* n) {
             // Halfway along a cubic curve the four points weigh 1, 3, 3 and 1 eighths: x = (100 +
             // 300 + 1500 + 500) / 8 = 300 and y = (100 + 900 + 900 + 100) / 8 = 250.
             EXPECT_NEAR(n->getPositionX(), 300.f, 0.05f);
             EXPECT_NEAR(n->getPositionY(), 250.f, 0.05f);
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(500.f, 100.f)); }},
        {"bezier by (relative)", [](Node* n) { n->setPosition(100.f, 100.f); },
         [] {
             // The same curve as above written as offsets from the start at (100, 100), so the
             // middle and the end must agree with it.
             return BezierBy::create(1.f,
                                     BezierConfig{Vec2(0.f, 200.f), Vec2(400.f, 200.f), Vec2(400.f, 0.f)});
         },
         [](Node* n) { EXPECT_NEAR(n->getPositionY(), 250.f, 0.05f); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(500.f, 100.f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        // A new node for each case keeps the scale, opacity or rotation left by one from becoming
        // the start of the next.
        h.runningScene()->addChild(n);
        if (c.setUp) c.setUp(n);
        n->runAction(c.make());
        h.step(30);
        c.checkMiddle(n);
        h.step(30);
        c.checkEnd(n);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, ProgressActionsDriveAPercentageTarget) {
    Gauge* gauge = Gauge::create();
    h.runningScene()->addChild(gauge);
    gauge->runAction(ProgressFromTo::create(1.f, 100.f, 0.f));
    h.step(15);
    // A quarter of the way from 100 down to 0.
    EXPECT_NEAR(gauge->percentage, 75.f, 0.01f);
    h.step(45);
    EXPECT_EQ(gauge->percentage, 0.f);

    // ProgressTo is given no start and takes the value it finds: 40 to 90 over 30 frames passes 65
    // after 15.
    gauge->percentage = 40.f;
    gauge->runAction(ProgressTo::create(0.5f, 90.f));
    h.step(15);
    EXPECT_NEAR(gauge->percentage, 65.f, 0.01f);
    h.step(15);
    EXPECT_EQ(gauge->percentage, 90.f);

    ProgressTimer* timer = ProgressTimer::create(Sprite::create());
    ASSERT_NE(timer, nullptr);
    // The type and the direction change how the percentage is shown, not the value the action
    // writes, so the numbers match the bare gauge.
    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setReverseDirection(true);
    h.runningScene()->addChild(timer);
    timer->runAction(ProgressFromTo::create(1.f, 100.f, 0.f));
    h.step(30);
    EXPECT_NEAR(timer->getPercentage(), 50.f, 0.01f);
    h.step(30);
    EXPECT_EQ(timer->getPercentage(), 0.f);

    node->runAction(ProgressTo::create(0.1f, 50.f)); // a plain node: nothing happens, nothing breaks
    h.step(10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, TimeScaleHalfHalvesEveryActionsProgress) {
    // Every frame now brings the actions only 1/120 s, so an action of 1 s needs 120 frames.
    Director::getInstance()->getScheduler()->setTimeScale(0.5f);
    node->runAction(MoveBy::create(1.f, Vec2(100.f, 0.f)));
    Node* other = Node::create();
    h.runningScene()->addChild(other);
    int calls = 0;
    other->runAction(
        Sequence::create(DelayTime::create(0.5f), FadeOut::create(0.5f), CallFunc::create([&] { ++calls; })));
    h.step(60);
    // Sixty frames amount to 0.5 s of action time: half of the move, and for the other node just
    // the delay.
    EXPECT_NEAR(node->getPositionX(), 50.f, 0.01f);
    EXPECT_EQ(other->getOpacity(), 255); // the delay took the whole second
    EXPECT_EQ(calls, 0);
    h.step(60);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(other->getOpacity(), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, ZeroDurationMoveByActsInTheFirstFrame) {
    node->setPosition(10.f, 700.f);
    // With no duration there is no progress to divide by; the whole offset is applied in the first
    // step, 700 - 500 = 200, and the action leaves the list in that same frame.
    node->runAction(MoveBy::create(0.f, Vec2(0.f, -500.f)));
    h.step(1);
    EXPECT_EQ(node->getPosition(), Vec2(10.f, 200.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceMembersStartFromTheNodeWhenReachedAndFinishOnTheirFrame) {
    std::vector<uint64_t> calls;
    node->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, Vec2(100.f, 0.f)),
                                     CallFunc::create([&] { calls.push_back(frame()); }),
                                     MoveBy::create(0.5f, Vec2(0.f, 100.f)),
                                     CallFunc::create([&] { calls.push_back(frame()); })));
    h.step(10);
    node->setPosition(50.f, 0.f); // moved while the delay runs: the move starts from here
    // Now 45 frames have run, 0.75 s, which is half of the move from 50 to 100, so x is 75. Had
    // the start been taken when the sequence was added, at x = 0, it would be 50.
    h.step(35);
    EXPECT_NEAR(node->getPositionX(), 75.f, 0.01f);
    h.step(15);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_NEAR(node->getPositionY(), 0.f,
                1e-4f); // the frame's time past the move's end already goes to the next
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], 59u); // the 60th frame (frames count from 0)
    // The second move covers frames 61 to 90, so its callback reads 89.
    h.step(30);
    EXPECT_EQ(node->getPosition(), Vec2(100.f, 100.f));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], 89u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, MembersCrossedInOneFrameFinishInOrderAndFireOnce) {
    std::vector<std::string> log;
    // Logs a letter with the node's x at the time of the call, which shows both the order of the
    // members and whether the move before each had been finished.
    auto record = [&](const char* what) {
        return CallFunc::create(
            [&log, what, this] { log.push_back(what + std::to_string(int(node->getPositionX()))); });
    };
    // The two moves take 0.008 s together, less than one frame, so the first frame runs everything
    // up to the delay, including the nested sequence.
    node->runAction(Sequence::create(record("a"), MoveBy::create(0.004f, Vec2(1.f, 0.f)), record("b"),
                                     Sequence::create(record("c"), MoveBy::create(0.004f, Vec2(1.f, 0.f))),
                                     record("d"), Hide::create(), record("e"), DelayTime::create(1.f),
                                     record("f")));
    h.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b1", "c1", "d2", "e2"}));
    EXPECT_FALSE(node->isVisible());
    // The delay starts 0.008 s into the first frame and ends at 1.008 s, that is 60.48 frames.
    // After 59 frames the last call is still due, and the 61st brings it.
    h.step(58);
    EXPECT_EQ(log.size(), 5u);
    h.step(2);
    EXPECT_EQ(log.back(), "f2");
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(ActionsTest, ZeroDurationFirstMemberFinishesInTheFirstFrame) {
    // Placing takes no time, so the move gets the whole first frame and covers 600 / 60 = 10 of
    // its way. It still ends in frame 60.
    node->runAction(Sequence::create(Place::create(Vec2(600.f, 0.f)), MoveTo::create(1.f, Vec2(0.f, 0.f))));
    h.step(1);
    EXPECT_NEAR(node->getPositionX(), 590.f, 0.01f); // placed, then one frame of the move from there
    h.step(59);
    EXPECT_EQ(node->getPositionX(), 0.f);
}

TEST_F(ActionsTest, SpawnEndsWithItsLongestMemberAndMovesAddUp) {
    int calls = 0;
    // Both branches write the position in the same frames. The result is right only if each adds
    // its own change to the current position; writing start plus offset would erase the other's
    // part.
    node->runAction(Spawn::create(
        MoveBy::create(1.f, Vec2(100.f, 0.f)),
        Sequence::create(MoveBy::create(0.5f, Vec2(0.f, 80.f)), MoveBy::create(0.5f, Vec2(0.f, -80.f))),
        FadeOut::create(0.5f), CallFunc::create([&] { ++calls; })));
    // An instant member fires in the first frame and must not fire again while the longer ones go
    // on.
    h.step(1);
    EXPECT_EQ(calls, 1);
    h.step(29);
    EXPECT_EQ(node->getOpacity(), 0);
    // Half the time is up: x is at 50 of 100, and the vertical branch has just reached its top at
    // 80 before turning back.
    EXPECT_NEAR(node->getPositionX(), 50.f, 0.01f);
    EXPECT_NEAR(node->getPositionY(), 80.f, 0.01f);
    h.step(29);
    // The one-second members hold the spawn open until frame 60, long after the fade is over.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.step(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(node->getPositionX(), 100.f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-4f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, RepeatRunsNTimesEachFromWhereThePreviousLeft) {
    int calls = 0;
    // A round is 15 frames. Each starts the relative move again from where the node stands, giving
    // x = 10, 20 and 30, and after 45 frames the action is finished.
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.25f, Vec2(10.f, 0.f)), CallFunc::create([&] { ++calls; })), 3));
    h.step(15);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPositionX(), 10.f);
    h.step(30);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getPositionX(), 30.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    h.step(30);
    EXPECT_EQ(calls, 3);

    // A repeat of instants only runs all its rounds in one frame.
    std::string order;
    node->runAction(Repeat::create(
        Sequence::create(CallFunc::create([&] { order += 'x'; }), CallFunc::create([&] { order += 'y'; })),
        4));
    h.step(3);
    // A round runs all its members before the next begins, hence xy four times rather than all the
    // x first.
    EXPECT_EQ(order, "xyxyxyxy");
}

TEST_F(ActionsTest, RepeatForeverRunsAsOftenAsTheTimeAllows) {
    int rolls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.01f), CallFunc::create([&] { ++rolls; }))));
    h.step(60);
    // Starting at most one round per frame would give only 60.
    EXPECT_EQ(rolls, 100); // 0.01 s each: the time left over from a run carries into the next

    Node* spinner = Node::create();
    h.runningScene()->addChild(spinner);
    spinner->runAction(RepeatForever::create(RotateBy::create(0.6f, 60.f)));
    h.step(360); // 6 s
    // Ten rounds of 36 frames with 60 degrees each; the angle keeps growing past 360.
    EXPECT_NEAR(spinner->getRotation(), 600.f, 0.01f);
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, TagsFindAndStopActions) {
    Action* spin = node->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    spin->setTag(11);
    Action* zoom = node->runAction(ScaleTo::create(1.f, 2.f));
    zoom->setTag(123);
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    EXPECT_EQ(node->getActionByTag(11), spin);
    EXPECT_EQ(node->getActionByTag(123), zoom);
    EXPECT_EQ(node->getActionByTag(456), nullptr);
    h.step(30);
    // The scaling is half done here. Stopping by tag leaves the scale where it is, neither
    // finished nor put back, and the other two actions carry on.
    node->stopActionByTag(123);
    EXPECT_EQ(node->getActionByTag(123), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    const float scaleWhenStopped = node->getScale();
    h.step(30);
    EXPECT_EQ(node->getScale(), scaleWhenStopped);
    EXPECT_EQ(node->getPositionX(), 60.f);
    EXPECT_NEAR(node->getRotation(), 90.f, 0.01f);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getActionByTag(11), nullptr);
    const float rotation = node->getRotation();
    h.step(10);
    EXPECT_EQ(node->getRotation(), rotation);
}

TEST_F(ActionsTest, ActionsAddedBeforeTheNodeEntersStartWhenItEnters) {
    Node* ring = Node::create();
    // Nothing else would hold the node once the pool lets go during the steps below.
    ring->retain(); // held by its builder until it is added
    int calls = 0;
    ring->runAction(
        Sequence::create(MoveBy::create(1.f, Vec2(60.f, 0.f)), CallFunc::create([&] { ++calls; })));
    h.step(30);
    EXPECT_EQ(ring->getPositionX(), 0.f);
    h.runningScene()->addChild(ring);
    // Released only after the scene has taken the node; the other way round it could be destroyed
    // before it is added.
    ring->release();
    h.step(30);
    // Only the 30 frames since entering count. Had the earlier 30 counted as well, the move would
    // already be at 60.
    EXPECT_NEAR(ring->getPositionX(), 30.f, 0.01f);
    EXPECT_EQ(calls, 0);
    h.step(30);
    EXPECT_EQ(ring->getPositionX(), 60.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, ButtonPressScalesDownAndBackToExactlyTheOriginalScale) {
    const float s = 1.5f;
    node->setScale(s);
    // The last step scales from s to s. The overshoot of the easing is applied to a difference of
    // zero, so the scale may stray by rounding only and must end exactly at s.
    node->runAction(Sequence::create(ScaleTo::create(0.1f, 0.8f * s), ScaleTo::create(0.1f, s),
                                     EaseBackOut::create(ScaleTo::create(0.1f, s))));
    h.step(6);
    EXPECT_EQ(node->getScale(), 0.8f * s);
    h.step(6);
    EXPECT_EQ(node->getScale(), s);
    for (int i = 0; i < 6; ++i) {
        h.step(1);
        EXPECT_NEAR(node->getScale(), s, 1e-5f);
    }
    EXPECT_EQ(node->getScaleX(), s);
    EXPECT_EQ(node->getScaleY(), s);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Each row is read at frames 15, 30 and 45 of a move from 0 to 100, so x is the eased progress
// times 100. With ease in 3, a quarter gives 0.25 cubed = 0.015625, or x = 1.5625. Back out
// reaches 108.77 halfway, beyond the target, and still has to end on exactly 100.
TEST_F(ActionsTest, EasingCurvesReshapeProgressAndEndOnTheEndValue) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float atQuarter, atHalf, atThreeQuarters; // eased progress
    };
    const Case cases[] = {
        {"ease in 3", [](ActionInterval* a) { return EaseIn::create(a, 3.f); }, 0.015625f, 0.125f, 0.421875f},
        {"ease out 3", [](ActionInterval* a) { return EaseOut::create(a, 3.f); }, 0.62996f, 0.79370f,
         0.90856f},
        {"ease in-out 0.5", [](ActionInterval* a) { return EaseInOut::create(a, 0.5f); }, 0.35355f, 0.5f,
         0.64645f},
        {"ease in-out 2", [](ActionInterval* a) { return EaseInOut::create(a, 2.f); }, 0.125f, 0.5f, 0.875f},
        {"back out overshoots", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.81741f, 1.08770f,
         1.06413f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        h.runningScene()->addChild(n);
        n->runAction(c.wrap(MoveTo::create(1.f, Vec2(100.f, 0.f))));
        h.step(15);
        EXPECT_NEAR(n->getPositionX(), 100.f * c.atQuarter, 0.01f);
        h.step(15);
        EXPECT_NEAR(n->getPositionX(), 100.f * c.atHalf, 0.01f);
        h.step(15);
        EXPECT_NEAR(n->getPositionX(), 100.f * c.atThreeQuarters, 0.01f);
        h.step(15);
        EXPECT_EQ(n->getPositionX(), 100.f);
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, BlinkTogglesCountTimesAndRestoresVisibility) {
    // Starting hidden must give as many appearances as starting visible, and the end state follows
    // the start state in both cases.
    for (bool startVisible : {true, false}) {
        SCOPED_TRACE(startVisible);
        node->setVisible(startVisible);
        node->runAction(Blink::create(1.f, 5));
        int appearances = 0;
        bool was = node->isVisible();
        // Stops one frame short of the end, because the last frame restores the starting
        // visibility and that change is not one of the five appearances.
        for (int i = 0; i < 59; ++i) {
            h.step(1);
            if (node->isVisible() && !was) ++appearances;
            was = node->isVisible();
        }
        EXPECT_EQ(appearances, 5);
        h.step(1);
        EXPECT_EQ(node->isVisible(), startVisible);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
    // Stopped half way, the node gets its visibility back too.
    node->setVisible(true);
    node->runAction(Blink::create(1.f, 2))->setTag(7);
    // Five frames are 0.083 s, inside the first of two blinks of 0.5 s each, while the node is
    // hidden.
    h.step(5);
    EXPECT_FALSE(node->isVisible());
    node->stopActionByTag(7);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, InstantsActOnce) {
    node->setVisible(false);
    // From hidden: shown, hidden, shown again, then placed, all in a single frame. Skipping or
    // repeating one toggle would leave the node hidden.
    node->runAction(Sequence::create(Show::create(), ToggleVisibility::create(), ToggleVisibility::create(),
                                     Place::create(Vec2(5.f, 6.f))));
    h.step(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(5.f, 6.f));
    node->runAction(ToggleVisibility::create());
    h.step(3);
    EXPECT_FALSE(node->isVisible());
    Node* seen = nullptr;
    node->runAction(CallFuncN::create([&](Node* n) { seen = n; }));
    h.step(1);
    EXPECT_EQ(seen, node);
}

TEST_F(ActionsTest, ClonesRunIndependentlyFromTheirOwnStart) {
    int calls = 0;
    Sequence* original = Sequence::create(MoveBy::create(0.5f, Vec2(10.f, 0.f)),
                                          EaseInOut::create(ScaleTo::create(0.5f, 2.f), 2.f),
                                          Repeat::create(CallFunc::create([&] { ++calls; }), 2));
    Node* other = Node::create();
    h.runningScene()->addChild(other);
    other->setPosition(100.f, 0.f);
    node->runAction(original);
    h.step(30);
    // Cloned while the original is half way through its second of running time, so the node still
    // holds it. The clone begins at zero and takes its start from its own node: 100 + 10 = 110.
    other->runAction(original->clone());
    h.step(60);
    EXPECT_EQ(node->getPosition(), Vec2(10.f, 0.f));
    EXPECT_EQ(other->getPosition(), Vec2(110.f, 0.f));
    EXPECT_EQ(other->getScale(), 2.f);
    // Two rounds on each of the two nodes; the clone's callback counts in the same captured
    // variable.
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionsTest, FactoriesRefuseBrokenInputAndListsSkipNulls) {
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2.f), nullptr);
    EXPECT_EQ(Blink::create(1.f, 0), nullptr);
    // The null is left out and the rest of the list is kept, so the duration is that of the one
    // delay.
    Sequence* seq = Sequence::create(DelayTime::create(0.2f), nullptr);
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->getActions().size(), 1u);
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.2f);
    std::vector<FiniteTimeAction*> list{DelayTime::create(0.1f), DelayTime::create(0.3f)};
    // Members side by side last as long as the longest, 0.3 s; one after another they last the
    // sum, 0.4 s.
    EXPECT_FLOAT_EQ(Spawn::create(list)->getDuration(), 0.3f);
    EXPECT_FLOAT_EQ(Sequence::create(list)->getDuration(), 0.4f);
    // Unlike a missing inner action, an empty list is accepted, and the action finishes in its
    // first frame.
    Sequence* empty = Sequence::create(std::vector<FiniteTimeAction*>{});
    ASSERT_NE(empty, nullptr);
    node->runAction(empty);
    h.step(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
