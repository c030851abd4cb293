// The battle level's rewards: win tables with their drop chances, reward hints, the unlock reward, chests of
// chest floors and endless floors, and the entry check's messages.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/Random.h"
#include "engine/RefPtr.h"
#include "records/BattleLevelInfo.h"
#include "records/GameItemInfo.h"
#include "records/SkillBookInfo.h"

namespace {

using records_test::parseEntry;

// Checks what a level hands out by reading an inline entry, changing what the profile owns or
// which floor it is on, and asking the level again. Each level() call stores the new level in the
// fixture's `owned` and destroys the one before, so an earlier pointer must not be used
// afterwards. Grants go to the shared `profile` and decide what later steps can still receive.
// Where draws are random, the tests check ranges, counts or membership. The last test walks the
// shipped level table instead of inline entries.
class LevelRewardsTest : public records_test::LevelFixture {};

TEST_F(LevelRewardsTest, RewardTablesLeaveOutOwnedItems) {
    // Owned before the entry is read, because the table is filtered while it is being built: 3
    // entries minus the owned one leaves 2.
    profile->addOneOwnedGameItemInfoWithId("item_dao_0004");
    BattleLevelInfo* l = level(R"({"id": "r", "firstWinItemRewardConfigJson": {"maxDropNum": 1, "itemList": [
        {"itemId": "item_dao_0004", "prob": 100}, {"itemId": "item_dao_0005", "prob": 25}, {"prob": 5}]}})");
    ASSERT_EQ(l->firstWinRewardItemArray.size(), 2u);
    EXPECT_EQ(l->firstWinRewardItemArray[0]->id, "item_dao_0005");
    EXPECT_FLOAT_EQ(l->firstWinRewardItemArray[0]->prob, 25.f);
    EXPECT_EQ(l->firstWinRewardItemArray[1]->id, "") << "a missing item id stays as an empty record";
    EXPECT_EQ(l->firstWinMaxDropNum, 1);
    // Refreshing keeps only what the player can still receive (an empty id names nothing to receive).
    l->updateRewardItemArrays();
    EXPECT_EQ(l->firstWinRewardItemArray.size(), 1u);
    profile->addOneOwnedGameItemInfoWithId("item_dao_0005");
    l->updateRewardItemArrays();
    EXPECT_TRUE(l->firstWinRewardItemArray.empty());
}

TEST_F(LevelRewardsTest, TheFirstWinGrantsAtLeastOneAndLaterWinsUseTheNormalTable) {
    BattleLevelInfo* l = level(R"({"id": "w",
        "firstWinItemRewardConfigJson": {"maxDropNum": 0, "itemList": [
            {"itemId": "item_dao_0004", "prob": 100}, {"itemId": "item_dao_0005", "prob": 100},
            {"itemId": "item_dao_0003", "prob": 0}]},
        "normalWinItemRewardConfigJson": {"maxDropNum": 5, "itemList": [{"itemId": "item_gold_0001", "prob": 100}]}})");
    // A limit of 0 still gives one item on the first win. Both entries with prob 100 are
    // candidates, so either may arrive, while the one with prob 0 must not.
    std::vector<engine::RefPtr<GameItemInfo>> first = l->earnBattleReward();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0]->id == "item_dao_0004" || first[0]->id == "item_dao_0005");
    EXPECT_NE(profile->getOneOwnedGameItemInfoWithId(first[0]->id), nullptr);
    EXPECT_EQ(profile->getOneOwnedGameItemInfoWithId("item_dao_0003"), nullptr);
    EXPECT_EQ(l->winTimes, 1);

    const int goldBefore = profile->gold;
    // winTimes is 1 by now, so this win reads the normal table. Its limit of 5 is a cap, not a
    // quota: one entry gives one item.
    std::vector<engine::RefPtr<GameItemInfo>> later = l->earnBattleReward();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0]->id, "item_gold_0001");
    EXPECT_GE(profile->gold, goldBefore + 10);
    EXPECT_EQ(l->winTimes, 2);

    // In pk mode neither call hands out anything, although both tables are still configured.
    l->battleMode = "pk";
    EXPECT_TRUE(l->earnBattleReward().empty());
    EXPECT_TRUE(l->earnBattleRewardForPk().empty());
}

TEST_F(LevelRewardsTest, HintsAndTheUnlockRewardAreGrantedOnce) {
    BattleLevelInfo* l = level(R"({"id": "h", "diffLevel": 1, "unlockReward": "item_sword_0001",
        "fixedItemRewardHint": "item_spear_0001", "itemRewardHint": "item_staff_0001"})");
    l->updateRewardItemHintInfo();
    ASSERT_NE(l->fixedRewardHintItem, nullptr);
    EXPECT_EQ(l->fixedRewardHintItem->id, "item_spear_0001");
    ASSERT_NE(l->unlockRewardItem, nullptr);

    // Granting puts the item into the profile and sets hasEarnedUnlockReward; after that a second
    // call returns null and the next hint refresh leaves unlockRewardItem null.
    engine::RefPtr<GameItemInfo> granted = l->earnUnlockReward();
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(granted->id, "item_sword_0001");
    EXPECT_NE(profile->getOneOwnedGameItemInfoWithId("item_sword_0001"), nullptr);
    EXPECT_TRUE(l->hasEarnedUnlockReward);
    EXPECT_EQ(l->earnUnlockReward(), nullptr);
    l->updateRewardItemHintInfo();
    EXPECT_EQ(l->unlockRewardItem, nullptr);

    // An owned hint falls back to a receivable item of the level's later-win table.
    profile->addOneOwnedGameItemInfoWithId("item_staff_0001");
    // Reading this entry destroys the level behind `l`, so only `fallback` may be used from here
    // on.
    BattleLevelInfo* fallback = level(R"({"id": "h2", "itemRewardHint": "item_staff_0001",
        "normalWinItemRewardConfigJson": {"itemList": [{"itemId": "item_dao_0010", "prob": 1}]}})");
    fallback->updateRewardItemHintInfo();
    ASSERT_NE(fallback->rewardHintItem, nullptr);
    EXPECT_EQ(fallback->rewardHintItem->id, "item_dao_0010");
}

TEST_F(LevelRewardsTest, ChestsAreShuffledAndCutToTheirLimit) {
    struct Case {
        const char* chest;
        std::size_t count;
    };
    // The second case has no maxDropNum and so is not cut: 3 skins + 1 money + 1 weapon + 1
    // skillbook = 6, the 4 potions adding nothing. The third shows that 0 is a real limit here and
    // gives an empty chest, unlike the first-win table, which still grants one item.
    for (const Case& c : {Case{R"({"maxDropNum": 2, "itemList": [{"category": "skin", "num": 3}]})", 2},
                          Case{R"({"itemList": [{"category": "skin", "num": 3},
                                   {"category": "money", "type": "gold", "minNum": 100, "maxNum": 200},
                                   {"category": "weapon", "num": 1, "qualityLevel": 1},
                                   {"category": "skillbook", "num": 1, "hasWeapon": "0"},
                                   {"category": "potion", "num": 4}]})",
                               6},
                          Case{R"({"maxDropNum": 0, "itemList": [{"category": "skin", "num": 3}]})", 0}}) {
        BattleLevelInfo* l = level(std::string(R"({"id": "c", "chestRewardConfigJson": )") + c.chest + "}");
        std::vector<engine::RefPtr<GameItemInfo>> chest = l->getChestRewardItemInfoArray();
        EXPECT_EQ(chest.size(), c.count) << c.chest;
        for (const GameItemInfo* item : chest) {
            if (item->category == "skin") {
                // A skin's realGameItemId has to be a part number from 1 to 10; std::stoi throws
                // on text that doesn't start with a number, which fails the test.
                const int part = std::stoi(item->realGameItemId);
                EXPECT_GE(part, 1);
                EXPECT_LE(part, 10);
            } else if (item->category == "money") {
                // The amount lies in a half-open range: minNum can come up, maxNum can't.
                EXPECT_GE(item->amount, 100.f);
                EXPECT_LT(item->amount, 200.f);
            } else if (item->category == "skillbook") {
                EXPECT_EQ(profile->getOneSkillBookWithConstId(item->id), nullptr)
                    << "a book the player lacks";
                EXPECT_FALSE(profile->getOneSkillBookConstInfoWithConstId(item->id)->hasWeapon);
            }
        }
        chest.clear();
    }
}

TEST_F(LevelRewardsTest, EndlessChestsGrowWithTheFloor) {
    struct Case {
        int floor;
        float goldMin, goldMax;
        std::size_t books;
        int weaponQuality;
    };
    for (const Case& c : {Case{1, 400.f, 895.f, 1, 1}, Case{35, 1000.f, 1792.f, 2, 4}}) {
        profile->curFloor = c.floor;
        BattleLevelInfo* l = level(R"({"id": "e", "isInfiniteLevel": true, "chestRewardConfigJson": {}})");
        // Chest contents are drawn at random, so twenty chests per floor are held to the same
        // bounds.
        for (int round = 0; round < 20; ++round) {
            std::vector<engine::RefPtr<GameItemInfo>> chest = l->getChestRewardItemInfoArray();
            ASSERT_GE(chest.size(), 1u);
            EXPECT_EQ(chest[0]->category, "money");
            EXPECT_GE(chest[0]->amount, c.goldMin);
            EXPECT_LE(chest[0]->amount, c.goldMax);
            std::size_t books = 0;
            int quality = 0;
            for (const GameItemInfo* item : chest) {
                books += item->category == "skillbook";
                if (item->category == "weapon") quality = item->qualityLevel;
            }
            EXPECT_EQ(books, c.books) << c.floor;
            EXPECT_EQ(quality, c.weaponQuality) << c.floor;
            chest.clear();
        }
    }
    // An empty chestRewardConfigJson object is enough for an endless floor to fill a chest;
    // without the key there is none.
    BattleLevelInfo* noChest = level(R"({"id": "e2", "isInfiniteLevel": true})");
    EXPECT_TRUE(noChest->getChestRewardItemInfoArray().empty());
}

TEST_F(LevelRewardsTest, EntryRulesAnswerTheirMessages) {
    const std::string lackedName =
        profile->getOneSkillBookConstInfoWithConstId("whole_book_0005")->localBookName;
    struct Case {
        const char* entry;
        std::string message;
    };
    // Cases b and c share the duel settings, but b also names a required book and is let in
    // without the demand for 3 sets. A duel without selfRoleNum asks for nothing, and an unknown
    // book id is shown as it stands in place of a name.
    for (const Case& c : {
             Case{R"({"id": "a", "requireMainRoleSkillBookId": "whole_book_0005"})",
                  "进入关卡必须具有" + lackedName},
             Case{R"({"id": "b", "requireMainRoleSkillBookId": "whole_book_0001_1", "battleMode": "duel",
                      "selfRoleNum": 3})",
                  ""},
             Case{R"({"id": "c", "battleMode": "duel", "selfRoleNum": 3})", "必须修炼3套功夫 "},
             Case{R"({"id": "d", "battleMode": "duel"})", ""},
             Case{R"({"id": "e", "requireMainRoleSkillBookId": "no_such_book"})",
                  "进入关卡必须具有no_such_book"},
         }) {
        EXPECT_EQ(level(c.entry)->checkIfCanEnter(), c.message) << c.entry;
    }
}

TEST_F(LevelRewardsTest, EveryShippedLevelReadsAndBuildsItsRoster) {
    int towers = 0;
    // Each shipped level is made current, with its battleOrder as the floor, before it is reset
    // and started, so code that reads the profile sees this level and not the one before.
    for (auto& [id, l] : profile->battleLevelInfoMap) {
        if (id.rfind("towerLevel_", 0) == 0) ++towers;
        profile->curBattleLevelInfo = l.get();
        profile->curFloor = static_cast<int>(l->battleOrder);
        l->resetData();
        l->startBattle();
        EXPECT_GE(l->getEnemiesToAddNum() + static_cast<int>(l->bossesToAddArray.size()), 0) << id;
        std::vector<engine::RefPtr<GameItemInfo>> chest = l->getChestRewardItemInfoArray();
        chest.clear();
    }
    profile->curBattleLevelInfo = nullptr;
    EXPECT_NE(profile->getOneBattleLevelInfoWithId("towerLevel_002_0001"), nullptr);
    EXPECT_NE(profile->getOneBattleLevelInfoWithId("pkLevel_0001"), nullptr);
    EXPECT_NE(profile->getOneBattleLevelInfoWithId("mapLevel_tutorial_0001"), nullptr);
    for (int tower = 1; tower <= 5; ++tower) {
        ASSERT_GT(PlayerInfo::towerTopFloorMap[tower], 1) << tower;
        char top[32];
        // Zero-padded ids: tower 2, floor 1 becomes towerLevel_002_0001.
        std::snprintf(top, sizeof top, "towerLevel_%03d_%04d", tower, PlayerInfo::towerTopFloorMap[tower]);
        ASSERT_NE(profile->getOneBattleLevelInfoWithId(top), nullptr) << top;
        EXPECT_TRUE(profile->getOneBattleLevelInfoWithId(top)->isTopLevel) << top;
    }
    // Keeps the walk above from passing on a table that is empty or mostly missing.
    EXPECT_GT(towers, 80);
}

} // namespace
