// Software rendering of one full-size frame (2208 × 1242) of a 300-node scene: colour layers, placeholder
// sprites (some rotated, scaled or faded) and labels. Target: under 15 ms, so a headless run can record every
// frame of a battle at 60 fps.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "support/EngineHarness.h"

namespace {

// Builds the same scene on every call: positions, colours and effects come from the loop index,
// with no random source, so timings compare between runs. textureCount must be above zero, as it
// is the divisor that picks a sprite's texture.
engine::Scene* buildScene(engine::Texture2D* const* textures, int textureCount) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(30, 40, 60, 255)));
    // Starts at 1 for the background just added; the scene itself is not counted.
    int nodes = 1;
    // 40 colour panels.
    for (int i = 0; i < 40; ++i, ++nodes) {
        // The channels stay within a byte: at i = 39 red is 216 and blue 83.
        auto* panel = engine::LayerColor::create(
            engine::Color4B(static_cast<uint8_t>(60 + i * 4), 80, static_cast<uint8_t>(200 - i * 3), 200),
            180, 120);
        panel->setPosition(static_cast<float>((i % 10) * 215 + 20), static_cast<float>((i / 10) * 300 + 40));
        scene->addChild(panel);
    }
    // 180 placeholder sprites of a few sizes.
    for (int i = 0; i < 180; ++i, ++nodes) {
        // With four textures, i % 4 picks both the texture here and the z-order below, so sprites
        // of one texture share a z-order.
        auto* sprite = engine::Sprite::createWithTexture(textures[i % textureCount]);
        // The multipliers scatter the sprites and the modulo wraps them: i = 6 gives x = 2274 %
        // 2100 + 50 = 224.
        sprite->setPosition(static_cast<float>((i * 379) % 2100 + 50),
                            static_cast<float>((i * 211) % 1150 + 40));
        // The effects overlap by index: sprite 35 is turned by 35 degrees and scaled, while sprite
        // 0 meets every condition but turns by 0.
        if (i % 5 == 0) sprite->setRotation(static_cast<float>(i % 90));
        if (i % 7 == 0) sprite->setScale(1.5f);
        if (i % 11 == 0) sprite->setOpacity(128);
        if (i % 3 == 0) sprite->setFlippedX(true);
        scene->addChild(sprite, i % 4);
    }
    // 79 labels.
    for (int i = 0; nodes < 300; ++i, ++nodes) {
        // Each label has its own text, and the sizes cycle through 24, 32, 40 and 48.
        auto* label = engine::Label::createWithSystemFont("Floor " + std::to_string(i) + " 金币 x" +
                                                              std::to_string(i * 7),
                                                          "Arial", static_cast<float>(24 + (i % 4) * 8));
        label->setTextColor(engine::Color4B(255, 255, static_cast<uint8_t>(i * 3), 255));
        label->setPosition(static_cast<float>((i * 131) % 2000 + 100),
                           static_cast<float>((i * 71) % 1150 + 50));
        scene->addChild(label, 5);
    }
    return scene;
}

// The scene is built once per call and never stepped in the loop, so only drawing is timed.
void BM_RenderFrame(benchmark::State& state) {
    support::EngineHarness harness;
    engine::FileUtils::getInstance()->setResourceRoot(QUORLIND_SOURCE_DIR); // the bundled font
    engine::Texture2D* textures[] = {
        engine::Texture2D::createPlaceholder("battle/hero.png", 180, 260),
        engine::Texture2D::createPlaceholder("ui/btn_shop.png", 140, 140),
        engine::Texture2D::createPlaceholder("items/ver20bmbox_2.png", 96, 96),
        engine::Texture2D::createPlaceholder("public/dot.png", 16, 16),
    };
    // Holds a reference to each texture until the matching release after the loop.
    for (auto* t : textures)
        t->retain();
    engine::Scene* scene = harness.runScene(buildScene(textures, 4));
    engine::Renderer renderer(engine::Size(2208, 1242), 1.f);
    renderer.render(scene); // warm the glyph cache
    // QUORLIND_BENCH_PNG=<file> keeps the frame for a look.
    if (const char* out = std::getenv("QUORLIND_BENCH_PNG")) renderer.writePNG(out);
    for (auto _ : state) {
        renderer.render(scene);
        // Reading a pixel back keeps the drawing's result in use.
        benchmark::DoNotOptimize(renderer.getPixel(1, 1));
    }
    for (auto* t : textures)
        t->release();
}
// The library picks the iteration count and may call the function several times, repeating the
// setup.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
