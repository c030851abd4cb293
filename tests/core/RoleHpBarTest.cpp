/*
 * Checks how the HP bar turns a fraction and a number of layers into a fill percentage, a choice
 * of images and a second of visibility. The fixture writes a small image table into a temporary
 * directory, points the file utilities at it and puts one bar into a running scene. The tests then
 * call updateWithValue and read the bar's children back, stepping frames where time matters. The
 * texture cache outlives a single test, so it is emptied before and after each one.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "core/RoleHpBar.h"
#include "engine/FileUtils.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "support/EngineHarness.h"
#include "support/TempDir.h"

namespace {

// A resource root whose image table has the frame and the layer images 0..3 only.
class RoleHpBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table must exist before the resource root is pointed at it and the bar looks up its
        // images.
        std::ofstream(m_root / "images.json") << R"({"HPBar/bg.png": [120, 16], "HPBar/bar0.png": [116, 12],
            "HPBar/bar1.png": [116, 12], "HPBar/bar2.png": [116, 12], "HPBar/bar3.png": [116, 12]})";
        engine::FileUtils::getInstance()->setResourceRoot(m_root.path() + "/");
        engine::TextureCache::getInstance()->removeAllTextures();
        m_scene = m_harness.runScene();
        m_bar = new RoleHpBar();
        ASSERT_TRUE(m_bar->init());
        m_scene->addChild(m_bar);
        // Gives up the reference that came with `new`. The scene holds the bar by now; released
        // before addChild, it would be destroyed.
        m_bar->release();
        ASSERT_TRUE(m_bar->initWithBgSpriteAndProgBar("HPBar/bg.png", "HPBar/bar0.png"));
    }
    void TearDown() override { engine::TextureCache::getInstance()->removeAllTextures(); }

    float percentage() const { return m_bar->getProgressBar()->getPercentage(); }

    support::EngineHarness m_harness;
    support::TempDir m_root{"hpbar"};
    engine::Scene* m_scene = nullptr;
    RoleHpBar* m_bar = nullptr;
};

TEST_F(RoleHpBarTest, StartsHiddenAndFullWithItsThreeChildrenInDrawingOrder) {
    EXPECT_FALSE(m_bar->isVisible());
    EXPECT_FLOAT_EQ(percentage(), 100.f);
    const auto& children = m_bar->getChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children.at(0), m_bar->getBgSprite());
    EXPECT_EQ(children.at(1), m_bar->getLowerLayerSprite());
    EXPECT_EQ(children.at(2), m_bar->getProgressBar());
    EXPECT_FALSE(m_bar->getLowerLayerSprite()->isVisible());
    EXPECT_EQ(m_bar->getProgressBar()->getType(), engine::ProgressTimer::Type::BAR);
    // The fixed point is the middle of the left edge and only the width changes, so the bar
    // empties towards the left.
    EXPECT_EQ(m_bar->getProgressBar()->getMidpoint(), engine::Vec2(0.f, 0.5f));
    EXPECT_EQ(m_bar->getProgressBar()->getBarChangeRate(), engine::Vec2(1.f, 0.f));
}

TEST_F(RoleHpBarTest, PlainBarShowsTheFractionForOneSecond) {
    m_bar->updateWithValue(0.25f, false, 1);
    EXPECT_TRUE(m_bar->isVisible());
    EXPECT_FLOAT_EQ(percentage(), 25.f);
    // One second is 60 steps; the checks at 59 and 61 leave a step of room on either side.
    m_harness.step(59);
    EXPECT_TRUE(m_bar->isVisible());
    m_harness.step(2);
    EXPECT_FALSE(m_bar->isVisible());
}

TEST_F(RoleHpBarTest, ANewUpdateRestartsTheSecond) {
    m_bar->updateWithValue(0.8f, false, 1);
    m_harness.stepSeconds(0.5);
    m_bar->updateWithValue(0.6f, false, 1);
    // By now 1.4 s have passed since the first update but only 0.9 s since the second, so a timer
    // left over from the first would have hidden the bar.
    m_harness.stepSeconds(0.9);
    EXPECT_TRUE(m_bar->isVisible());
    m_harness.stepSeconds(0.2);
    EXPECT_FALSE(m_bar->isVisible());
}

// `percentage` is the fill of the topmost layer that is in use, not of the whole bar. `lowerImage`
// is compared only when `lowerShown` is set.
struct LayerCase {
    float fraction;
    int layers;
    bool lowerShown;
    const char* lowerImage;
    const char* progressImage;
    float percentage;
};

// The fraction times the number of layers gives the full layers and a remainder. 0.6 of 4 is 2.4:
// layers 0 and 1 are full, so image 1 lies below and image 2 is filled to 40 %. 0.1 of 4 is 0.4,
// with no full layer to show below. 0.95 of 11 is 10.45, so the fill is 45 %.
TEST_F(RoleHpBarTest, LayeredBarSplitsTheFractionIntoLayers) {
    const LayerCase cases[] = {
        {0.6f, 4, true, "HPBar/bar1.png", "HPBar/bar2.png", 40.f},
        {0.1f, 4, false, "", "HPBar/bar0.png", 40.f},
        // Full HP: the lower layer shows the top image full, the progress bar the next one at 0 %; with no
        // "bar4.png" among the images the highest one stands in.
        {1.f, 4, true, "HPBar/bar3.png", "HPBar/bar3.png", 0.f},
        // Eleven layers (an endless floor far up) with images only up to 3: the highest one stands in.
        {0.95f, 11, true, "HPBar/bar3.png", "HPBar/bar3.png", 45.f},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fraction << " of " << c.layers << " layers");
        // One bar goes through the cases in turn, so the second also shows that a lower layer left
        // visible by the first is hidden again.
        m_bar->updateWithValue(c.fraction, true, c.layers);
        EXPECT_EQ(m_bar->getLowerLayerSprite()->isVisible(), c.lowerShown);
        if (c.lowerShown) {
            EXPECT_EQ(m_bar->getLowerLayerImage(), c.lowerImage);
        }
        EXPECT_EQ(m_bar->getProgressImage(), c.progressImage);
        // Taking the whole layers off a float product costs some digits, hence the tolerance.
        EXPECT_NEAR(percentage(), c.percentage, 1e-3);
        EXPECT_NE(m_bar->getProgressBar()->getSprite()->getTexture(), nullptr);
    }
}

TEST_F(RoleHpBarTest, StaysSoundWithNoLayersNotANumberOrOutOfRange) {
    m_bar->updateWithValue(0.5f, true, 0); // no layers: the plain bar
    EXPECT_FLOAT_EQ(percentage(), 50.f);
    EXPECT_FALSE(m_bar->getLowerLayerSprite()->isVisible());
    m_bar->updateWithValue(0.5f, true, -3);
    EXPECT_FLOAT_EQ(percentage(), 50.f);
    // NaN compares false with everything, so a clamp built on comparisons alone could let it
    // through; it must end as an empty bar with the lowest image.
    m_bar->updateWithValue(std::numeric_limits<float>::quiet_NaN(), true, 4);
    EXPECT_FLOAT_EQ(percentage(), 0.f);
    EXPECT_EQ(m_bar->getProgressImage(), "HPBar/bar0.png");
    // Values outside 0 to 1 are pulled to the nearer end: -2 shows 0 % and 7 shows 100 %.
    m_bar->updateWithValue(-2.f, false, 1);
    EXPECT_FLOAT_EQ(percentage(), 0.f);
    m_bar->updateWithValue(7.f, false, 1);
    EXPECT_FLOAT_EQ(percentage(), 100.f);
}

} // namespace
