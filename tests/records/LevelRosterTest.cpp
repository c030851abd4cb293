// The battle level's configuration and its spawn roster: reading an entry, the variant rule, the rosters of a
// tower floor, an endless floor and a PvP opponent scaled to the level's power, and the spawn queries.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "engine/Random.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillBookInfo.h"

namespace {

using records_test::parseEntry;

// Builds levels from inline entries, starts them and inspects the roster they leave behind. The
// usual path is level(), then startBattle(), which fills soldiersToAddArray and bossesToAddArray;
// the spawn queries then take soldiers out of that roster. The result also depends on the shared
// `profile`, above all curFloor, so tests set it before reading the entry. Each level() call
// destroys the level of the call before. Some tests skip startBattle() and call one building step
// directly, to check that step alone.
class LevelRosterTest : public records_test::LevelFixture {};

TEST_F(LevelRosterTest, AnEntryReadsItsDefaultsAndTheNextVariant) {
    // The empty spawnEnemyMode counts as missing and becomes "normal"; the keys left out take the
    // defaults checked below. With diffLevel 1, the id plus _2 is added as the next level to
    // unlock.
    BattleLevelInfo* l = level(R"({"id": "lv_a", "diffLevel": 1, "spawnEnemyMode": "", "name": "第1层"})");
    EXPECT_EQ(l->spawnEnemyMode, "normal");
    EXPECT_EQ(l->spawnEnemyPos, "random");
    EXPECT_EQ(l->maxEnemyNum, 1);
    EXPECT_FLOAT_EQ(l->spawnEnemyInterval, 10.f);
    EXPECT_EQ(l->unlockBattleLevelIdArray, (std::vector<std::string>{"lv_a_2"}));
    EXPECT_TRUE(l->hasConstData);

    struct Case {
        const char* entry;
        std::vector<std::string> unlocks;
    };
    // The next variant replaces the number rather than adding one: lv_a_2 gives lv_a_3, not
    // lv_a_2_3. Variant 3 and an entry without diffLevel add nothing, and a list given in the
    // entry keeps its items in front of the added one.
    for (const Case& c :
         {Case{R"({"id": "lv_a_2", "diffLevel": 2})", {"lv_a_3"}},
          Case{R"({"id": "lv_a_3", "diffLevel": 3})", {}}, Case{R"({"id": "lv_b"})", {}},
          Case{R"({"id": "lv_c", "diffLevel": 1, "unlockBattleLevelIdArray": ["x"]})", {"x", "lv_c_2"}}})
        EXPECT_EQ(level(c.entry)->unlockBattleLevelIdArray, c.unlocks) << c.entry;

    // Difficulty 0 has no row in the power table: no power rather than a read past it.
    EXPECT_FLOAT_EQ(level(R"({"id": "lv_d", "battleOrder": 9})")->battlePower, 0.f);
    BattleLevelInfo a, b;
    // Sorting needs a strict order, so two levels with equal battleOrder must compare false both
    // ways.
    a.battleOrder = b.battleOrder = 3.f;
    EXPECT_FALSE(battleLevelInfoComp(&a, &b));
    EXPECT_FALSE(battleLevelInfoComp(&b, &a));
}

TEST_F(LevelRosterTest, TheSaveFormAndTheSpecialMode) {
    BattleLevelInfo* l = level(R"({"id": "lv_s", "isSpecial": true, "timeLimit": 60,
                                   "timeLimitFinishLevelId": "lv_end", "mainRoleUseSkillBookId": "autoTrial"})");
    l->winTimes = 3;
    l->hasEarnedUnlockReward = true;
    Json::Value form = l->getJsonData();
    EXPECT_EQ(form["winTimes"].asInt(), 3);
    BattleLevelInfo copy;
    copy.updateWithJsonData(form);
    EXPECT_EQ(copy.winTimes, 3);
    EXPECT_TRUE(copy.hasEarnedUnlockReward);

    Json::Value opponent;
    opponent["uid"] = "u1";
    // Besides keeping the opponent data, this call copies the level's time limit and finish level
    // into the profile and swaps "autoTrial" for a real book id.
    l->generateNewLevelInfoForSpecialMode(opponent);
    EXPECT_EQ(l->specialModeJson["uid"].asString(), "u1");
    EXPECT_FLOAT_EQ(profile->timeLimitLeftTime, 60.f);
    EXPECT_EQ(profile->timeLimitFinishLevelId, "lv_end");
    EXPECT_EQ(l->mainRoleUseSkillBookId, "whole_book_0001_1");

    l->mainRoleThrowingWeaponNum = 7;
    l->battleResult = 2;
    l->resetData();
    EXPECT_EQ(l->battleResult, 0);
    EXPECT_EQ(profile->throwWeaponNumLeft, 7);
}

TEST_F(LevelRosterTest, TheDifficultyFactorIsClamped) {
    struct Case {
        int bossLevel;
        float factor;
    };
    // These cases run at the booted profile's level: a boss level of 11 gives 1.5, and 60 stops at
    // the upper bound of 2.
    for (const Case& c : {Case{1, 1.f}, Case{11, 1.5f}, Case{60, 2.f}}) {
        BattleLevelInfo* l = level("{\"id\": \"lv\", \"bossLevel\": " + std::to_string(c.bossLevel) + "}");
        EXPECT_FLOAT_EQ(l->getDifficultyLevel(), c.factor) << c.bossLevel;
    }
    // Raised only after the loop, so the cases above keep the booted profile's level. A level-70
    // player against an entry with no bossLevel ends at the lower bound, 0.
    profile->curExp = 2212600; // level 70
    EXPECT_FLOAT_EQ(level(R"({"id": "lv"})")->getDifficultyLevel(), 0.f);
}

TEST_F(LevelRosterTest, RostersAreScaledToTheLevelsBattlePower) {
    struct Case {
        const char* name;
        const char* entry;
        int floor;
        int soldiers;
        int bosses;
        float soldierShare; // of the power budget, per soldier
    };
    // With a boss the soldiers together get 0.3 of the budget, however many they are: 20 × 0.015,
    // 6 × 0.05, 18 × 0.3 / 18 and 30 × 0.01. Without one they share all of it, 4 × 0.25 = 1.
    const Case cases[] = {
        {"tower floor: 20 soldiers and a boss", R"({"id": "t", "diffLevel": 1, "battleOrder": 5,
            "soldierConfigJson": [{"roleId": "role_soldier_random", "number": 20},
                                  {"roleId": "random", "isBoss": true, "number": 1}]})",
         1, 20, 1, 0.015f},
        {"tower floor without a boss", R"({"id": "t", "diffLevel": 1, "battleOrder": 5,
            "soldierConfigJson": [{"roleId": "role_soldier_random", "number": 4}]})",
         1, 4, 0, 0.25f},
        {"endless floor 1", R"({"id": "e", "diffLevel": 1, "battleOrder": 1, "isInfiniteLevel": true,
            "battleMode": "normal"})",
         1, 6, 1, 0.05f},
        {"endless floor 11", R"({"id": "e", "diffLevel": 1, "battleOrder": 1, "isInfiniteLevel": true,
            "battleMode": "normal"})",
         11, 18, 1, 0.3f / 18.f},
        {"endless floor 21", R"({"id": "e", "diffLevel": 1, "battleOrder": 1, "isInfiniteLevel": true,
            "battleMode": "normal"})",
         21, 30, 1, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile->curFloor = c.floor;
        BattleLevelInfo* l = level(c.entry);
        ASSERT_GT(l->scaledBattlePower, 0.f);
        l->startBattle();
        EXPECT_EQ(static_cast<int>(l->soldiersToAddArray.size()), c.soldiers);
        EXPECT_EQ(l->soldiersToAddNum, c.soldiers);
        EXPECT_EQ(static_cast<int>(l->bossesToAddArray.size()), c.bosses);
        // Endless floors add 1% of power for each floor above the first: floor 11 has a factor of
        // 1.1 and floor 21 one of 1.2. The other levels here take no such growth.
        const float budget = l->scaledBattlePower * (l->isInfiniteLevel ? 1.f + 0.01f * (c.floor - 1) : 1.f);
        for (const BattleRoleInfo* s : l->soldiersToAddArray) {
            // HP × attack factor is the soldier's share of the power.
            EXPECT_NEAR(s->configHp * s->configAtkFac, budget * c.soldierShare, budget * 1e-4f);
            EXPECT_EQ(s->level, l->expectedMainRoleLevel);
            EXPECT_FALSE(s->roleId.empty());
        }
        float bossPower = 0.f;
        for (const BattleRoleInfo* b : l->bossesToAddArray) {
            EXPECT_TRUE(b->isBoss);
            EXPECT_EQ(b->teamId, 2);
            bossPower += b->configHp * b->configAtkFac;
        }
        if (c.bosses > 0) {
            // Bosses get what the soldiers leave, for 20 soldiers 1 - 0.015 × 20 = 0.7 of the
            // budget. The power is summed first, so the check would also hold for several bosses.
            EXPECT_NEAR(bossPower, budget * (1.f - c.soldierShare * c.soldiers), budget * 1e-3f);
        }
    }
}

TEST_F(LevelRosterTest, EndlessFloorsGrowTheirBossAndWeaponBooks) {
    struct Case {
        int floor;
        int hpBars;
        bool bossWeapon;
        int armed;
    };
    // At these floors the boss has 2 + (floor - 1) / 10 health bars. Its weapon doesn't simply
    // come with height: the boss is armed on 11 but not on 1 or 21, while the armed soldiers go 0,
    // 2, 4.
    for (const Case& c : {Case{1, 2, false, 0}, Case{11, 3, true, 2}, Case{21, 4, false, 4}}) {
        profile->curFloor = c.floor;
        BattleLevelInfo* l =
            level(R"({"id": "e", "diffLevel": 1, "isInfiniteLevel": true, "battleMode": "normal"})");
        l->startBattle();
        ASSERT_EQ(l->bossesToAddArray.size(), 1u) << c.floor;
        const BattleRoleInfo* boss = l->bossesToAddArray.front();
        EXPECT_EQ(boss->hpBarNum, c.hpBars) << c.floor;
        ASSERT_NE(boss->skillBookInfo, nullptr);
        EXPECT_EQ(boss->skillBookInfo->hasWeapon, c.bossWeapon) << c.floor;
        int armed = 0;
        for (const BattleRoleInfo* s : l->soldiersToAddArray)
            armed += s->skillBookInfo && s->skillBookInfo->hasWeapon;
        EXPECT_EQ(armed, c.armed) << c.floor;
    }
}

TEST_F(LevelRosterTest, APvpOpponentIsReadAsOutsideInput) {
    struct Case {
        const char* name;
        const char* data;
        bool built;
        int level;
        std::string book;
        std::string weapon;
    };
    // Both spellings of the keys are read, and a level given as text counts as a number. 9999 is
    // cut to 70 and a level of the wrong type becomes 1; an unknown book or weapon, or one of the
    // wrong type, is left empty. Of these inputs, only the empty object and the non-object yield
    // no opponent at all.
    const Case cases[] = {
        {"upper-case keys", R"({"uid": "f1", "name": "友", "level": 12, "weapon": "item_dao_0002",
            "skillBook": {"constId": "whole_book_0002", "curLevel": 3}, "skinInfo": {"body": "9"}})",
         true, 12, "whole_book_0002", "item_dao_0002"},
        {"lower-case keys", R"({"uid": "f1", "level": "5", "skillbook": {"constId": "whole_book_0003"},
            "skininfo": {"body": "11"}})",
         true, 5, "whole_book_0003", ""},
        {"level out of range, unknown book and weapon", R"({"level": 9999, "weapon": "item_none",
            "skillBook": {"constId": "no_book"}})",
         true, 70, "", ""},
        {"wrong types everywhere", R"({"level": [1], "uid": {"x": 1}, "weapon": 5, "skillBook": "text",
            "skinInfo": {"body": [1]}, "token": null})",
         true, 1, "", ""},
        {"an empty object", "{}", false, 0, "", ""},
        {"not an object", "[1, 2]", false, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleLevelInfo* l =
            level(R"({"id": "towerLevel_002_0001", "battleMode": "pk", "spawnEnemyMode": "pk"})");
        // Flag and opponent data have to be in place before startBattle(), which builds the
        // opponent from specialModeJson.
        l->isPkLevel = true;
        l->specialModeJson = parseEntry(c.data);
        l->startBattle();
        EXPECT_EQ(l->bossesToAddNum, c.built ? 1 : 0);
        EXPECT_TRUE(l->soldiersToAddArray.empty());
        if (!c.built) {
            EXPECT_EQ(l->pkRoleInfo, nullptr);
            continue;
        }
        ASSERT_NE(l->pkRoleInfo, nullptr);
        EXPECT_EQ(l->pkRoleInfo->level, c.level);
        EXPECT_EQ(l->pkRoleData["lev"], std::to_string(c.level));
        EXPECT_TRUE(l->pkRoleInfo->isBoss);
        EXPECT_EQ(l->pkRoleInfo->roleId, "role_main_0001");
        EXPECT_EQ(l->pkRoleInfo->equippedWeaponId, c.weapon);
        EXPECT_EQ(l->pkRoleInfo->skillBookInfo ? l->pkRoleInfo->skillBookInfo->id : "", c.book);
        // The duel list has one entry even when the book is unknown and the role carries none.
        EXPECT_EQ(l->getEnemyRolesSkillBookIdArrayForDuelMode().size(), 1u);
    }
}

TEST_F(LevelRosterTest, PlaceholdersGroupsAndAmountsBuildTheRoster) {
    BattleLevelInfo* l = level(R"({"id": "g", "diffLevel": 1, "maxEnemyNum": 1, "soldierConfigJson": [
        {"number": 2, "groupRolesConfig": [{"roleId": "role_soldier_0001", "number": 1},
                                           {"roleId": "role_soldier_elite_0001", "number": 1}]},
        {"roleId": "role_soldier_random", "amount": 0.5}]})");
    l->startBattle();
    // Two rounds of a two-role group make 4 soldiers, and the amount of 0.5 adds 2 more. Later
    // checks index up to 5, so a wrong size must stop here.
    ASSERT_EQ(l->soldiersToAddArray.size(), 6u);
    // Each repetition of a group gets its own index, counted from 1; 0 marks soldiers outside any
    // group.
    const int expectedGroups[] = {1, 1, 2, 2, 0, 0};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(l->soldiersToAddArray[i]->groupIndex, expectedGroups[i]) << i;
    EXPECT_EQ(l->soldiersToAddArray[0]->roleId, "role_soldier_0001");
    EXPECT_EQ(l->soldiersToAddArray[1]->roleId, "role_soldier_elite_0001");
    for (std::size_t i = 4; i < 6; ++i)
        EXPECT_EQ(l->soldiersToAddArray[i]->roleId.rfind("role_soldier_000", 0), 0u);

    // A group enters whole regardless of the on-field limit; ungrouped soldiers wait for room.
    EXPECT_EQ(l->getNewSoldiersRoleInfo().size(), 2u);
    EXPECT_EQ(l->getNewSoldiersRoleInfo().size(), 2u);
    // Acts as if the field had been emptied, which makes room for maxEnemyNum = 1. The next call
    // hands out one soldier and counts it itself, so the call after it finds the field full.
    l->enemiesOnFieldNum = 0;
    EXPECT_EQ(l->getNewSoldiersRoleInfo().size(), 1u);
    EXPECT_EQ(l->getNewSoldiersRoleInfo().size(), 0u) << "the field is full and no multi-spawn is left";
    EXPECT_EQ(l->getEnemiesToAddNum(), 1);
}

TEST_F(LevelRosterTest, ByTimeSendsOneAtATimeUntilTheRosterEnds) {
    BattleLevelInfo* l = level(R"({"id": "b", "spawnEnemyMode": "byTime", "bossId": "role_boss_0001",
        "soldierConfigJson": [{"roleId": "role_soldier_0002", "number": 3}]})");
    l->startBattle();
    EXPECT_EQ(l->getEnemiesToAddNum(), 4) << "three soldiers and the boss still to come";
    l->hasBossBeenSent = true;
    EXPECT_EQ(l->getEnemiesToAddNum(), 3);
    // Nobody leaves the field between these calls and maxEnemyNum is at its default of 1, yet each
    // call sends one soldier: this mode doesn't wait for room.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(l->getNewSoldiersRoleInfo().size(), 1u);
    EXPECT_TRUE(l->getNewSoldiersRoleInfo().empty());
    EXPECT_EQ(l->soldiersToAddNum, 0);
    EXPECT_EQ(l->getCurSoldierRoleInfoToAdd(), nullptr);
    EXPECT_EQ(l->getOneNewSoldierRoleInfo(), nullptr);
}

TEST_F(LevelRosterTest, DegenerateRostersNeitherCrashNorDivideByZero) {
    // A "bossFellow" before any boss is a plain random role; an empty pool keeps its placeholder id.
    BattleLevelInfo* l = level(R"({"id": "d", "soldierConfigJson": [
        {"roleId": "bossFellow", "number": 2}, {"roleId": "role_soldier_boss_fellow", "number": 1},
        {"roleId": "role_soldier_random", "amount": "abc"}, {"number": 1, "groupRolesConfig": "oops"},
        {"roleId": "random", "number": -4}]})");
    l->startBattle();
    // Only the fellows count: 2 + 1 = 3. An amount that is no number, a group config that is text
    // and a negative number each add nothing.
    ASSERT_EQ(l->soldiersToAddArray.size(), 3u);
    int generated = 0;
    for (const BattleRoleInfo* s : l->soldiersToAddArray) {
        generated += s->roleId == "random_role_0001";
        EXPECT_FALSE(std::isnan(s->configHp));
        EXPECT_FALSE(std::isinf(s->configHp));
    }
    EXPECT_EQ(generated, 2);
    EXPECT_EQ(l->getActualRoleId("role_soldier_boss_fellow"), "role_soldier_boss_fellow");

    // A roster of nothing.
    BattleLevelInfo* empty = level(R"({"id": "n", "soldierConfigJson": 3})");
    // A config that is a number instead of a list gives an empty roster, and the queries must cope
    // with it.
    empty->startBattle();
    EXPECT_TRUE(empty->getNewSoldiersRoleInfo().empty());
    EXPECT_FALSE(empty->checkIfCanSpawnNewSoldierForNormalMode(3, nullptr, 0));
}

TEST_F(LevelRosterTest, EveryBossFellowFightsWithASoldierBook) {
    // The boss's family has no soldier book in most draws: its fellows still get one, of its weapon kind.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Seeded before the entry is read, so the draws for this level can be repeated from the
        // seed printed on failure.
        engine::Random::seed(seed);
        BattleLevelInfo* l =
            level(R"({"id": "f", "diffLevel": 1, "battleMode": "fightBoss", "soldierConfigJson": [
            {"roleId": "random", "number": 1, "isBoss": true, "hasWeapon": true, "hpBarNum": 2},
            {"roleId": "bossFellow", "number": 2}]})");
        l->startBattle();
        ASSERT_EQ(l->bossesToAddArray.size(), 1u);
        const SkillBookInfo* bossBook = l->bossesToAddArray.front()->skillBookInfo;
        ASSERT_NE(bossBook, nullptr) << seed;
        ASSERT_EQ(l->soldiersToAddArray.size(), 2u);
        for (const BattleRoleInfo* fellow : l->soldiersToAddArray) {
            ASSERT_NE(fellow->skillBookInfo, nullptr) << seed << " boss book " << bossBook->id;
            EXPECT_EQ(fellow->skillBookInfo->requiredUser, "soldier");
            EXPECT_EQ(fellow->skillBookInfo->hasWeapon, bossBook->hasWeapon) << seed;
        }
    }
}

TEST_F(LevelRosterTest, TheNonTowerRosterKeepsItsBossApart) {
    BattleLevelInfo* l = level(R"({"id": "m", "diffLevel": 1, "battleOrder": 4, "bossId": "role_boss_0001",
        "totalSoldierNum": 2, "soldierConfigJson": [{"roleId": "role_soldier_boss_fellow", "number": 2}]})");
    profile->curGameRound = 1;
    // The shipped boss names no fellows: a pool the role entry does not name stays as it was.
    l->bossFellowIdPool = {"role_boss_fellow_0001_1", "role_boss_fellow_0001_2"};
    // Called directly instead of startBattle(), after the pool was filled by hand. In this roster
    // the boss goes to lastBossRoleInfo and not into bossesToAddArray.
    l->initSoldiersToAddIdArray();
    ASSERT_NE(l->lastBossRoleInfo, nullptr);
    EXPECT_TRUE(l->bossesToAddArray.empty());
    EXPECT_FLOAT_EQ(l->lastBossRoleInfo->configAtkCD, 3.f);
    for (const BattleRoleInfo* s : l->soldiersToAddArray)
        EXPECT_EQ(s->roleId.rfind("role_boss_fellow_0001_", 0), 0u) << s->roleId;
    // The loop above passes on an empty roster, so the size is what proves both fellows were
    // drawn; it also guards front().
    ASSERT_EQ(l->soldiersToAddArray.size(), 2u);
    // No boss is counted into this roster, so the soldiers keep their own cooldown.
    EXPECT_FLOAT_EQ(l->soldiersToAddArray.front()->configAtkCD, BattleRoleInfo::kUnset);
}

TEST_F(LevelRosterTest, BossCooldownFollowsTheFloor) {
    for (auto [order, cd] : {std::pair{10, 2.5f}, std::pair{40, 0.8f}}) {
        BattleLevelInfo* l = level("{\"id\": \"c\", \"battleOrder\": " + std::to_string(order) + "}");
        auto* boss = new BattleRoleInfo();
        // Splits a given power into attack factor and HP whose product is that power: 10 × 120 =
        // 1200. Only the cooldown differs between the two floors, 2.5 at order 10 and 0.8 at 40.
        l->configPropertyForBoss(boss, 1200.f);
        EXPECT_FLOAT_EQ(boss->configAtkCD, cd) << order;
        EXPECT_FLOAT_EQ(boss->configAtkFac, 10.f);
        EXPECT_FLOAT_EQ(boss->configHp, 120.f);
        // The role came from plain new, so this test owns that reference and gives it back itself.
        boss->release();
    }
}

} // namespace
