/*
 * Lets action callbacks change the very lists being stepped: they stop their node's actions,
 * detach or destroy their own node, its layer or another node, and start new actions. The fixture
 * keeps one node in a running scene that holds its only reference, so removal normally means
 * destruction, reported through a flag the destructor sets. Tests step whole frames of 1/60 s and
 * then compare flags, counters captured by reference and node state. Once the flag is set the node
 * pointer is dead and only the flag and counters may be read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/EngineHarness.h"

namespace {

using namespace engine;

// Tells when it is destroyed.
struct Watched : Node {
    bool* destroyed = nullptr;
    static Watched* create(bool* flag) {
        Watched* n = createObject<Watched>();
        n->destroyed = flag;
        return n;
    }
    ~Watched() override {
        // The flag is written during destruction, so tests can learn of it without touching the
        // dead node.
        if (destroyed) *destroyed = true;
    }
};

class ActionsReentrancyTest : public ::testing::Test {
protected:
    support::EngineHarness h;
    bool destroyed = false;
    Watched* node = nullptr;
    void SetUp() override {
        h.runScene();
        node = Watched::create(&destroyed);
        h.runningScene()->addChild(node);
        h.step(1); // the auto-release pool lets go: the parent holds the only reference
        // A second reference would keep the node alive after removal, and the checks on the
        // destroyed flag would then fail for the wrong reason.
        ASSERT_EQ(node->getReferenceCount(), 1u);
    }
};

// The delay of 0.1 s is 6 frames, so the stop happens in the last of them. The move sits before
// the sequence in the list and the rotation after it, which covers both an action already stepped
// in that frame and one still to come.
TEST_F(ActionsReentrancyTest, CallStopsAllActionsOfItsOwnNode) {
    int after = 0;
    node->runAction(MoveBy::create(1.f, Vec2(100.f, 0.f)));
    node->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; })));
    node->runAction(RotateBy::create(1.f, 90.f)); // after the sequence in the node's list
    h.step(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    const Vec2 where = node->getPosition();
    const float rotation = node->getRotation();
    // Shows that the move really ran before it was stopped; otherwise the unchanged position below
    // would prove nothing.
    EXPECT_GT(where.x, 0.f);
    h.step(30);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getPosition(), where);
    EXPECT_EQ(node->getRotation(), rotation);
}

// Removal drops the scene's reference, the last one the test knows of, yet the node must survive
// until its callback returns. The rest of the sequence must not run, although it takes no time and
// would be due in the same frame.
TEST_F(ActionsReentrancyTest, NodeRemovedInItsOwnCallbackIsDestroyedAfterTheCallback) {
    bool aliveAfterRemoval = false;
    int after = 0;
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         node->removeFromParent();
                                         // Recorded in a local because the node can no longer be
                                         // asked once the frame is over.
                                         aliveAfterRemoval = !destroyed;
                                         node->setPosition(1.f, 2.f); // still a node here
                                     }),
                                     CallFunc::create([&] { ++after; })));
    h.step(3);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(after, 0);
    // More frames after the destruction would bring out an entry still pointing at the dead node.
    h.step(5);
}

TEST_F(ActionsReentrancyTest, RemovingTheLayerHoldingTheNodeFromItsCallback) {
    Layer* layer = Layer::create();
    h.runningScene()->addChild(layer);
    bool childDestroyed = false;
    Watched* child = Watched::create(&childDestroyed);
    layer->addChild(child);
    // Lets the pool drop its references, so that removing the layer is enough to destroy both the
    // layer and the child.
    h.step(1);
    bool aliveAfterRemoval = false;
    child->runAction(Sequence::create(CallFunc::create([&] {
                                          layer->removeFromParent();
                                          aliveAfterRemoval = !childDestroyed;
                                          // The cleanup reaches the child at once, inside the
                                          // callback, so the move that follows in the sequence
                                          // never starts.
                                          EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
                                      }),
                                      MoveBy::create(1.f, Vec2(5.f, 5.f))));
    h.step(1);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(childDestroyed);
    h.step(5);
}

TEST_F(ActionsReentrancyTest, RemoveSelfAsTheLastStepOfASequenceOnTheNode) {
    node->runAction(Sequence::create(FadeOut::create(0.1f), RemoveSelf::create()));
    h.step(5);
    // The fade takes 6 frames, so after 5 the removal is not yet due; the sixth ends the fade and
    // removes the node in one go.
    EXPECT_FALSE(destroyed);
    h.step(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(h.runningScene()->getChildrenCount(), 0u);
    h.step(2);
}

TEST_F(ActionsReentrancyTest, RemoveSelfWithoutCleanupKeepsTheNodeRunnable) {
    // Removal gives up the scene's reference, so this one keeps the node alive until the release
    // below destroys it at once.
    node->retain();
    int after = 0;
    node->runAction(Sequence::create(RemoveSelf::create(false), CallFunc::create([&] { ++after; })));
    h.step(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(after, 1); // not cleaned up: the sequence goes on (its node is paused only from the next frame)
    node->release();
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionsReentrancyTest, CallRunsANewSequenceOnTheSameNode) {
    int done = 0;
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10.f, 0.f)), CallFunc::create([&] {
                                         node->runAction(
                                             Sequence::create(MoveBy::create(0.1f, Vec2(0.f, 10.f)),
                                                              CallFunc::create([&] { ++done; })));
                                     })));
    // The two moves take 6 frames each. The 2 spare frames leave open whether the new sequence
    // starts in the frame that adds it or in the next.
    h.step(14);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 10.f, 1e-4f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsReentrancyTest, EffectThatStopsItselfAndStartsAgain) {
    int shots = 0;
    std::function<void()> fire = [&] {
        node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                             ++shots;
                                             // The stop has to come before the restart, or it
                                             // would also end the sequence just started. The third
                                             // shot starts nothing, so the list ends up empty.
                                             node->stopAllActions();
                                             if (shots < 3) fire();
                                         }),
                                         MoveBy::create(0.f, Vec2(1000.f, 0.f)))); // never reached
    };
    fire();
    h.step(60);
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(node->getPositionX(), 0.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsReentrancyTest, RollingNumberStoppedFromItsOwnCallback) {
    int value = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.01f), CallFunc::create([&] {
                                                               // A frame of 1/60 s holds more than one round of
                                                               // 0.01 s. Round 37 ends at 0.37 s, in frame 23,
                                                               // which reaches 0.383 s and has room for round 38;
                                                               // the stop must therefore take effect inside the
                                                               // frame.
                                                               if (++value == 37) node->stopAllActions();
                                                           }))));
    h.step(60);
    EXPECT_EQ(value, 37);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // The same shape stopped by its tag.
    int ticks = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.005f), CallFunc::create([&] {
                                                               // The fifth tick falls at 0.025 s, within the second
                                                               // frame, which has time for a sixth.
                                                               if (++ticks == 5) node->stopActionByTag(1234);
                                                           }))))
        ->setTag(1234);
    h.step(10);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(node->getActionByTag(1234), nullptr);
}

TEST_F(ActionsReentrancyTest, CallbackStopsOrDestroysAnotherNodesActionsInTheSameFrame) {
    bool otherDestroyed = false;
    Watched* other = Watched::create(&otherDestroyed);
    h.runningScene()->addChild(other);
    h.step(1);
    int otherCalls = 0;
    // The node's actions step before the other's: removed in the same pass, the other's actions never run.
    node->runAction(CallFunc::create([&] { other->removeFromParent(); }));
    other->runAction(CallFunc::create([&] { ++otherCalls; }));
    h.step(1);
    EXPECT_TRUE(otherDestroyed);
    EXPECT_EQ(otherCalls, 0);

    // A node built but not yet added (its actions wait) whose owner lets go of it during the pass.
    bool heldDestroyed = false;
    Watched* held = Watched::create(&heldDestroyed);
    // Without a parent, only this reference keeps the node once the step below empties the pool.
    // Releasing it in the callback destroys the node immediately, so its waiting actions hold no
    // reference to it.
    held->retain();
    held->runAction(MoveBy::create(1.f, Vec2(1.f, 1.f)));
    h.step(1);
    node->runAction(CallFunc::create([&] {
        held->release();
        EXPECT_TRUE(heldDestroyed);
    }));
    h.step(1);
    EXPECT_TRUE(heldDestroyed);

    // One action stopping a later one of the same node before it steps.
    int later = 0;
    node->runAction(CallFunc::create([&] { node->stopActionByTag(5); }));
    // The tag is set before any step, so the action ahead of it in the list can already find and
    // stop it.
    node->runAction(CallFunc::create([&] { ++later; }))->setTag(5);
    h.step(2);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(destroyed);
}

TEST_F(ActionsReentrancyTest, CleaningUpAParentStopsTheSubtreesActions) {
    Node* child = Node::create();
    node->addChild(child);
    int calls = 0;
    child->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })));
    // The node goes after 3 frames, while the child's callback would be due after 6; the 20 frames
    // stepped would show it if cleanup missed the child.
    node->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create()));
    h.step(20);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(calls, 0);
}

} // namespace
