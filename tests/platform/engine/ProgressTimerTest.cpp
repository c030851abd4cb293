/*
 * Checks how a progress timer turns a percentage into the visible part of its sprite, as a
 * rectangle for bars and as a swept angle for rings. The bar test reads the computed rectangle
 * alone, while the ring test also renders the scene and samples pixels on both sides of the
 * centre. The fixture declares the image sizes that the expected numbers rest on.
 */
#include <gtest/gtest.h>

#include "VisualTestFixture.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using engine::ProgressTimer;
using engine::Rect;
using engine::Vec2;

namespace {

class ProgressTimerTest : public visual_test::VisualTest {
protected:
    void SetUp() override {
        VisualTest::SetUp();
        writeImageSizes(R"({"bar.png": [200, 40], "ring.png": [100, 100]})");
    }
};

TEST_F(ProgressTimerTest, BarCoversTheShareFromItsMidpoint) {
    ProgressTimer* bar = ProgressTimer::create(engine::Sprite::create("bar.png"));
    ASSERT_NE(bar, nullptr);
    bar->setType(ProgressTimer::Type::BAR);
    // Midpoint x 0 anchors the bar at its left edge, and a change rate of (1, 0) lets only the
    // width follow the percentage.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    EXPECT_EQ(bar->getContentSize(), engine::Size(200, 40));
    struct Case {
        float percent;
        bool reverse;
        Rect visible;
    };
    // Reversing fills from the opposite edge: at 50 % the 100 visible units start at x 100, and at
    // 0 % the empty rectangle sits at x 200, the right end.
    const Case cases[] = {
        {0, false, Rect(0, 0, 0, 40)},     {50, false, Rect(0, 0, 100, 40)},
        {100, false, Rect(0, 0, 200, 40)}, {0, true, Rect(200, 0, 0, 40)},
        {50, true, Rect(100, 0, 100, 40)}, {100, true, Rect(0, 0, 200, 40)},
        {150, false, Rect(0, 0, 200, 40)}, // clamped
        {-5, false, Rect(0, 0, 0, 40)},
    };
    for (const Case& c : cases) {
        bar->setReverseDirection(c.reverse);
        bar->setPercentage(c.percent);
        EXPECT_EQ(bar->getVisibleRect(), c.visible) << c.percent << "% reverse " << c.reverse;
    }
    // A centred midpoint grows both ways; a vertical rate grows upward from the bottom.
    bar->setReverseDirection(false);
    bar->setMidpoint(Vec2(0.5f, 0));
    bar->setPercentage(50);
    // Half of 200 is 100, centred on x 100, hence 50 to 150.
    EXPECT_EQ(bar->getVisibleRect(), Rect(50, 0, 100, 40));
    bar->setBarChangeRate(Vec2(0, 1));
    EXPECT_EQ(bar->getVisibleRect(), Rect(0, 0, 200, 20));
}

TEST_F(ProgressTimerTest, RadialSweepsFromTwelveOClock) {
    ProgressTimer* ring = ProgressTimer::create(engine::Sprite::create("ring.png"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getType(), ProgressTimer::Type::RADIAL);
    for (auto [percent, angle] : {std::pair{0.f, 0.f}, {50.f, 180.f}, {100.f, 360.f}}) {
        ring->setPercentage(percent);
        EXPECT_FLOAT_EQ(ring->getSweptAngle(), angle) << percent;
    }
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);

    // Drawn: at 50 % clockwise the right half shows and the left does not; reversed, the other way round.
    engine::Scene* scene = harness().runScene();
    ring->setPosition(Vec2(100, 100));
    scene->addChild(ring);
    engine::Renderer renderer(engine::Size(200, 200));
    // The mask drops alpha, so a pixel counts as lit when any colour channel is above zero.
    auto lit = [&](int x, int y) { return (renderer.getPixel(x, y) & 0xffffff) != 0; };
    ring->setPercentage(50);
    renderer.render(scene);
    // The ring spans x 50 to 150, so 125 and 75 lie well inside its right and left halves.
    EXPECT_TRUE(lit(125, 100));
    EXPECT_FALSE(lit(75, 100));
    ring->setReverseDirection(true);
    renderer.render(scene);
    EXPECT_FALSE(lit(125, 100));
    EXPECT_TRUE(lit(75, 100));
    ring->setPercentage(0);
    renderer.render(scene);
    EXPECT_FALSE(lit(75, 100));
    ring->setPercentage(100);
    renderer.render(scene);
    EXPECT_TRUE(lit(75, 100));
    EXPECT_TRUE(lit(125, 100));
}

} // namespace
