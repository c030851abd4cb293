// The wait overlay: what it shows, that it blocks every touch below it, and that one dismiss always leaves
// a usable screen.
#include <cmath>

#include <gtest/gtest.h>

#include "bridge/JavaStandIn.h"
#include "core/LoadingView.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/ui/Button.h"
#include "hub/MainScene.h"
#include "support/GameHarness.h"

namespace {

class LoadingViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = game.runScene();
        button = engine::ui::Button::create("LoadingScene/startBtn.png");
        ASSERT_NE(button, nullptr);
        button->setContentSize(engine::Size(400, 200));
        button->setPosition(1104, 621);
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        scene->addChild(button);
        game.step();
    }

    // Compares the whole argument list, so only a call with this message as its single argument
    // counts.
    std::size_t alerts(const std::string& message) const {
        std::size_t n = 0;
        for (const auto& call : bridge::JavaStandIn::instance().calls())
            if (call.method == "showAlert" && call.args == std::vector<std::string>{message}) ++n;
        return n;
    }

    support::GameHarness game;
    engine::Scene* scene = nullptr;
    engine::ui::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(LoadingViewTest, DimsTheScreenAndTurnsARingOfSixteenFadingDots) {
    LoadingView::show(scene);
    LoadingView* view = LoadingView::current();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), scene);
    EXPECT_EQ(view->getLocalZOrder(), 0);

    ASSERT_EQ(view->getChildrenCount(), 1u);
    auto* dim = dynamic_cast<engine::LayerColor*>(view->getChildren().at(0));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getOpacity(), 100);
    EXPECT_EQ(dim->getContentSize().width, 2208);
    EXPECT_EQ(dim->getContentSize().height, 1242);

    engine::Node* ring = dim->getChildren().at(0);
    EXPECT_EQ(ring->getContentSize().width, 200);
    EXPECT_EQ(ring->getPosition(), engine::Vec2(1104, 621));
    auto* batch = dynamic_cast<engine::SpriteBatchNode*>(ring->getChildren().at(0));
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 29);
    ASSERT_EQ(batch->getChildrenCount(), 16u);
    for (int i = 0; i < 16; ++i) {
        engine::Node* dot = batch->getChildren().at(i);
        // The division is done in double: with integers, i / 15 would be 0 for every dot but the
        // last. The cast then cuts the fraction off.
        EXPECT_EQ(dot->getOpacity(), static_cast<int>(i / 15.0 * 255)) << i;
        // Dots stand 18 degrees apart, so sixteen of them cover 0 to 270 degrees and leave a
        // quarter of the circle open. The centre (100, 100) is half the ring's width of 200; dot
        // 5, at 90 degrees, sits at (100, 300).
        const double angle = i * 18 * 0.017453292;
        EXPECT_NEAR(dot->getPositionX(), 100 + 200 * std::cos(angle), 1e-3) << i;
        EXPECT_NEAR(dot->getPositionY(), 100 + 200 * std::sin(angle), 1e-3) << i;
    }
    EXPECT_EQ(batch->getChildren().at(0)->getOpacity(), 0);
    EXPECT_EQ(batch->getChildren().at(15)->getOpacity(), 255);

    game.stepSeconds(1.25);
    // fmod drops whole turns, so only the angle within a turn is checked; the tolerance leaves
    // room for time advancing in frames.
    EXPECT_NEAR(std::fmod(ring->getRotation(), 360.f), 90.f, 0.5f);
}

TEST_F(LoadingViewTest, SwallowsEveryTouchUntilDismissed) {
    LoadingView::show(scene);
    game.tap(1104, 621);
    game.tap(10, 10);
    EXPECT_EQ(clicks, 0);

    LoadingView::dismiss(true);
    EXPECT_EQ(LoadingView::current(), nullptr);
    game.step();
    game.tap(1104, 621);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(alerts("网络错误"), 0u);
}

TEST_F(LoadingViewTest, FailedDismissAlertsEvenWithoutAnOverlay) {
    LoadingView::dismiss(true);
    EXPECT_EQ(alerts("网络错误"), 0u);
    LoadingView::dismiss(false);
    EXPECT_EQ(alerts("网络错误"), 1u);

    LoadingView::show(scene);
    LoadingView::dismiss(false);
    EXPECT_EQ(alerts("网络错误"), 2u);
    // No frame has been stepped since the dismiss, so the overlay left the scene within the call
    // and only the button remains.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(LoadingViewTest, ASecondShowReplacesTheFirstSoOneDismissClearsTheScreen) {
    LoadingView::show(scene);
    LoadingView::show(scene);
    game.step();
    EXPECT_EQ(scene->getChildrenCount(), 2u); // the button and one overlay
    LoadingView::dismiss(true);
    game.step();
    game.tap(1104, 621);
    EXPECT_EQ(clicks, 1);
}

TEST_F(LoadingViewTest, OverlayGoneWithItsSceneIsForgotten) {
    LoadingView::show(scene);
    // The new scene replaces the one from SetUp, so `scene` and `button` must not be used after
    // this.
    game.runScene();
    game.step(2);
    EXPECT_EQ(LoadingView::current(), nullptr);
    LoadingView::dismiss(false);
    EXPECT_EQ(alerts("网络错误"), 1u);
}

TEST_F(LoadingViewTest, WithoutParentItGoesOnTheHubOrNowhere) {
    // The running scene is the plain one from SetUp, without a hub, so there is nothing to attach
    // to.
    LoadingView::show(nullptr);
    EXPECT_EQ(LoadingView::current(), nullptr);

    engine::Scene* hubScene = game.runScene(MainScene::createScene());
    game.step();
    MainScene* hub = MainScene::currentScene();
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->getParent(), hubScene);
    LoadingView::show(nullptr);
    ASSERT_NE(LoadingView::current(), nullptr);
    // The parent is the hub layer itself, not the scene that holds it.
    EXPECT_EQ(LoadingView::current()->getParent(), hub);
    LoadingView::dismiss(true);
}

} // namespace
