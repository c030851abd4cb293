/*
 * Checks how a fighter's record is filled from configuration and what it yields in battle: weapon,
 * stamina, throw pauses, drops. A FighterGame is built first in these tests, because role
 * constructors read the documents and the drop amounts read the profile the boot leaves. Roles are
 * built by id, by id with a book, or empty with fields set by hand. The drop tests steer results
 * through shared profile state, the current level and scene, rather than through arguments.
 */
#include <gtest/gtest.h>

#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "support/GameBoot.h"
#include "support/GameHarness.h"

namespace {

// The game as the boot leaves it for a battle: documents, a profile, the configured books.
struct FighterGame {
    // Members are initialised in declaration order, so the harness stands before the boot that
    // fills the profile runs; swapping the two lines would boot without it.
    support::GameHarness harness;
    PlayerInfo* profile = support::bootForBattle();
};

TEST(BattleRoleInfo, ReadsItsRoleEntry) {
    FighterGame game;
    BattleRoleInfo boss("role_boss_0002");
    EXPECT_EQ(boss.roleName, "长棍");
    EXPECT_EQ(boss.equippedWeaponId, "item_staff_0005"); // the entry's weapon
    EXPECT_TRUE(boss.hasOwnSkin);
    EXPECT_EQ(boss.skinInfo.body, "9");
    EXPECT_EQ(boss.skillBookConstId, "whole_book_0003");

    // An id with no entry still gives a usable record: level 1, no book, and -1 as the mark that
    // no health was configured.
    BattleRoleInfo missing("role_not_configured");
    EXPECT_TRUE(missing.roleConstJson.isNull());
    EXPECT_EQ(missing.skillBookInfo, nullptr);
    EXPECT_FALSE(missing.hasOwnSkin);
    EXPECT_EQ(missing.level, 1);
    EXPECT_FLOAT_EQ(missing.configHp, -1.f);
}

TEST(BattleRoleInfo, ABookWeaponGivesAWeaponOfItsFamilyAndMoreExperience) {
    FighterGame game;
    auto book = engine::makeRef<SkillBookInfo>();
    book->id = "test_staff_book";
    book->defaultWeaponItemId = "item_staff_0005";
    game.profile->skillBookConstInfoMap[book->id] = book;

    BattleRoleInfo role("random_role_0001", "test_staff_book", nullptr);
    EXPECT_EQ(role.skillBookInfo, book.get());
    EXPECT_TRUE(role.hasBookWeapon);
    // The size is asserted first because substr(11) and stoi below need the digits after the 11
    // characters of "item_staff_".
    ASSERT_EQ(role.equippedWeaponId.size(), std::string("item_staff_0001").size());
    EXPECT_EQ(role.equippedWeaponId.substr(0, 11), "item_staff_");
    const int n = std::stoi(role.equippedWeaponId.substr(11));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 4);
    EXPECT_FLOAT_EQ(role.getPossibleDropExpAmount(), 4.8f * 1.25f); // no current level: order 0
}

TEST(BattleRoleInfo, StaminaAndThrowPauses) {
    FighterGame game;
    BattleRoleInfo role;
    EXPECT_FLOAT_EQ(role.getMaxStaminaForLevel(1), 360.f);
    // Ten levels above the first add 60 to the base 360, and the regeneration rate is a fifth of
    // the maximum: 420 / 5 = 84.
    role.level = 11;
    role.setStaminaData();
    EXPECT_FLOAT_EQ(role.stamina, 420.f);
    EXPECT_FLOAT_EQ(role.maxStamina, 420.f);
    EXPECT_FLOAT_EQ(role.staminaRegRate, 84.f);
    role.throwWeaponMinInterval = 2.f;
    role.throwWeaponMaxInterval = 4.f;
    for (int i = 0; i < 50; ++i) {
        // A negative argument asks for a random pause; the upper bound 3.98 is 2 + 0.99 * (4 - 2),
        // just short of the maximum.
        role.setNewThrowWeaponCD(-1.f);
        EXPECT_GE(role.throwWeaponCD, 2.f);
        EXPECT_LE(role.throwWeaponCD, 3.98f + 1e-5f);
    }
    role.setNewThrowWeaponCD(1.5f);
    EXPECT_FLOAT_EQ(role.throwWeaponCD, 1.5f);
    // Power is attack times health and the second argument is their ratio: 10 * 120 = 1200 and 120
    // / 10 = 12.
    role.setRolePropertyWithBattlePower(1200.f, 12.f);
    EXPECT_FLOAT_EQ(role.configAtkFac, 10.f);
    EXPECT_FLOAT_EQ(role.configHp, 120.f);
}

TEST(BattleRoleInfo, DropsByBattleOrderAndScene) {
    FighterGame game;
    BattleLevelInfo level;
    game.profile->curBattleLevelInfo = &level;
    BattleRoleInfo soldier;
    BattleRoleInfo boss;
    boss.isBoss = true;
    // Gold grows with battle order but is held at both ends: order -30 pays the 2 of order 0, and
    // 41 or 200 pays the 9 of order 40.
    const struct {
        float order;
        int gold;
    } gold[] = {{0.f, 2}, {1.f, 2}, {7.f, 4}, {40.f, 9}, {41.f, 9}, {200.f, 9}, {-30.f, 2}};
    for (const auto& c : gold) {
        level.battleOrder = c.order;
        EXPECT_EQ(soldier.getPossibleDropGoldAmount(), c.gold) << "order " << c.order;
    }
    level.battleOrder = 10.f;
    EXPECT_EQ(boss.getPossibleDropGoldAmount(), 95);
    level.battleOrder = 3.f;
    game.profile->curScene = 10;
    EXPECT_FLOAT_EQ(boss.getPossibleDropExpAmount(), 1000.f);
    level.battleOrder = 1.f;
    game.profile->curScene = 0;
    EXPECT_FLOAT_EQ(soldier.getPossibleDropExpAmount(), 5.f);

    soldier.equippedWeaponId = "item_sword_0009";
    auto drops = soldier.getPossibleDropItemInfoArray();
    ASSERT_EQ(drops.size(), 2u); // no book: the weapon and the skin
    EXPECT_EQ(drops[1]->category, "skin");
    EXPECT_EQ(drops[1]->iconFileName, "res/skinIcon/2.png");
    // The level is a local destroyed before the game, so the profile must drop its pointer first.
    game.profile->curBattleLevelInfo = nullptr;
}

TEST(BattleRoleInfo, TheRosterHandsOutItsSoldiersInOrder) {
    FighterGame game;
    BattleLevelInfo level;
    auto* a = new BattleRoleInfo("role_soldier_0001");
    auto* b = new BattleRoleInfo("role_soldier_0002");
    level.addSoldierRoleInfo(a);
    level.addSoldierRoleInfo(b);
    // The test gives up its own references here; the roster has to keep both records alive by
    // itself.
    a->release();
    b->release();
    EXPECT_EQ(level.getOneNewSoldierRoleInfo(), a);
    EXPECT_EQ(level.getOneNewSoldierRoleInfo(), b);
    EXPECT_EQ(level.getOneNewSoldierRoleInfo(), nullptr);
}

} // namespace
