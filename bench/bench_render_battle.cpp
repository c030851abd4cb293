// Software rendering of a whole battle screen at 2208 × 1242, as the battle lays it out: the base layer at
// the battle's content scale (1.3) holding six floor pages of twelve strips each (left and right halves of
// 1656 × 955 from PNG images, with their front overlays at opacity 125 in front of the fighters), props,
// 16 stick fighters drawn from their attachments (the atlas image a PNG, most fighters tinted) with their
// shadows and floating HP bars, the HUD (bars, avatars, skill buttons with cooldown sweeps, labels) and a
// 0.5 s cross-fade into the battle half-way through its second half. Every image is a real PNG, generated
// into a temporary folder when the benchmark starts. Target: under 10 ms, so the host can show a battle in
// real time at 60 frames per second.
//
// QUORLIND_BENCH_PNG=<file> keeps the frame for a look. Under callgrind, run with --instr-atstart=no: only the
// timed frames are counted (the images' generation would otherwise be most of the count).
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/RoleHpBar.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/LayerGradient.h"
#include "engine/ProgressTimer.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "engine/ui/LoadingBar.h"
#include "skeleton/SkeletonNode.h"
#include "support/EngineHarness.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Vec2;

constexpr float kContentScale = 1.3f;
constexpr float kPageWidth = 3312.f;
constexpr float kStripHeight = 955.f;
constexpr int kPages = 6;
constexpr int kFloors = 12;
constexpr int kFighters = 16;
constexpr float kFadeSeconds = 0.5f;

// ---- generated images

// Draws `build`'s nodes into a w × h PNG with a transparent background.
void writeImage(const std::string& path, int w, int h, const std::function<void(engine::Scene*)>& build) {
    engine::Scene* scene = engine::Scene::create();
    build(scene);
    engine::Renderer renderer(engine::Size(static_cast<float>(w), static_cast<float>(h)), 1.f);
    renderer.setClearColor(Color4B(0, 0, 0, 0));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    renderer.renderToPNG(scene, path);
}

void add(engine::Scene* s, const Color4B& c, float x, float y, float w, float h) {
    auto* layer = engine::LayerColor::create(c, w, h);
    layer->setPosition(x, y);
    s->addChild(layer);
}

void addGradient(engine::Scene* s, const Color4B& a, const Color4B& b, float x, float y, float w, float h) {
    auto* layer = engine::LayerGradient::create(a, b, Vec2(0, 1));
    layer->setContentSize(engine::Size(w, h));
    layer->setPosition(x, y);
    s->addChild(layer);
}

uint8_t channel(int v) {
    return static_cast<uint8_t>(v & 255);
}

// A wall of bricks over a floor band; `hue` tells the strips apart.
void stripImage(engine::Scene* s, int hue) {
    addGradient(s, Color4B(channel(70 + hue), 58, 48, 255), Color4B(channel(150 + hue), 128, 100, 255), 0, 0,
                1656, 955);
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 14; ++col)
            add(s, Color4B(channel(120 + hue + (row * 7 + col * 13) % 40), 96, 74, 255),
                static_cast<float>(col * 120 + (row % 2) * 60), static_cast<float>(180 + row * 64), 112, 56);
    add(s, Color4B(84, 62, 40, 255), 0, 0, 1656, 170);
    add(s, Color4B(60, 44, 30, 255), 0, 160, 1656, 14);
}

// Beams and hanging cloth in front of the fighters, transparent elsewhere.
void overlayImage(engine::Scene* s) {
    add(s, Color4B(50, 34, 22, 255), 0, 880, 1656, 50);
    for (int i = 0; i < 5; ++i) {
        add(s, Color4B(160, 30, 30, 230), static_cast<float>(120 + i * 320), 700, 90, 180);
        add(s, Color4B(220, 180, 60, 255), static_cast<float>(150 + i * 320), 690, 30, 20);
    }
}

void generateImages(const std::string& dir) {
    for (int side = 0; side < 2; ++side) {
        for (const char* kind : {"b", "m", "t"}) {
            const std::string name = dir + "/tower1/" + kind + "_" + std::to_string(side);
            writeImage(name + ".png", 1656, 955,
                       [&](engine::Scene* s) { stripImage(s, side * 12 + (kind[0] == 'm' ? 20 : 0)); });
            if (kind[0] != 't') writeImage(name + "_s.png", 1656, 955, overlayImage);
        }
    }
    writeImage(dir + "/props/pillar.png", 110, 620, [](engine::Scene* s) {
        addGradient(s, Color4B(120, 30, 24, 255), Color4B(190, 60, 40, 255), 0, 0, 110, 620);
        add(s, Color4B(220, 180, 60, 255), 0, 590, 110, 30);
    });
    writeImage(dir + "/props/lantern.png", 90, 130, [](engine::Scene* s) {
        add(s, Color4B(230, 70, 40, 240), 10, 10, 70, 110);
        add(s, Color4B(240, 200, 80, 255), 30, 0, 30, 130);
    });
    writeImage(dir + "/props/table.png", 260, 120, [](engine::Scene* s) {
        add(s, Color4B(110, 70, 40, 255), 0, 90, 260, 30);
        add(s, Color4B(90, 56, 30, 255), 20, 0, 24, 90);
        add(s, Color4B(90, 56, 30, 255), 216, 0, 24, 90);
    });
    writeImage(dir + "/props/chest.png", 150, 110, [](engine::Scene* s) {
        addGradient(s, Color4B(150, 100, 30, 255), Color4B(210, 160, 50, 255), 0, 0, 150, 110);
        add(s, Color4B(80, 50, 20, 255), 0, 60, 150, 8);
    });
    writeImage(dir + "/props/shadow.png", 120, 30, [](engine::Scene* s) {
        add(s, Color4B(0, 0, 0, 90), 10, 5, 100, 20);
        add(s, Color4B(0, 0, 0, 140), 30, 9, 60, 12);
    });
    // The fighters' atlas image: cells of body colours under the regions the atlas names.
    writeImage(dir + "/common_tex.png", 480, 208, [](engine::Scene* s) {
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 8; ++col)
                addGradient(s, Color4B(channel(30 + col * 20), 30, channel(40 + row * 30), 255),
                            Color4B(channel(90 + col * 20), 90, channel(120 + row * 30), 255),
                            static_cast<float>(col * 64), static_cast<float>(208 - (row + 1) * 52), 64, 52);
    });
    writeImage(dir + "/HPBar/bg.png", 100, 14,
               [](engine::Scene* s) { add(s, Color4B(20, 20, 20, 220), 0, 0, 100, 14); });
    writeImage(dir + "/HPBar/bar0.png", 96, 10, [](engine::Scene* s) {
        addGradient(s, Color4B(200, 20, 20, 255), Color4B(255, 90, 60, 255), 0, 0, 96, 10);
    });
    writeImage(dir + "/hud/bar_bg.png", 640, 48, [](engine::Scene* s) {
        add(s, Color4B(30, 24, 20, 230), 0, 0, 640, 48);
        add(s, Color4B(200, 170, 90, 255), 0, 44, 640, 4);
    });
    writeImage(dir + "/hud/hp_fill.png", 620, 30, [](engine::Scene* s) {
        addGradient(s, Color4B(170, 10, 10, 255), Color4B(255, 80, 60, 255), 0, 0, 620, 30);
    });
    writeImage(dir + "/hud/mp_fill.png", 620, 16, [](engine::Scene* s) {
        addGradient(s, Color4B(20, 60, 180, 255), Color4B(80, 160, 255, 255), 0, 0, 620, 16);
    });
    writeImage(dir + "/hud/avatar.png", 140, 140, [](engine::Scene* s) {
        addGradient(s, Color4B(60, 60, 80, 255), Color4B(140, 140, 170, 255), 0, 0, 140, 140);
        add(s, Color4B(240, 220, 200, 255), 40, 40, 60, 70);
    });
    writeImage(dir + "/hud/skill.png", 170, 170, [](engine::Scene* s) {
        addGradient(s, Color4B(40, 30, 20, 230), Color4B(120, 90, 50, 230), 0, 0, 170, 170);
        add(s, Color4B(250, 230, 160, 255), 50, 50, 70, 70);
    });
    writeImage(dir + "/hud/cooldown.png", 170, 170,
               [](engine::Scene* s) { add(s, Color4B(0, 0, 0, 150), 0, 0, 170, 170); });
    writeImage(dir + "/hud/stick_base.png", 260, 260,
               [](engine::Scene* s) { add(s, Color4B(255, 255, 255, 70), 0, 0, 260, 260); });
    writeImage(dir + "/hud/stick_knob.png", 120, 120,
               [](engine::Scene* s) { add(s, Color4B(255, 255, 255, 160), 0, 0, 120, 120); });
    writeImage(dir + "/hud/coin.png", 48, 48,
               [](engine::Scene* s) { add(s, Color4B(240, 200, 40, 255), 4, 4, 40, 40); });
    writeImage(dir + "/over_bg.png", 1104, 621, [](engine::Scene* s) {
        addGradient(s, Color4B(20, 20, 40, 255), Color4B(90, 60, 40, 255), 0, 0, 1104, 621);
    });
}

// ---- the battle screen

engine::Sprite* sprite(const std::string& name, engine::Node* parent, float x, float y, int z = 0) {
    engine::Sprite* s = engine::Sprite::create(name);
    if (!s) return nullptr;
    s->setPosition(x, y);
    parent->addChild(s, z);
    return s;
}

engine::Label* label(const std::string& text, float size, engine::Node* parent, float x, float y) {
    engine::Label* l = engine::Label::createWithSystemFont(text, "Arial", size);
    l->setPosition(x, y);
    l->setTextColor(Color4B(255, 244, 220, 255));
    parent->addChild(l, 2);
    return l;
}

std::string readPlain(const std::string& name) {
    std::ifstream in(std::string(QUORLIND_SOURCE_DIR) + "/res/skeleton/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void addFloorPages(engine::Node* base) {
    for (int w = 0; w < kPages; ++w) {
        auto* page = engine::Node::create();
        page->setContentSize(engine::Size(kPageWidth, kStripHeight));
        page->setPosition(kPageWidth * static_cast<float>(w) - 7176.f, 0.f);
        base->addChild(page, 0);
        auto* front = engine::Node::create();
        front->setContentSize(page->getContentSize());
        front->setPosition(page->getPosition());
        base->addChild(front, 118);
        for (int k = 0; k < kFloors; ++k) {
            const char* kind = k == 0 ? "b" : k == kFloors - 1 ? "t" : "m";
            for (int s = 0; s < 2; ++s) {
                const std::string name = std::string("tower1/") + kind + "_" + std::to_string(s);
                const float y = kStripHeight * static_cast<float>(k);
                if (auto* strip = sprite(name + ".png", page, kPageWidth * 0.5f, y))
                    strip->setAnchorPoint(Vec2(1.f - static_cast<float>(s), 0.f));
                if (kind[0] == 't') continue;
                if (auto* overlay = sprite(name + "_s.png", front, kPageWidth * 0.5f, y - 40.f)) {
                    overlay->setAnchorPoint(Vec2(1.f - static_cast<float>(s), 0.f));
                    overlay->setOpacity(125);
                }
            }
        }
        // Props of this page: pillars, lanterns, tables and a chest on the bottom floor.
        const float x0 = kPageWidth * static_cast<float>(w) - 7176.f;
        for (int i = 0; i < 3; ++i) {
            if (auto* p =
                    sprite("props/pillar.png", base, x0 + 400.f + 1100.f * static_cast<float>(i), 480.f, 100))
                p->setOpacity(235);
            sprite("props/lantern.png", base, x0 + 700.f + 1100.f * static_cast<float>(i), 760.f, 100);
        }
        sprite("props/table.png", base, x0 + 1500.f, 230.f, 100);
        sprite("props/chest.png", base, x0 + 2300.f, 225.f, 101);
    }
}

void addFighters(engine::Node* base, float left) {
    skeleton::SkeletonNode::setImageResolver([](const std::string& image) -> const engine::Texture2D* {
        return engine::TextureCache::getInstance()->addImage(image);
    });
    const char* animations[] = {"run", "skill_0030", "skill_0008", "skill_0201", "skill_0009"};
    const Color3B tints[] = {Color3B(255, 255, 255), Color3B(255, 140, 140), Color3B(140, 170, 255),
                             Color3B(255, 220, 120), Color3B(170, 255, 170), Color3B(220, 160, 255)};
    for (int i = 0; i < kFighters; ++i) {
        auto* role = engine::Node::create();
        role->setPosition(left + 120.f + 95.f * static_cast<float>(i),
                          175.f + static_cast<float>(i % 3) * 12.f);
        base->addChild(role, 113);
        sprite("props/shadow.png", role, 0.f, 0.f, -1);
        auto* node =
            skeleton::SkeletonNode::createWithFile("totalAnimSL.json", "common_tex.atlas", 1.f, readPlain);
        if (!node) continue;
        node->setDrawStyle(skeleton::SkeletonNode::DrawStyle::Attachments);
        node->setScale(1.4f);
        node->setFlipX(i % 2 == 1);
        // The player (first) untinted; the computer's fighters in their team colours.
        node->setColor(tints[i % 6 == 0 ? 0 : 1 + i % 5]);
        node->setAnimation(0, animations[i % 5], true);
        node->update(0.07f * static_cast<float>(i));
        role->addChild(node);
        auto* bar = new RoleHpBar();
        bar->init();
        bar->autorelease();
        bar->initWithBgSpriteAndProgBar("HPBar/bg.png", "HPBar/bar0.png");
        bar->setPosition(0.f, 330.f);
        bar->updateWithValue(0.3f + 0.04f * static_cast<float>(i), false, 0);
        role->addChild(bar, 3);
    }
}

engine::ui::LoadingBar* bar(const std::string& fill, float percent, engine::Node* parent, float x, float y) {
    auto* b = engine::ui::LoadingBar::create(fill, percent);
    b->setPosition(Vec2(x, y));
    parent->addChild(b, 1);
    return b;
}

void addHud(engine::Node* hud) {
    // The player on the left, the opponent on the right.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? 120.f : 2088.f;
        const float barX = side == 0 ? 540.f : 1668.f;
        sprite("hud/avatar.png", hud, x, 1140.f);
        sprite("hud/bar_bg.png", hud, barX, 1160.f);
        auto* hp = bar("hud/hp_fill.png", side == 0 ? 72.f : 45.f, hud, barX, 1162.f);
        if (side == 1) hp->setDirection(engine::ui::LoadingBar::Direction::RIGHT);
        bar("hud/mp_fill.png", side == 0 ? 60.f : 80.f, hud, barX, 1120.f);
        label(side == 0 ? "Wanderer  Lv.23" : "Iron Fist  Lv.25", 30.f, hud, barX, 1210.f);
    }
    label("Floor 3", 44.f, hud, 1104.f, 1150.f);
    label("01:27", 36.f, hud, 1104.f, 1095.f);
    label("12 Hits!", 64.f, hud, 1850.f, 900.f)->setTextColor(Color4B(255, 210, 60, 255));
    sprite("hud/coin.png", hud, 80.f, 1010.f);
    label("x 3,460", 32.f, hud, 190.f, 1010.f);
    // The skill buttons, two cooling down.
    for (int i = 0; i < 4; ++i) {
        const float x = 1500.f + 180.f * static_cast<float>(i);
        sprite("hud/skill.png", hud, x, 130.f);
        if (i % 2 == 1) {
            auto* sweep = engine::ProgressTimer::create(engine::Sprite::create("hud/cooldown.png"));
            sweep->setType(engine::ProgressTimer::Type::RADIAL);
            sweep->setReverseDirection(true);
            sweep->setPercentage(35.f + 20.f * static_cast<float>(i));
            sweep->setPosition(x, 130.f);
            hud->addChild(sweep, 1);
        }
        label(std::to_string(i + 1), 28.f, hud, x + 60.f, 70.f);
    }
    sprite("hud/stick_base.png", hud, 240.f, 200.f);
    sprite("hud/stick_knob.png", hud, 290.f, 220.f, 1);
}

engine::Scene* buildBattle() {
    engine::Scene* scene = engine::Scene::create();
    auto* base = engine::Node::create();
    base->setScale(kContentScale);
    // The camera on the bottom floor of the third page, the player a little left of the centre.
    const float left = 255.f;
    base->setPosition(-left * kContentScale, 0.f);
    scene->addChild(base, 0);
    addFloorPages(base);
    addFighters(base, left);
    auto* hud = engine::Node::create();
    scene->addChild(hud, 10);
    addHud(hud);
    return scene;
}

engine::Scene* buildOutgoing() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* bg = sprite("over_bg.png", scene, 1104.f, 621.f)) bg->setScale(2.f);
    label("Floor 2 cleared", 72.f, scene, 1104.f, 621.f);
    return scene;
}

// The generated images' folder, made once for the whole run and removed at its end.
class ImageFolder {
public:
    ImageFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorlind-battle-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        m_path = pattern;
        support::EngineHarness harness;
        generateImages(m_path);
    }
    ~ImageFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

void BM_RenderBattle(benchmark::State& state) {
    static const ImageFolder images;
    if (images.path().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    support::EngineHarness harness;
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(QUORLIND_SOURCE_DIR); // the bundled font
    files->addSearchPath(images.path());

    harness.runScene(buildOutgoing());
    engine::Scene* battle = buildBattle();
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, battle));
    // Three quarters through: the battle fades in from black at half its opacity.
    harness.stepSeconds(kFadeSeconds * 0.75);
    engine::Scene* shown = engine::Director::getInstance()->getSceneToDraw();
    auto* fade = dynamic_cast<engine::TransitionFade*>(shown);
    if (!fade) {
        state.SkipWithError("the cross-fade is not running");
        return;
    }

    engine::Renderer renderer(engine::Size(2208, 1242), 1.f);
    // Two frames before the timing: the glyph cache fills, and the images that stand still on screen get
    // their scaled copies (made on the second frame an image is drawn at one size).
    renderer.render(shown);
    renderer.render(shown);
    if (const char* out = std::getenv("QUORLIND_BENCH_PNG")) renderer.writePNG(out);
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        renderer.render(shown);
        benchmark::DoNotOptimize(renderer.getPixel(1104, 621));
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    state.counters["fadeProgress"] = fade->getProgress();

    skeleton::SkeletonNode::setImageResolver({});
    engine::TextureCache::destroyInstance();
    files->setSearchPaths({});
}
BENCHMARK(BM_RenderBattle)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
