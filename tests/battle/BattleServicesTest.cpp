// What the battle answers its fighters: opponents, neighbours, ranges, grounds, drops and bodies.
#include "BattleFixture.h"
#include "battle/GameItem.h"
#include "fighter/BoneInfo.h"
#include "fighter/GroundInfo.h"

namespace battle_test {
namespace {

// Checks the battle's answers against a small fixed scene. SetUp enters a bare tower and puts one
// fighter, me, on team 1 at x 1000, so an x in a test reads directly as a distance: 1149 is 149
// away. The tests then add enemies on team 2, or items, on both sides of a limit and compare what
// the battle returns. The last test removes fighters instead and follows what becomes of the
// pointers to them.
class BattleServicesTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle = enterBareTower();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
        // battle and me without checking them again.
        ASSERT_NE(battle, nullptr);
        me = addFighter(battle, 1, 1000.f, true);
    }
    BaseGameScene* battle = nullptr;
    MatchstickPlayer* me = nullptr;
};

TEST_F(BattleServicesTest, TheBestOpponent) {
    GroundInfo elsewhere;
    struct Case {
        const char* what;
        float curX;      // the current target's x (0: no current target)
        float otherX;    // another enemy
        bool otherAway;  // the other enemy stands on another ground
        bool otherDying; // the other enemy is about to die
        bool busy;       // the asking fighter is busy with its skill
        bool expectOther;
    } cases[] = {
        {"no target: the nearest", 0, 1100, false, false, false, true},
        {"another ground only when nothing else", 0, 1100, true, false, false, true},
        {"keeps a target 299 away", 1299, 1010, false, false, false, false},
        {"a target 300 away gives way to one 149 away", 1300, 1149, false, false, false, true},
        {"but not to one 150 away", 1300, 1150, false, false, false, false},
        {"a dying enemy is no candidate", 0, 1050, false, true, false, false},
        {"unless the fighter is busy", 1400, 1050, false, true, true, true},
    };
    for (const Case& c : cases) {
        MatchstickPlayer* cur = c.curX > 0 ? addFighter(battle, 2, c.curX) : nullptr;
        MatchstickPlayer* other = addFighter(battle, 2, c.otherX);
        // elsewhere is local to the test while the fighter stays with the battle, so the pointer
        // is taken back at the end of the case.
        if (c.otherAway) other->curGround = &elsewhere;
        other->setToBeDead(c.otherDying);
        // Without a current target cur is null, which also clears the target left by the case
        // before.
        me->curTarget = cur;
        me->hurtState = c.busy ? 2 : 0;
        MatchstickPlayer* best = battle->getBestFTGPlayer(me);
        // When neither enemy may be chosen, cur is null and the expected answer is null too, as
        // with the dying enemy at 1050.
        EXPECT_EQ(best, c.expectOther ? other : cur) << c.what;
        for (MatchstickPlayer* role : {cur, other})
            if (role) role->setDead(true); // out of the next case
        other->curGround = nullptr;
    }
    // A dead ordinary target answers none; a dead boss stays the target.
    MatchstickPlayer* boss = addFighter(battle, 2, 1500.f);
    me->curTarget = boss;
    boss->setDead(true);
    EXPECT_EQ(battle->getBestFTGPlayer(me), nullptr);
    // Only the boss flag changes here; the fighter is still dead.
    boss->setisBoss(true);
    EXPECT_EQ(battle->getBestFTGPlayer(me), boss);
}

TEST_F(BattleServicesTest, NeighboursAreStrictlyWithinRangeAndNeverOfTheCallersTeam) {
    MatchstickPlayer* mate = addFighter(battle, 1, 1100.f);
    MatchstickPlayer* near = addFighter(battle, 2, 1799.f);
    MatchstickPlayer* edge = addFighter(battle, 2, 1800.f);
    MatchstickPlayer* dead = addFighter(battle, 2, 1200.f);
    dead->setDead(true);
    // The default range takes the enemy 799 away and leaves out the one 800 away; the dead one is
    // left out although it is only 200 away.
    EXPECT_EQ(battle->getNearbyPlayers(me), (std::vector<MatchstickPlayer*>{near}));
    // With no caller there is no team to exclude, so me and mate are listed too. Comparing vectors
    // also fixes the order, here the order of joining.
    EXPECT_EQ(battle->getNearbyPlayers(nullptr, me->getPosition(), 800.f, false),
              (std::vector<MatchstickPlayer*>{me, mate, near}));
    (void)edge;
}

TEST_F(BattleServicesTest, TargetsWithinRangeAheadOrBehind) {
    MatchstickPlayer* enemy = addFighter(battle, 2, 850.f); // 150 behind a fighter facing right
    struct Case {
        float range;
        bool found;
    } cases[] = {{-200.f, true}, {200.f, false}, {0.f, false}, {-149.f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(battle->checkIfThereIsValidTargetWithinRangeOfRole(me, c.range), c.found) << c.range;
    enemy->setPositionX(1150.f);
    EXPECT_TRUE(battle->checkIfThereIsValidTargetWithinRangeOfRole(me, 200.f));
}

TEST_F(BattleServicesTest, GroundsAndItemsNearby) {
    GroundInfo a, b;
    EXPECT_EQ(a.groundId.substr(0, 12), "autoGroundId");
    // The number depends on how many grounds were made earlier, so only the step from a to b is
    // checked.
    EXPECT_EQ(std::stoi(b.groundId.substr(12)), std::stoi(a.groundId.substr(12)) + 1);
    EXPECT_EQ(a.rect.size.width, -1.f);
    EXPECT_NE(battle->getGroundInfo("floor1"), nullptr);
    EXPECT_EQ(battle->getGroundInfo("nowhere"), nullptr);
    EXPECT_EQ(battle->getGroundInfo("nowhere"), nullptr) << "an unknown id adds nothing";

    // Counted first, because the floor may already hold items of its own.
    const std::size_t props = battle->getGameItems().size();
    Json::Value data;
    GameItem* close = battle->addGameItemWithJsonData(data);
    close->setPositionX(1149.f);
    GameItem* edge = battle->addGameItemWithJsonData(data);
    edge->setPositionX(1150.f);
    ASSERT_EQ(battle->getGameItems().size(), props + 2);
    const std::vector<FighterItem*> nearby = battle->getNearbyGameItems(me);
    // Searched for rather than compared as a whole list, since other items may be near: 149 away
    // is in, 150 is out.
    EXPECT_NE(std::find(nearby.begin(), nearby.end(), close), nearby.end());
    EXPECT_EQ(std::find(nearby.begin(), nearby.end(), edge), nearby.end());
}

TEST_F(BattleServicesTest, TheEleventhBodyEvictsTheFirstAndEveryReferenceToIt) {
    std::vector<MatchstickPlayer*> enemies;
    for (int i = 0; i < 11; ++i)
        enemies.push_back(addFighter(battle, 2, 1200.f + 10 * i));
    MatchstickPlayer* first = enemies[0];
    me->curTarget = first;
    battle->setAimPlayer(first);
    battle->setFocusNode(first);
    Json::Value data;
    GameItem* knife = battle->addGameItemWithJsonData(data);
    knife->trigger = first;
    BoneInfo* bone = first->getOneBoneInfoWithName("head");
    ASSERT_NE(bone, nullptr);
    knife->holdingBone = bone;
    engine::Vec2 point;
    battle->playerAttackDidReachBody(first, me, nullptr, point);
    // A second hit from another attacker shows that the eviction drops only the hits of the
    // evicted fighter.
    battle->playerAttackDidReachBody(enemies[1], me, nullptr, point);

    for (int i = 0; i < 10; ++i)
        battle->removeRole(enemies[i], false);
    EXPECT_EQ(battle->getdeadPlayersArray().size(), 10u);
    // Me and eleven enemies make 12: the ten removed fighters are still listed, and references to
    // them still hold.
    EXPECT_EQ(battle->getPlayersArray().size(), 12u) << "ten bodies are kept";
    EXPECT_EQ(me->curTarget, first);
    EXPECT_TRUE(first->getDead());
    EXPECT_TRUE(first->removedFromBattle);

    battle->removeRole(enemies[10], false);
    EXPECT_EQ(battle->getdeadPlayersArray().size(), 10u);
    // The oldest body goes first, so the second one removed is now at the front.
    EXPECT_EQ(battle->getdeadPlayersArray().front(), enemies[1]);
    const auto& players = battle->getPlayersArray();
    EXPECT_EQ(std::find(players.begin(), players.end(), first), players.end());
    EXPECT_EQ(me->curTarget, nullptr);
    EXPECT_EQ(battle->getAimPlayer(), nullptr);
    EXPECT_EQ(knife->trigger, nullptr);
    EXPECT_EQ(knife->holdingBone, nullptr);
    ASSERT_EQ(battle->getQueuedHits().size(), 1u);
    EXPECT_EQ(battle->getQueuedHits()[0].attacker, enemies[1]);
    // The evicted fighter is still read here, so it must outlive removeRole; the game is stepped
    // only afterwards.
    EXPECT_EQ(first->getDelegate(), nullptr);
    // The camera no longer follows it (mode 4 without a node keeps the camera still).
    battle->setCameraCenterType(CameraCenterFocusNode);
    game.step(3);
}

} // namespace
} // namespace battle_test
