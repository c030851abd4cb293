/*
 * Sends simulated touches through the engine's event dispatcher and compares the exact order in
 * which listeners hear them. Recorder builds the listeners, and their callbacks append short
 * entries such as "front:began1" to one shared log, so one string comparison covers who heard,
 * what and when. The fixture starts a scene with two overlapping candidates, and each test
 * registers listeners, drives the harness and then reads the log. Later tests hide or remove nodes
 * and listeners, some from inside a handler that is still running.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "support/EngineHarness.h"

namespace {

using engine::EventListenerTouchAllAtOnce;
using engine::EventListenerTouchOneByOne;
using engine::Node;

// The callbacks capture this Recorder by pointer, so it has to stay alive and in place for as long
// as touches are being delivered.
struct Recorder {
    std::vector<std::string> log;
    // The claim value becomes the answer of onTouchBegan and decides whether this listener gets
    // the rest of the touch. The listener is returned so that a test can replace one of its
    // callbacks after registration.
    EventListenerTouchOneByOne* oneByOne(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](engine::Touch* t, engine::Event*) {
            log.push_back(name + ":began" + std::to_string(t->getId()));
            return claim;
        };
        l->onTouchMoved = [this, name](engine::Touch* t, engine::Event*) {
            log.push_back(name + ":moved" + std::to_string(t->getId()));
        };
        l->onTouchEnded = [this, name](engine::Touch* t, engine::Event*) {
            log.push_back(name + ":ended" + std::to_string(t->getId()));
        };
        // Ties the listener to the node: its turn follows the node's place in the scene graph, and
        // its lifetime follows the node's.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                                      node);
        return l;
    }
    void allAtOnce(Node* node) {
        auto* l = EventListenerTouchAllAtOnce::create();
        // Builds one callback per phase. The captured pointer refers to a string literal, so it
        // outlives this function. Ids are run together: touches 1 and 2 in one call would give
        // "all:began12".
        auto list = [this](const char* what) {
            return [this, what](const std::vector<engine::Touch*>& touches, engine::Event*) {
                std::string s = std::string("all:") + what;
                for (auto* t : touches)
                    s += std::to_string(t->getId());
                log.push_back(s);
            };
        };
        l->onTouchesBegan = list("began");
        l->onTouchesMoved = list("moved");
        l->onTouchesEnded = list("ended");
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                                      node);
    }
};

class TouchDispatchTest : public ::testing::Test {
protected:
    support::EngineHarness h;
    Recorder rec;
    Node* back = nullptr;
    Node* front = nullptr;
    // The front node is added first but with the higher z order, 10 against 1, so hearing a touch
    // first can't be an effect of insertion order.
    void SetUp() override {
        h.runScene();
        back = Node::create();
        front = Node::create();
        h.runningScene()->addChild(front, 10);
        h.runningScene()->addChild(back, 1);
    }
};

TEST_F(TouchDispatchTest, FrontMostFirstAndSwallowingHidesTheTouch) {
    // Registered in the opposite order to the expected one: back comes first here, yet front must
    // be asked first. Since front claims and swallows, neither back nor the all-at-once listener
    // on the scene may leave an entry.
    rec.oneByOne(back, "back", true, false);
    rec.oneByOne(front, "front", true, true);
    rec.allAtOnce(h.runningScene());
    h.touchBegin(1, 10, 10);
    h.touchMove(1, 20, 10);
    h.touchEnd(1, 20, 10);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"front:began1", "front:moved1", "front:ended1"}));
}

TEST_F(TouchDispatchTest, ClaimWithoutSwallowLetsOthersHear) {
    rec.oneByOne(front, "front", true, false); // claims every touch but does not swallow
    rec.oneByOne(back, "back", false, true);   // looks, does not claim
    rec.allAtOnce(h.runningScene());
    h.touchBegin(1, 10, 10);
    h.touchEnd(1, 10, 10);
    // Back is set to swallow but refuses the touch, so its swallowing has no effect: "all:began1"
    // still arrives and there is no "back:ended1". One-by-one listeners are served before
    // all-at-once ones in both phases.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"front:began1", "back:began1", "all:began1", "front:ended1",
                                                 "all:ended1"}));
}

TEST_F(TouchDispatchTest, MultiTouchAndMovedListsOnlyWhatMoved) {
    rec.allAtOnce(h.runningScene());
    h.touchBegin(1, 100, 100);
    h.touchBegin(2, 1800, 100);
    // Touch 1 is still down but did not move, so the list handed to the listener holds touch 2
    // alone: "all:moved2", not "all:moved12".
    h.touchesMove({{2, {1810, 100}}});
    h.touchEnd(1, 100, 100);
    h.touchEnd(2, 1810, 100);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"all:began1", "all:began2", "all:moved2", "all:ended1",
                                                 "all:ended2"}));
}

TEST_F(TouchDispatchTest, InvisibleOrDetachedNodesHearNothingAndListenersDieWithTheirNode) {
    rec.oneByOne(front, "front", true, true);
    Node* child = Node::create();
    back->addChild(child);
    rec.oneByOne(child, "child", true, true);
    front->setVisible(false);
    back->setVisible(false); // the child's ancestor is hidden
    h.touchBegin(1, 0, 0);
    h.touchEnd(1, 0, 0);
    EXPECT_TRUE(rec.log.empty());
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Counted while both listeners are registered. Removing front must lower the count by exactly
    // one, because the child's listener stays with its node.
    const auto before = dispatcher->listenerCount();
    front->removeFromParent();
    h.step(); // the pool lets go of it
    EXPECT_EQ(dispatcher->listenerCount(), before - 1);
}

TEST_F(TouchDispatchTest, AHandlerMayRemoveItsOwnNode) {
    auto* l = rec.oneByOne(front, "front", true, true);
    // Replaces the recording callback after registration. The node is detached while its own
    // listener is being called, so the dispatcher has to get through the rest of the touch without
    // relying on it.
    l->onTouchEnded = [this](engine::Touch*, engine::Event*) { front->removeFromParent(); };
    h.touchBegin(1, 0, 0);
    h.touchEnd(1, 0, 0);
    h.step();
    // Back is the one child left in the scene.
    EXPECT_EQ(h.runningScene()->getChildrenCount(), 1u);
}

// A button that switches its own touch off when tapped: its listener goes while the touch is being handed
// out, and the all-at-once listeners still hear the touch's end.
TEST_F(TouchDispatchTest, AHandlerMayRemoveItsOwnListener) {
    // Not swallowing matters here: otherwise the all-at-once listener would hear nothing and the
    // final check could not tell whether delivery went on after the removal.
    auto* l = rec.oneByOne(front, "front", true, false);
    l->onTouchEnded = [l](engine::Touch*, engine::Event*) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(l);
    };
    rec.allAtOnce(back);
    h.touchBegin(1, 0, 0);
    h.touchEnd(1, 0, 0);
    h.step();
    EXPECT_EQ(rec.log.back(), "all:ended1");
}

} // namespace
