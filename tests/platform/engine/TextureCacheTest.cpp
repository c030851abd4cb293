#include <gtest/gtest.h>

#include "VisualTestFixture.h"
#include "engine/Director.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using engine::Texture2D;
using engine::TextureCache;

namespace {

class TextureCacheTest : public visual_test::VisualTest {};

TEST_F(TextureCacheTest, RealFileThenSizeTableThenNull) {
    writeImageSizes(R"({"ui/btn.png": [120, 48], "real4x2.png": [99, 99], "bad": "x", "neg.png": [-1, 3]})");
    TextureCache* cache = TextureCache::getInstance();

    // A real PNG wins over the table and keeps its pixels (premultiplied ARGB, top row first).
    Texture2D* real = cache->addImage("real4x2.png");
    ASSERT_NE(real, nullptr);
    EXPECT_TRUE(real->hasPixels());
    EXPECT_EQ(real->getPixelsWide(), 4);
    EXPECT_EQ(real->getPixelsHigh(), 2);
    EXPECT_EQ(real->getPixel(0, 0), 0xffff0000u);
    EXPECT_EQ(real->getPixel(1, 0), 0xff00ff00u);
    EXPECT_EQ(real->getPixel(3, 0), 0x00000000u);
    EXPECT_EQ(real->getPixel(2, 1), 0xffffffffu);

    // JPEG (the loading screen's "over.jpg" kind): opaque pixels.
    Texture2D* jpeg = cache->addImage("red8x4.jpg");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_TRUE(jpeg->hasPixels());
    EXPECT_EQ(jpeg->getContentSize(), engine::Size(8, 4));
    const uint32_t p = jpeg->getPixel(3, 2);
    EXPECT_EQ(p >> 24, 0xffu);
    EXPECT_GT((p >> 16) & 0xff, 240u);
    EXPECT_LT(p & 0xff, 16u);

    Texture2D* placeholder = cache->addImage("ui/btn.png");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isPlaceholder());
    EXPECT_EQ(placeholder->getContentSize(), engine::Size(120, 48));
    EXPECT_EQ(placeholder->getName(), "ui/btn.png");
    EXPECT_EQ(cache->addImage("ui/btn.png"), placeholder); // cached

    EXPECT_EQ(cache->addImage("ui/unknown.png"), nullptr);
    EXPECT_EQ(cache->addImage("neg.png"), nullptr);
    EXPECT_EQ(cache->addImage("bad"), nullptr);
    EXPECT_EQ(cache->addImage(""), nullptr);

    EXPECT_TRUE(cache->hasImage("ui/btn.png"));
    EXPECT_TRUE(cache->hasImage("real4x2.png"));
    EXPECT_FALSE(cache->hasImage("ui/btn_s.png"));

    // A file that is not a PNG falls back to the table, else null.
    write("broken.png", "not a png");
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    writeImageSizes(R"({"broken.png": [10, 20]})");
    cache->reloadImageSizes();
    Texture2D* broken = cache->addImage("broken.png");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->isPlaceholder());
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsHeldTexturesAndPurgeRunsIt) {
    writeImageSizes(R"({"a.png": [10, 10], "b.png": [20, 20]})");
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* a = cache->addImage("a.png");
    Texture2D* b = cache->addImage("b.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->retain(); // someone draws with it
    EXPECT_EQ(cache->getTextureCount(), 2u);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("a.png"), a);
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
    a->release();
    engine::Director::getInstance()->purgeCachedData();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, SizeTableFollowsTheResourceRoot) {
    writeImageSizes(R"({"a.png": [10, 10]})");
    EXPECT_NE(TextureCache::getInstance()->addImage("a.png"), nullptr);
    // Another root with its own table: names from the old one are gone.
    write("other/res/images.json", R"({"c.png": [5, 6]})");
    engine::FileUtils::getInstance()->setResourceRoot(path("other"));
    TextureCache::getInstance()->removeAllTextures();
    EXPECT_EQ(TextureCache::getInstance()->addImage("a.png"), nullptr);
    EXPECT_NE(TextureCache::getInstance()->addImage("c.png"), nullptr);
}

} // namespace
