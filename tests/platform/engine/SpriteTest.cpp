/*
 * Checks how sprites get their picture and size from image files, textures and sheet frames, and
 * how animations and nine-slices use them. The fixture writes a table of image sizes first, so
 * pictures can be created by name with known dimensions. The sheet tests load hero.plist into the
 * shared frame cache before they look up frames by name. Animations are tested by stepping the
 * harness and noting which cached frame the sprite shows.
 */
#include <vector>

#include <gtest/gtest.h>

#include "VisualTestFixture.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/RepeatForever.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;

namespace {

class SpriteTest : public visual_test::VisualTest {
protected:
    void SetUp() override {
        VisualTest::SetUp();
        writeImageSizes(R"({"hero.png": [128, 64], "ui/box.png": [30, 30], "public/dot.png": [8, 8]})");
    }
};

TEST_F(SpriteTest, SpritesComeFromFilesFramesAndTextures) {
    Sprite* s = Sprite::create("ui/box.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(30, 30));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 30, 30));
    EXPECT_EQ(Sprite::create("ui/missing.png"), nullptr); // a missing picture is skipped

    // The part shares the texture but takes its size from the rectangle.
    Sprite* part = Sprite::createWithTexture(s->getTexture(), Rect(5, 5, 10, 20));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(10, 20));
    EXPECT_EQ(part->getTexture(), s->getTexture());

    // Loading another image resizes; an unknown one changes nothing.
    EXPECT_TRUE(s->setTexture("hero.png"));
    EXPECT_EQ(s->getContentSize(), Size(128, 64));
    EXPECT_FALSE(s->setTexture("nope.png"));
    EXPECT_EQ(s->getTexture()->getName(), "hero.png");

    s->setFlippedX(true);
    EXPECT_TRUE(s->isFlippedX());
    s->setColor(engine::Color3B(10, 20, 30));
    s->setOpacity(128);
    EXPECT_EQ(s->getColor(), engine::Color3B(10, 20, 30));

    auto* batch = engine::SpriteBatchNode::create("public/dot.png", 29);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 29);
    // The child is made from the batch's own texture, as a batch draws its children with one
    // texture.
    batch->addChild(Sprite::createWithTexture(batch->getTexture()));
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_EQ(engine::SpriteBatchNode::create("missing.png"), nullptr);
}

TEST_F(SpriteTest, SheetFramesCarryRectRotationOffsetAndSourceSize) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("hero.plist"));
    EXPECT_EQ(frames->getSpriteFrameCount(), 3u);
    SpriteFrame* f1 = frames->getSpriteFrameByName("hero_1.png");
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->getRect(), Rect(32, 0, 30, 44));
    EXPECT_TRUE(f1->isRotated());
    EXPECT_EQ(f1->getOffset(), Vec2(1, -2));
    EXPECT_EQ(f1->getOriginalSize(), Size(32, 48));
    EXPECT_EQ(f1->getTexture()->getName(), "hero.png");
    SpriteFrame* f2 = frames->getSpriteFrameByName("hero_2.png"); // the "textureRect" form
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(f2->getRect(), Rect(80, 0, 32, 48));
    EXPECT_EQ(frames->getSpriteFrameByName("hero_9.png"), nullptr);

    // A sprite from a trimmed frame is as big as the untrimmed image; the region sits by its offset.
    Sprite* s = Sprite::createWithSpriteFrameName("hero_1.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(32, 48));
    // The trimmed region is centred in the source size and then moved by the offset: x = (32 - 30)
    // / 2 + 1 = 2, y = (48 - 44) / 2 - 2 = 0.
    EXPECT_EQ(s->getDrawRect(), Rect(2, 0, 30, 44));

    EXPECT_FALSE(frames->addSpriteFramesWithFile("missing.plist"));

    // Frames only the cache holds go; a held one stays.
    f1->retain();
    // Now the test holds hero_1 and the sprite holds hero_0, which leaves hero_2 as the one frame
    // nobody but the cache uses.
    s->setSpriteFrame("hero_0.png");
    frames->removeUnusedSpriteFrames();
    EXPECT_EQ(frames->getSpriteFrameByName("hero_1.png"), f1);
    EXPECT_EQ(frames->getSpriteFrameByName("hero_0.png"), s->getSpriteFrame());
    EXPECT_EQ(frames->getSpriteFrameByName("hero_2.png"), nullptr);
    // Balances the retain() above, after the last use of f1.
    f1->release();
}

// Which sheet frame the sprite shows after each of `frames` frames of 1/60 s.
std::vector<int> shownFrames(support::EngineHarness& h, Sprite* sprite, int frames) {
    std::vector<int> out;
    auto* cache = SpriteFrameCache::getInstance();
    for (int i = 0; i < frames; ++i) {
        h.step();
        // -1 means the sprite shows none of the three sheet frames, for example its own picture.
        int index = -1;
        for (int k = 0; k < 3; ++k)
            if (sprite->getSpriteFrame() == cache->getSpriteFrameByName("hero_" + std::to_string(k) + ".png"))
                index = k;
        out.push_back(index);
    }
    return out;
}

// Needs hero.plist in the frame cache already, since the frames are looked up by name. The delay
// is per frame, so one loop lasts three delays.
engine::Animation* heroAnimation(float delay, unsigned loops) {
    engine::Vector<SpriteFrame*> frames;
    for (int k = 0; k < 3; ++k)
        frames.pushBack(
            SpriteFrameCache::getInstance()->getSpriteFrameByName("hero_" + std::to_string(k) + ".png"));
    return engine::Animation::createWithSpriteFrames(frames, delay, loops);
}

TEST_F(SpriteTest, SheetAnimationShowsItsFramesInOrderAtItsDelay) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("hero.plist"));
    engine::Scene* scene = harness().runScene();
    Sprite* original = Sprite::create("ui/box.png");
    scene->addChild(original);

    // 0.1 s per frame = 6 frames of 1/60 s each; the last frame holds.
    engine::Animation* once = heroAnimation(0.1f, 1);
    EXPECT_FLOAT_EQ(once->getDuration(), 0.3f);
    original->runAction(engine::Animate::create(once));
    // Samples are taken after a step, so the sixth is already at 6/60 = 0.1 s and shows frame 1.
    // That is why 0 appears five times and 1 six times.
    const std::vector<int> expected = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    EXPECT_EQ(shownFrames(harness(), original, 20), expected);
    EXPECT_EQ(original->getNumberOfRunningActions(), 0u);

    // Two loops, then the sprite's own frame comes back.
    Sprite* looped = Sprite::create("ui/box.png");
    scene->addChild(looped);
    SpriteFrame* own = looped->getSpriteFrame();
    engine::Animation* twice = heroAnimation(0.1f, 2);
    twice->setRestoreOriginalFrame(true);
    looped->runAction(engine::Animate::create(twice));
    // Sample 18 is at 0.3 s, where the second loop starts with 0; sample 36 is at 0.6 s, where the
    // sprite's own frame is back and gives -1.
    const std::vector<int> expectedLoops = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 0,
                                            0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, -1};
    EXPECT_EQ(shownFrames(harness(), looped, 36), expectedLoops);
    EXPECT_EQ(looped->getSpriteFrame(), own);

    // Forever: still cycling long after.
    Sprite* forever = Sprite::create("ui/box.png");
    scene->addChild(forever);
    forever->runAction(engine::RepeatForever::create(engine::Animate::create(heroAnimation(0.1f, 1))));
    // Ten whole loops of 18 frames bring the animation back to its starting phase, so the next 18
    // samples match a first loop, ending with the 0 of the following one.
    harness().step(18 * 10);
    EXPECT_EQ(shownFrames(harness(), forever, 18),
              (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 0}));
    // Stopping a restoring animation mid-way brings the original frame back too.
    Sprite* stopped = Sprite::create("ui/box.png");
    scene->addChild(stopped);
    engine::Animation* restoring = heroAnimation(0.1f, 1);
    restoring->setRestoreOriginalFrame(true);
    stopped->runAction(engine::Animate::create(restoring));
    // 8/60 s is about 0.13 s, inside the second of three frames, so the animation is still running
    // when it is stopped.
    harness().step(8);
    EXPECT_NE(stopped->getSpriteFrame()->getTexture()->getName(), "ui/box.png");
    stopped->stopAllActions();
    EXPECT_EQ(stopped->getSpriteFrame()->getTexture()->getName(), "ui/box.png");
}

TEST_F(SpriteTest, NineSliceKeepsCornersAndStretchesTheRest) {
    // The empty first rectangle selects the whole image. The second is the centre, which cuts the
    // 30 × 30 picture into nine pieces of 10 × 10.
    auto* s9 = engine::Scale9Sprite::create("ui/box.png", Rect(), Rect(10, 10, 10, 10));
    ASSERT_NE(s9, nullptr);
    EXPECT_EQ(s9->getContentSize(), Size(30, 30));
    s9->setPreferredSize(Size(100, 50));
    auto slices = s9->getSlices();
    EXPECT_EQ(slices[0].source, Rect(0, 0, 10, 10));   // top-left, image rows from the top
    EXPECT_EQ(slices[0].dest, Rect(0, 40, 10, 10));    // content space, y up
    EXPECT_EQ(slices[4].source, Rect(10, 10, 10, 10)); // centre
    // The corners keep their 10 units, so the centre gets 100 - 20 = 80 by 50 - 20 = 30. The top
    // row starts at y = 50 - 10 = 40.
    EXPECT_EQ(slices[4].dest, Rect(10, 10, 80, 30));
    EXPECT_EQ(slices[8].dest, Rect(90, 0, 10, 10));
    // Smaller than the caps: the caps shrink, the centre vanishes.
    s9->setPreferredSize(Size(10, 10));
    slices = s9->getSlices();
    EXPECT_EQ(slices[0].dest, Rect(0, 5, 5, 5));
    EXPECT_EQ(slices[4].dest.size, Size(0, 0));
    EXPECT_EQ(engine::Scale9Sprite::create("missing.png"), nullptr);
}

} // namespace
