// The camera modes, its speed limit, and pausing the step and the fighters.
#include "BattleFixture.h"
#include "battle/GameItem.h"

namespace battle_test {
namespace {

// Checks where the battle camera centres, how fast it travels, and what one step does to fighters,
// teams and items. Every test starts from the same bare battle with a main fighter at 1000 and an
// opponent at 1600, so the expected camera numbers follow from those two positions. Camera tests
// set a mode and its inputs, move the camera directly and read the base layer's position; the
// pause, target and item tests run whole frames through the game and read the state afterwards.
class CameraAndStepTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle = enterBareTower();
        // A fatal failure here ends the set-up before the null battle is used, and googletest then
        // skips the test body.
        ASSERT_NE(battle, nullptr);
        main = addFighter(battle, 1, 1000.f, true);
        enemy = addFighter(battle, 2, 1600.f);
    }
    // The x the camera centres on after a jump there (the base layer is anchored at its middle).
    float centredX() {
        // With false the camera jumps. Under the speed limit a step of 0 seconds would allow no
        // movement at all.
        battle->fixedMovedScene(0.f, false);
        const float width = battle->getContentSize().width;
        // The layer's left edge lies at its x minus half its width, so the view's middle, width /
        // 2, falls on this x inside the layer.
        return width / 2 + battle->getbaseLayer()->getContentSize().width / 2 -
               battle->getbaseLayer()->getPositionX();
    }
    BaseGameScene* battle = nullptr;
    MatchstickPlayer* main = nullptr;
    MatchstickPlayer* enemy = nullptr;
};

// With the fighters at 1000 and 1600, the idle weighting gives 0.7 * 1000 + 0.3 * 1600 = 1180 and
// the busy one the midpoint, 1300. The weighting still holds at a distance of exactly 2000 (700 +
// 900 = 1600) and stops at 2001.
TEST_F(CameraAndStepTest, EachModeCentresOnItsTarget) {
    engine::Node* focus = engine::Node::create();
    focus->setPositionX(3000.f);
    battle->getbaseLayer()->addChild(focus);
    struct Case {
        const char* what;
        CameraCenterType mode;
        bool aim, busy, withFocus, mainTarget;
        float enemyX, expected;
    } cases[] = {
        {"idle: 0.7 on the main fighter", CameraCenterBetweenRoles, true, false, false, false, 1600, 1180},
        {"busy: halfway", CameraCenterBetweenRoles, true, true, false, false, 1600, 1300},
        {"2000 away still weighted", CameraCenterBetweenRoles, true, false, false, false, 3000, 1600},
        {"beyond 2000: the main fighter alone", CameraCenterBetweenRoles, true, false, false, false, 3001,
         1000},
        {"no opponent: 400 ahead", CameraCenterBetweenRoles, false, false, false, false, 1600, 1400},
        {"ahead of the main fighter", CameraCenterAheadOfMain, true, false, false, false, 1600, 1200},
        {"the main fighter's target", CameraCenterMainTarget, false, false, false, true, 1700, 1700},
        {"no target: as mode 2", CameraCenterMainTarget, false, false, false, false, 1700, 1200},
        {"the focus node", CameraCenterFocusNode, true, false, true, false, 1600, 3000},
        {"focus with the main fighter", CameraCenterMainAndFocus, true, false, true, false, 1600, 2000},
        {"no focus node: the opponent", CameraCenterMainAndFocus, true, false, false, false, 1600, 1300},
        {"blend with a stored x", CameraCenterBlendStoredX, false, false, false, false, 1600, 1100},
        {"any other value: 0", static_cast<CameraCenterType>(9), false, false, false, false, 1600, 0},
    };
    // Stored x 1200 at weight 0.5 against the main fighter's 1000 gives the 1100 expected of the
    // blend mode.
    battle->setCameraBlend(1200.f, 0.5f);
    // Each case sets every input again, including the null ones, so nothing carries over from the
    // case before.
    for (const Case& c : cases) {
        enemy->setPositionX(c.enemyX);
        battle->setAimPlayer(c.aim ? enemy : nullptr);
        // A nonzero hurt state is enough to make the fighter count as busy, which moves the centre
        // from 1180 to 1300.
        main->hurtState = c.busy ? 1 : 0;
        main->curTarget = c.mainTarget ? enemy : nullptr;
        battle->setFocusNode(c.withFocus ? focus : nullptr);
        battle->setCameraCenterType(c.mode);
        EXPECT_NEAR(centredX(), c.expected, 0.01f) << c.what;
    }
}

TEST_F(CameraAndStepTest, AFixedCameraOrAMissingFocusNodeStaysPut) {
    battle->setAimPlayer(enemy);
    const float before = centredX();
    for (CameraCenterType mode : {CameraCenterFixed, CameraCenterFocusNode}) {
        battle->setFocusNode(nullptr);
        battle->setCameraCenterType(mode);
        // The opponent moves only after the reference was read, so a camera still following the
        // fighters could show itself by a changed centre.
        enemy->setPositionX(5000.f);
        EXPECT_FLOAT_EQ(centredX(), before) << mode;
    }
}

// One frame's limit is 600 / 60 * 1.3 = 13. A gap of 5 is closed completely, 699 moves 13, 700
// already moves 39, and the focus modes move 78 of their 100.
TEST_F(CameraAndStepTest, TheCameraSpeedTriplesBeyond700AndIsSixfoldFollowingAFocus) {
    engine::Node* focus = engine::Node::create();
    battle->getbaseLayer()->addChild(focus);
    const float dt = 1.f / 60.f;
    const float limit = 600.f * dt * 1.3f;
    struct Case {
        CameraCenterType mode;
        float gap, moved;
    } cases[] = {
        {CameraCenterAheadOfMain, 5.f, 5.f},          {CameraCenterAheadOfMain, 699.f, limit},
        {CameraCenterAheadOfMain, 700.f, 3 * limit},  {CameraCenterFocusNode, 100.f, 6 * limit},
        {CameraCenterMainAndFocus, 100.f, 6 * limit},
    };
    for (const Case& c : cases) {
        battle->setCameraCenterType(c.mode);
        battle->setFocusNode(focus);
        // Mode 2 centres 200 ahead of the main fighter; the focus modes are given a focus that centres on 0.
        const float target = c.mode == CameraCenterAheadOfMain ? main->getPositionX() + 200.f : 0.f;
        // The mode that centres between fighter and focus needs the focus at -1000 to bring the
        // midpoint to 0.
        focus->setPositionX(c.mode == CameraCenterMainAndFocus ? -main->getPositionX() : 0.f);
        // 2208 is half the view plus half the base layer, as in centredX(); a target of 1200
        // therefore wants the layer at 1008.
        const float wanted = 2208.f - target;
        engine::Node* base = battle->getbaseLayer();
        base->setPositionX(wanted - c.gap);
        battle->fixedMovedScene(dt, true);
        EXPECT_NEAR(base->getPositionX() - (wanted - c.gap), c.moved, 1e-3f) << c.mode << " gap " << c.gap;
    }
}

TEST_F(CameraAndStepTest, PausingStopsTheStepAndFreezesTheFightersUntilResumed) {
    battle->pauseScene(false, false);
    battle->pauseScene(false, true); // a second pause only updates the items-only choice
    EXPECT_TRUE(battle->isScenePaused());
    for (MatchstickPlayer* role : {main, enemy})
        EXPECT_EQ(role->getTimeScale(), 0.f);
    const float clock = battle->getBattleClock();
    game.step(3);
    EXPECT_EQ(battle->getBattleClock(), clock) << "no step while paused";

    // Pauses don't nest: this single resume undoes both calls above.
    battle->resumeScene(false);
    for (MatchstickPlayer* role : {main, enemy})
        EXPECT_EQ(role->getTimeScale(), 1.f);
    game.step(3);
    EXPECT_NEAR(battle->getBattleClock(), clock + 3.f / 60.f, 1e-5f);

    battle->pauseScene(true, false); // keeps the step: the clocks run, the camera and items do not
    game.step();
    EXPECT_GT(battle->getBattleClock(), clock + 3.f / 60.f);
    battle->resumeScene(true);
    EXPECT_FALSE(battle->isScenePaused());
}

TEST_F(CameraAndStepTest, TheStepGivesEveryFighterItsBestOpponentAndSortsTheTeams) {
    MatchstickPlayer* far = addFighter(battle, 2, 3000.f);
    game.step();
    // The nearer opponent wins: 600 away against 2000.
    EXPECT_EQ(main->curTarget, enemy);
    EXPECT_EQ(battle->getAimPlayer(), enemy);
    EXPECT_EQ(enemy->curTarget, main);
    EXPECT_EQ(far->curTarget, main);
    EXPECT_EQ(enemy->getdirection(), MatchstickPlayer::DirectionLeft) << "turned toward its target";
    ASSERT_EQ(battle->getTeams().count(2), 1u);
    EXPECT_EQ(battle->getTeams().at(2), (std::vector<MatchstickPlayer*>{enemy, far}));
    // The dead fighter leaves its team's list at the next step.
    far->setDead(true);
    game.step();
    EXPECT_EQ(battle->getTeams().at(2), (std::vector<MatchstickPlayer*>{enemy}));
}

// Items leave the battle from inside their own step (a thrown knife that lands, a prop that breaks): the step
// walks the items it started with, so one that leaves meanwhile is neither skipped nor reached once freed.
TEST_F(CameraAndStepTest, ItemsThatLeaveDuringTheStepAreStillSteppedOnce) {
    struct Leaving : GameItem {
        std::vector<GameItem*> takesAlong;
        // Points at a counter in the test, which stays readable after the item is freed.
        int* steps = nullptr;
        GameScene* from = nullptr;
        void update(float) override {
            ++*steps;
            for (GameItem* item : takesAlong)
                from->removeGameItem(item);
            // Runs after the item may have removed itself, so the item has to stay alive until its
            // update returns. Clearing also keeps a later step from removing the same items again.
            takesAlong.clear();
        }
    };
    int firstSteps = 0, secondSteps = 0;
    auto make = [&](int* steps) {
        auto* item = new Leaving();
        item->init();
        // Gives up the reference held since new, so the test has nothing to release.
        item->autorelease();
        item->steps = steps;
        item->from = battle;
        battle->addGameItemToList(item);
        return item;
    };
    Leaving* first = make(&firstSteps);
    Leaving* second = make(&secondSteps);
    // The first item is added first and removes both during its own update, before the second has
    // had its turn.
    first->takesAlong = {first, second};
    // Counted with both items already in the list, hence the drop of two after the step.
    const std::size_t before = battle->getGameItems().size();
    game.step();
    EXPECT_EQ(firstSteps, 1);
    EXPECT_EQ(secondSteps, 1) << "the item that left before its turn still had its step";
    EXPECT_EQ(battle->getGameItems().size(), before - 2);
    game.step();
    EXPECT_EQ(secondSteps, 1) << "and none after it left";
}

} // namespace
} // namespace battle_test
