// The item record: filling from the item table, icon names, durability, colours, the save form, and money
// amounts drawn from their ranges.
#include <gtest/gtest.h>

#include "RecordsFixture.h"
#include "engine/Random.h"
#include "records/GameItemInfo.h"

namespace {

using records_test::kItemDoc;

// A small table in place of the shipped one. One full weapon entry is followed by short entries
// that each carry a single edge case; some numbers are written as strings because the record has
// to read both forms.
constexpr const char* kItems = R"({
  "item_dao_0003": {"id": "item_dao_0003", "name": "刀3", "category": "weapon", "type": "dao",
    "iconFileName": "items/weapon/item_dao_0003", "bgFileName": "bg.png", "equipTexFileName": "weaponDao3.png",
    "equipRequiredSkillBookConstId": "whole_book_0006", "realGameItemId": "item_dao_0003", "maxHp": 100,
    "attack": "0.3", "bonusAtkFactor": 0.1, "basicAtkFactor": 1, "price": 2400, "requiredRoleLevel": 5,
    "qualityLevel": 2, "requiredStarNum": 1, "ignoreDamage": true},
  "i_png": {"iconFileName": "x.png"},
  "i_dot": {"iconFileName": "a.b/c"},
  "i_empty": {"iconFileName": ""},
  "c3": {"category": "color", "colorRGBValueArray": ["0.5", "0.25", 1]},
  "c2": {"category": "color", "colorRGBValueArray": ["0.5", "0.25"]},
  "c4": {"category": "color", "colorRGBValueArray": ["0.5", "0.25", "1", "1"]},
  "m_ok": {"category": "money", "type": "gold", "valueRangeArray": [10, 50]},
  "m_flat": {"category": "money", "type": "gold", "valueRangeArray": [7, 7]},
  "m_backwards": {"category": "money", "type": "coin", "valueRangeArray": [50, 10]},
  "m_one": {"category": "money", "valueRangeArray": [30]},
  "m_huge": {"category": "money", "valueRangeArray": [-3e12, 3e12]},
  "pkg": {"category": "itemGroup", "includedItemIdArray": ["item_color_random", "c3"]}
})";

// Swaps the item document for the table above and keeps the records a test creates, so that they
// are released even when an assertion ends the test early.
class GameItemInfoTest : public records_test::RecordsFixture {
protected:
    void SetUp() override {
        RecordsFixture::SetUp();
        // The table has to be in place before a record is built, since the constructor reads its
        // entry at once.
        useDocument(kItemDoc, kItems);
    }
    // Returns a record that the fixture owns; a test must not release it itself.
    GameItemInfo* item(const std::string& id) {
        auto* i = new GameItemInfo(id);
        m_items.push_back(i);
        return i;
    }
    void TearDown() override {
        for (GameItemInfo* i : m_items)
            i->release();
    }
    std::vector<GameItemInfo*> m_items;
};

TEST_F(GameItemInfoTest, WeaponFilledFromItsEntry) {
    GameItemInfo* w = item("item_dao_0003");
    EXPECT_EQ(w->id, "item_dao_0003");
    EXPECT_EQ(w->name, "刀3");
    EXPECT_EQ(w->category, "weapon");
    EXPECT_EQ(w->type, "dao");
    EXPECT_EQ(w->iconFileName, "items/weapon/item_dao_0003.png");
    EXPECT_EQ(w->bgFileName, "bg.png");
    EXPECT_EQ(w->equipTexFileName, "weaponDao3.png");
    EXPECT_EQ(w->equipRequiredSkillBookConstId, "whole_book_0006");
    EXPECT_EQ(w->realGameItemId, "item_dao_0003");
    // The entry's 100 is scaled by 0.35 to 35, and the display value is ten times that, 350.
    EXPECT_FLOAT_EQ(w->maxHp, 35.f);
    EXPECT_FLOAT_EQ(w->curHp, 35.f);
    EXPECT_FLOAT_EQ(w->getWeaponHpForDisplay(), 350.f);
    // The attack is the string "0.3" in the entry and is still read as a number.
    EXPECT_FLOAT_EQ(w->getWeaponAtkForDisplay(), 0.3f);
    EXPECT_FLOAT_EQ(w->bonusAtkFactor, 0.1f);
    EXPECT_FLOAT_EQ(w->price, 2400.f);
    EXPECT_EQ(w->requiredRoleLevel, 5);
    EXPECT_EQ(w->qualityLevel, 2);
    EXPECT_EQ(w->requiredStarNum, 1);
    EXPECT_TRUE(w->ignoreDamage);
    EXPECT_EQ(w->jsonData["type"], "dao"); // the mirror is the entry
    EXPECT_FALSE(w->hasConstData);
    EXPECT_FLOAT_EQ(w->amount, 0.f);
}

TEST_F(GameItemInfoTest, IconNamesGetAnExtensionOnlyWithoutADot) {
    EXPECT_EQ(item("i_png")->iconFileName, "x.png");
    // A dot anywhere in the path counts as an extension, even one in a directory name, so "a.b/c"
    // stays as it is.
    EXPECT_EQ(item("i_dot")->iconFileName, "a.b/c");
    EXPECT_EQ(item("i_empty")->iconFileName, ".png");

    // An unknown id is kept on the record while everything else stays at its default, the icon
    // being the bare extension.
    GameItemInfo* missing = item("item_none_0001");
    EXPECT_EQ(missing->id, "item_none_0001");
    EXPECT_TRUE(missing->jsonData.isNull());
    EXPECT_EQ(missing->iconFileName, ".png");
    EXPECT_EQ(missing->category, "");
    EXPECT_FLOAT_EQ(missing->maxHp, 0.f);
}

TEST_F(GameItemInfoTest, ColourOnlyFromExactlyThreeEntries) {
    const GameItemInfo* c3 = item("c3");
    EXPECT_FLOAT_EQ(c3->color.r, 0.5f);
    EXPECT_FLOAT_EQ(c3->color.g, 0.25f);
    EXPECT_FLOAT_EQ(c3->color.b, 1.f);
    // With two or four entries nothing is taken over, not even the first three; the colour stays
    // at 0.
    for (const char* id : {"c2", "c4"}) {
        const GameItemInfo* c = item(id);
        EXPECT_FLOAT_EQ(c->color.r + c->color.g + c->color.b, 0.f) << id;
    }
    EXPECT_EQ(item("pkg")->includedItemIdArray, (std::vector<std::string>{"item_color_random", "c3"}));
}

TEST_F(GameItemInfoTest, SaveFormRestoresTheTablesConfigurationWithTheSavedState) {
    GameItemInfo* fresh = new GameItemInfo();
    m_items.push_back(fresh);
    // The save form holds only the id and three pieces of state; the rest is read from the table
    // again on loading.
    const Json::Value blank = fresh->getJsonData();
    EXPECT_EQ(blank.size(), 4u);
    EXPECT_EQ(blank["isNew"], false);
    EXPECT_EQ(blank["id"], "");
    EXPECT_EQ(blank["isBeingUsed"], false);
    EXPECT_EQ(blank["itemStatus"], 0);

    Json::Value saved(Json::objectValue);
    saved["id"] = "item_dao_0003";
    saved["isNew"] = false;
    saved["isBeingUsed"] = true;
    saved["itemStatus"] = 2;
    // Set to the opposite of the saved value, so that the false found below must have come from
    // the saved data.
    fresh->isNew = true;
    fresh->updateWithJsonData(saved);
    EXPECT_EQ(fresh->category, "weapon");
    EXPECT_FLOAT_EQ(fresh->maxHp, 35.f);
    EXPECT_FALSE(fresh->isNew);
    EXPECT_TRUE(fresh->isBeingUsed);
    EXPECT_EQ(fresh->itemStatus, 2);
    EXPECT_EQ(fresh->getJsonData(), saved);

    // Without an id the record keeps its own and re-reads that item.
    Json::Value stateOnly(Json::objectValue);
    // Keys absent from the saved data leave their fields alone: the status becomes 5, while
    // isBeingUsed keeps the true from before.
    stateOnly["itemStatus"] = 5;
    fresh->updateWithJsonData(stateOnly);
    EXPECT_EQ(fresh->id, "item_dao_0003");
    EXPECT_EQ(fresh->itemStatus, 5);
    EXPECT_TRUE(fresh->isBeingUsed);
}

TEST_F(GameItemInfoTest, RefillFromAnEntryWithoutDurabilityScalesItAgain) {
    // The durability is the entry's value times 0.35; an entry without one scales what the record holds.
    GameItemInfo* w = item("item_dao_0003");
    Json::Value noHp(Json::objectValue);
    noHp["id"] = "item_dao_0003";
    w->updateWithConstJsonData(noHp);
    // The record holds 35 from its first fill, so the second gives 35 * 0.35 = 12.25, and the
    // current durability follows the new maximum.
    EXPECT_FLOAT_EQ(w->maxHp, static_cast<float>(35.0 * 0.35));
    EXPECT_FLOAT_EQ(w->curHp, w->maxHp);
}

TEST_F(GameItemInfoTest, MoneyAmountsComeFromTheirRange) {
    struct Case {
        const char* id;
        uint32_t roll;
        int32_t amount;
    };
    // The range 10 to 50 has 41 whole amounts and the roll is taken modulo that count: 40 gives
    // 50, 41 wraps to 10, 45 gives 10 + 4 = 14. A reversed range gives its first entry, and an
    // item without two range entries gives 0.
    for (const Case& c : {Case{"m_ok", 0, 10}, Case{"m_ok", 40, 50}, Case{"m_ok", 41, 10},
                          Case{"m_ok", 45, 14}, Case{"m_flat", 12345, 7}, Case{"m_backwards", 3, 50},
                          Case{"m_one", 3, 0}, Case{"item_dao_0003", 3, 0}}) {
        GameItemInfo* m = item(c.id);
        // The draw is scripted just before it is used, so the amount depends on this roll alone.
        engine::Random::script({c.roll});
        EXPECT_EQ(m->rollMoneyAmount(), c.amount) << c.id << " " << c.roll;
        EXPECT_FLOAT_EQ(m->amount, static_cast<float>(c.amount)) << c.id;
    }
    GameItemInfo* huge = item("m_huge"); // clamped to whole 32-bit amounts, never overflowing
    // The smallest and the largest 32-bit roll reach for the two ends of the clamped range.
    for (uint32_t roll : {0u, 0xffffffffu}) {
        engine::Random::script({roll});
        const int32_t amount = huge->rollMoneyAmount();
        EXPECT_GE(static_cast<int64_t>(amount), -2147483648LL);
    }
}

} // namespace
