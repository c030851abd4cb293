// Items in a fight that plays by itself: computer fighters throw volleys and kick props about for a minute
// of battle time; and fighters that flee the field.
#include "BattleFixture.h"
#include "battle/GameItem.h"
#include "core/GameGlobals.h"
#include "engine/Random.h"
#include "fighter/RoleTask.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"

namespace battle_test {
namespace {

class ItemFloorTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GM::AtkMode = GM::HandleModeAuto;
    }
};

TEST_F(ItemFloorTest, AMinuteOfThrowingAndKickingLeavesNoItemWithoutAParent) {
    engine::Random::seed(11);
    BaseGameScene* battle = enterTower();
    ASSERT_NE(battle, nullptr);
    MatchstickPlayer* main = battle->getMainRole();
    ASSERT_NE(main, nullptr);
    main->setMaxHP(100000.f);
    main->setCurHP(100000.f);
    int volleys = 0, kicks = 0;
    for (int second = 0; second < 60; ++second) {
        // Each second one living enemy throws a volley and the prop nearest the fight is kicked.
        for (MatchstickPlayer* role : battle->getPlayersArray()) {
            if (role == main || role->getDead() || role->teamId == main->teamId || role->heldItem) continue;
            if (!role->equipOneWeapon("")) continue;
            role->throwItemInHandMultiTimes(1 + second % 3);
            ++volleys;
            break;
        }
        for (GameItem* item : battle->getGameItems()) {
            if (item->getTrigger() || item->getFlying() || !item->canBeMoved ||
                std::fabs(item->getPositionX() - main->getPositionX()) > 1500.f)
                continue;
            item->forceSpeed(main, engine::Vec2(second % 2 ? 500.f : -500.f, 400.f));
            ++kicks;
            break;
        }
        game.step(60);
        for (GameItem* item : battle->getGameItems())
            ASSERT_NE(item->getParent(), nullptr) << item->autoId << " listed without a parent";
    }
    EXPECT_GT(volleys, 10);
    EXPECT_GT(kicks, 0);
}

TEST_F(ItemFloorTest, AFighterFleesOnceAwayFromItsTargetAndLeaves) {
    BaseGameScene* battle = enterBareTower();
    ASSERT_NE(battle, nullptr);
    BattleLevelInfo* level = profile->curBattleLevelInfo;
    ASSERT_NE(level, nullptr);
    addFighter(battle, 1, -20000.f, true); // the battle steps its fighters while the player's stands
    struct Case {
        const char* what;
        int team;
        float targetDx; // where its target stands
        float runDx;    // where it runs
        bool uncounted;
    } cases[] = {
        {"target to the right: runs left", 2, 300.f, -3000.f, true},
        {"target to the left: runs right", 2, -300.f, 3000.f, true},
        {"the player's side stays counted", 1, 300.f, -3000.f, false},
    };
    float x = 5000.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A computer fighter of a book, which runs its tasks.
        MatchstickPlayer* runner = MatchstickPlayer::createRoleWithConfig(
            battle, true, "whole_book_0001_1", "role_soldier_0002", 1, c.team, false, false);
        ASSERT_NE(runner, nullptr);
        runner->setPosition(engine::Vec2(x += 10000.f, 273.f));
        battle->addRoleToBattle(runner, false);
        MatchstickPlayer* target = addFighter(battle, c.team == 1 ? 2 : 1, x + c.targetDx);
        runner->curTarget = target;
        runner->killPending = true;
        level->enemiesOnFieldNum = 3;
        runner->fleeFromBattle();
        runner->fleeFromBattle(); // the second ask does nothing
        EXPECT_EQ(level->enemiesOnFieldNum, c.uncounted ? 2 : 3);
        ASSERT_EQ(runner->taskQueue.size(), 1u);
        auto* run = dynamic_cast<RoleTaskMoveToPos*>(runner->taskQueue.at(0));
        ASSERT_NE(run, nullptr);
        EXPECT_FLOAT_EQ(run->target.x, x + c.runDx);
        EXPECT_TRUE(run->keepWhenRemovingAll);
        // Its walk ends off the field: it leaves the battle.
        engine::RefPtr<MatchstickPlayer> keep(runner);
        ASSERT_TRUE(game.stepUntil([&] { return runner->getParent() == nullptr; }, 60 * 60))
            << runner->getPositionX() - x;
        EXPECT_TRUE(runner->removedFromBattle);
        target->setDead(true);
    }
}

} // namespace
} // namespace battle_test
