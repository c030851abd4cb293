// A whole tower floor plays out by itself: soldiers spawn and fight the player's fighter (automatic mode, made
// hardy enough to outlast them), fall and leave, the battle is won and its win continuation reaches the climb.
#include "BattleFixture.h"
#include "core/GameGlobals.h"
#include "engine/Random.h"

namespace battle_test {
namespace {

class ClimbCountingFloor : public BaseGameScene {
public:
    int climbs = 0;
    void willGoUPStairs() override { ++climbs; }
};

class WholeFloorTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GM::AtkMode = GM::HandleModeAuto;
    }
};

TEST_F(WholeFloorTest, SoldiersSpawnFightAndFallTheBattleIsWonAndTheFloorClimbs) {
    engine::Random::seed(7);
    profile->curScene = 0;
    profile->enterGameScene();
    Json::Value config;
    auto* floor = new ClimbCountingFloor();
    ASSERT_TRUE(floor->initWithConfig(config));
    floor->autorelease();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(floor);
    engine::Director::getInstance()->replaceScene(scene);
    game.step(2);
    ASSERT_EQ(layer(), floor);
    BattleLevelInfo* level = profile->curBattleLevelInfo;
    ASSERT_NE(level, nullptr);
    MatchstickPlayer* main = floor->getMainRole();
    ASSERT_NE(main, nullptr);
    main->setMaxHP(100000.f);
    main->setCurHP(100000.f);
    const int roster = level->soldiersToAddNum + level->enemiesOnFieldNum;
    ASSERT_GT(roster, 0);

    ASSERT_TRUE(game.stepUntil([&] { return level->battleResult != 0; }, 300 * 60));
    EXPECT_EQ(level->battleResult, 1);
    EXPECT_EQ(floor->getKillCount(), roster);
    EXPECT_FALSE(floor->getdeadPlayersArray().empty());
    EXPECT_TRUE(game.stepUntil([&] { return floor->climbs == 1; }, 60 * 60)) << "the win continuation climbs";
    EXPECT_TRUE(floor->isWinViewShown());
}

} // namespace
} // namespace battle_test
