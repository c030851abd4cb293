// The profile's inventory: granting reward items of every category, weapons in use one per type and the
// weapon a book fights with, wearing out a weapon, skins, reward choices and lookups, on the shipped item and
// book tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileOpsFixture.h"
#include "engine/NotificationCenter.h"
#include "engine/Random.h"
#include "records/GameItemInfo.h"
#include "records/SkillBookInfo.h"

namespace {

// Grants, uses and removes items on one booted profile and checks the records it then owns. Grants
// go in either by item id, looked up in the shipped tables, or as a reward record that a test
// builds or a profile maker returns. The category decides what a grant does: money changes the
// balance, while weapons, skins, colours and book fragments become owned. The fixture counts
// "updataWeapon" notices through an observer that lives from SetUp to TearDown. Tests with random
// results script the generator first or leave just one possible answer.
class ItemsOpsTest : public records_test::ProfileOpsFixture {
protected:
    void SetUp() override {
        ProfileOpsFixture::SetUp();
        m_listener = new engine::Ref();
        engine::NotificationCenter::getInstance()->addObserver(m_listener, "updataWeapon",
                                                               [this](engine::Ref*) { ++weaponNotices; });
    }
    void TearDown() override {
        // The observer goes before its listener is released, because the registered function also
        // refers to this fixture.
        engine::NotificationCenter::getInstance()->removeAllObservers(m_listener);
        m_listener->release();
    }
    // A reward record of the caller's own, granted and released.
    void grant(GameItemInfo* item) {
        // The release must follow the grant, as it gives up the reference the caller got from new.
        // Records looked up in the profile must not be passed here, since the caller owns no
        // reference to them.
        profile->addOneRealGameItemWithItemInfo(item);
        item->release();
    }
    // A drop record the profile's maker handed out.
    void grant(const engine::RefPtr<GameItemInfo>& item) { profile->addOneRealGameItemWithItemInfo(item); }
    // Returns a record with one reference, which the raw-pointer grant() gives up, so the result
    // can be passed on directly.
    static GameItemInfo* money(const char* type, std::vector<float> range) {
        auto* item = new GameItemInfo();
        item->id = "item_test_money";
        item->category = "money";
        item->type = type;
        item->valueRangeArray = std::move(range);
        return item;
    }
    // Collects across all weapon types, in the order of the owned list and not in the order of
    // use: a staff chosen before a dao is still listed after it.
    std::vector<std::string> inUse() const {
        std::vector<std::string> ids;
        for (GameItemInfo* w : profile->getOwnedWeaponItemInfoArrayOfType(""))
            if (w->isBeingUsed) ids.push_back(w->id);
        return ids;
    }
    int weaponNotices = 0;

private:
    engine::Ref* m_listener = nullptr;
};

TEST_F(ItemsOpsTest, FirstWeaponsComeQuietlyOthersAreNewAndAnnounced) {
    profile->addOneRealGameItemWithItemId("item_dao_0001");
    GameItemInfo* plain = profile->getOneOwnedGameItemInfoWithId("item_dao_0001");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isNew);
    EXPECT_EQ(weaponNotices, 0);

    profile->addOneRealGameItemWithItemId("item_dao_0005");
    GameItemInfo* better = profile->getOneOwnedGameItemInfoWithId("item_dao_0005");
    ASSERT_NE(better, nullptr);
    EXPECT_TRUE(better->isNew);
    EXPECT_EQ(weaponNotices, 1);

    better->isNew = false;
    profile->addOneRealGameItemWithItemId("item_dao_0005"); // again: the owned record is new again
    // The same pointer comes back, so a second grant reuses the owned record and only marks it new
    // again.
    EXPECT_EQ(profile->getOneOwnedGameItemInfoWithId("item_dao_0005"), better);
    EXPECT_TRUE(better->isNew);
    EXPECT_TRUE(profile->hasOwendWeapon("item_dao_0005"));
    EXPECT_EQ(savesSinceLastCheck(), 0);
}

TEST_F(ItemsOpsTest, OneWeaponInUsePerTypeAndABookFightsWithIt) {
    for (const char* id : {"item_dao_0001", "item_dao_0005", "item_staff_0005"})
        profile->addOneOwnedGameItemInfoWithId(id);
    // The staff stays in use through both dao choices, while the second dao ends the use of the
    // first: choosing affects only weapons of the same type.
    profile->selectAndUseWeapon("item_staff_0005");
    profile->selectAndUseWeapon("item_dao_0001");
    profile->selectAndUseWeapon("item_dao_0005");
    EXPECT_EQ(inUse(), (std::vector<std::string>{"item_dao_0005", "item_staff_0005"}));
    EXPECT_FALSE(profile->getOneOwnedGameItemInfoWithId("item_dao_0005")->isNew);
    // Neither call may add the weapon or end the use of the dao already chosen.
    profile->selectAndUseWeapon("item_dao_0012"); // not owned: nothing
    profile->setGameItemBeingUsed("item_dao_0012", true);
    EXPECT_EQ(inUse(), (std::vector<std::string>{"item_dao_0005", "item_staff_0005"}));
    EXPECT_EQ(profile->getOneUsinWeaponItemInfoOfType("dao")->id, "item_dao_0005");
    EXPECT_EQ(profile->getOneUsinWeaponItemInfoOfType("spear"), nullptr);

    // whole_book_0007's default weapon is item_dao_0005.
    SkillBookInfo* book = profile->getOneSkillBookConstInfoWithConstId("whole_book_0007");
    ASSERT_NE(book, nullptr);
    // The weapon in use wins over the book's default of the same type.
    profile->selectAndUseWeapon("item_dao_0001");
    EXPECT_EQ(profile->getCurUsingWeaponConstIdWithSkillBookInfo(book), "item_dao_0001");
    profile->setGameItemBeingUsed("item_dao_0001", false);
    // No dao is in use any more, since choosing item_dao_0001 had already ended the use of this
    // one. It is returned because it is the book's default.
    EXPECT_EQ(profile->getCurUsingWeaponConstIdWithSkillBookInfo(book), "item_dao_0005");
    // whole_book_0008's spear is not owned: its default, in use or not.
    EXPECT_EQ(profile->getCurUsingWeaponConstIdWithSkillBookInfo(
                  profile->getOneSkillBookConstInfoWithConstId("whole_book_0008")),
              "item_spear_0005");
    EXPECT_EQ(profile->getCurUsingWeaponConstIdWithSkillBookInfo(
                  profile->getOneSkillBookConstInfoWithConstId("whole_book_0001")),
              "");
    EXPECT_EQ(profile->getCurUsingWeaponConstIdWithSkillBookInfo(nullptr), "");
}

TEST_F(ItemsOpsTest, AWornOutWeaponLeavesTheInventoryAndTheSave) {
    profile->addOneOwnedGameItemInfoWithId("item_dao_0005");
    profile->selectAndUseWeapon("item_dao_0005");
    EXPECT_TRUE(profile->removeOneOwnedGameItemInfoWithId("item_dao_0005"));
    // The second removal finds nothing and reports false.
    EXPECT_FALSE(profile->removeOneOwnedGameItemInfoWithId("item_dao_0005"));
    // The weapon was in use when it was removed, and no stale record may remain as the dao in use.
    EXPECT_EQ(profile->getOneUsinWeaponItemInfoOfType("dao"), nullptr);
    profile->saveJsonData();
    EXPECT_FALSE(savedDocument()["gameItemInfoMap"].isMember("item_dao_0005"));
}

TEST_F(ItemsOpsTest, MoneyGrantsItsRangeAndNothingForABadRange) {
    // With equal ends the span is 1, so the draw of 7 adds 7 mod 1 = 0 and the grant is exactly
    // 100.
    engine::Random::script({7});
    grant(money("gold", {100.f, 100.f}));
    EXPECT_EQ(profile->gold, 100);
    engine::Random::script({7});
    grant(money("gold", {10.f, 20.f})); // 10 + 7 mod 11
    EXPECT_EQ(profile->gold, 117);
    // A range needs exactly two numbers; with one or three the grant is skipped and the gold stays
    // at 117.
    grant(money("gold", {100.f}));
    grant(money("gold", {1.f, 2.f, 3.f}));
    EXPECT_EQ(profile->gold, 117);
    // The low end is the first number, not the smaller one: 117 + 50 = 167, where the smaller
    // would have given 127.
    grant(money("gold", {50.f, 10.f})); // upside down: the low end, never a division by zero
    EXPECT_EQ(profile->gold, 167);
    grant(money("coin", {30.f, 30.f}));
    EXPECT_EQ(profile->coin, 30);
    // Money only changes the balance; its record does not enter the inventory.
    EXPECT_EQ(profile->getOneOwnedGameItemInfoWithId("item_test_money"), nullptr);
}

TEST_F(ItemsOpsTest, SkinsAndColoursBecomeOwned) {
    EXPECT_FALSE(profile->hasOwnedTheSkin("8"));
    profile->addOneRealGameItemWithItemId("item_skinPackage_0008");
    EXPECT_TRUE(profile->hasOwnedTheSkin("8"));
    EXPECT_NE(profile->getOneOwnedGameItemInfoWithId("item_skinPackage_0008"), nullptr);
    profile->addTestSkin();
    EXPECT_TRUE(profile->hasOwnedTheSkin("2"));
    profile->addOneRealGameItemWithItemId("item_color_0007");
    EXPECT_NE(profile->getOneOwnedGameItemInfoWithId("item_color_0007"), nullptr);
    profile->saveJsonData();
    // In the save a skin is stored under "skin_" plus its id, with the value 1.
    EXPECT_EQ(savedDocument()["skinArray"]["skin_8"].asInt(), 1);

    // A skin record made for a drop has no item id: the package is granted, no record is owned.
    const std::size_t owned = profile->gameItemInfoMap.size();
    grant(profile->createOneSkinItemInfoWithId("9"));
    EXPECT_TRUE(profile->hasOwnedTheSkin("9"));
    EXPECT_EQ(profile->gameItemInfoMap.size(), owned);
    EXPECT_EQ(profile->gameItemInfoMap.count(""), 0u);
}

TEST_F(ItemsOpsTest, FragmentsGrantedAsItemsAreNewAndListedOnce) {
    // One grant has two results: the item record under this id, and the book fragment
    // whole_book_0006_2 that it stands for.
    profile->addOneRealGameItemWithItemId("item_skillbook_0006_2");
    SkillBookInfo* chip = profile->getOneSkillBookWithConstId("whole_book_0006_2");
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->isNew, 1);
    EXPECT_EQ(profile->newChipArray, std::vector<SkillBookInfo*>{chip});
    EXPECT_NE(profile->getOneOwnedGameItemInfoWithId("item_skillbook_0006_2"), nullptr);
    profile->addOneRealGameItemWithItemId("item_skillbook_0006_2");
    // The fragment is already on the list, so granting it again does not add a second entry.
    EXPECT_EQ(profile->newChipArray.size(), 1u);

    // A drop record carries the book id as its item id: the book comes, no unconfigured item is owned.
    grant(profile->createOneSkillBookItemInfoWithSkillBookConstId("whole_book_0006_3"));
    EXPECT_TRUE(profile->hasOwnedSkillbook("whole_book_0006_3"));
    EXPECT_EQ(profile->getOneOwnedGameItemInfoWithId("whole_book_0006_3"), nullptr);
    EXPECT_EQ(profile->newChipArray.size(), 2u);
}

TEST_F(ItemsOpsTest, UnknownIdsGrantNothing) {
    const std::size_t owned = profile->gameItemInfoMap.size();
    profile->addOneRealGameItemWithItemId("item_nope_0001");
    EXPECT_EQ(profile->addOneOwnedGameItemInfoWithId("item_nope_0001"), nullptr);
    // Measured after both calls, so neither way of adding may leave an empty record behind for an
    // unknown id.
    EXPECT_EQ(profile->gameItemInfoMap.size(), owned);
    EXPECT_EQ(profile->addOneRealGameItemWithItemInfo(nullptr), nullptr);
}

TEST_F(ItemsOpsTest, AColourGroupOffersOnlyColoursNotOwned) {
    GameItemInfo* group = profile->getOneGameItemInfoFromTotalMap("item_color_random");
    ASSERT_NE(group, nullptr);
    for (int i = 1; i <= 36; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "item_color_%04d", i);
        // Leaving out one colour of the 36 gives the group a single possible answer, so the draw
        // needs no script.
        if (i != 20) profile->addOneOwnedGameItemInfoWithId(id);
    }
    EXPECT_EQ(profile->getOneValidRewardItemIdWithItemInfoIfPossible(group), "item_color_0020");
    profile->addOneOwnedGameItemInfoWithId("item_color_0020");
    EXPECT_EQ(profile->getOneValidRewardItemIdWithItemInfoIfPossible(group), "");

    GameItemInfo* gold = profile->getOneGameItemInfoFromTotalMap("item_gold_0001");
    // Gold is offered as it is, whereas the weapon below is offered only until it is owned.
    EXPECT_EQ(profile->getOneValidRewardItemIdWithItemInfoIfPossible(gold), "item_gold_0001");
    GameItemInfo* dao = profile->getOneGameItemInfoFromTotalMap("item_dao_0003");
    EXPECT_EQ(profile->getOneValidRewardItemIdWithItemInfoIfPossible(dao), "item_dao_0003");
    profile->addOneOwnedGameItemInfoWithId("item_dao_0003");
    EXPECT_EQ(profile->getOneValidRewardItemIdWithItemInfoIfPossible(dao), "");
}

TEST_F(ItemsOpsTest, WeaponChoicesAndListsFollowTheTableAndWhatIsOwned) {
    profile->addOneOwnedGameItemInfoWithId("item_dao_0002");
    const std::vector<GameItemInfo*> daos = profile->getTotalWeaponItemInfoArrayOfType("dao");
    ASSERT_FALSE(daos.empty());
    for (GameItemInfo* item : daos) {
        EXPECT_EQ(item->type, "dao");
        // Both sides must agree: for the owned item_dao_0002 the list holds the owned record
        // itself, and for the others it holds a record that is not in the inventory.
        EXPECT_EQ(item == profile->getOneOwnedGameItemInfoWithId(item->id),
                  profile->hasOwendWeapon(item->id));
    }
    for (int quality : {0, 1, 2}) {
        const std::string id = profile->getOneWeaponItemIdWithArgs(quality, true);
        ASSERT_FALSE(id.empty()) << quality;
        GameItemInfo* item = profile->getOneGameItemInfoFromTotalMap(id);
        EXPECT_EQ(item->category, "weapon");
        // Quality 0 sets no demand on the level, so only 1 and 2 are compared with the result.
        if (quality >= 1) {
            EXPECT_EQ(item->qualityLevel, quality);
        }
        // The second argument, true, asks for weapons that are not owned yet.
        EXPECT_FALSE(profile->hasOwendWeapon(id));
    }
    // No weapon has this quality, so there is nothing to choose from and the id is empty.
    EXPECT_EQ(profile->getOneWeaponItemIdWithArgs(99, false), "");
    EXPECT_EQ(profile->getGameItemIdWithRealItemId("whole_book_0001_1"), "item_skillbook_0001_1");
    EXPECT_EQ(profile->getGameItemIdWithRealItemId("nothing"), "");
    EXPECT_EQ(PlayerInfo::getWeaponTypeArray(),
              (std::vector<std::string>{"staff", "spear", "dao", "gloves", "sword", "throwingWeapon"}));
}

TEST_F(ItemsOpsTest, TheTestWeaponSwitchAlternatesTwoDaos) {
    profile->addOneOwnedGameItemInfoWithId("item_dao_0001");
    profile->changeWeaponTest();
    // The test never granted item_dao_0010, and inUse() reads owned weapons only, so the switch
    // also has to add it.
    EXPECT_EQ(inUse(), std::vector<std::string>{"item_dao_0010"});
    profile->changeWeaponTest();
    EXPECT_EQ(inUse(), std::vector<std::string>{"item_dao_0001"});
}

TEST_F(ItemsOpsTest, SkinsForRolesAreDrawnFromTheFourPartSets) {
    const SkinInfo boss = profile->createOneSkinInfoForRole(true, "11");
    EXPECT_EQ(boss.body + boss.leg + boss.arm, "111111");
    const SkinInfo soldier = profile->createOneSkinInfoForRole(false, "11");
    EXPECT_EQ(soldier.arm, "11-1");
    // Each part uses its own draw, so one skin can mix sets: 0, 1 and 3 select 8 for the body, 9
    // for the legs and 13 for the arms.
    engine::Random::script({0, 1, 3});
    const SkinInfo random = profile->getRandomSkinInfo();
    EXPECT_EQ(random.body + "," + random.leg + "," + random.arm, "8,9,13");
}

} // namespace
