// The software renderer against a committed reference image, and the rules of its walk checked on pixels.
//
// To regenerate the reference after a deliberate change to how things look, run the test once with
// QUORLIND_UPDATE_REFERENCE=1 in the environment (it rewrites
// tests/platform/engine/data/render_reference.png), look at the image, and commit it.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "VisualTestFixture.h"
#include "engine/CaptureScreen.h"
#include "engine/ClippingNode.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TransitionScene.h"

using engine::Color4B;
using engine::LayerColor;
using engine::Renderer;
using engine::Size;
using engine::Vec2;

namespace {

constexpr float kScale = 0.25f; // 552 × 311 images keep the reference small

struct Rgb {
    int r, g, b;
};

Rgb rgbAt(const Renderer& r, float designX, float designY) {
    const int x = static_cast<int>(designX * r.getScale());
    const int y = static_cast<int>((1242.f - designY) * r.getScale());
    const uint32_t p = r.getPixel(x, y);
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
            static_cast<int>(p & 0xff)};
}

bool near(const Rgb& a, const Rgb& b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult colourIs(const Renderer& r, float x, float y, Rgb expected) {
    const Rgb got = rgbAt(r, x, y);
    if (near(got, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << x << ", " << y << "): (" << got.r << ", " << got.g << ", " << got.b << "), expected ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

constexpr Rgb kBackground{40, 60, 90};
constexpr Rgb kClipped{220, 40, 40};
constexpr Rgb kPlaceholder{219, 219, 219}; // 0.86 grey

class RenderTest : public visual_test::VisualTest {
protected:
    void SetUp() override {
        VisualTest::SetUp();
        writeImageSizes(R"({"ui/box.png": [300, 200]})");
    }

    // A colour layer, a placeholder sprite rotated 30°, a label, a clipped child and a hidden layer.
    engine::Scene* buildScene() {
        engine::Scene* scene = harness().runScene();
        scene->addChild(LayerColor::create(Color4B(kBackground.r, kBackground.g, kBackground.b, 255)));
        engine::Sprite* sprite = engine::Sprite::create("ui/box.png");
        sprite->setPosition(Vec2(600, 700));
        sprite->setRotation(30);
        scene->addChild(sprite);
        engine::Label* label = engine::Label::createWithSystemFont("Quorlind 42", "Arial", 96);
        label->setTextColor(Color4B(255, 230, 0, 255));
        label->setPosition(Vec2(1500, 1000));
        scene->addChild(label);

        engine::Node* stencil = engine::Node::create();
        stencil->setContentSize(Size(400, 300));
        engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
        clip->setPosition(Vec2(1300, 250));
        LayerColor* clipped = LayerColor::create(Color4B(kClipped.r, kClipped.g, kClipped.b, 255), 800, 600);
        clipped->setPosition(Vec2(-200, -150));
        clip->addChild(clipped);
        scene->addChild(clip);

        LayerColor* hidden = LayerColor::create(Color4B(0, 255, 0, 255));
        hidden->setVisible(false);
        scene->addChild(hidden, 10);
        return scene;
    }
};

TEST_F(RenderTest, SmallSceneMatchesTheReferenceImage) {
    engine::Scene* scene = buildScene();
    Renderer renderer(Size(2208, 1242), kScale);
    const std::string out = path("render.png");
    ASSERT_TRUE(renderer.renderToPNG(scene, out));
    EXPECT_EQ(renderer.getWidth(), 552);
    EXPECT_EQ(renderer.getHeight(), 311);

    // What the reference must show, checked independently of it.
    EXPECT_TRUE(colourIs(renderer, 10, 10, kBackground));
    EXPECT_TRUE(colourIs(renderer, 1500, 400, kClipped));    // inside the stencil
    EXPECT_TRUE(colourIs(renderer, 1200, 400, kBackground)); // the child, but outside the stencil
    EXPECT_TRUE(colourIs(renderer, 1500, 650, kBackground));
    EXPECT_TRUE(colourIs(renderer, 635, 761, kPlaceholder)); // 70 up the rotated sprite's own y axis
    EXPECT_TRUE(colourIs(renderer, 745, 605, kBackground));  // inside the unrotated box only

    const std::string reference = visual_test::dataDir() + "render_reference.png";
    if (const char* update = std::getenv("QUORLIND_UPDATE_REFERENCE"); update && std::string(update) == "1") {
        std::filesystem::copy_file(out, reference, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference rewritten: " << reference;
    }
    engine::Texture2D* expected = engine::Texture2D::createWithImageFile("reference", reference);
    ASSERT_NE(expected, nullptr) << "missing " << reference << " (run once with QUORLIND_UPDATE_REFERENCE=1)";
    ASSERT_EQ(expected->getPixelsWide(), renderer.getWidth());
    ASSERT_EQ(expected->getPixelsHigh(), renderer.getHeight());
    // Anti-aliased edges and glyphs may move by a shade between library versions: a pixel matches within 16
    // per channel, and at most 0.5 % of the pixels may miss.
    int misses = 0;
    for (int y = 0; y < renderer.getHeight(); ++y) {
        for (int x = 0; x < renderer.getWidth(); ++x) {
            const uint32_t a = renderer.getPixel(x, y), b = expected->getPixel(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) >
                    16) {
                    ++misses;
                    break;
                }
            }
        }
    }
    EXPECT_LE(misses, renderer.getWidth() * renderer.getHeight() / 200)
        << "pixels off the reference: " << misses;
}

TEST_F(RenderTest, DrawingOrderOpacityAndColourCascade) {
    engine::Scene* scene = harness().runScene();
    Renderer renderer(Size(2208, 1242), kScale);
    // A white parent at half opacity that cascades: its child (pure red, opaque) shows half too.
    LayerColor* parent = LayerColor::create(Color4B(255, 255, 255, 128), 400, 400);
    parent->setCascadeOpacityEnabled(true);
    LayerColor* child = LayerColor::create(Color4B(255, 0, 0, 255), 100, 100);
    parent->addChild(child);
    // Behind the parent (z < 0): covered by the parent's own fill where they overlap.
    LayerColor* below = LayerColor::create(Color4B(0, 0, 255, 255), 100, 100);
    below->setPosition(Vec2(200, 200));
    parent->addChild(below, -1);
    scene->addChild(parent);
    // Colour cascade: a tinted parent multiplies a white child.
    LayerColor* tint = LayerColor::create(Color4B(0, 255, 0, 255), 200, 200);
    tint->setPosition(Vec2(1000, 0));
    tint->setCascadeColorEnabled(true);
    LayerColor* white = LayerColor::create(Color4B(255, 255, 255, 255), 100, 100);
    tint->addChild(white);
    scene->addChild(tint);
    renderer.render(scene);
    EXPECT_TRUE(colourIs(renderer, 50, 50, {191, 64, 64})); // red at half over (white at half over black)
    EXPECT_TRUE(
        colourIs(renderer, 250, 250, {128, 128, 191}));     // white at half over (blue at half over black)
    EXPECT_TRUE(colourIs(renderer, 1050, 50, {0, 255, 0})); // white × green

    parent->setCascadeOpacityEnabled(false);
    renderer.render(scene);
    EXPECT_TRUE(colourIs(renderer, 50, 50, {255, 0, 0}));
    parent->setScale(0.f); // a subtree scaled to nothing draws nothing (and does not upset the renderer)
    renderer.render(scene);
    EXPECT_TRUE(colourIs(renderer, 50, 50, {0, 0, 0}));
    EXPECT_TRUE(colourIs(renderer, 1050, 50, {0, 255, 0}));
}

TEST_F(RenderTest, RealTexturePixelsKeepTheirPlaceUnderFlipsAndSheetRotation) {
    // real4x2.png: top row red, green, blue, transparent; bottom row white. Scaled ×100 around (400, 400).
    engine::Scene* scene = harness().runScene();
    engine::Sprite* sprite = engine::Sprite::create("real4x2.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(Vec2(400, 400));
    sprite->setScale(100);
    scene->addChild(sprite);
    Renderer renderer(Size(2208, 1242), kScale);
    renderer.render(scene);
    EXPECT_TRUE(colourIs(renderer, 250, 450, {255, 0, 0}));
    EXPECT_TRUE(colourIs(renderer, 350, 450, {0, 255, 0}));
    EXPECT_TRUE(colourIs(renderer, 450, 450, {0, 0, 255}));
    EXPECT_TRUE(colourIs(renderer, 550, 450, {0, 0, 0})); // transparent over the black clear colour
    EXPECT_TRUE(colourIs(renderer, 250, 350, {255, 255, 255}));
    sprite->setFlippedX(true);
    renderer.render(scene);
    EXPECT_TRUE(colourIs(renderer, 250, 450, {0, 0, 0}));
    EXPECT_TRUE(colourIs(renderer, 550, 450, {255, 0, 0}));
    sprite->setFlippedX(false);
    sprite->setFlippedY(true);
    renderer.render(scene);
    EXPECT_TRUE(colourIs(renderer, 250, 450, {255, 255, 255}));
    EXPECT_TRUE(colourIs(renderer, 250, 350, {255, 0, 0}));
    // Tinted and faded: red × (255, 128, 0) at half opacity.
    sprite->setFlippedY(false);
    sprite->setColor(engine::Color3B(255, 128, 0));
    sprite->setOpacity(128);
    renderer.render(scene);
    EXPECT_TRUE(colourIs(renderer, 250, 450, {128, 0, 0}));
    EXPECT_TRUE(colourIs(renderer, 250, 350, {128, 64, 0}));

    // The same pixels as a sheet region stored turned 90° clockwise: the image is 2 wide and 4 high, its
    // top-left corner at the region's top-right.
    auto* frame = engine::SpriteFrame::createWithTexture(sprite->getTexture(), engine::Rect(0, 0, 2, 4), true,
                                                         Vec2::ZERO, Size(2, 4));
    engine::Sprite* turned = engine::Sprite::createWithSpriteFrame(frame);
    turned->setPosition(Vec2(1400, 400));
    turned->setScale(100);
    scene->addChild(turned);
    renderer.render(scene);
    EXPECT_TRUE(colourIs(renderer, 1350, 550, {0, 0, 0}));
    EXPECT_TRUE(colourIs(renderer, 1450, 550, {255, 255, 255}));
    EXPECT_TRUE(colourIs(renderer, 1350, 450, {0, 0, 255}));
    EXPECT_TRUE(colourIs(renderer, 1350, 350, {0, 255, 0}));
    EXPECT_TRUE(colourIs(renderer, 1350, 250, {255, 0, 0}));
    EXPECT_TRUE(colourIs(renderer, 1450, 250, {255, 255, 255}));
}

// An image drawn at one size two frames running is drawn from a scaled copy from then on: the picture must
// not change, nor show a copy of what the sprite no longer holds, nor let an opaque copy wipe what is beside
// it.
TEST_F(RenderTest, ImagesStandingStillDrawTheSameFromTheirScaledCopies) {
    engine::Scene* scene = harness().runScene();
    scene->addChild(LayerColor::create(Color4B(40, 60, 90, 255)));
    engine::Sprite* plain = engine::Sprite::create("real4x2.png");
    engine::Sprite* tinted = engine::Sprite::create("real4x2.png");
    ASSERT_TRUE(plain && tinted);
    plain->setPosition(Vec2(400, 400));
    tinted->setPosition(Vec2(1400, 400));
    tinted->setColor(engine::Color3B(255, 128, 0));
    tinted->setOpacity(128);
    for (engine::Sprite* s : {plain, tinted}) {
        s->setScale(100);
        scene->addChild(s);
    }
    Renderer renderer(Size(2208, 1242), kScale);
    renderer.render(scene);
    const std::vector<uint8_t> filtered(renderer.getData(),
                                        renderer.getData() + renderer.getStride() * renderer.getHeight());
    renderer.render(scene); // the copies are made here
    renderer.render(scene); // and drawn here
    int misses = 0;
    for (std::size_t i = 0; i < filtered.size(); ++i)
        misses += std::abs(int(filtered[i]) - int(renderer.getData()[i])) > 16;
    EXPECT_LE(misses, renderer.getWidth() * renderer.getHeight() / 200) << "bytes off the filtered frame";
    EXPECT_TRUE(colourIs(renderer, 250, 450, {255, 0, 0}));
    EXPECT_TRUE(colourIs(renderer, 550, 450, {40, 60, 90}));   // transparent pixel over the background
    EXPECT_TRUE(colourIs(renderer, 150, 400, {40, 60, 90}));   // beside the image
    EXPECT_TRUE(colourIs(renderer, 1250, 450, {148, 30, 45})); // red × (255, 128, 0) at half opacity

    // A texture of the same name and size but other pixels: the sprite shows it, not the old copy.
    engine::Texture2D* green =
        engine::Texture2D::createWithPixels("real4x2.png", 4, 2, std::vector<uint32_t>(8, 0xff00ff00u));
    plain->setTexture(green);
    renderer.render(scene);
    EXPECT_TRUE(colourIs(renderer, 250, 450, {0, 255, 0}));
    // An opaque image moving by fractions of a pixel keeps its place to within a pixel.
    for (int frame = 1; frame <= 4; ++frame) {
        plain->setPosition(Vec2(400.f + 1.37f * static_cast<float>(frame), 400.f));
        renderer.render(scene);
    }
    EXPECT_TRUE(colourIs(renderer, 210, 400, {0, 255, 0}));
    EXPECT_TRUE(colourIs(renderer, 195, 400, {40, 60, 90}));
}

// An opaque image standing still is copied straight onto the frame; inside a clip cairo copies it. The two
// frames must be the same to the byte, partly off the frame too.
TEST_F(RenderTest, OpaqueStillImagesCopiedStraightMatchCairosCopy) {
    engine::Scene* scene = harness().runScene();
    scene->addChild(LayerColor::create(Color4B(40, 60, 90, 255)));
    engine::Node* stencil = engine::Node::create();
    // Beyond the frame on every side, so the clip cuts no pixel.
    stencil->setContentSize(Size(2600, 1600));
    stencil->setPosition(Vec2(-200, -200));
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    scene->addChild(clip);
    const std::vector<uint32_t> pixels = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu,
                                          0xff102030u, 0xff808080u, 0xffffff00u, 0xff000000u};
    engine::Texture2D* texture = engine::Texture2D::createWithPixels("opaque4x2.png", 4, 2, pixels);
    std::vector<engine::Sprite*> sprites;
    for (const Vec2& at : {Vec2(600.3f, 500.7f), Vec2(2150.f, 1200.f), Vec2(-30.f, 40.f)}) {
        engine::Sprite* s = engine::Sprite::createWithTexture(texture);
        s->setPosition(at);
        s->setScale(61.7f);
        s->retain();
        sprites.push_back(s);
    }
    auto frameWith = [&](engine::Node* parent) {
        for (engine::Sprite* s : sprites) {
            s->removeFromParent();
            parent->addChild(s);
        }
        Renderer renderer(Size(2208, 1242), kScale);
        for (int frame = 0; frame < 3; ++frame) // the copies are made on the second frame
            renderer.render(scene);
        return std::vector<uint8_t>(renderer.getData(),
                                    renderer.getData() + renderer.getStride() * renderer.getHeight());
    };
    const std::vector<uint8_t> straight = frameWith(scene);
    const std::vector<uint8_t> throughCairo = frameWith(clip);
    for (engine::Sprite* s : sprites)
        s->release();
    EXPECT_TRUE(straight == throughCairo);
    int red = 0;
    for (std::size_t i = 0; i + 4 <= straight.size(); i += 4)
        red += straight[i] == 0 && straight[i + 1] == 0 && straight[i + 2] == 255;
    EXPECT_GT(red, 20) << "the images were drawn";
}

// The frame's clear is left out where opaque copies replace the pixels: copies side by side, overlapping,
// apart on the same rows, partly off the frame, with the clear in a see-through colour, see-through images
// blended straight onto the frame where they show, and a colour drawn over both cleared and copied pixels,
// then a frame with one copy gone. Inside a clip every image goes through cairo onto a frame cleared whole
// first; the frames must be the same to the byte.
TEST_F(RenderTest, StillImagesDrawnStraightAndTheClearLeftOutUnderThemChangeNoPixel) {
    engine::Scene* scene = harness().runScene();
    engine::Node* stencil = engine::Node::create();
    stencil->setContentSize(Size(2600, 1600));
    stencil->setPosition(Vec2(-200, -200));
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    scene->addChild(clip);
    const std::vector<uint32_t> pixels = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu,
                                          0xff102030u, 0xff808080u, 0xffffff00u, 0xff000000u};
    engine::Texture2D* texture = engine::Texture2D::createWithPixels("opaque4x2.png", 4, 2, pixels);
    std::vector<engine::Node*> nodes;
    for (const Vec2& at : {Vec2(300.f, 300.f), Vec2(700.f, 300.f), Vec2(1000.f, 380.f), Vec2(1500.f, 300.f),
                           Vec2(2150.f, 1150.f), Vec2(-60.f, 900.f)}) {
        engine::Sprite* s = engine::Sprite::createWithTexture(texture);
        s->setPosition(at);
        s->setScale(100.f);
        s->retain();
        nodes.push_back(s);
    }
    // A see-through still image, blended where it shows, partly off the frame.
    const std::vector<uint32_t> glass = {0x80400000u, 0x00000000u, 0xff00ff00u, 0x20101010u,
                                         0x00000000u, 0xc0c0c0c0u, 0x7f7f0000u, 0x00000000u};
    for (const Vec2& at : {Vec2(900.f, 600.f), Vec2(2180.f, 40.f)}) {
        engine::Sprite* s = engine::Sprite::createWithTexture(
            engine::Texture2D::createWithPixels("glass4x2.png", 4, 2, glass));
        s->setPosition(at);
        s->setScale(83.f);
        s->setOpacity(200);
        s->retain();
        nodes.push_back(s);
    }
    LayerColor* veil = LayerColor::create(Color4B(200, 100, 0, 120), 900, 500);
    veil->setPosition(Vec2(600, 250));
    veil->retain();
    nodes.push_back(veil);
    auto framesWith = [&](engine::Node* parent) {
        for (engine::Node* n : nodes) {
            n->removeFromParent();
            parent->addChild(n);
        }
        Renderer renderer(Size(2208, 1242), kScale);
        renderer.setClearColor(Color4B(30, 200, 90, 160));
        for (int frame = 0; frame < 3; ++frame) // the copies are made on the second frame
            renderer.render(scene);
        std::vector<uint8_t> frames(renderer.getData(),
                                    renderer.getData() + renderer.getStride() * renderer.getHeight());
        nodes[3]->setVisible(false); // the copy apart from the others gone: its pixels cleared again
        renderer.render(scene);
        frames.insert(frames.end(), renderer.getData(),
                      renderer.getData() + renderer.getStride() * renderer.getHeight());
        nodes[3]->setVisible(true);
        return frames;
    };
    const std::vector<uint8_t> straight = framesWith(scene);
    const std::vector<uint8_t> throughCairo = framesWith(clip);
    for (engine::Node* n : nodes)
        n->release();
    ASSERT_EQ(straight.size(), throughCairo.size());
    int differing = 0;
    for (std::size_t i = 0; i < straight.size(); ++i)
        differing += straight[i] != throughCairo[i];
    EXPECT_EQ(differing, 0);
}

// A still image's scaled copy is made only where it shows, tile by tile as it scrolls into the frame. Once it
// is all in, the frame must be the one a copy made whole at once draws, for an opaque image (copied straight),
// one with see-through parts (blended where it shows), the same turned over, a faded one and a tinted, faded
// one (made whole, as it comes in): the same bytes.
TEST_F(RenderTest, CopiesMadeTileByTileAsTheImageScrollsInMatchOneMadeWhole) {
    std::vector<uint32_t> opaque(20 * 10), seeThrough(20 * 10);
    for (uint32_t i = 0; i < opaque.size(); ++i) {
        opaque[i] = 0xff000000u | (i * 2654435761u & 0x00ffffffu);
        const uint32_t a = i % 3 == 0 ? 0u : (i * 37u) % 256u;
        seeThrough[i] = a << 24 | (a * (i % 7) / 7) << 16 | (a * (i % 5) / 5) << 8 | a / 2;
    }
    struct Case {
        const char* what;
        const std::vector<uint32_t>* pixels;
        engine::Color3B tint;
        uint8_t opacity;
        bool flipped;
    };
    const Case cases[] = {{"opaque", &opaque, engine::Color3B::WHITE, 255, false},
                          {"see-through", &seeThrough, engine::Color3B::WHITE, 255, false},
                          {"see-through, turned over", &seeThrough, engine::Color3B::WHITE, 255, true},
                          {"faded", &seeThrough, engine::Color3B::WHITE, 125, false},
                          {"tinted and faded", &opaque, engine::Color3B(255, 128, 0), 128, false}};
    // In design units: 4 make a pixel, so each step moves the image 16 whole pixels and the fraction of a
    // pixel it stands at stays the same.
    const Vec2 last(700.375f, 600.625f);
    constexpr int kSteps = 60;
    for (const Case& c : cases) {
        engine::Scene* scene = harness().runScene();
        scene->addChild(LayerColor::create(Color4B(40, 60, 90, 255)));
        engine::Texture2D* texture = engine::Texture2D::createWithPixels(c.what, 20, 10, *c.pixels);
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setScale(51.f); // 255 × 127.5 pixels of a 552 × 311 frame
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        sprite->setFlippedX(c.flipped);
        sprite->setFlippedY(c.flipped);
        scene->addChild(sprite);
        Renderer scrolled(Size(2208, 1242), kScale);
        for (int step = kSteps; step >= 0; --step) {
            sprite->setPosition(Vec2(last.x - 64.f * static_cast<float>(step), last.y));
            scrolled.render(scene);
        }
        Renderer whole(Size(2208, 1242), kScale);
        for (int frame = 0; frame < 3; ++frame) // the copy is made whole on the second frame
            whole.render(scene);
        int differing = 0, furthest = 0;
        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x) {
                const uint32_t p = whole.getPixel(x, y), q = scrolled.getPixel(x, y);
                differing += p != q;
                for (int shift = 0; shift < 32; shift += 8)
                    furthest = std::max(furthest, std::abs(int(p >> shift & 0xff) - int(q >> shift & 0xff)));
            }
        EXPECT_EQ(differing, 0) << c.what << ": a channel off by as much as " << furthest;
        EXPECT_NE(whole.getPixel(175, 160), 0xff283c5au) << c.what << ": the image was drawn";
    }
}

// A frame makes only its share of tiles: a picture that covers the screen is made over a few frames, the part
// not made yet drawn filtered as before there was a copy, so each of those frames shows the picture (to within
// the filtered path's difference from the copy) and none leaves a hole; once all is made the frame is steady.
TEST_F(RenderTest, ACopyLargerThanAFramesShareIsMadeOverFramesShowingThePictureMeanwhile) {
    engine::Scene* scene = harness().runScene();
    scene->addChild(LayerColor::create(Color4B(40, 60, 90, 255)));
    std::vector<uint32_t> pixels(20 * 10);
    for (uint32_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 4 == 0 ? 0u : 0xff000000u | (i * 2654435761u & 0x00ffffffu);
    engine::Sprite* sprite =
        engine::Sprite::createWithTexture(engine::Texture2D::createWithPixels("big.png", 20, 10, pixels));
    sprite->setScale(110.f); // 2200 × 1100 pixels: several frames' share of tiles
    sprite->setPosition(Vec2(1104, 621));
    scene->addChild(sprite);
    Renderer renderer(Size(2208, 1242), 1.f);
    auto frame = [&] {
        renderer.render(scene);
        return std::vector<uint8_t>(renderer.getData(),
                                    renderer.getData() + renderer.getStride() * renderer.getHeight());
    };
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 12; ++i)
        frames.push_back(frame());
    const std::vector<uint8_t>& last = frames.back();
    EXPECT_TRUE(frames[frames.size() - 2] == last) << "the copy is whole by the end";
    EXPECT_FALSE(frames[2] == last) << "the copy took more than one frame";
    for (std::size_t f = 0; f + 1 < frames.size(); ++f) {
        int misses = 0;
        for (std::size_t i = 0; i < last.size(); ++i)
            misses += std::abs(int(frames[f][i]) - int(last[i])) > 16;
        EXPECT_LE(misses, renderer.getWidth() * renderer.getHeight() / 200) << "frame " << f;
    }
}

// Placeholders wholly outside the frame are not drawn at all; one whose outline or name still reaches into
// the frame must draw those pixels as it would if the frame were wider. The same scene is drawn into a frame
// 200 pixels wider, shifted right by 200: its right part must equal the narrow frame pixel for pixel.
TEST_F(RenderTest, PlaceholdersJustOutsideTheFrameDrawWhatReachesIn) {
    engine::Scene* scene = harness().runScene();
    engine::Node* shift = engine::Node::create();
    scene->addChild(shift);
    // The box ends half a pixel left of the frame: only its outline reaches in.
    engine::Sprite* outline =
        engine::Sprite::createWithTexture(engine::Texture2D::createPlaceholder("edge.png", 120, 80));
    outline->setAnchorPoint(Vec2(1, 0));
    outline->setPosition(Vec2(-0.5f, 20));
    shift->addChild(outline);
    // A narrow box whose name of wide letters spills past its sides, into the frame.
    engine::Sprite* spill = engine::Sprite::createWithTexture(
        engine::Texture2D::createPlaceholder("WWWWWWWWWWWWWWWWWW", 90, 200));
    spill->setAnchorPoint(Vec2(1, 0));
    spill->setPosition(Vec2(-6.f, 40));
    shift->addChild(spill);
    // Far away: nothing of it shows.
    engine::Sprite* far =
        engine::Sprite::createWithTexture(engine::Texture2D::createPlaceholder("far.png", 300, 300));
    far->setPosition(Vec2(-5000, 100));
    shift->addChild(far);

    Renderer narrow(Size(200, 240), 1.f);
    narrow.render(scene);
    shift->setPosition(Vec2(200, 0));
    Renderer wide(Size(400, 240), 1.f);
    wide.render(scene);
    int differing = 0, drawn = 0;
    for (int y = 0; y < narrow.getHeight(); ++y)
        for (int x = 0; x < narrow.getWidth(); ++x) {
            differing += narrow.getPixel(x, y) != wide.getPixel(x + 200, y);
            drawn += narrow.getPixel(x, y) != 0xff000000u;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, 0) << "the outline and the spilt name reach into the frame";
}

// Opaque images turned on screen (a fighter's limbs) are filled straight onto the frame's pixels; inside a
// clip they go through cairo. Both must give the same picture: the same pixels in the same places, tinted
// alike, with only the smoothed outline differing by a little.
TEST_F(RenderTest, TurnedImagesDrawnStraightMatchCairosDrawing) {
    engine::Scene* scene = harness().runScene();
    scene->addChild(LayerColor::create(Color4B(40, 60, 90, 255)));
    engine::Node* stencil = engine::Node::create();
    stencil->setContentSize(Size(2208, 1242));
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    scene->addChild(clip);
    std::vector<engine::Sprite*> sprites;
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* s = engine::Sprite::create("real4x2.png");
        ASSERT_NE(s, nullptr);
        s->setPosition(Vec2(450.f + 650.f * static_cast<float>(i), 600.f));
        s->setScale(100.f + 17.f * static_cast<float>(i));
        s->setRotation(30.f + 55.f * static_cast<float>(i));
        if (i == 1) s->setColor(engine::Color3B(255, 128, 0));
        if (i == 2) s->setFlippedX(true);
        sprites.push_back(s);
    }
    auto frameWith = [&](engine::Node* parent) {
        for (engine::Sprite* s : sprites) {
            s->removeFromParent();
            parent->addChild(s);
        }
        Renderer renderer(Size(2208, 1242), kScale);
        for (int frame = 0; frame < 3; ++frame) // the tinted copy is made on the second frame
            renderer.render(scene);
        return std::vector<uint8_t>(renderer.getData(),
                                    renderer.getData() + renderer.getStride() * renderer.getHeight());
    };
    for (engine::Sprite* s : sprites)
        s->retain();
    const std::vector<uint8_t> straight = frameWith(scene);
    const std::vector<uint8_t> throughCairo = frameWith(clip);
    for (engine::Sprite* s : sprites)
        s->release();
    ASSERT_EQ(straight.size(), throughCairo.size());
    int changed = 0, misses = 0;
    for (std::size_t i = 0; i < straight.size(); ++i) {
        const int diff = std::abs(int(straight[i]) - int(throughCairo[i]));
        misses += diff > 24;
        changed += straight[i] != throughCairo[i];
    }
    EXPECT_LE(misses, 200) << "bytes off cairo's picture (of " << changed << " that differ at all)";
    EXPECT_GT(changed, 0) << "both frames drew the same way";
}

TEST_F(RenderTest, InvertedClippingShowsOnlyOutsideTheStencil) {
    engine::Scene* scene = harness().runScene();
    engine::Sprite* stencil = engine::Sprite::create("ui/box.png"); // 300 × 200 around its centre
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setPosition(Vec2(1000, 600));
    LayerColor* fill = LayerColor::create(Color4B(255, 255, 255, 255), 1000, 600);
    fill->setPosition(Vec2(-500, -300));
    clip->addChild(fill);
    scene->addChild(clip);
    Renderer renderer(Size(2208, 1242), kScale);
    renderer.render(scene);
    EXPECT_TRUE(colourIs(renderer, 1000, 600, {0, 0, 0}));
    EXPECT_TRUE(colourIs(renderer, 1000, 750, {255, 255, 255}));
    EXPECT_TRUE(colourIs(renderer, 1200, 600, {255, 255, 255}));
    clip->setInverted(false);
    renderer.render(scene);
    EXPECT_TRUE(colourIs(renderer, 1000, 600, {255, 255, 255}));
    EXPECT_TRUE(colourIs(renderer, 1200, 600, {0, 0, 0}));
}

TEST_F(RenderTest, TransitionsDrawBothScenes) {
    engine::Scene* first = harness().runScene();
    first->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    harness().step();
    engine::Scene* second = engine::Scene::create();
    second->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    engine::Director::getInstance()->replaceScene(engine::TransitionSlideInR::create(1.f, second));
    harness().step(31); // the transition starts on the first frame, then runs half its time
    Renderer renderer(Size(2208, 1242), kScale);
    renderer.render(engine::Director::getInstance()->getSceneToDraw());
    EXPECT_TRUE(colourIs(renderer, 300, 600, {0, 0, 255}));
    EXPECT_TRUE(colourIs(renderer, 1900, 600, {255, 0, 0}));

    harness().step(40);
    engine::Scene* third = engine::Scene::create();
    third->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.f, third));
    harness().step(16); // a quarter through: the outgoing scene at half strength
    renderer.render(engine::Director::getInstance()->getSceneToDraw());
    const Rgb quarter = rgbAt(renderer, 1000, 600);
    EXPECT_NEAR(quarter.r, 128, 12);
    EXPECT_EQ(quarter.b, 0);
}

// What a capture's callback was given.
struct Delivered {
    bool called = false;
    bool succeeded = false;
    std::string path;
    std::function<void(bool, const std::string&)> callback() {
        return [this](bool ok, const std::string& p) {
            called = true;
            succeeded = ok;
            path = p;
        };
    }
};

// The colour of a written picture at a design point.
::testing::AssertionResult pictureColourIs(const std::string& file, float x, float y, Rgb expected) {
    engine::Texture2D* shot = engine::Texture2D::createWithImageFile(file, file);
    if (!shot) return ::testing::AssertionFailure() << file << " does not load";
    if (shot->getPixelsWide() != 2208 || shot->getPixelsHigh() != 1242)
        return ::testing::AssertionFailure()
               << file << " is " << shot->getPixelsWide() << " × " << shot->getPixelsHigh();
    Renderer reader(Size::ZERO, kScale);
    engine::Sprite* picture = engine::Sprite::createWithTexture(shot);
    picture->setAnchorPoint(Vec2(0, 0));
    reader.render(picture);
    return colourIs(reader, x, y, expected);
}

TEST_F(RenderTest, CaptureScreenWritesTheNextFrameIntoTheWritableDirectory) {
    engine::Scene* scene = buildScene();
    Delivered delivered;
    engine::utils::captureScreen(delivered.callback(), "specialBattle.png");
    // What the next frame draws is what is taken: here a layer added after the request covers the screen.
    scene->addChild(LayerColor::create(Color4B(0, 200, 0, 255)), 100);
    const std::string expected = engine::FileUtils::getInstance()->getWritablePath() + "specialBattle.png";
    harness().step();
    EXPECT_FALSE(delivered.called); // written off the frame, delivered on the main thread at the frame after
    harness().step();
    ASSERT_TRUE(delivered.called);
    EXPECT_TRUE(delivered.succeeded);
    EXPECT_EQ(delivered.path, expected);
    EXPECT_TRUE(pictureColourIs(expected, 1100, 600, {0, 200, 0}));
    EXPECT_FALSE(std::filesystem::exists(expected + ".part"));

    // Without a callback it still writes; a name leaving the writable directory is refused.
    engine::utils::captureScreen(nullptr, "second.png");
    harness().step(2);
    EXPECT_TRUE(std::filesystem::exists(engine::FileUtils::getInstance()->getWritablePath() + "second.png"));
    Delivered escaping;
    engine::utils::captureScreen(escaping.callback(), "../escape.png");
    harness().step();
    ASSERT_TRUE(escaping.called);
    EXPECT_FALSE(escaping.succeeded);
    EXPECT_FALSE(std::filesystem::exists(path("escape.png")));

    // With the frame loop stopped (the app in the background) the scene is taken as it stands.
    engine::Director::getInstance()->stopAnimation();
    engine::utils::captureScreen(nullptr, "stopped.png");
    EXPECT_TRUE(std::filesystem::exists(engine::FileUtils::getInstance()->getWritablePath() + "stopped.png"));
    engine::Director::getInstance()->startAnimation();
}

// With the host's renderer attached the capture is that renderer's own frame, taken through the buffer it keeps;
// a second capture reuses the buffer the first gave back and shows its own frame.
TEST_F(RenderTest, CapturesThroughTheAttachedRendererEachShowTheirFrame) {
    engine::Scene* scene = buildScene();
    Renderer::attachToDirector(0, "");
    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    engine::utils::captureScreen(nullptr, "first.png");
    harness().step(2);
    scene->addChild(LayerColor::create(Color4B(0, 0, 200, 255)), 100);
    engine::utils::captureScreen(nullptr, "second.png");
    harness().step(2);
    Renderer::detachFromDirector();
    EXPECT_TRUE(pictureColourIs(dir + "first.png", 1900, 1100, kBackground));
    EXPECT_TRUE(pictureColourIs(dir + "second.png", 1900, 1100, {0, 0, 200}));
}

// On the real clock the image is encoded on a worker thread: the frame that asked does not wait for it, and the
// callback still comes on the main thread once the file is whole.
TEST_F(RenderTest, CaptureScreenOnTheRealClockWritesOffTheFrame) {
    buildScene();
    engine::Clock::reset(engine::Clock::Mode::Real);
    Delivered delivered;
    engine::utils::captureScreen(delivered.callback(), "real.png");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!delivered.called && std::chrono::steady_clock::now() < giveUp) {
        engine::Director::getInstance()->mainLoop(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    engine::Clock::reset(engine::Clock::Mode::Virtual);
    ASSERT_TRUE(delivered.called);
    EXPECT_TRUE(delivered.succeeded);
    EXPECT_TRUE(pictureColourIs(delivered.path, 1900, 1100, kBackground));
    EXPECT_FALSE(std::filesystem::exists(delivered.path + ".part"));

    // The host waits for a capture still being written before it ends.
    engine::Clock::reset(engine::Clock::Mode::Real);
    engine::utils::captureScreen(nullptr, "last.png");
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    engine::utils::waitForCaptures();
    engine::Clock::reset(engine::Clock::Mode::Virtual);
    EXPECT_TRUE(std::filesystem::exists(engine::FileUtils::getInstance()->getWritablePath() + "last.png"));
}

TEST_F(RenderTest, HostWritesAFrameEveryNFrames) {
    buildScene();
    const std::string folder = path("frames");
    std::filesystem::create_directories(folder);
    Renderer::attachToDirector(3, folder, 0.1f);
    ASSERT_NE(Renderer::getAttached(), nullptr);
    harness().step(7);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), ".png");
        ++count;
    }
    EXPECT_EQ(count, 2); // frames 3 and 6 of the seven
    Renderer::detachFromDirector();
    EXPECT_EQ(Renderer::getAttached(), nullptr);
    harness().step(3);
    int after = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++after;
    EXPECT_EQ(after, 2);
}

} // namespace

namespace {
// The ink pixels (brighter than the black clear colour) of a label drawn alone at full scale.
std::vector<uint32_t> inkOf(const std::string& text) {
    engine::Scene* scene = engine::Scene::create();
    engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", 60);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(10, 10));
    scene->addChild(label);
    Renderer renderer(Size(400, 100), 1.f);
    renderer.render(scene);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < renderer.getHeight(); ++y)
        for (int x = 0; x < renderer.getWidth(); ++x)
            pixels.push_back(renderer.getPixel(x, y) & 0xffffff);
    return pixels;
}

int inkColumns(const std::vector<uint32_t>& pixels, int width, int fromX, int toX) {
    int columns = 0;
    const int height = static_cast<int>(pixels.size()) / width;
    for (int x = fromX; x < toX; ++x)
        for (int y = 0; y < height; ++y)
            if (pixels[static_cast<std::size_t>(y * width + x)] != 0) {
                ++columns;
                break;
            }
    return columns;
}
} // namespace

// Chinese text is drawn in the CJK face the build copies beside DejaVu: two different ideographs give two
// different pictures (a face without them draws the same box for both), and Latin text next to them keeps its
// place, the CJK run starting where the Latin run's pen stopped.
TEST_F(RenderTest, ChineseTextIsDrawnInTheCJKFaceBesideLatinText) {
    engine::FileUtils::getInstance()->addSearchPath(std::string(QUORLIND_BINARY_DIR) + "/res");
    ASSERT_TRUE(engine::FileUtils::getInstance()->isFileExist("res/fonts/wqy-microhei.ttc"))
        << "the build copies the CJK font into its resource root";
    const auto mouth = inkOf("口");
    const auto sun = inkOf("日");
    EXPECT_NE(mouth, sun);
    EXPECT_GT(inkColumns(mouth, 400, 0, 400), 30);

    // "AB" then two ideographs: ink under the Latin letters and under both ideographs, nothing past them
    // (60 × (2 × 0.6 + 2) = 192 units measured, from x = 10).
    const auto mixed = inkOf("AB口日");
    EXPECT_EQ(inkOf("AB").size(), mixed.size());
    EXPECT_GT(inkColumns(mixed, 400, 10, 80), 40);
    EXPECT_GT(inkColumns(mixed, 400, 90, 200), 60);
    EXPECT_EQ(inkColumns(mixed, 400, 215, 400), 0);
}

// A line's glyphs sit inside its measured box where its alignment puts them: lower-case English is narrower
// than its measure, and drawn from the box's left it looked off centre in every centred caption.
TEST_F(RenderTest, NarrowGlyphsSitInTheirMeasuredBoxByTheLinesAlignment) {
    constexpr int kWidth = 800;
    // Ink's first and last columns of a label filling a box 780 wide from x = 10.
    auto inkSpan = [](engine::TextHAlignment align) {
        engine::Scene* scene = engine::Scene::create();
        engine::Label* label = engine::Label::createWithSystemFont("items in the bag are kept", "Arial", 40,
                                                                   Size(780, 60), align);
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(Vec2(10, 20));
        scene->addChild(label);
        Renderer renderer(Size(kWidth, 100), 1.f);
        renderer.render(scene);
        int first = kWidth, last = -1;
        for (int y = 0; y < renderer.getHeight(); ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((renderer.getPixel(x, y) & 0xffffff) != 0) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair(first, last);
    };
    const auto [leftFirst, leftLast] = inkSpan(engine::TextHAlignment::LEFT);
    ASSERT_LT(leftFirst, 20) << "left-aligned text starts at its box's left";
    const int inkWidth = leftLast - leftFirst;
    // The measure (25 characters at 0.6 of the size, 600 wide) is well past the ink, or this shows nothing.
    ASSERT_LT(inkWidth, 560);

    struct Case {
        engine::TextHAlignment align;
        float expectedMid; // where the ink's middle lies: the measured line's place in the 780 box
    };
    const Case cases[] = {
        {engine::TextHAlignment::CENTER, 10.f + 390.f},
        {engine::TextHAlignment::RIGHT, 10.f + 780.f - inkWidth * 0.5f},
    };
    for (const Case& c : cases) {
        const auto [first, last] = inkSpan(c.align);
        EXPECT_NEAR(last - first, inkWidth, 2) << "the line is not squeezed";
        EXPECT_NEAR((first + last) * 0.5f, c.expectedMid, 4.f) << static_cast<int>(c.align);
    }
}
