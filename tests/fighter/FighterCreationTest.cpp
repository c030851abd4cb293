/*
 * Builds fighters through the different create functions and checks the values they start with,
 * then how level changes, HP changes and departing targets act on them. The first group uses
 * fighters made for their data, which have no skeleton, delegate or HP bar. The second installs a
 * level in the profile and hands a recording delegate to the create functions, since team, level,
 * cooldown and roster depend on the fight. A FighterGame has to exist before any fighter is made.
 * Many expected numbers are a role's base value plus its growth for the levels above 1.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "FighterFixture.h"
#include "battle/GameItem.h"
#include "core/RoleHpBar.h"
#include "engine/AudioEngine.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

using fighter_test::FighterGame;
using fighter_test::RecordingDelegate;

// Experience at which the profile's level starts: 0, 100, 400 for levels 1, 2, 3.
constexpr int64_t kExpForLevel3 = 400;

// One role at one level with the values growth should give. Level 1 shows the base and a level n
// adds n - 1 steps, so the main role at level 10 has 100 + 9 × 10 = 190 HP and an attack factor of
// 1 + 9 × 0.05 = 1.45.
struct GrownCase {
    const char* roleId;
    int level;
    float maxHp;
    float attackFactor;
    float cdTime;
    float skillPrecision;
};

TEST(FighterData, DataOnlyFighterHasTheGrownValuesOfItsRoleAndLevel) {
    FighterGame game;
    const GrownCase cases[] = {
        {"role_main_0001", 1, 100.f, 1.f, 0.f, 1.f},
        {"role_main_0001", 10, 190.f, 1.45f, 0.f, 1.f},
        {"role_soldier_0002", 4, 65.f, 0.76f, 2.21f, 0.84f},
        // Precision grows past 1 and stops at 1.
        {"role_soldier_elite_0001", 30, 292.5f, 0.85f + 0.03f * 29, 1.9f - 0.03f * 29, 1.f},
        // The cooldown would fall below 0: it stops at 0.
        {"role_boss_0001", 50, 1475.f, 1.3f + 0.05f * 49, 0.f, 1.f},
        // A role the table lacks keeps the initial values.
        {"role_not_configured", 7, 5.f, 1.f, 0.f, 1.f},
    };
    for (const GrownCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.roleId << " at level " << c.level);
        MatchstickPlayer* role = MatchstickPlayer::createPlayerForData(c.roleId, c.level);
        ASSERT_NE(role, nullptr);
        EXPECT_EQ(role->level, c.level);
        EXPECT_FLOAT_EQ(role->getMaxHP(), c.maxHp);
        // A new fighter starts at full health, so current HP is checked against the same grown
        // maximum.
        EXPECT_FLOAT_EQ(role->getCurHP(), c.maxHp);
        EXPECT_NEAR(role->attackFactor, c.attackFactor, 1e-4);
        EXPECT_NEAR(role->getCDTime(), c.cdTime, 1e-4);
        EXPECT_NEAR(role->skillPrecision, c.skillPrecision, 1e-4);
        // A fighter made for its data has none of the battle parts, so code that handles one must
        // be ready for null here.
        EXPECT_EQ(role->getSpinePlayer(), nullptr);
        EXPECT_EQ(role->getDelegate(), nullptr);
        EXPECT_EQ(role->hpBar, nullptr);
        ASSERT_NE(role->getRoleInfo(), nullptr);
        EXPECT_EQ(role->getRoleInfo()->level, c.level);
        // Stamina follows the level alone, also for the role missing from the table: level 1 gives
        // 120 × 3 = 360 and level 10 gives (18 + 120) × 3 = 414.
        EXPECT_FLOAT_EQ(role->getRoleInfo()->maxStamina, (2.f * (c.level - 1) + 120.f) * 3.f);
    }
}

TEST(FighterData, LevelChangesDependOnTheLevelOnly) {
    FighterGame game;
    MatchstickPlayer* role = MatchstickPlayer::createPlayerForData("role_main_0001", 1);
    // setLevel passes the level on to the record at once; the grown values are read after
    // updateDataForLevel.
    role->setLevel(5);
    EXPECT_EQ(role->getRoleInfo()->level, 5);
    role->updateDataForLevel();
    EXPECT_FLOAT_EQ(role->getMaxHP(), 140.f);
    // Growth is worked out from the role's base and not from the present value, so a second update
    // stays at 100 + 4 × 10 = 140. Adding the growth again would give 180, and the step down to
    // level 3 could not come out at 120.
    role->updateDataForLevel();
    EXPECT_FLOAT_EQ(role->getMaxHP(), 140.f);
    EXPECT_FLOAT_EQ(role->getCurHP(), 140.f);
    EXPECT_FLOAT_EQ(role->getRoleInfo()->stamina, (2.f * 4 + 120.f) * 3.f);
    role->setLevel(3);
    role->updateDataForLevel();
    EXPECT_FLOAT_EQ(role->getMaxHP(), 120.f);
    // This is the amount before the record's factor of 3: 2 × 10 + 120 = 140 for level 11.
    EXPECT_FLOAT_EQ(role->getMaxStaminaForLevel(11), 140.f);
}

TEST(FighterData, ConstructionDefaults) {
    FighterGame game;
    MatchstickPlayer* a = MatchstickPlayer::createPlayerForData("role_main_0001", 1);
    MatchstickPlayer* b = MatchstickPlayer::createPlayerForData("role_main_0001", 1);
    // The number in the first id is read instead of assumed, because fighters built earlier in the
    // same process may have advanced the count. The two fighters must be created back to back for
    // the + 1 to hold.
    const int first = std::stoi(a->uniqueId.substr(5));
    EXPECT_EQ(a->uniqueId.substr(0, 5), "role_");
    EXPECT_EQ(b->uniqueId, "role_" + std::to_string(first + 1));

    // Made with new, so the test holds the reference and releases it at the end. These are the
    // constructor's own values with no role data applied.
    auto* fresh = new MatchstickPlayer(true);
    EXPECT_TRUE(fresh->getisCPU());
    EXPECT_EQ(fresh->getdirection(), MatchstickPlayer::DirectionRight);
    EXPECT_FLOAT_EQ(fresh->getMaxHP(), 2.f);
    EXPECT_FLOAT_EQ(fresh->getVisionRange(), 1000.f);
    EXPECT_TRUE(fresh->getActive());
    EXPECT_EQ(fresh->getWaitHurtState(), -1);
    EXPECT_FLOAT_EQ(fresh->speedFactor, 1.f);
    EXPECT_FLOAT_EQ(fresh->baseTimeScale, 1.5f);
    EXPECT_EQ(fresh->level, 1);
    EXPECT_FLOAT_EQ(fresh->balance, 100.f);
    EXPECT_FLOAT_EQ(fresh->maxBalance, 100.f);
    EXPECT_FALSE(fresh->hitPosHint->isVisible());
    EXPECT_EQ(fresh->hitPosHint->getLocalZOrder(), 138);
    EXPECT_FALSE(fresh->defIcon->isVisible());
    ASSERT_NE(fresh->spawnEffect, nullptr);
    EXPECT_FALSE(fresh->spawnEffect->isVisible());
    EXPECT_FALSE(fresh->debugStateLabel->isVisible());
    EXPECT_EQ(fresh->debugStateLabel->getString(), "idle");
    fresh->release();
}

TEST(FighterData, DelegateAndSkeletonReferences) {
    FighterGame game;
    RecordingDelegate battle;
    MatchstickPlayer* role = MatchstickPlayer::createPlayerForData("role_main_0001", 1);
    // The delegate is a local object, so the fighter's pointer to it is cleared again while it
    // still exists.
    role->setDelegate(&battle);
    EXPECT_EQ(role->getDelegate(), &battle);
    role->setDelegate(nullptr);
    EXPECT_EQ(role->getDelegate(), nullptr);

    // A new node starts with one reference, the test's own, so a count of 2 means that the fighter
    // holds one as well.
    auto* node = new skeleton::SkeletonNode();
    auto* other = new skeleton::SkeletonNode();
    role->setSpinePlayer(node);
    EXPECT_EQ(node->getReferenceCount(), 2u);
    // Setting the same node again must leave the count at 2: a second retain would leak the node,
    // and a lost one would free it too early.
    role->setSpinePlayer(node);
    EXPECT_EQ(node->getReferenceCount(), 2u);
    role->setSpinePlayer(other);
    EXPECT_EQ(node->getReferenceCount(), 1u);
    EXPECT_EQ(other->getReferenceCount(), 2u);
    role->setSpinePlayer(nullptr);
    EXPECT_EQ(other->getReferenceCount(), 1u);
    // The fighter has let go of both nodes, so these releases drop the last references.
    node->release();
    other->release();
}

TEST(FighterData, AFighterOrItemLeavingPlayIsLetGoByEveryHandleWhileItLivesOn) {
    FighterGame game;
    MatchstickPlayer* role = MatchstickPlayer::createPlayerForData("role_main_0001", 1);
    // The RefPtr keeps the target alive throughout, so the handles below are emptied by leavePlay
    // and not by the target's destruction.
    engine::RefPtr<MatchstickPlayer> target = MatchstickPlayer::createPlayerForData("role_soldier_0002", 1);
    role->curTarget = target;
    ASSERT_NE(role->nextSkillInfo, nullptr);
    role->nextSkillInfo->target = target;
    target->leavePlay();
    EXPECT_EQ(role->curTarget, nullptr);
    EXPECT_EQ(role->nextSkillInfo->target, nullptr);
    // A handle taken after it left watches its next stay.
    role->curTarget = target;
    EXPECT_EQ(role->curTarget, target.get());

    engine::RefPtr<GameItem> item = engine::makeRef<GameItem>();
    role->heldItem = item;
    role->equippedWeapon = item;
    role->targetItem = item;
    item->leavePlay();
    EXPECT_EQ(role->heldItem, nullptr);
    EXPECT_EQ(role->equippedWeapon, nullptr);
    EXPECT_EQ(role->targetItem, nullptr);
    // The count of 1 is the test's own reference: the handles held none, and being emptied did not
    // release one.
    EXPECT_EQ(item->getReferenceCount(), 1u);

    // An object that goes is let go of as well.
    role->targetItem = item;
    // This drops the last reference, so here the handle is emptied by the object's destruction,
    // without a call to leavePlay.
    item = nullptr;
    EXPECT_EQ(role->targetItem, nullptr);
}

// ---- Battle fighters
// ------------------------------------------------------------------------------------------

class BattleFighters : public ::testing::Test {
protected:
    // The level goes into the profile before a test creates any fighter, because the create
    // functions read it while they build one.
    void SetUp() override {
        level.id = "test_level";
        level.battleOrder = 1.f;
        game.profile->curBattleLevelInfo = &level;
    }
    // The level is declared after the game and so is destroyed before it; without this the profile
    // would be left pointing at a level that is gone.
    void TearDown() override { game.profile->curBattleLevelInfo = nullptr; }

    // The record is autoreleased, so a test passes it straight to a create function or the level
    // and does not release it. A level of 0 is used for soldiers, whose level comes from the fight
    // instead.
    BattleRoleInfo* record(const char* roleId, int forLevel, int team, bool boss) {
        auto* r = new BattleRoleInfo(roleId);
        r->autorelease();
        r->level = forLevel;
        r->teamId = team;
        r->isBoss = boss;
        return r;
    }

    FighterGame game;
    BattleLevelInfo level;
    RecordingDelegate battle;
};

TEST_F(BattleFighters, EachCreateFunctionGivesTheGrownValuesOfItsRole) {
    struct Case {
        const char* what;
        MatchstickPlayer* role;
        float maxHp;
        float cdTime;
        int teamId;
    };
    // The roster has to be filled before the table below, since createCPU takes its soldier from
    // it while the table is being built. The level's soldierLevel of 4 replaces the record's 0: 50
    // + 3 × 5 = 65 HP.
    BattleRoleInfo* soldier = record("role_soldier_0002", 0, 2, false);
    level.soldierLevel = 4;
    level.isSpecial = true;
    level.addSoldierRoleInfo(soldier);
    std::string soldierId = "role_soldier_0002";
    const Case cases[] = {
        {"fellow",
         MatchstickPlayer::createRoleWithConfig(&battle, false, "", "role_main_fellow_0001", 5, 1, false,
                                                false),
         126.f, 0.92f, 1},
        {"by role id", MatchstickPlayer::createWithRoleId(soldierId, true, &battle, 4), 65.f, 2.21f, 2},
        {"soldier from the roster", MatchstickPlayer::createCPU(&battle, nullptr, ""), 65.f, 2.21f, 2},
        {"boss, halved cooldown", MatchstickPlayer::createBoss(record("role_boss_0001", 3, 2, true), &battle),
         300.f, 0.95f, 2},
        {"from a record",
         MatchstickPlayer::createRoleWithBattleRoleInfo(record("role_boss_fellow_0001_1", 2, 2, false),
                                                        &battle),
         121.f, 1.97f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.role, nullptr);
        EXPECT_FLOAT_EQ(c.role->getMaxHP(), c.maxHp);
        EXPECT_FLOAT_EQ(c.role->getCurHP(), c.maxHp);
        EXPECT_NEAR(c.role->getCDTime(), c.cdTime, 1e-4);
        EXPECT_EQ(c.role->teamId, c.teamId);
        EXPECT_EQ(c.role->getDelegate(), &battle);
        ASSERT_NE(c.role->hpBar, nullptr);
        EXPECT_EQ(c.role->hpBar->getPosition(), engine::Vec2(0.f, 200.f));
        // The bar exists from the start but stays hidden until the HP changes.
        EXPECT_FALSE(c.role->hpBar->isVisible());
        // The first move cooldown is drawn at random, so just its range can be checked.
        EXPECT_GE(c.role->moveCD, 1.f);
        EXPECT_LE(c.role->moveCD, 2.98f);
    }
    // Index 2 is the soldier from the roster and index 3 the boss, so the order of the table
    // matters here.
    EXPECT_TRUE(cases[2].role->canFlee);
    // The fighter keeps the roster's own record, not a copy, so changes to one are seen through
    // the other.
    EXPECT_EQ(cases[2].role->getRoleInfo(), soldier);
    EXPECT_EQ(MatchstickPlayer::createCPU(&battle, nullptr, ""), nullptr); // the roster is used up
    EXPECT_FLOAT_EQ(cases[3].role->balance, 260.f);
    EXPECT_FLOAT_EQ(cases[3].role->balanceRegenRate, 26.f);
}

TEST_F(BattleFighters, BookFighterTakesTheLevelOnlyInItsRecordAndBook) {
    MatchstickPlayer* role = MatchstickPlayer::createWithBookId("whole_book_0001", 10, &battle);
    ASSERT_NE(role, nullptr);
    // The level of 10 is kept out of the fighter itself: its HP stays at the base of 100, while
    // the record's stamina grows to (18 + 120) × 3 = 414 and the book is set to level 10.
    EXPECT_EQ(role->level, 1);
    EXPECT_FLOAT_EQ(role->getMaxHP(), 100.f) << "the role's ungrown HP";
    EXPECT_FLOAT_EQ(role->attackFactor, 3.f);
    ASSERT_NE(role->getRoleInfo(), nullptr);
    EXPECT_EQ(role->getRoleInfo()->level, 10);
    EXPECT_FLOAT_EQ(role->getRoleInfo()->maxStamina, (2.f * 9 + 120.f) * 3.f);
    ASSERT_NE(role->getSkillBook(), nullptr);
    EXPECT_EQ(role->getSkillBook()->curLevel, 10);
}

// A null record does not mean the same to all of these. createCPU takes it as a request for the
// next soldier of the roster, and answers null here because the fixture's level has none.
TEST_F(BattleFighters, CreateFunctionsTakingARecordAnswerNullWithoutOne) {
    EXPECT_EQ(MatchstickPlayer::createRoleWithBattleRoleInfo(nullptr, &battle), nullptr);
    EXPECT_EQ(MatchstickPlayer::createPkRole(nullptr, &battle), nullptr);
    EXPECT_EQ(MatchstickPlayer::createBoss(nullptr, &battle), nullptr) << "the level has no boss";
    EXPECT_EQ(MatchstickPlayer::createCPU(&battle, nullptr, ""), nullptr) << "the level has no soldier";
}

TEST_F(BattleFighters, BossCooldownIsNotHalvedInAPvpFight) {
    // The flag is set before the boss is created, as the cooldown is fixed at that point. The same
    // boss at level 3 has 1.9 here and half of it, 0.95, in an ordinary fight.
    level.isPkLevel = true;
    MatchstickPlayer* boss = MatchstickPlayer::createBoss(record("role_boss_0001", 3, 2, true), &battle);
    EXPECT_NEAR(boss->getCDTime(), 1.9f, 1e-4);
}

TEST_F(BattleFighters, PracticeSoldiersTakeThePlayersLevel) {
    game.profile->curExp = kExpForLevel3;
    level.battleMode = "practice";
    // The soldier level of 9 is there to be ignored: it would give 50 + 8 × 5 = 90 HP, while the
    // player's level 3 gives 60.
    level.soldierLevel = 9;
    MatchstickPlayer* role =
        MatchstickPlayer::createCPU(&battle, record("role_soldier_0002", 0, 2, false), "");
    EXPECT_EQ(role->level, 3);
    EXPECT_FLOAT_EQ(role->getMaxHP(), 60.f);
}

TEST_F(BattleFighters, MainRoleTakesThePlayersLevelAndSide) {
    game.profile->curExp = kExpForLevel3;
    // An index past the end of the attack skills must not be carried over into the fighter, where
    // it would select a skill that does not exist; it goes back to 0.
    game.profile->curTrainSkillIndex = 99;
    MatchstickPlayer* role = MatchstickPlayer::createMainRole(&battle, "", "role_main_0001");
    EXPECT_EQ(role->level, 3);
    EXPECT_FLOAT_EQ(role->getMaxHP(), 120.f);
    EXPECT_EQ(role->teamId, 1);
    EXPECT_TRUE(role->isMainRole);
    EXPECT_FALSE(role->getisCPU());
    EXPECT_TRUE(role->keepBody);
    EXPECT_TRUE(role->decisions.usesPreferScores());
    EXPECT_FLOAT_EQ(role->useCounterSkillProb, 0.3f);
    EXPECT_EQ(role->curTrainSkillIndex, 0); // beyond the attack skills
    EXPECT_FLOAT_EQ(role->maxBalance, 260.f);
    // The record points at the profile's own training document, so the check compares addresses,
    // and the profile must outlive the fighter's use of it.
    EXPECT_EQ(role->getRoleInfo()->solutionJson, &game.profile->skillTrainingDoc);
    EXPECT_GT(role->battlePower, 0.f);
}

TEST_F(BattleFighters, PvpOpponentIsAdjustedToThePlayersLevel) {
    // Player level 1 against an opponent of level 5: the opponent is above, m = 4.
    BattleRoleInfo* opponent = record("role_main_0001", 5, 2, false);
    MatchstickPlayer* role = MatchstickPlayer::createPkRole(opponent, &battle);
    // The book's bonus is its damage factor less 1. It is counted below just when the fighter has
    // a book, so the expected value holds either way.
    const float bookBonus = SkillBookInfo::getDamageFactor(1) - 1.f;
    const float hasBook = role->getSkillBook() ? 1.f : 0.f;
    // Growth gives 1 + 4 × 0.05 = 1.2 and the gap of 4 levels adds 0.4. The cooldown falls 0.12
    // below the role's 0 and is not stopped there, unlike the cooldown from growth.
    EXPECT_NEAR(role->attackFactor, 1.f + 0.05f * 4 + hasBook * bookBonus + 0.4f, 1e-4);
    EXPECT_NEAR(role->getCDTime(), -0.12f, 1e-4);
    EXPECT_NEAR(role->useDefensiveSkillProb, 0.7f, 1e-4);
    EXPECT_TRUE(role->isPkRole);
    EXPECT_TRUE(role->keepBody);

    // Against a stronger player (level 3 vs 1): m = 2, the opponent weakens.
    game.profile->curExp = kExpForLevel3;
    // The player's level is read at creation, so the change affects this opponent alone. With a
    // gap of 2 in the player's favour, attack drops by 0.1 and the cooldown rises by 0.06.
    MatchstickPlayer* weak = MatchstickPlayer::createPkRole(record("role_main_0001", 1, 2, false), &battle);
    EXPECT_NEAR(weak->attackFactor, 1.f + hasBook * bookBonus - 0.1f, 1e-4);
    EXPECT_NEAR(weak->getCDTime(), 0.06f, 1e-4);
    EXPECT_NEAR(weak->useDefensiveSkillProb, 0.4f, 1e-4);
}

TEST_F(BattleFighters, TeamLookTintsEnemiesAndFellowsUnlessTheRoleBringsItsSkin) {
    // Enemy and fellow share one role id and level, so the different tints come from the side they
    // fight on.
    MatchstickPlayer* enemy =
        MatchstickPlayer::createRoleWithConfig(&battle, true, "", "random_role_0001", 1, 2, false, false);
    MatchstickPlayer* fellow =
        MatchstickPlayer::createRoleWithConfig(&battle, false, "", "random_role_0001", 1, 1, false, false);
    MatchstickPlayer* boss = MatchstickPlayer::createBoss(record("role_boss_0001", 1, 2, true), &battle);
    const SkinInfo::Color3 enemyTint{140.f / 255.f, 58.f / 255.f, 4.f / 255.f};
    const SkinInfo::Color3 fellowTint{79.f / 255.f, 79.f / 255.f, 220.f / 255.f};
    EXPECT_EQ(enemy->getRoleInfo()->skinInfo.startColor, enemyTint);
    EXPECT_EQ(fellow->getRoleInfo()->skinInfo.startColor, fellowTint);
    // The boss's body shows that it kept the skin of its own role, which a plain team tint would
    // not give.
    EXPECT_EQ(boss->getRoleInfo()->skinInfo.body, "8");
    EXPECT_NEAR(boss->getRoleInfo()->skinInfo.startColor.x, 0.54901963f, 1e-6);
}

// Counts the death sounds played since the record was last cleared, so a caller clears it just
// before the step it measures. The match is on part of the file name, so it does not matter which
// death sound was picked.
int deathSounds() {
    int n = 0;
    for (const auto& e : engine::AudioEngine::getInstance()->getRecord())
        if (e.action == engine::AudioEvent::Action::PlayEffect && e.file.find("Death") != std::string::npos)
            ++n;
    return n;
}

TEST_F(BattleFighters, CurrentHpCapsShowsTheBarAndCountsADeathOnce) {
    // One enemy on the field makes this fighter the last one: its death takes the count to 0 and
    // sets isLastEnemy.
    level.enemiesOnFieldNum = 1;
    std::string id = "role_soldier_0002";
    MatchstickPlayer* enemy = MatchstickPlayer::createWithRoleId(id, true, &battle, 4);
    enemy->setCurHP(1e6f);
    EXPECT_FLOAT_EQ(enemy->getCurHP(), 65.f);
    enemy->setCurHP(30.f);
    EXPECT_TRUE(enemy->hpBar->isVisible());
    engine::AudioEngine::getInstance()->clearRecord();
    enemy->setCurHP(0.f);
    // The second 0 is deliberate: a fighter already dead must not sound, count as a kill or lower
    // the enemy count again.
    enemy->setCurHP(0.f);
    EXPECT_EQ(deathSounds(), 1);
    EXPECT_EQ(battle.killsCounted, 1);
    EXPECT_EQ(level.enemiesOnFieldNum, 0);
    EXPECT_TRUE(enemy->isLastEnemy);

    MatchstickPlayer* player = MatchstickPlayer::createMainRole(&battle, "", "role_main_0001");
    player->setCurHP(10.f);
    // The main role may have no bar at all, so the pointer is tested before the visibility.
    EXPECT_FALSE(player->hpBar && player->hpBar->isVisible());
    engine::AudioEngine::getInstance()->clearRecord();
    player->setCurHP(0.f);
    EXPECT_EQ(deathSounds(), 1);
    // The count is still the enemy's 1: the player's death is heard but is not a kill.
    EXPECT_EQ(battle.killsCounted, 1);
}

TEST_F(BattleFighters, ZeroMaximumHpKeepsTheBarSound) {
    BattleRoleInfo* r = record("role_soldier_0002", 1, 2, false);
    MatchstickPlayer* role = MatchstickPlayer::createRoleWithBattleRoleInfo(r, &battle);
    // With a maximum of 0 the share of HP left would be 0 divided by 0 or worse. The bar must show
    // 0 exactly, and a NaN would fail this check because it equals nothing.
    role->setMaxHP(0.f);
    role->setCurHP(-5.f);
    EXPECT_FLOAT_EQ(role->hpBar->getProgressBar()->getPercentage(), 0.f);
}

} // namespace
