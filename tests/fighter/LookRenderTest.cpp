// Draws two fighters, one in its ready pose and one half-way through a kick, to a PNG a person can look at
// (the software renderer draws skeletons as stick figures). The image lands in the build tree as
// "fighter_poses.png"; with QUORLIND_UPDATE_FIGHTER_IMAGE=1 the test also refreshes the copy the README
// shows, tests/fighter/data/fighter_poses.png.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "fighter/MatchstickPlayer.h"
#include "skeleton/SkeletonNode.h"

namespace {

using skeleton_test::SkeletonGame;

// Pixels in a box that differ from the background.
int inkIn(const engine::Renderer& r, int x0, int y0, int x1, int y1, uint32_t background) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (r.getPixel(x, y) != background) ++n;
    return n;
}

TEST(FighterLookRender, ReadyPoseAndMidSkillDrawAsStickFigures) {
    SkeletonGame game;
#ifdef QUORLIND_SOURCE_DIR
    // The bundled font for the captions (res/fonts of the repository).
    engine::FileUtils::getInstance()->addSearchPath(QUORLIND_SOURCE_DIR);
#endif
    engine::Scene* scene = game.harness.runScene();
    scene->addChild(engine::LayerColor::create(engine::Color4B(236, 232, 222, 255)));

    MatchstickPlayer* ready = MatchstickPlayer::createWithBookId("whole_book_0001", 1, nullptr);
    MatchstickPlayer* kicking = MatchstickPlayer::createWithBookId("whole_book_0001", 1, nullptr);
    ASSERT_NE(ready, nullptr);
    ASSERT_NE(kicking, nullptr);
    for (MatchstickPlayer* role : {ready, kicking}) {
        role->setScale(3.f);
        role->getSpinePlayer()->setDrawStyle(skeleton::SkeletonNode::DrawStyle::StickFigure);
        scene->addChild(role);
    }
    ready->setPosition(700.f, 300.f);
    kicking->setPosition(1500.f, 300.f);
    ready->setAnimation(0, "skill_0030", true, 0.f, nullptr);
    kicking->setAnimation(0, "skill_0008", false, 0.4f, nullptr);
    for (const auto& [text, x] :
         {std::pair{"skill_0030 (ready)", 700.f}, std::pair{"skill_0008 at 0.4 s", 1500.f}}) {
        engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", 40.f);
        label->setColor(engine::Color3B(40, 40, 40));
        label->setPosition(x, 120.f);
        scene->addChild(label);
    }
    // Both frozen where they are so the picture shows exactly these poses.
    game.harness.step(1);
    ready->setTimeScale(0.f);
    kicking->setTimeScale(0.f);
    game.harness.step(1);

    engine::Renderer renderer(engine::Size(2208.f, 1242.f), 0.5f);
    const std::string out = game.harness.writableDir() + "fighter_poses.png";
    ASSERT_TRUE(renderer.renderToPNG(scene, out));

    const uint32_t background = renderer.getPixel(5, 5);
    // Each figure stands in its half of the picture, drawn in lines well above the floor labels.
    const int readyInk = inkIn(renderer, 200, 80, 550, 560, background);
    const int kickInk = inkIn(renderer, 600, 80, 1000, 560, background);
    EXPECT_GT(readyInk, 400);
    EXPECT_GT(kickInk, 400);
    EXPECT_NE(readyInk, kickInk) << "two different poses";

#ifdef QUORLIND_BINARY_DIR
    std::error_code ec;
    std::filesystem::copy_file(out, std::string(QUORLIND_BINARY_DIR) + "/fighter_poses.png",
                               std::filesystem::copy_options::overwrite_existing, ec);
#endif
#ifdef QUORLIND_SOURCE_DIR
    if (const char* update = std::getenv("QUORLIND_UPDATE_FIGHTER_IMAGE");
        update && std::string(update) == "1") {
        const std::string kept = std::string(QUORLIND_SOURCE_DIR) + "/tests/fighter/data/fighter_poses.png";
        std::filesystem::create_directories(std::filesystem::path(kept).parent_path());
        std::filesystem::copy_file(out, kept, std::filesystem::copy_options::overwrite_existing);
    }
#endif
}

} // namespace
