/*
 * Checks the engine's node tree through its public calls: child order and lookup, transforms,
 * opacity and colour cascade, layer defaults, and the enter and exit hooks. Each test makes its
 * harness before it creates a node. The other tests build nodes and query them directly, while the
 * lifecycle test runs a scene and steps frames. That test uses a Node subclass which reports to a
 * log and a flag owned by the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/EngineHarness.h"

namespace {

using engine::Node;
using engine::Vec2;

std::string order(Node* parent) {
    std::string s;
    for (Node* c : parent->getChildren())
        s += c->getName();
    return s;
}

Node* named(const char* name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

TEST(NodeTreeTest, ChildrenOrderByZThenInsertion) {
    support::EngineHarness h;
    Node* root = Node::create();
    root->addChild(named("a"), 1);
    root->addChild(named("b"), -1);
    root->addChild(named("c"), 1);
    root->addChild(named("d"), 0);
    // b has -1 and d has 0, then a and c share 1 and stay in the order they were added.
    EXPECT_EQ(order(root), "bdac");
    root->getChildByName("a")->setLocalZOrder(1); // unchanged z keeps its place
    EXPECT_EQ(order(root), "bdac");
    root->getChildByName("d")->setLocalZOrder(1); // re-ordered: behind its new z-peers
    EXPECT_EQ(order(root), "bacd");
}

TEST(NodeTreeTest, LookupByNameAndTagIsDirectChildrenOnly) {
    support::EngineHarness h;
    Node* root = Node::create();
    Node* view = named("view");
    root->addChild(view, 0, 7);
    view->addChild(named("page1"), 0, 456);
    EXPECT_EQ(root->getChildByTag(7), view);
    EXPECT_EQ(root->getChildByName("page1"), nullptr);
    EXPECT_EQ(root->getChildByTag(456), nullptr);
    EXPECT_NE(root->findChildRecursive("page1"), nullptr);
    // The path names one child per level below root, so it must reach the same node as asking view
    // directly.
    EXPECT_EQ(support::EngineHarness::find("view/page1", root), view->getChildByName("page1"));
}

TEST(NodeTreeTest, TransformsAnchorRotationAndMirroring) {
    support::EngineHarness h;
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setRotation(90); // clockwise
    Node* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    // The child's origin is (10, 0) in the parent. The quarter turn makes that (0, -10), and the
    // parent's position brings it to (100, 40).
    Vec2 w = child->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(w.x, 100, 1e-4);
    EXPECT_NEAR(w.y, 40, 1e-4); // +x turned clockwise points down
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    Node* sized = Node::create();
    sized->setContentSize({100, 40});
    sized->setAnchorPoint({0.5f, 0.5f});
    sized->setPosition(200, 200);
    engine::Rect box = sized->getBoundingBox();
    // The anchor sits on the position: 200 - 0.5 * 100 = 150 and 200 - 0.5 * 40 = 180.
    EXPECT_FLOAT_EQ(box.origin.x, 150);
    EXPECT_FLOAT_EQ(box.origin.y, 180);
    sized->setIgnoreAnchorPointForPosition(true);
    EXPECT_FLOAT_EQ(sized->getBoundingBox().origin.x, 200);
    sized->setIgnoreAnchorPointForPosition(false);
    // Mirroring about the centre anchor covers the same span, and the box must still report a
    // positive width.
    sized->setScaleX(-1);
    box = sized->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 150);
    EXPECT_FLOAT_EQ(box.size.width, 100);
}

TEST(NodeTreeTest, OpacityAndColourCascade) {
    support::EngineHarness h;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(127);
    child->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 127);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setColor({170, 170, 170});
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B::WHITE);
    // The grey was set while the cascade was off, so turning it on must pass down a colour that is
    // already there.
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(170, 170, 170));
}

TEST(NodeTreeTest, LayersFillTheWindowAndIgnoreTheirAnchor) {
    support::EngineHarness h;
    auto* layer = engine::Layer::create();
    EXPECT_EQ(layer->getContentSize(), engine::Size(2208, 1242));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 204));
    EXPECT_EQ(dim->getOpacity(), 204);
    auto* box = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), 960, 200);
    EXPECT_EQ(box->getContentSize(), engine::Size(960, 200));
}

// Both pointers are borrowed and must outlive the node. destroyed may be null, but log is used
// unchecked by every hook.
struct Probe : Node {
    std::vector<std::string>* log;
    bool* destroyed;
    static Probe* make(std::vector<std::string>* log, bool* destroyed) {
        auto* p = new Probe();
        p->log = log;
        p->destroyed = destroyed;
        p->init();
        p->autorelease();
        return p;
    }
    ~Probe() override {
        if (destroyed) *destroyed = true;
    }
    void onEnter() override {
        Node::onEnter();
        log->push_back("enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log->push_back("finish");
    }
    // Logs before the base call, the reverse of the two enter hooks, which log after it.
    void onExit() override {
        log->push_back("exit");
        Node::onExit();
    }
};

TEST(NodeTreeTest, LifecycleHooksAndRemovalFromOwnStep) {
    support::EngineHarness h;
    engine::Scene* scene = h.runScene();
    std::vector<std::string> log;
    bool destroyed = false;
    Probe* p = Probe::make(&log, &destroyed);
    p->retain(); // kept across frames before it joins the scene
    // A timer set before the node runs waits until it enters.
    int ticks = 0;
    p->schedule([&](float) { ++ticks; }, "early");
    h.step(2);
    EXPECT_EQ(ticks, 0);
    scene->addChild(p);
    // The scene now holds the node, so the test gives up its own reference. Without this the node
    // would outlive its removal and destroyed would stay false.
    p->release();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "finish"}));
    h.step(2);
    EXPECT_EQ(ticks, 2);

    // The node takes itself out of the tree inside its own timer; it lives until the callback returns.
    bool aliveInside = false;
    p->scheduleOnce(
        [&, p](float) {
            p->removeFromParent();
            aliveInside = !destroyed;
            p->getName(); // still a valid object
        },
        0.f, "leave");
    h.step(2);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log.back(), "exit");
}

} // namespace
