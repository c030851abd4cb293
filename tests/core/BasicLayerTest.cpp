// The pop-up base: close delegate, modal barrier, fades, the button-press action and the level-up hiding.
#include <gtest/gtest.h>

#include "core/BasicLayer.h"
#include "core/UIButtonAction.h"
#include "core/closeLayerDelegate.h"
#include "engine/AudioEngine.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "support/GameHarness.h"

namespace {

// Runs the pop-up base layer inside a harness scene. Tests add layers, buttons and plain nodes,
// let time pass by frames or seconds, then read back scale, opacity, visibility, clicks and
// recorded sound effects. The fixture starts the scene before a test body runs, so nodes added to
// it can be ticked and tapped. Closing is observed through a delegate that only counts its calls,
// and level-up hiding through the shared notification centre.
struct Opener : closeLayerDelegate {
    virtual ~Opener() = default;
    int closes = 0;
    void closeButton() override { ++closes; }
};

class BasicLayerTest : public ::testing::Test {
protected:
    void SetUp() override { scene = game.runScene(); }

    // The position matches the point the tests tap, so two buttons made here overlap and only the
    // touch order decides which one counts. The counter is captured by address and must outlive
    // the button's clicks.
    engine::ui::Button* addButton(engine::Node* parent, int* clicks) {
        auto* b = engine::ui::Button::create("LoadingScene/startBtn.png");
        b->setContentSize(engine::Size(400, 200));
        b->setPosition(1104, 621);
        b->addClickEventListener([clicks](engine::Ref*) { ++*clicks; });
        parent->addChild(b);
        return b;
    }

    // A running total of recorded effects, so a test expects 1 after the first press and 3 after
    // the third.
    static std::size_t effectsPlayed() {
        return engine::AudioEngine::getInstance()->countOf(engine::AudioEvent::Action::PlayEffect);
    }

    support::GameHarness game;
    engine::Scene* scene = nullptr;
};

TEST_F(BasicLayerTest, ButtonPressDipsToEightTenthsAndComesBack) {
    struct Case {
        float scale;
        float dip;
    };
    for (const Case c : {Case{1.f, 0.8f}, Case{2.f, 1.6f}, Case{0.5f, 0.4f}}) {
        auto* node = engine::Node::create();
        node->setScale(c.scale);
        scene->addChild(node);
        node->runAction(UIButtonAction::createBtnClick(c.scale));
        game.stepSeconds(0.1);
        EXPECT_FLOAT_EQ(node->getScale(), c.dip);
        game.stepSeconds(0.1);
        EXPECT_FLOAT_EQ(node->getScale(), c.scale);
        // At 0.2 s the scale is back, for example 2 to 1.6 to 2, yet the action is still
        // registered. It is checked as gone one frame after the 0.3 s mark.
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        game.stepSeconds(0.1);
        EXPECT_FLOAT_EQ(node->getScale(), c.scale);
        game.step();
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(BasicLayerTest, CloseButtonTellsTheDelegateWhenThereIsOne) {
    BasicLayer* layer = BasicLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->clickButton(nullptr); // nobody to tell
    Opener opener;
    // The layer is handed the address of a local object, so the opener has to stay alive for as
    // long as clicks can reach it.
    layer->setDelegate(&opener);
    EXPECT_EQ(layer->getDelegate(), &opener);
    layer->clickButton(nullptr);
    EXPECT_EQ(opener.closes, 1);
}

TEST_F(BasicLayerTest, ModalLayerBlocksWhatLiesBelowButNotItsOwnWidgets) {
    int below = 0;
    int own = 0;
    addButton(scene, &below);
    BasicLayer* layer = BasicLayer::create();
    scene->addChild(layer);
    layer->ignoreTouch();
    game.step();
    game.tap(1104, 621);
    EXPECT_EQ(below, 0);

    // Same spot as the button below, but a child of the modal layer: the barrier must let this tap
    // through to its own child and still keep it from the scene's button.
    addButton(layer, &own);
    game.step();
    game.tap(1104, 621);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(below, 0);
}

TEST_F(BasicLayerTest, PressHandlerActsOnTouchBeganOnly) {
    BasicLayer* layer = BasicLayer::create();
    scene->addChild(layer);
    auto* button = engine::ui::Button::create("LoadingScene/startBtn.png");
    layer->addChild(button);
    game.step();

    using Type = engine::ui::Widget::TouchEventType;
    for (Type t : {Type::MOVED, Type::ENDED, Type::CANCELED}) {
        layer->touchBtnAnimation(button, t);
        EXPECT_EQ(effectsPlayed(), 0u);
        EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    }

    layer->touchBtnAnimation(button, Type::BEGAN);
    EXPECT_EQ(effectsPlayed(), 1u);
    game.stepSeconds(0.05);
    // A second press restarts the action from the current scale.
    layer->touchBtnAnimation(button, Type::BEGAN);
    // One action, not two: the new press replaces the running one, so they cannot both drive the
    // scale.
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    game.stepSeconds(0.1);
    // The dip still ends at 0.8 of the full scale, not 0.8 of the partly shrunk scale at the
    // second press, so quick presses do not shrink the button step by step.
    EXPECT_FLOAT_EQ(button->getScale(), 0.8f);

    auto* plain = engine::Node::create();
    layer->addChild(plain);
    // A node that is no button still gets the press sound, the third so far, but no scaling
    // action.
    layer->touchBtnAnimation(plain, Type::BEGAN);
    EXPECT_EQ(effectsPlayed(), 3u);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(BasicLayerTest, PanelFadesInAndOutAsAWhole) {
    BasicLayer* layer = BasicLayer::create();
    scene->addChild(layer);
    auto* panel = engine::Node::create();
    auto* child = engine::Node::create();
    panel->addChild(child);
    layer->addChild(panel);
    layer->enterAction(panel);
    // The fade-in sets the panel to 0 at once, before a frame passes, and the child's displayed
    // opacity follows its parent.
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    game.stepSeconds(0.2);
    EXPECT_EQ(panel->getOpacity(), 255);
    layer->dropOutAction(panel);
    game.stepSeconds(0.1);
    // Halfway through the 0.2 s fade-out 255 has dropped to about 127.5; the tolerance of 2 takes
    // up rounding and frame steps.
    EXPECT_NEAR(child->getDisplayedOpacity(), 128, 2);
    game.stepSeconds(0.1);
    EXPECT_EQ(panel->getOpacity(), 0);
    // Fading out does not detach the panel, so a caller that wants it gone must remove it.
    EXPECT_EQ(panel->getParent(), layer);
}

TEST_F(BasicLayerTest, LevelUpAlertHidesObservingLayersOnly) {
    auto* centre = engine::NotificationCenter::getInstance();
    BasicLayer* watching = BasicLayer::create();
    BasicLayer* other = BasicLayer::create();
    scene->addChild(watching);
    scene->addChild(other);
    watching->addLevelUPObserver();

    centre->postNotification(BasicLayer::kShowLevelUpNotification);
    EXPECT_FALSE(watching->isVisible());
    EXPECT_TRUE(other->isVisible());
    // This post also passes the scene while the first passed nothing; the layer has to answer both
    // forms.
    centre->postNotification(BasicLayer::kHideLevelUpNotification, scene);
    EXPECT_TRUE(watching->isVisible());

    // A destroyed layer hears nothing more.
    watching->removeFromParent();
    game.step();
    // A registration left behind here would let the next post call into a layer that no longer
    // exists.
    EXPECT_EQ(centre->observerCount(BasicLayer::kShowLevelUpNotification), 0u);
    centre->postNotification(BasicLayer::kShowLevelUpNotification);
}

} // namespace
