#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "VisualTestFixture.h"
#include "engine/Director.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using engine::Texture2D;
using engine::TextureCache;
using visual_test::dataDir;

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

// The pixels a picture decoded in the frame has, to hold a prefetched one against.
std::vector<uint32_t> decodedInTheFrame(const std::string& fullPath) {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(Texture2D::decodeImageFile(fullPath, w, h, pixels)) << fullPath;
    return pixels;
}

std::vector<uint32_t> pixelsOf(const Texture2D* t) {
    if (!t || !t->hasPixels()) return {};
    return {t->getPixels(),
            t->getPixels() + static_cast<std::size_t>(t->getPixelsWide()) * t->getPixelsHigh()};
}

TEST_F(TextureCacheTest, PrefetchedPicturesAreTheTexturesAddImageWouldDecode) {
    write("broken.png", "not a png");
    writeImageSizes(R"({"broken.png": [10, 20], "listed.png": [5, 5]})");
    TextureCache* cache = TextureCache::getInstance();
    // The large reference picture is most likely still decoding when it is asked for: its frame waits.
    const std::vector<std::string> names = {
        "render_reference.png", "real4x2.png", "red8x4.jpg", "broken.png", "listed.png", "missing.png", ""};
    cache->prefetchImages(names);
    EXPECT_TRUE(cache->isPrefetched("render_reference.png"));
    EXPECT_TRUE(cache->isPrefetched("broken.png"));
    EXPECT_FALSE(cache->isPrefetched("listed.png")); // no file: nothing to decode
    EXPECT_FALSE(cache->isPrefetched("missing.png"));
    cache->prefetchImage("real4x2.png"); // on its way already
    EXPECT_EQ(cache->getTextureCount(), 0u);

    for (const char* name : {"render_reference.png", "real4x2.png", "red8x4.jpg"}) {
        Texture2D* t = cache->addImage(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(pixelsOf(t), decodedInTheFrame(dataDir() + name)) << name;
        EXPECT_EQ(t->getName(), name);
        EXPECT_FALSE(cache->isPrefetched(name));
        EXPECT_EQ(cache->addImage(name), t);
        cache->prefetchImage(name); // cached: nothing more to do
        EXPECT_FALSE(cache->isPrefetched(name));
    }
    // A file that does not decode on the worker is the placeholder it would have been.
    Texture2D* broken = cache->addImage("broken.png");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->isPlaceholder());
    EXPECT_EQ(broken->getContentSize(), engine::Size(10, 20));
}

TEST_F(TextureCacheTest, APrefetchForAnotherFileOrDroppedIsNotTaken) {
    std::filesystem::create_directories(path("a"));
    std::filesystem::create_directories(path("b"));
    std::filesystem::copy_file(dataDir() + "real4x2.png", path("a/pic.png"));
    std::filesystem::copy_file(dataDir() + "render_reference.png", path("b/pic.png"));
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(path("a"));
    TextureCache* cache = TextureCache::getInstance();
    cache->prefetchImage("pic.png");
    // The root moved on before the picture was asked for: the file shown is the one found now.
    files->setResourceRoot(path("b"));
    Texture2D* now = cache->addImage("pic.png");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(pixelsOf(now), decodedInTheFrame(path("b/pic.png")));

    // A purge drops what nobody took; the picture still loads when asked for, and a cache destroyed with
    // decodes on their way waits for them.
    cache->removeAllTextures();
    cache->prefetchImages({"pic.png"});
    EXPECT_TRUE(cache->isPrefetched("pic.png"));
    engine::Director::getInstance()->purgeCachedData();
    EXPECT_FALSE(cache->isPrefetched("pic.png"));
    EXPECT_EQ(pixelsOf(cache->addImage("pic.png")), decodedInTheFrame(path("b/pic.png")));
    cache->removeAllTextures();
    cache->prefetchImage("pic.png");
    TextureCache::destroyInstance();
    EXPECT_FALSE(TextureCache::getInstance()->isPrefetched("pic.png"));
}

} // namespace
