// The floor-climb loading scene: the climb with its speed ramp, the slow chest floor and its countdown, the
// roof and the descent into the battle, skip, the speed kept for a later scene, and the floor label.
#include "BattleFixture.h"

#include <gtest/gtest.h>

#include "battle/GameSceneLoad.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace {

using battle_test::BattleFixture;

// Runs the loading scene frame by frame and checks the positions and pictures of its stacked
// pieces as the floor number changes. The floor number and the scroll speed are static, so they
// belong to no single loader: the number goes back to 1 when a scene is destroyed, while the speed
// survives into the next one. A test that depends on the first movement therefore sets the speed
// to 0 before it shows the loader. The climb and the skip both end in a battle layer, which is how
// the tests see that loading is over.
class GameSceneLoadTest : public BattleFixture {
protected:
    GameSceneLoad* showLoader() {
        engine::Director::getInstance()->replaceScene(GameSceneLoad::createScene(0));
        // The director swaps scenes on a frame, so the new scene is running only after this step.
        // The loader is then its first child; an empty scene or another type gives null.
        game.step();
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<GameSceneLoad*>(running->getChildren().at(0));
    }
    static std::string picture(engine::Sprite* sprite) {
        return sprite->getTexture() ? sprite->getTexture()->getName() : std::string();
    }
};

TEST_F(GameSceneLoadTest, ClimbsSlowsOnTheChestFloorReachesTheRoofAndDescendsIntoTheBattle) {
    // The speed outlives its scene; without this reset the first movement could be larger than the
    // one unit expected below.
    GameSceneLoad::setScrollSpeed(0);
    GameSceneLoad* loader = showLoader();
    ASSERT_NE(loader, nullptr);
    const float h = loader->pieceHeight();
    ASSERT_GT(h, 0.f);
    // The pieces are stacked a picture height apart: piece 1 starts at 0 and piece 4 three heights
    // up.
    EXPECT_FLOAT_EQ(loader->piece(4)->getPositionY(), 3.f * h);

    game.stepSeconds(0.9);
    EXPECT_FLOAT_EQ(loader->piece(1)->getPositionY(), 0.f); // the climb waits a second
    // Stops in the very frame of the first movement. The speed goes from 0 to 1 before it is
    // applied, hence exactly -1.
    ASSERT_TRUE(game.stepUntil([&] { return loader->piece(1)->getPositionY() < 0.f; }, 30));
    EXPECT_FLOAT_EQ(loader->piece(1)->getPositionY(), -1.f);
    EXPECT_EQ(GameSceneLoad::scrollSpeed(), 1);

    // The first floor passes only when piece 2 has gone a whole picture below the view.
    ASSERT_TRUE(game.stepUntil([] { return GameSceneLoad::m_floorNum == 2; }, 600));
    EXPECT_EQ(picture(loader->piece(2)), "res/GameSceneRes/5.png");

    ASSERT_TRUE(game.stepUntil([] { return GameSceneLoad::m_floorNum == 6; }, 600));
    // The loop above stops as soon as the number changes; the chest and the pictures are looked at
    // one frame later.
    game.step();
    ASSERT_NE(loader->chest(), nullptr);
    EXPECT_TRUE(loader->chest()->isVisible());
    ASSERT_NE(loader->countdown(), nullptr);
    EXPECT_EQ(loader->countdown()->getString(), "00:40:00");
    EXPECT_EQ(picture(loader->piece(2)), "res/GameSceneRes/3.png");
    const float ground = loader->piece(1)->getPositionY();
    const float building = loader->piece(4)->getPositionY();
    const int speed = GameSceneLoad::scrollSpeed();
    game.step();
    // On the chest floor the pieces move at different rates. The ground still follows the ramp,
    // raised by one before the move: at speed 30 it would sink by 31. The building sinks by a
    // fixed 10.
    EXPECT_FLOAT_EQ(loader->piece(1)->getPositionY(), ground - static_cast<float>(speed + 1));
    EXPECT_FLOAT_EQ(loader->piece(4)->getPositionY(), building - 10.f);
    game.stepSeconds(0.5);
    // The first second drops off after little more than half a second on this floor, so the first
    // tick takes less than a full second.
    EXPECT_EQ(loader->countdown()->getString(), "00:39:59");
    game.stepSeconds(0.7);
    EXPECT_EQ(loader->countdown()->getString(), "00:39:58");

    ASSERT_TRUE(game.stepUntil([] { return GameSceneLoad::m_floorNum == 7; }, 600));
    game.step();
    EXPECT_FALSE(loader->chest()->isVisible());
    EXPECT_EQ(picture(loader->piece(4)), "res/GameSceneRes/4.png");

    ASSERT_TRUE(game.stepUntil([] { return GameSceneLoad::m_floorNum == 11; }, 600));
    game.step();
    // Read a frame after floor 11 begins, then compared at floor 12, so a ramp that still ran in
    // between would show.
    const int speedAboveTen = GameSceneLoad::scrollSpeed();
    ASSERT_TRUE(game.stepUntil([] { return GameSceneLoad::m_floorNum == 12; }, 600));
    EXPECT_EQ(GameSceneLoad::scrollSpeed(), speedAboveTen); // no faster above floor 10
    EXPECT_FLOAT_EQ(loader->piece(2)->getPositionY(), 0.f);
    EXPECT_EQ(picture(loader->piece(2)), "res/GameSceneRes/top.png");
    EXPECT_FALSE(loader->piece(3)->isVisible());
    // At the roof piece 2 fills the view and piece 4 lies one whole height below it.
    EXPECT_FLOAT_EQ(loader->piece(4)->getPositionY(), -h);
    game.stepSeconds(0.9);
    EXPECT_FALSE(loader->isDescending()); // a second on the roof
    EXPECT_FLOAT_EQ(loader->piece(2)->getPositionY(), 0.f);

    ASSERT_TRUE(game.stepUntil([&] { return loader->isDescending(); }, 30));
    // The same counter now runs downwards, so the end of the descent is reached at 1 or less.
    ASSERT_TRUE(game.stepUntil([] { return GameSceneLoad::m_floorNum <= 1; }, 600));
    EXPECT_FLOAT_EQ(loader->piece(1)->getPositionY(), 0.f);
    EXPECT_FLOAT_EQ(loader->piece(2)->getPositionY(), h);
    EXPECT_EQ(picture(loader->piece(2)), "res/GameSceneRes/2.png");
    EXPECT_FALSE(loader->piece(3)->isVisible());
    EXPECT_FALSE(loader->piece(4)->isVisible());
    EXPECT_TRUE(loader->unitsDigit()->isVisible());
    EXPECT_FALSE(loader->tensDigit()->isVisible());

    game.stepSeconds(0.9);
    // The battle waits about a second after landing: none after 0.9 s, then one within the next 30
    // frames.
    EXPECT_EQ(layer(), nullptr);
    ASSERT_TRUE(game.stepUntil([] { return layer() != nullptr; }, 30));
    EXPECT_EQ(profile->curFloor, 1);
    EXPECT_EQ(GameSceneLoad::m_floorNum, 1); // the loader is gone
}

TEST_F(GameSceneLoadTest, SkipEntersTheBattleAtOnceAndALaterSceneKeepsTheSpeed) {
    GameSceneLoad::setScrollSpeed(0);
    GameSceneLoad* loader = showLoader();
    ASSERT_NE(loader, nullptr);
    // One second of waiting and half a second of climbing, enough for the speed to have risen
    // above 0.
    game.stepSeconds(1.5);
    const int speed = GameSceneLoad::scrollSpeed();
    EXPECT_GT(speed, 0);
    GameSceneLoad::m_floorNum = 4; // as if climbed; destroying the scene sets it back
    loader->skip(nullptr);
    game.step(2);
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(GameSceneLoad::m_floorNum, 1);
    EXPECT_EQ(GameSceneLoad::scrollSpeed(), speed);

    leaveBattle();
    loader = showLoader();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(game.stepUntil([&] { return loader->piece(1)->getPositionY() < 0.f; }, 90));
    // The first movement continues from the kept speed: after a speed of 30 it is -31, where a
    // fresh start would give -1.
    EXPECT_FLOAT_EQ(loader->piece(1)->getPositionY(), -static_cast<float>(speed + 1));
}

TEST_F(GameSceneLoadTest, FloorLabelLaysOutOneAndTwoDigitFloors) {
    GameSceneLoad* loader = showLoader();
    ASSERT_NE(loader, nullptr);
    struct Part {
        bool shown;
        float y;
    };
    // Run in order: a floor marked "unchanged" keeps what the floor before it left.
    const struct {
        int floor;
        Part tens, ten, units;
        float first, last;
        const char* unitsPicture;
    } cases[] = {
        {1, {false, 270.f}, {false, 210.f}, {true, 210.f}, 280.f, 140.f, "1"},
        {7, {false, 270.f}, {false, 210.f}, {true, 210.f}, 280.f, 140.f, "7"},
        {10, {false, 270.f}, {true, 210.f}, {false, 210.f}, 280.f, 140.f, "7"},
        {12, {false, 270.f}, {true, 250.f}, {true, 190.f}, 320.f, 120.f, "2"},
        {20, {true, 250.f}, {true, 190.f}, {false, 190.f}, 320.f, 120.f, "2"},
        {34, {true, 270.f}, {true, 210.f}, {true, 150.f}, 340.f, 80.f, "4"},
        {0, {false, 270.f}, {false, 210.f}, {true, 210.f}, 280.f, 140.f, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.floor);
        GameSceneLoad::m_floorNum = c.floor;
        loader->setFloorNum();
        const std::pair<engine::Sprite*, Part> parts[] = {
            {loader->tensDigit(), c.tens}, {loader->tenSign(), c.ten}, {loader->unitsDigit(), c.units}};
        for (const auto& [sprite, part] : parts) {
            // Hidden sprites are checked for position as well, since they keep a defined place.
            EXPECT_EQ(sprite->isVisible(), part.shown);
            EXPECT_FLOAT_EQ(sprite->getPositionY(), part.y);
        }
        EXPECT_FLOAT_EQ(loader->firstSign()->getPositionY(), c.first);
        EXPECT_FLOAT_EQ(loader->lastSign()->getPositionY(), c.last);
        EXPECT_EQ(picture(loader->unitsDigit()),
                  std::string("res/GameSceneRes/louceng/") + c.unitsPicture + ".png");
    }
    // The last case hid the tens digit, yet its picture is still the 3 from floor 34.
    EXPECT_EQ(picture(loader->tensDigit()), "res/GameSceneRes/louceng/3.png");
    EXPECT_EQ(picture(loader->tenSign()), "res/GameSceneRes/louceng/10.png");
}

} // namespace
