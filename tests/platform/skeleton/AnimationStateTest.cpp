// Playback through the frame loop: listener order, loops, queues, holds, re-entrant listeners, time scale,
// mixes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/Actions.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "support/EngineHarness.h"

using skeleton::SkeletonNode;
using skeleton::TrackEntry;

namespace {

// Seconds in one step. The frame counts in these tests rest on 60 steps to the second: 30 steps
// make 0.5 s.
constexpr float kFrame = support::EngineHarness::kFrame;

// A running scene with the fixture skeleton in it and a log of every skeleton-wide notification.
class SkeletonPlayback : public ::testing::Test {
protected:
    // The node goes into the running scene, so harness steps advance it and tests need not call
    // update. The listeners set here are skeleton-wide and write one line each, which lets a test
    // compare the order of different kinds of notification in a single list. The log's format is
    // what the expected strings rely on.
    void SetUp() override {
        harness.runScene();
        node = skeleton_test::makeArm();
        ASSERT_TRUE(node);
        harness.runningScene()->addChild(node);
        node->setStartListener([this](TrackEntry* e) { log.push_back("start " + e->getAnimationName()); });
        node->setEndListener([this](TrackEntry* e) { log.push_back("end " + e->getAnimationName()); });
        node->setCompleteListener([this](TrackEntry* e, int loops) {
            log.push_back("complete " + e->getAnimationName() + " " + std::to_string(loops));
        });
        node->setEventListener([this](TrackEntry* e, const skeleton::Event& ev) {
            log.push_back("event " + e->getAnimationName() + " " + ev.name + " " +
                          std::to_string(ev.intValue));
        });
    }
    void TearDown() override {
        // Tests that give up the node's last reference set `node` to null first; releasing it
        // again here would touch a destroyed object.
        if (node) node->release();
    }
    float upper() { return node->findBone("upper")->getRotation(); }
    // Hands over the log and leaves it empty, so each check covers only what was notified since
    // the previous take.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    support::EngineHarness harness;
    SkeletonNode* node = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(SkeletonPlayback, LoopingEntryCompletesOncePerLoopAndRepeatsItsEvents) {
    TrackEntry* e = node->setAnimation(0, "swing", true);
    ASSERT_TRUE(e);
    int entryCompletes = 0, lastLoop = 0;
    // Set on the entry, beside the skeleton-wide listener of the fixture. Both must hear each
    // loop.
    e->setCompleteListener([&](TrackEntry*, int loops) {
        ++entryCompletes;
        lastLoop = loops;
    });
    // Two whole loops of the 1 s animation and half of a third. That is why "hit 7", which lies in
    // the first half, appears three times and "hit 0" twice, and why the animation time is 2.5 - 2
    // = 0.5 s with the bone halfway to 90 degrees.
    harness.stepSeconds(2.5);
    EXPECT_EQ(take(),
              (Log{"start swing", "event swing hit 7", "event swing hit 0", "complete swing 1",
                   "event swing hit 7", "event swing hit 0", "complete swing 2", "event swing hit 7"}));
    EXPECT_EQ(entryCompletes, 2);
    EXPECT_EQ(lastLoop, 2);
    EXPECT_NEAR(e->getAnimationTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(upper(), 45.f, 0.1f);
    EXPECT_TRUE(e->isCurrent());
}

TEST_F(SkeletonPlayback, SettingAnotherAnimationEndsTheOldEntryThenStartsTheNew) {
    TrackEntry* swing = node->setAnimation(0, "swing", true);
    Log order;
    swing->setEndListener([&](TrackEntry*) { order.push_back("own end"); });
    harness.step(10);
    take();
    TrackEntry* raise = node->setAnimation(0, "raise", false);
    ASSERT_TRUE(raise);
    // Read with no step in between: setAnimation notifies the old entry's end and the new one's
    // start before it returns.
    EXPECT_EQ(take(), (Log{"end swing", "start raise"}));
    EXPECT_EQ(order, Log{"own end"});
    EXPECT_TRUE(swing->hasEnded());
    EXPECT_EQ(node->getCurrent(0), raise);
    EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "raise");
    // One second is enough for raise to complete and end, and would also let swing reach its
    // events if the replaced entry were still advancing.
    harness.step(60);
    EXPECT_EQ(take(), (Log{"complete raise 1", "end raise"})) << "the replaced entry fires nothing more";
}

TEST_F(SkeletonPlayback, QueuedEntryTakesOverWhenTheCurrentCompletes) {
    node->setAnimation(0, "raise", false); // 0.5 s
    TrackEntry* queued = node->addAnimation(0, "swing", true, 0.f);
    ASSERT_TRUE(queued);
    Log own;
    queued->setStartListener([&](TrackEntry*) { own.push_back("queued start"); });
    EXPECT_TRUE(queued->isQueued());
    harness.step(29); // 0.483 s
    EXPECT_EQ(take(), Log{"start raise"});
    EXPECT_NEAR(upper(), 90.f, 1e-3f);
    harness.step(2); // crosses 0.5 s
    EXPECT_EQ(take(), (Log{"complete raise 1", "end raise", "start swing"}));
    EXPECT_EQ(own, Log{"queued start"});
    EXPECT_EQ(node->getCurrent(0), queued);
    // 31 frames are 0.5167 s. Raise used up 0.5 s of them, so the queued entry must already stand
    // at 0.0167 s instead of starting from zero on the next frame.
    EXPECT_NEAR(queued->getTrackTime(), 31 * kFrame - 0.5f, 1e-4f)
        << "the rest of the frame goes to the new entry";
}

TEST_F(SkeletonPlayback, EntryAddedToAnEmptyTrackStartsAtTheNextUpdateAfterItsDelay) {
    TrackEntry* e = node->addAnimation(0, "swing", false, 0.1f);
    ASSERT_TRUE(e);
    bool ownStart = false;
    e->setStartListener([&](TrackEntry*) { ownStart = true; });
    // Unlike setAnimation, addAnimation on an empty track notifies nothing by itself. This leaves
    // the caller time to set listeners on the entry it gets back.
    EXPECT_TRUE(log.empty());
    // The start is heard on the first update although the 0.1 s delay has hardly begun: the delay
    // holds back the animation's time, not the start of the entry.
    harness.step(1);
    EXPECT_TRUE(ownStart) << "installed after addAnimation returned, still heard";
    EXPECT_EQ(take(), Log{"start swing"});
    harness.step(5); // the delay holds the first frame
    EXPECT_NEAR(upper(), 0.f, 1e-3f);
    harness.step(16); // 0.367 s: 0.267 s into the animation
    EXPECT_EQ(take(), Log{"event swing hit 7"});
}

TEST_F(SkeletonPlayback, QueuedDelayCountsFromTheEndOfTheLoopInProgress) {
    node->setAnimation(0, "swing", true);
    harness.step(30); // 0.5 s into the first loop
    // Added 0.5 s into a loop that ends at 1.0 s, so it is due at 1.0 + 0.25 = 1.25 s and not at
    // 0.75 s. Frame 74 is still before that and frame 76, at 1.267 s, is past it.
    TrackEntry* queued = node->addAnimation(0, "raise", false, 0.25f);
    harness.step(44); // 1.233 s: the loop ended at 1.0, the delay runs to 1.25
    EXPECT_TRUE(queued->isQueued());
    harness.step(2);
    EXPECT_TRUE(queued->isCurrent());
    const Log taken = take();
    // Only the last two lines matter here; the events and the completed loop of swing come before
    // them in the log.
    EXPECT_EQ(taken.back(), "start raise");
    EXPECT_EQ(taken[taken.size() - 2], "end swing");
}

// The hurt, death, get-up and skill-end flows wait for this end.
TEST_F(SkeletonPlayback, NonLoopingEntryWithNothingQueuedEndsAfterItCompletesAndKeepsItsLastPose) {
    TrackEntry* e = node->setAnimation(0, "raise", false); // 0.5 s
    bool ownEnd = false;
    e->setEndListener([&](TrackEntry*) { ownEnd = true; });
    harness.step(29);
    EXPECT_EQ(take(), Log{"start raise"});
    harness.step(1); // 0.5 s: the frame a 0.5 s timer fires
    EXPECT_EQ(take(), (Log{"complete raise 1", "end raise"}));
    EXPECT_TRUE(ownEnd);
    EXPECT_TRUE(e->hasEnded());
    // The track has no current entry once the animation has ended by itself, yet the pose stays.
    // Code that asks for the current entry after an end has to expect null.
    EXPECT_EQ(node->getCurrent(0), nullptr);
    harness.step(90);
    EXPECT_TRUE(take().empty());
    EXPECT_NEAR(upper(), 90.f, 1e-3f) << "the bones keep the last pose";
    EXPECT_NEAR(node->findBone("lower")->getY(), 10.f, 1e-3f);
    // Clearing the track is what gives up the kept pose. The entry has already had its end, so the
    // clear must not notify a second one.
    node->clearTrack(0);
    harness.step(1);
    EXPECT_TRUE(take().empty()) << "nothing is left to end";
    EXPECT_NEAR(upper(), 0.f, 1e-3f) << "a cleared track lets the setup pose back";
}

TEST_F(SkeletonPlayback, AnimationSetAfterANaturalEndMixesFromTheKeptPose) {
    // The mix is set for the pair raise to rest, although raise will have ended by itself half a
    // second before rest is set. The ended entry must still serve as the pose to blend from.
    ASSERT_TRUE(node->setMix("raise", "rest", 0.2f));
    node->setAnimation(0, "raise", false);
    harness.step(60);
    ASSERT_EQ(node->getCurrent(0), nullptr);
    take();
    node->setAnimation(0, "rest", true);
    EXPECT_EQ(take(), Log{"start rest"}) << "the ended entry does not end twice";
    // 6 frames are 0.1 s of the 0.2 s mix, so the bone is halfway from 90 to 0. The 12 frames that
    // follow carry it past the end of the mix.
    harness.step(6); // half the mix
    EXPECT_NEAR(upper(), 45.f, 1.f);
    harness.step(12);
    EXPECT_NEAR(upper(), 0.f, 1e-3f);
}

TEST_F(SkeletonPlayback, EndListenerOfANaturalEndMayPlayTheNextAnimation) {
    TrackEntry* e = node->setAnimation(0, "swing", false);
    // Sets the next animation while the end of swing is still being notified. "end swing" must
    // nevertheless be logged before "start rest", so a start caused inside a listener may not
    // overtake the end that led to it.
    e->setEndListener([this](TrackEntry*) { node->setAnimation(0, "rest", true); });
    harness.stepSeconds(1.5);
    EXPECT_EQ(take(), (Log{"start swing", "event swing hit 7", "event swing hit 0", "complete swing 1",
                           "end swing", "start rest"}));
    ASSERT_TRUE(node->getCurrent(0));
    EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "rest");
    EXPECT_NEAR(upper(), 0.f, 1e-3f);
}

TEST_F(SkeletonPlayback, EventListenerThatSetsANewAnimationRunsSafely) {
    TrackEntry* swing = node->setAnimation(0, "swing", true);
    // The entry is replaced from inside its own event, more than once in a row, and its own listener is
    // replaced while it runs.
    swing->setEventListener([this](TrackEntry* self, const skeleton::Event&) {
        // Clears the function that is running at this moment. The lines after it still use the
        // captured `this`, so the function has to stay alive until the call returns.
        self->setEventListener(nullptr);
        // Raise is replaced before a single update reaches it. It still gets its start and its
        // end, in that order, but no complete.
        TrackEntry* raise = node->setAnimation(0, "raise", false);
        raise->setEndListener([this](TrackEntry*) { log.push_back("raise own end"); });
        node->setAnimation(0, "rest", true);
    });
    // Drops the "start swing" that setAnimation has already logged.
    take();
    harness.stepSeconds(2.0);
    // The log also fixes the order between listeners: for the end of raise, the entry's own
    // listener is heard before the skeleton-wide one. Rest has about 1.75 s left to play after the
    // event, which makes one completed loop.
    EXPECT_EQ(take(), (Log{"event swing hit 7", "end swing", "start raise", "raise own end", "end raise",
                           "start rest", "complete rest 1"}))
        << "the second swing event never fires: its entry was replaced";
    EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "rest");
}

TEST_F(SkeletonPlayback, ListenerThatRemovesTheNodeRunsSafely) {
    node->setAnimation(0, "swing", true);
    int updates = 0;
    node->setUpdateListener([&](float) { ++updates; });
    node->setEventListener([this](TrackEntry*, const skeleton::Event&) {
        node->removeFromParent();
        node->release(); // the last reference the test held
        // Lets TearDown see that there is nothing left to release, and lets the check below see
        // that the listener ran.
        node = nullptr;
    });
    harness.stepSeconds(0.5);
    EXPECT_EQ(node, nullptr);
    const int atRemoval = updates;
    harness.step(30);
    EXPECT_EQ(updates, atRemoval) << "a removed node is no longer stepped";
}

TEST_F(SkeletonPlayback, ReleasingTheLastReferenceInsideAnExplicitUpdateIsSafe) {
    // Off the frame loop and out of the pool: only the listener's release keeps the node alive until the
    // update returns.
    node->removeFromParent();
    engine::AutoreleasePool::getInstance().clear();
    // The count must be exactly one here; otherwise the release in the listener would not be the
    // last and the test would prove nothing.
    ASSERT_EQ(node->getReferenceCount(), 1u);
    node->setAnimation(0, "swing", false);
    // The listener captures this copy of the pointer, because `node` is cleared for TearDown,
    // which must not release a second time.
    SkeletonNode* doomed = node;
    node = nullptr;
    doomed->setCompleteListener([doomed](TrackEntry*, int) { doomed->release(); });
    doomed->setEndListener(nullptr);
    // A single step of 2 s goes past the end of the 1 s animation, so the complete listener gives
    // up the last reference while this update is still at work on the node.
    doomed->update(2.f);
    engine::AutoreleasePool::getInstance().clear();
}

TEST_F(SkeletonPlayback, EntryAnsweredBySetAnimationOutlivesANodeItsListenerReleased) {
    node->removeFromParent();
    engine::AutoreleasePool::getInstance().clear();
    ASSERT_EQ(node->getReferenceCount(), 1u);
    SkeletonNode* doomed = std::exchange(node, nullptr);
    // setAnimation notifies the start before it returns, so the node loses its last reference
    // while the call that is to answer the entry is still running.
    doomed->setStartListener([doomed](TrackEntry*) { doomed->release(); });
    TrackEntry* e = doomed->setAnimation(0, "swing", true);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getAnimationName(), "swing") << "readable until the pool drains";
    // From here on `e` may be gone, so nothing reads it after the pool has drained.
    engine::AutoreleasePool::getInstance().clear();
}

TEST_F(SkeletonPlayback, TimeScaleZeroFreezesPoseAndUpdateListener) {
    node->setAnimation(0, "swing", true);
    std::vector<float> steps;
    node->setUpdateListener([&](float d) { steps.push_back(d); });
    node->setTimeScale(1.5f);
    harness.step(10);
    ASSERT_EQ(steps.size(), 10u);
    // The update listener is given the scaled step, not the frame's own length.
    EXPECT_NEAR(steps[0], kFrame * 1.5f, 1e-6f);
    const float frozen = upper();
    // Ten frames at 1.5 are worth 15 frames, or 0.25 s, and a quarter of the 90 degree sweep is
    // 22.5.
    EXPECT_NEAR(frozen, 90.f * 15 * kFrame, 0.01f);
    node->setTimeScale(0.f);
    harness.step(30);
    // At scale zero the update listener is not called at all, instead of being called with a step
    // of 0.
    EXPECT_EQ(steps.size(), 10u);
    EXPECT_FLOAT_EQ(upper(), frozen);
    node->setTimeScale(1.f);
    harness.step(1);
    EXPECT_EQ(steps.size(), 11u);
    EXPECT_GT(upper(), frozen);
}

TEST_F(SkeletonPlayback, UnknownAnimationAnswersNullAndChangesNothing) {
    TrackEntry* swing = node->setAnimation(0, "swing", true);
    // Empties the log after swing has started, so the final check sees only what the failing calls
    // might notify.
    take();
    EXPECT_EQ(node->setAnimation(0, "nope", true), nullptr);
    EXPECT_EQ(node->addAnimation(0, "nope", false, 0.f), nullptr);
    // A negative track is refused like an unknown name, with null, even though the animation
    // exists.
    EXPECT_EQ(node->setAnimation(-1, "swing", true), nullptr);
    EXPECT_EQ(node->findAnimation("nope"), nullptr);
    EXPECT_TRUE(node->findAnimation("swing"));
    EXPECT_EQ(node->getCurrent(0), swing);
    EXPECT_EQ(swing->getNext(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(SkeletonPlayback, StartTimeSkipsEarlierEventsAndExplicitUpdateZeroShowsThePose) {
    TrackEntry* e = node->setAnimation(0, "swing", false);
    e->setTrackTime(0.5f);
    node->update(0.f);
    EXPECT_NEAR(upper(), 45.f, 1e-3f) << "update(0) poses at once";
    // The hand lies 20 from the root along the raised arm, so at 45 degrees its height is 20 *
    // sin(45°), about 14.14. World positions have to be up to date after update(0), not just the
    // bone's own rotation.
    EXPECT_NEAR(node->findBone("hand")->getWorldY(), 20.f * std::sin(45.f * 3.14159265f / 180.f), 1e-3f);
    take();
    harness.stepSeconds(1.0);
    // "hit 7" belongs to the half that was skipped and must not be made up for. The animation
    // reaches its end 0.5 s into this second.
    EXPECT_EQ(take(), (Log{"event swing hit 0", "complete swing 1", "end swing"}));
}

TEST_F(SkeletonPlayback, SteppedKeysAndAttachmentKeys) {
    node->setAnimation(0, "blink", true);
    harness.stepSeconds(0.4);
    // A stepped key holds its value until the next key: exactly 0 at 0.4 s and exactly 30 at 0.6
    // s, with nothing in between. The attachment changes the same way, and a slot keyed to show
    // nothing answers null.
    EXPECT_FLOAT_EQ(upper(), 0.f);
    EXPECT_EQ(node->findSlot("face")->getAttachment()->name, "eyes");
    harness.stepSeconds(0.2);
    EXPECT_FLOAT_EQ(upper(), 30.f);
    EXPECT_EQ(node->findSlot("face")->getAttachment(), nullptr);
}

// The mix tests pose by explicit updates, off the frame loop.
class SkeletonMix : public ::testing::Test {
protected:
    // There is no harness and no scene here, so time passes only through the update calls in each
    // test, in steps of any length.
    void SetUp() override { node = skeleton_test::makeArm(); }
    void TearDown() override {
        node->release();
        // Without frames being stepped, objects waiting in the pool are let go by hand, so they do
        // not stay on into the next test.
        engine::AutoreleasePool::getInstance().clear();
    }
    SkeletonNode* node = nullptr;
};

TEST_F(SkeletonMix, DefaultMixBlendsTheTwoPosesHalfwayAtHalfTheMix) {
    node->setDefaultMix(0.2f);
    node->setAnimation(0, "rest", true);
    node->update(0.05f);
    TrackEntry* raise = node->setAnimation(0, "raise", true);
    EXPECT_FLOAT_EQ(raise->getMixDuration(), 0.2f);
    // A zero step poses the blend at weight 0. Raise holds 90 degrees and 10 units from its first
    // moment, so the later values show the weight alone: 0.1 of 0.2 s gives 45 and 5, the full 0.2
    // s gives 90 and 10.
    node->update(0.f);
    EXPECT_NEAR(node->findBone("upper")->getRotation(), 0.f, 1e-4f) << "the blend starts from the old pose";
    node->update(0.1f);
    EXPECT_NEAR(node->findBone("upper")->getRotation(), 45.f, 1e-3f);
    EXPECT_NEAR(node->findBone("lower")->getY(), 5.f, 1e-4f);
    node->update(0.1f);
    EXPECT_NEAR(node->findBone("upper")->getRotation(), 90.f, 1e-3f);
    EXPECT_NEAR(node->findBone("lower")->getY(), 10.f, 1e-4f);
}

TEST_F(SkeletonMix, PerPairMixAndNoMixOnTheEntry) {
    node->setDefaultMix(0.2f);
    ASSERT_TRUE(node->setMix("rest", "raise", 0.4f));
    EXPECT_FALSE(node->setMix("rest", "nope", 0.4f));
    node->setAnimation(0, "rest", true);
    TrackEntry* raise = node->setAnimation(0, "raise", true);
    // The time set for the pair wins over the default of 0.2 s. After 0.1 of 0.4 s a quarter of
    // the way is done: 90 / 4 = 22.5.
    EXPECT_FLOAT_EQ(raise->getMixDuration(), 0.4f);
    node->update(0.1f);
    EXPECT_NEAR(node->findBone("upper")->getRotation(), 22.5f, 1e-3f);

    TrackEntry* rest = node->setAnimation(0, "rest", true);
    // The 0.4 s was set for rest to raise only. The way back is a different pair and takes the
    // default.
    EXPECT_FLOAT_EQ(rest->getMixDuration(), 0.2f);
    // Changed after setAnimation has chosen the default, and still in time for the next update:
    // the bone goes to 0 at once, although raise itself was only partly blended in.
    rest->setMixDuration(0.f); // "no mix"
    node->update(0.01f);
    EXPECT_NEAR(node->findBone("upper")->getRotation(), 0.f, 1e-4f);
}

TEST_F(SkeletonMix, MirroredTwinPosedByExplicitUpdate) {
    // The measuring twin: hidden, mirrored, set to an animation and advanced by hand.
    node->setVisible(false);
    // Hiding the node must not stop an explicit update from posing it. No mix gets in the way
    // either, as this is the first animation on the track, so a step of 0.01 s shows the full
    // raise pose: for x, -5 + 10 = 5.
    node->setFlipX(true);
    node->setAnimation(0, "raise", false);
    node->update(0.01f);
    // upper points up from the mirrored root (-5, 0); lower sits 10 along it and 10 across, which mirroring
    // turns from -x to +x.
    EXPECT_NEAR(node->findBone("hand")->getWorldX(), 5.f, 1e-4f);
    EXPECT_NEAR(node->findBone("hand")->getWorldY(), 20.f, 1e-4f);
}

} // namespace

namespace {

// Skeleton tracks keep time as timers and actions do: a 1 s loop completes on the frame a 1 s timer and a 1 s
// delay fire, under the global time scale or the node's own.
TEST(SkeletonTimeBase, OneSecondLoopCompletesOnTheFrameOfAOneSecondTimerAndAction) {
    // `frame` is the first frame at which 1 s of scaled time has passed, 60 / (globalScale *
    // nodeScale) rounded up. For 0.75 and 1.5 the product is 1.125, and 60 / 1.125 = 53.3 gives
    // 54.
    struct Case {
        float globalScale, nodeScale;
        int frame;
    };
    for (const Case& c : {Case{1.f, 1.f, 60}, Case{0.75f, 1.f, 80}, Case{1.5f, 1.f, 40}, Case{1.f, 0.75f, 80},
                          Case{1.f, 1.5f, 40}, Case{0.75f, 1.5f, 54}}) {
        SCOPED_TRACE(testing::Message() << "global " << c.globalScale << ", node " << c.nodeScale);
        support::EngineHarness h;
        h.runScene();
        engine::Director* director = engine::Director::getInstance();
        director->getScheduler()->setTimeScale(c.globalScale);
        SkeletonNode* node = skeleton_test::makeArm();
        ASSERT_TRUE(node);
        h.runningScene()->addChild(node);
        node->setTimeScale(c.nodeScale);
        const uint64_t base = director->getTotalFrames();
        // Inside a step the director's count does not yet include that step, so one is added to
        // make the first step after `base` frame 1.
        auto frame = [&] { return static_cast<int>(director->getTotalFrames() - base) + 1; };
        int completed = 0, timer = 0, action = 0;
        node->setCompleteListener([&](TrackEntry*, int loops) {
            // At the faster scales several loops complete within the 120 steps; only the first is
            // to be compared.
            if (loops == 1) completed = frame();
        });
        // The loop, the timer and the action all begin here, before the first step, so they count
        // from the same frame.
        node->setAnimation(0, "rest", true);
        node->scheduleOnce([&](float) { timer = frame(); }, 1.f, "one second");
        node->runAction(engine::Sequence::create(engine::DelayTime::create(1.f),
                                                 engine::CallFunc::create([&] { action = frame(); })));
        h.step(120);
        EXPECT_EQ(completed, c.frame);
        // `frame` has the node's scale worked into it, so the timer and the action are compared
        // only where that scale is 1. A value left at 0 would mean that the callback did not fire
        // within the 120 steps.
        if (c.nodeScale == 1.f) {
            EXPECT_EQ(timer, c.frame);
            EXPECT_EQ(action, c.frame);
        }
        node->release();
    }
}

} // namespace
