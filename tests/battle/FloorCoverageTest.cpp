// Every floor of every tower level is drawn whole: built as the game builds it for that floor (its tower's
// theme, the profile on that floor), the floor pages' pictures cover the band of the base layer the screen
// shows, across each page's whole width (the camera may stand anywhere along them), with no gap where the
// black behind them would show.
#include <cstdio>
#include <string>

#include "BattleFixture.h"

namespace battle_test {
namespace {

constexpr float kSample = 16.f; // base-layer units between the points tested

// One case per tower and floor parity, so each stays short in the sanitizer builds.
struct Shard {
    int tower;
    int parity;
};

class FloorCoverageTest : public BattleFixture, public testing::WithParamInterface<Shard> {
protected:
    // The share of the sampled points of page `page`, over its whole width and the screen's band, that no
    // picture of the page covers.
    static double uncoveredShare(engine::Node* page, float bandBottom, float bandTop) {
        int missing = 0, total = 0;
        const float width = page->getContentSize().width;
        for (float y = bandBottom + 1.f; y < bandTop; y += kSample)
            for (float x = 1.f; x < width; x += kSample) {
                ++total;
                bool covered = false;
                for (engine::Node* image : page->getChildren())
                    if (image->isVisible() && image->getBoundingBox().containsPoint(engine::Vec2(x, y))) {
                        covered = true;
                        break;
                    }
                missing += covered ? 0 : 1;
            }
        return total ? static_cast<double>(missing) / total : 1.0;
    }
};

TEST_P(FloorCoverageTest, EveryFloorOfTheTowerIsDrawnWhole) {
    const Json::Value& levels = man->getBattleLevelConstData();
    ASSERT_TRUE(levels.isObject());
    int walked = 0;
    for (const std::string& id : levels.getMemberNames()) {
        int tower = 0, floor = 0;
        if (std::sscanf(id.c_str(), "towerLevel_%3d_%4d", &tower, &floor) != 2 || id.size() != 19) continue;
        if (tower != GetParam().tower || floor % 2 != GetParam().parity) continue;
        profile->curScene = (tower - 1) * 5;
        profile->curTower = tower;
        BattleLevelInfo* level = profile->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(id);
        ASSERT_NE(level, nullptr) << id;
        profile->curFloor = floor;
        level->spawnEnemyMode = "none";
        Json::Value config;
        auto* battle = new BaseGameScene();
        ASSERT_TRUE(battle->initWithConfig(config)) << id;
        battle->autorelease();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(battle);
        engine::Director::getInstance()->replaceScene(scene);
        game.step(2);
        ASSERT_FALSE(battle->getPageList().empty()) << id;
        // The band of the base layer on screen, from the screen's bottom to its top edge.
        engine::Node* page = battle->getPageList().at(0);
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        const float bottom = page->convertToNodeSpace(engine::Vec2(0.f, 0.f)).y;
        const float top = page->convertToNodeSpace(engine::Vec2(0.f, screen.height)).y;
        ASSERT_GT(top, bottom) << id;
        for (engine::Node* each : battle->getPageList())
            EXPECT_EQ(uncoveredShare(each, bottom, top), 0.0)
                << id << " (tower " << tower << ", floor " << floor << ") leaves part of its floor undrawn";
        ++walked;
        leaveBattle();
    }
    // Every tower has at least ten floors: five of each parity.
    EXPECT_GE(walked, 5);
}

INSTANTIATE_TEST_SUITE_P(Towers, FloorCoverageTest,
                         testing::Values(Shard{1, 0}, Shard{1, 1}, Shard{2, 0}, Shard{2, 1}, Shard{3, 0},
                                         Shard{3, 1}, Shard{4, 0}, Shard{4, 1}, Shard{5, 0}, Shard{5, 1}),
                         [](const testing::TestParamInfo<Shard>& run) {
                             return "tower" + std::to_string(run.param.tower) +
                                    (run.param.parity ? "Odd" : "Even");
                         });

} // namespace
} // namespace battle_test
