// The kungfu book record: filling from the book table, shared and owned skills, save form and file, learning,
// the basic moves on the grid, the usage ring (also from hostile save forms), fragments and assembly, icons
// and level factors.
#include <gtest/gtest.h>

#include "RecordsFixture.h"
#include "engine/Random.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "records/SkillUsageInfo.h"

namespace {

using records_test::kSkillBookDoc;
using records_test::kSkillDoc;

// Checks the book record against two small tables, one of skills and one of books, which the
// fixture installs in place of the shipped documents before each test. A book fills itself from
// its table entry, takes its skills either from the profile's shared cache or as its own copies,
// and keeps a JSON mirror that its save form is also written into. Tests that concern collecting
// work through the profile's two maps, configured books and owned books, and assembly moves a book
// from the first to the second. Expected lists depend on the order of entries in the tables, so
// reordering them changes results.
constexpr const char* kSkills = R"({
  "a1": {"type": 1, "skillPack": "pack7", "castTime": 0.5},
  "a2": {"type": 1, "skillPack": "pack7", "castTime": 0.6},
  "a3": {"type": 1, "skillPack": "pack7", "requiredItemTagArray": ["stool"]},
  "g1": {"type": 6, "skillPack": "pack7"},
  "b_l1": {"type": 1, "opGridPosArray": ["2", "3"], "opReqType": 1},
  "b_both": {"type": 1, "opGridPosArray": ["2", "3"], "opReqType": 2},
  "b_l0": {"type": 1, "opGridPosArray": ["2", "3"], "opReqType": 0},
  "b_other": {"type": 1, "opGridPosArray": ["1", "1"], "opReqType": 0},
  "p1": {"type": 0, "subTypeArray": ["greetingPose"]},
  "skill_0117": {"type": 1},
  "x1": {"type": 1}
})";

// The entries are built to overlap. g1 is both listed by book 0007 and part of pack7, skill_0117
// belongs to two books, and the upgrade costs mix a number with a string. Book 0007 names two
// children but has a set total of five, which the fragment test relies on.
constexpr const char* kBooks = R"({
  "whole_book_0007": {"id": "whole_book_0007", "bookName": "杨家枪", "categoryId": "sl", "dropProb": 0.5,
    "anim_json_file": "totalAnimSL.json", "anim_atlas_file": "common_tex.atlas",
    "defaultWeaponItemId": "item_spear_0005", "roleAvatar": "a.png", "showRoleId": "role_show_0007",
    "hasWeapon": true, "requiredUser": "", "upgradeCoinCostArray": [100, "200"], "upgradeTimeCostArray": [60],
    "skillSetIndex": 0, "skillSetTotalNum": 5,
    "childBookIdArray": ["whole_book_0007_1", "whole_book_0007_2"],
    "skillIdArray": ["x1", "g1"], "poseSkillIdArray": ["p1"], "skillPackIdArray": ["pack7"],
    "basicSkillIdArray": ["b_l1", "b_both", "b_l0", "b_other"], "skillReplaceJson": {"a1": "a2"},
    "includeBookIdArray": ["whole_book_0006"]},
  "whole_book_0007_1": {"id": "whole_book_0007_1", "categoryId": "sl", "skillSetIndex": 1, "skillSetTotalNum": 0,
    "skillIdArray": ["a1", "skill_0117"]},
  "whole_book_0007_2": {"id": "whole_book_0007_2", "categoryId": "sl", "skillSetIndex": 2, "skillSetTotalNum": 0},
  "whole_book_0007_3": {"id": "whole_book_0007_3", "categoryId": "sl", "skillSetIndex": 3, "skillSetTotalNum": 0},
  "whole_book_0007_4": {"id": "whole_book_0007_4", "categoryId": "sl", "skillSetIndex": 4, "skillSetTotalNum": 0},
  "whole_book_0007_5": {"id": "whole_book_0007_5", "categoryId": "sl", "skillSetIndex": 5, "skillSetTotalNum": 0},
  "whole_book_0008": {"id": "whole_book_0008", "skillIdArray": ["skill_0117"], "skillSetTotalNum": 1}
})";

class SkillBookInfoTest : public records_test::RecordsFixture {
protected:
    // The base set-up comes first because it creates the manager and the profile that read these
    // documents.
    void SetUp() override {
        RecordsFixture::SetUp();
        useDocument(kSkillDoc, kSkills);
        useDocument(kSkillBookDoc, kBooks);
    }
    // A new reference-counted book, released by the fixture at the end of the test.
    SkillBookInfo* book(const std::string& id) {
        // The reference that comes with new belongs to the fixture, which gives it back in
        // TearDown. A test must not release a book obtained here unless it has retained it.
        auto* b = new SkillBookInfo(id);
        m_books.push_back(b);
        return b;
    }
    // Makes a book without a table entry. The flag decides whether skills added later are the
    // book's own or come from the profile's cache.
    SkillBookInfo* empty(bool ownsSkills = false) {
        auto* b = new SkillBookInfo(ownsSkills);
        m_books.push_back(b);
        return b;
    }
    // The player comes to own a book of that id.
    SkillBookInfo* own(const std::string& id) {
        // The slot is taken by reference so that the assignment lands in the profile's map. The
        // map then holds the book, and the returned pointer is borrowed from it.
        auto& b = profile->skillBookInfoMap[id];
        b = engine::makeRef<SkillBookInfo>(id);
        return b;
    }
    // Runs before the fixture's members are destroyed, so the books go while the harness still
    // exists.
    void TearDown() override {
        for (SkillBookInfo* b : m_books)
            b->release();
    }
    // Keeps the order of the list, so comparisons made with it check order as well as content.
    static std::vector<std::string> names(const std::vector<SkillInfo*>& skills) {
        std::vector<std::string> out;
        for (const SkillInfo* s : skills)
            out.push_back(s->name);
        return out;
    }
    // Builds records whose id and position both carry their index: usageRing(2) gives "u0" at 0
    // and "u1" at 1.
    static Json::Value usageRing(int n, const char* prefix = "u") {
        Json::Value ring(Json::arrayValue);
        for (int i = 0; i < n; ++i) {
            Json::Value u;
            u["selfSkillId"] = prefix + std::to_string(i);
            u["enemyRelativePosX"] = i;
            ring.append(u);
        }
        return ring;
    }
    std::vector<SkillBookInfo*> m_books;
};

TEST_F(SkillBookInfoTest, FillsFromItsEntryWithSkillsByListAndPack) {
    SkillBookInfo* b = book("whole_book_0007");
    EXPECT_TRUE(b->hasConstData);
    EXPECT_EQ(b->id, "whole_book_0007");
    EXPECT_EQ(b->bookName, "杨家枪");
    EXPECT_FALSE(b->localBookName.empty());
    EXPECT_EQ(b->categoryId, "sl");
    EXPECT_FLOAT_EQ(b->dropProb, 0.5f);
    EXPECT_EQ(b->anim_json_file, "totalAnimSL.json");
    EXPECT_EQ(b->defaultWeaponItemId, "item_spear_0005");
    EXPECT_EQ(b->showRoleId, "role_show_0007");
    EXPECT_TRUE(b->hasWeapon);
    // The table holds 100 as a number and "200" as a string; both must arrive as floats.
    EXPECT_EQ(b->upgradeCoinCostArray, (std::vector<float>{100.f, 200.f}));
    EXPECT_EQ(b->skillSetTotalNum, 5);
    EXPECT_EQ(b->childBookIdArray.size(), 2u);
    EXPECT_EQ(b->curLevel, 1);
    EXPECT_EQ(b->skillReplaceMap.at("a1"), "a2");
    EXPECT_EQ(b->jsonData["includeBookIdArray"][0], "whole_book_0006"); // other parts read the mirror

    // Attacks (type 1) from the list and from every skill of the pack; the pose and basic lists apart.
    EXPECT_EQ(names(b->atkSkillInfoArray), (std::vector<std::string>{"x1", "a1", "a2", "a3"}));
    EXPECT_EQ(names(b->poseSkillInfoArray), (std::vector<std::string>{"p1"}));
    // These moves are of type 1 too, yet they stay out of the attack list above because they come
    // from the basic list.
    EXPECT_EQ(names(b->basicSkillInfoArray), (std::vector<std::string>{"b_l1", "b_both", "b_l0", "b_other"}));
    // Two listed skills, three more from the pack, one pose and four basic moves make 10. g1 is
    // reached by list and by pack but counts once.
    EXPECT_EQ(b->skillInfoArray.size(), 10u);
    // Basic moves are usable from the start, so filling the book marks them learned without a call
    // to learn them.
    for (const SkillInfo* basic : b->basicSkillInfoArray)
        EXPECT_EQ(basic->learningStatus, SkillInfo::kLearned);
    EXPECT_EQ(b->getOneSkillInfoWithId("g1")->type, 6);
    EXPECT_EQ(b->getOneSkillInfoWithId("nope"), nullptr);

    // C++ prefers turning a string literal into bool over building a std::string from it. The
    // helper above passes a std::string and would not notice if the literal ended up as the flag.
    auto* literal = new SkillBookInfo("whole_book_0008"); // an id, not the owns-skills flag
    EXPECT_EQ(literal->id, "whole_book_0008");
    EXPECT_FALSE(literal->ownsSkills);
    literal->release();

    SkillBookInfo* none = book("whole_book_0099");
    // An unknown id still counts as filled. hasConstData therefore does not prove that an entry
    // was found; the null mirror and the empty id do.
    EXPECT_TRUE(none->hasConstData);
    EXPECT_TRUE(none->jsonData.isNull());
    EXPECT_EQ(none->id, "");
    EXPECT_FLOAT_EQ(none->dropProb, 1.f);
    EXPECT_TRUE(none->skillInfoArray.empty());
}

TEST_F(SkillBookInfoTest, ProfileBooksShareSkillsWhileAnOpponentsBookOwnsItsOwn) {
    SkillBookInfo* first = book("whole_book_0007_1");
    SkillBookInfo* second = book("whole_book_0008");
    SkillInfo* shared = first->getOneSkillInfoWithId("skill_0117");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(second->getOneSkillInfoWithId("skill_0117"), shared);
    EXPECT_EQ(profile->skillInfoCacheMap.at("skill_0117").get(), shared);
    // Both books point at one record, so learning it through the first shows in the second. It
    // happens before the opponent's book is filled, which makes the unlearned state below a real
    // check.
    first->learnOneSkillInfo(shared, true);
    EXPECT_EQ(second->getOneSkillInfoWithId("skill_0117")->learningStatus, SkillInfo::kLearned);

    // An opponent's progress must not mix with the player's, so this book creates its own record
    // even though the cache already holds one for that id.
    SkillBookInfo* opponent = empty(true);
    opponent->updateWithJsonConstDataId("whole_book_0008");
    SkillInfo* own = opponent->getOneSkillInfoWithId("skill_0117");
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->learningStatus, SkillInfo::kNotLearned);
    EXPECT_EQ(opponent->addOneSkillInfoWithIdIfNeeded("skill_0117"), own); // filed once
}

TEST_F(SkillBookInfoTest, SaveFormRoundTripsAndRereadingAddsNoDuplicates) {
    SkillBookInfo* b = book("whole_book_0007");
    b->curLevel = 4;
    b->isNew = 1;
    b->isComplete = 1;
    // Learning files a1 in the learned list. a2 is then put by hand into the custom and learned
    // lists, so the save form should carry two learned skills and one custom skill.
    b->learnOneSkillInfo(b->getOneSkillInfoWithId("a1"), true);
    SkillInfo* custom = b->getOneSkillInfoWithId("a2");
    b->customSkillInfoArray.push_back(custom);
    b->learnedSkillInfoArray.push_back(custom);
    // Stores a1, a2 and a3 at positions 0, 10 and 20, leaving the index at 3, the next free slot.
    for (int i = 0; i < 3; ++i) {
        auto u = std::make_unique<SkillUsageInfo>();
        u->selfSkillId = "a" + std::to_string(i + 1);
        u->enemyRelativePosX = 10.f * i;
        b->addOneSkillUsageInfo(std::move(u));
    }
    Json::Value saved = b->getJsonData();
    EXPECT_EQ(saved.size(), 8u);
    EXPECT_EQ(saved["constId"], "whole_book_0007");
    EXPECT_EQ(saved["learnedSkillInfoArray"].size(), 2u);
    EXPECT_EQ(saved["customSkillInfoArray"][0]["name"], "a2");
    EXPECT_EQ(saved["curSkillUsageInfoIndex"], 3);
    // getJsonData changes the book as well as answering: the saved members go into the mirror
    // beside the table's members, which stay as they were.
    EXPECT_EQ(b->jsonData["curLevel"], 4); // written into the mirror too
    EXPECT_EQ(b->jsonData["categoryId"], "sl");

    SkillBookInfo* restored = empty();
    restored->updateWithJsonData(saved);
    // The lists must be replaced or matched by name on the second reading. Plain appending would
    // give four learned skills instead of two.
    restored->updateWithJsonData(saved); // the settings screen reads the profile again
    EXPECT_EQ(restored->id, "whole_book_0007");
    EXPECT_EQ(restored->curLevel, 4);
    EXPECT_EQ(restored->isNew, 1);
    EXPECT_EQ(restored->isComplete, 1);
    EXPECT_EQ(names(restored->learnedSkillInfoArray), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(names(restored->customSkillInfoArray), (std::vector<std::string>{"a2"}));
    EXPECT_EQ(restored->atkSkillInfoArray.size(), 4u); // filled from the table once
    ASSERT_EQ(restored->skillUsageInfoArray.size(), 3u);
    EXPECT_EQ(restored->skillUsageInfoArray[2]->selfSkillId, "a3");
    EXPECT_FLOAT_EQ(restored->skillUsageInfoArray[2]->enemyRelativePosX, 20.f);
    EXPECT_EQ(restored->curSkillUsageInfoIndex, 3);

    // A ring with elements missing (set past the end): each missing one reads as an empty record, in its slot.
    Json::Value sparse = saved;
    // Starts from an empty array. Writing slots 1 and 3 makes jsoncpp grow it to four elements,
    // with slots 0 and 2 null.
    sparse["skillUsageInfoArray"] = Json::Value(Json::arrayValue);
    sparse["skillUsageInfoArray"][1]["selfSkillId"] = "b2";
    sparse["skillUsageInfoArray"][3]["selfSkillId"] = "b4";
    SkillBookInfo* holey = empty();
    holey->updateWithJsonData(sparse);
    ASSERT_EQ(holey->skillUsageInfoArray.size(), 4u);
    EXPECT_EQ(holey->skillUsageInfoArray[0]->selfSkillId, "");
    EXPECT_EQ(holey->skillUsageInfoArray[1]->selfSkillId, "b2");
    EXPECT_EQ(holey->skillUsageInfoArray[2]->selfSkillId, "");
    EXPECT_EQ(holey->skillUsageInfoArray[3]->selfSkillId, "b4");

    // One learned and one custom skill: the custom one counts as learned too.
    Json::Value form = Json::objectValue;
    form["constId"] = "whole_book_0007";
    // append returns a reference to the stored element, so the name is written into the array and
    // not into a temporary.
    form["learnedSkillInfoArray"].append(Json::Value(Json::objectValue))["name"] = "x1";
    form["customSkillInfoArray"].append(Json::Value(Json::objectValue))["name"] = "g1";
    SkillBookInfo* mixed = empty();
    mixed->updateWithJsonData(form);
    // g1 appears only in the custom list of the form, yet it follows x1 among the learned ones.
    EXPECT_EQ(names(mixed->learnedSkillInfoArray), (std::vector<std::string>{"x1", "g1"}));
    EXPECT_EQ(names(mixed->customSkillInfoArray), (std::vector<std::string>{"g1"}));
    // This differs from a new book, which starts at level 1: reading a form overwrites the level
    // even when the member is absent.
    EXPECT_EQ(mixed->curLevel, 0); // a form without a level reads 0
}

TEST_F(SkillBookInfoTest, SaveAndLoadGoThroughTheEncipheredFileStore) {
    SkillBookInfo* b = book("whole_book_0007");
    b->curLevel = 3;
    // Brings the mirror up to date with the level just set, since the mirror is what the second
    // book is checked by after loading.
    b->getJsonData();
    b->save();
    const std::string path = game.writableDir() + "SkillBookInfo.json";
    const std::string stored = engine::FileUtils::getInstance()->getStringFromFile(path);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("whole_book_0007"), std::string::npos); // enciphered

    SkillBookInfo* other = empty();
    other->load();
    // load is checked through the mirror; the separate fields such as curLevel are not looked at
    // here.
    EXPECT_EQ(other->jsonData["constId"], "whole_book_0007");
    EXPECT_EQ(other->jsonData["curLevel"], 3);
}

TEST_F(SkillBookInfoTest, LearningOneUnlearnedAttackAtRandom) {
    SkillBookInfo* b = book("whole_book_0007");
    // x1, a1 and a2 need learning; a3 needs an item. The pick is the random number modulo the count.
    engine::Random::script({4});
    SkillInfo* picked = b->addOneUnlearnedSkillIfPossible();
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->name, "a1");
    EXPECT_EQ(picked->learningStatus, SkillInfo::kLearned);
    EXPECT_EQ(names(b->learnedSkillInfoArray), (std::vector<std::string>{"a1"}));
    // The remaining two picks may come in either order, so the test asks only that there is one
    // each time. The fourth call finds nothing, because a3 is not a candidate.
    ASSERT_NE(b->addOneUnlearnedSkillIfPossible(), nullptr);
    ASSERT_NE(b->addOneUnlearnedSkillIfPossible(), nullptr);
    EXPECT_EQ(b->addOneUnlearnedSkillIfPossible(), nullptr);
    EXPECT_EQ(b->learnedSkillInfoArray.size(), 3u);
}

TEST_F(SkillBookInfoTest, BasicMoveByGridCellAndLayout) {
    SkillBookInfo* b = book("whole_book_0007");
    // In list order b_l1 is passed over for its layout and b_both, with requirement 2, is met
    // before b_l0. Swapping those two in the table would change the answer.
    EXPECT_EQ(b->getOneBasicSkillIdWithGridPos({2, 3}, 0), "b_both"); // layout 0 also takes cells of both
    EXPECT_EQ(b->getOneBasicSkillIdWithGridPos({2, 3}, 1), "b_l1");
    EXPECT_EQ(b->getOneBasicSkillIdWithGridPos({2, 3}, 2), "b_both");
    // Positions are floats, so cells match within a small tolerance: 0.0005 off still counts, 0.01
    // off does not. A miss gives an empty id here and a null pointer from the call that returns
    // the record.
    EXPECT_EQ(b->getOneBasicSkillIdWithGridPos({2.0005f, 2.9995f}, 1), "b_l1");
    EXPECT_EQ(b->getOneBasicSkillIdWithGridPos({2.01f, 3}, 1), "");
    // The cell matches b_other, but its requirement 0 does not suit layout 1.
    EXPECT_EQ(b->getOneBasicSkillInfoWithGridPos({1, 1}, 1), nullptr);
    EXPECT_EQ(b->getOneBasicSkillInfoWithGridPos({1, 1}, 0)->name, "b_other");
}

TEST_F(SkillBookInfoTest, UsageRingFillsWrapsAndReplacesTheOldest) {
    SkillBookInfo* b = empty();
    std::vector<SkillUsageInfo*> added;
    for (int i = 0; i < 100; ++i) {
        auto u = std::make_unique<SkillUsageInfo>();
        // The raw pointer is kept for comparing identity; ownership passes to the book on the next
        // line.
        added.push_back(u.get());
        b->addOneSkillUsageInfo(std::move(u));
    }
    EXPECT_EQ(b->skillUsageInfoArray.size(), 100u);
    // After the hundredth record the index has wrapped from 99 to 0, so it points at the oldest
    // record.
    EXPECT_EQ(b->curSkillUsageInfoIndex, 0);
    auto fresh = std::make_unique<SkillUsageInfo>();
    SkillUsageInfo* newest = fresh.get();
    b->addOneSkillUsageInfo(std::move(fresh));
    EXPECT_EQ(b->skillUsageInfoArray.size(), 100u);
    // The new record takes slot 0 and its neighbour is untouched: the ring replaces in place and
    // does not shift.
    EXPECT_EQ(b->skillUsageInfoArray[0].get(), newest);
    EXPECT_EQ(b->skillUsageInfoArray[1].get(), added[1]);
    EXPECT_EQ(b->curSkillUsageInfoIndex, 1);

    SkillBookInfo* restored = empty();
    Json::Value form(Json::objectValue);
    form["skillUsageInfoArray"] = usageRing(30);
    form["curSkillUsageInfoIndex"] = 30;
    restored->updateWithJsonData(form);
    restored->addOneSkillUsageInfo(std::make_unique<SkillUsageInfo>());
    // A restored ring that is not full goes on growing. The record lands in slot 30 and the index
    // moves to 31.
    EXPECT_EQ(restored->skillUsageInfoArray.size(), 31u);
    EXPECT_EQ(restored->curSkillUsageInfoIndex, 31);
}

TEST_F(SkillBookInfoTest, HostileSaveFormsNeverMoveTheRingOutOfBounds) {
    // A received opponent description may carry any ring and any index.
    struct Case {
        int records;
        int index;
        std::size_t size;
        int restoredIndex;
    };
    // The list is cut to 100 records and the index is brought into 0 to 99: 140 becomes 99 and -5
    // becomes 0, while 42 stays. The limit is the ring's capacity and not the number of records,
    // which is why 10 records can come with index 99.
    for (const Case& c : {Case{150, 140, 100, 99}, Case{100, -5, 100, 0}, Case{100, 100, 100, 99},
                          Case{10, 2147483647, 10, 99}, Case{100, 42, 100, 42}}) {
        SkillBookInfo* b = empty(true);
        Json::Value form(Json::objectValue);
        form["skillUsageInfoArray"] = usageRing(c.records);
        form["curSkillUsageInfoIndex"] = c.index;
        b->updateWithJsonData(form);
        EXPECT_EQ(b->skillUsageInfoArray.size(), c.size) << c.records << "/" << c.index;
        EXPECT_EQ(b->curSkillUsageInfoIndex, c.restoredIndex) << c.records << "/" << c.index;
        // 205 additions go round the ring twice and five further, so each start position passes
        // the wrap, including the short ring with its index at 99.
        for (int i = 0; i < 205; ++i)
            b->addOneSkillUsageInfo(std::make_unique<SkillUsageInfo>());
        EXPECT_EQ(b->skillUsageInfoArray.size(), 100u);
        EXPECT_GE(b->curSkillUsageInfoIndex, 0);
        EXPECT_LT(b->curSkillUsageInfoIndex, 100);
    }
    // Malformed members are skipped, not trusted.
    SkillBookInfo* b = empty(true);
    // The members have the wrong JSON type, or an element is a number or an object without a name.
    // Types have to be tested before converting, since jsoncpp's asInt fails on a string such as
    // "x".
    Json::Value junk(Json::objectValue);
    junk["skillUsageInfoArray"] = "many";
    junk["learnedSkillInfoArray"] = Json::Value(Json::arrayValue);
    junk["learnedSkillInfoArray"].append(3);
    junk["learnedSkillInfoArray"].append(Json::Value(Json::objectValue));
    junk["customSkillInfoArray"] = Json::Value(Json::objectValue);
    junk["curSkillUsageInfoIndex"] = "x";
    b->updateWithJsonData(junk);
    EXPECT_TRUE(b->skillUsageInfoArray.empty());
    EXPECT_TRUE(b->learnedSkillInfoArray.empty());
    // An entry without a usable name must not leave an empty skill behind in the general list
    // either.
    EXPECT_TRUE(b->skillInfoArray.empty());
}

TEST_F(SkillBookInfoTest, FragmentsCountAssembleAndHandTheBookToTheProfile) {
    // Puts the whole book and its five fragments into the configured map, six records in all. The
    // player owns none of them yet.
    SkillBookInfo* whole = profile->cacheSkillBookConstInfo("whole_book_0007");
    for (int n = 1; n <= 5; ++n)
        profile->cacheSkillBookConstInfo("whole_book_0007_" + std::to_string(n));
    EXPECT_FALSE(whole->isFragment());
    EXPECT_TRUE(profile->getOneSkillBookConstInfoWithConstId("whole_book_0007_4")->isFragment());

    for (int n : {1, 2, 4})
        own("whole_book_0007_" + std::to_string(n));
    profile->getOneSkillBookWithConstId("whole_book_0007_2")->isNew = 1;
    profile->getOneSkillBookWithConstId("whole_book_0007_4")->isNew = 1;
    profile->newChipArray = {profile->getOneSkillBookWithConstId("whole_book_0007_2"),
                             profile->getOneSkillBookWithConstId("whole_book_0007_4")};
    EXPECT_EQ(whole->getCollectCount(), 3);
    EXPECT_EQ(whole->getNewFragmentCount(), 2);
    // This is not the collected count less the new ones, which would be 3 - 2 = 1.
    EXPECT_EQ(whole->getLastCollectCount(), 2);
    EXPECT_FALSE(whole->canAssemble());
    // The answer has a place for each of the five fragments, in order. An owned fragment gives the
    // player's record, and a missing one, here 3 and 5, gives the configured record. The length
    // follows the set total, not the two ids in childBookIdArray.
    const std::vector<SkillBookInfo*> children = whole->getChildrenBookArray();
    ASSERT_EQ(children.size(), 5u);
    for (int n = 1; n <= 5; ++n) {
        const std::string id = "whole_book_0007_" + std::to_string(n);
        SkillBookInfo* expected = (n == 3 || n == 5) ? profile->getOneSkillBookConstInfoWithConstId(id)
                                                     : profile->getOneSkillBookWithConstId(id);
        EXPECT_EQ(children[n - 1], expected) << id;
    }
    EXPECT_EQ(profile->skillBookConstInfoMap.size(), 6u); // the lookup added nothing

    own("whole_book_0007_3");
    own("whole_book_0007_5");
    EXPECT_TRUE(whole->canAssemble());
    // Assembly replaces the configured map's entry for this id. The extra reference keeps the
    // pointer valid for the checks whatever the maps do with theirs.
    whole->retain();
    whole->excuteAssemble();
    EXPECT_TRUE(whole->isWholeKungfu());
    EXPECT_FALSE(whole->canAssemble());
    EXPECT_EQ(whole->getNewFragmentCount(), 0);
    // The same object has moved to the owned books; it was not copied, so pointers to it now mean
    // the player's book.
    EXPECT_EQ(profile->getOneSkillBookWithConstId("whole_book_0007"), whole);
    SkillBookInfo* configured = profile->getOneSkillBookConstInfoWithConstId("whole_book_0007");
    ASSERT_NE(configured, nullptr);
    EXPECT_NE(configured, whole); // a fresh configured record took the cached one's place
    EXPECT_FALSE(configured->isWholeKungfu());
    // Had the configured map kept its reference, the count would be 3.
    EXPECT_EQ(whole->getReferenceCount(), 2u); // the owned map's and ours
    whole->release();

    SkillBookInfo* fragment = profile->getOneSkillBookWithConstId("whole_book_0007_1");
    // A fragment has a set total of 0, so it collects nothing and has no children.
    EXPECT_EQ(fragment->getCollectCount(), 0);
    EXPECT_EQ(fragment->getChildrenBookArray().size(), 0u);
}

TEST_F(SkillBookInfoTest, ParentIdsIconsAndLevelFactors) {
    SkillBookInfo* whole = book("whole_book_0007");
    SkillBookInfo* fragment = book("whole_book_0007_3");
    EXPECT_EQ(whole->getParentKungfubookID(), "whole_book_0007");
    EXPECT_EQ(fragment->getParentKungfubookID(), "whole_book_0007");
    SkillBookInfo* shortId = empty();
    shortId->id = "book_1";
    // An id of another form is its own parent, even though it ends in a number after an
    // underscore.
    EXPECT_EQ(shortId->getParentKungfubookID(), "book_1");

    EXPECT_EQ(fragment->getIconFile(false), "fragment/sl/3.png");
    EXPECT_EQ(fragment->getIconFile(true), "fragment/sl/3_1.png");
    // The whole book has a single icon, so the flag that picks the "_1" variant for a fragment
    // makes no difference.
    EXPECT_EQ(whole->getIconFile(false), "fragment/sl/zs.png");
    EXPECT_EQ(whole->getIconFile(true), "fragment/sl/zs.png");

    SkillBookInfo* fresh = empty();
    EXPECT_EQ(fresh->curLevel, 1);
    EXPECT_FLOAT_EQ(fresh->getCurAtk(), 1.f);
    EXPECT_FLOAT_EQ(fresh->getCurDef(), 50.f);
    EXPECT_EQ(SkillBookInfo::getSpeedFactor(1), 25);
    // The step to the next level is the difference of two factors: attack goes from 1 to 1.25 and
    // defence from 50 to 70.
    EXPECT_FLOAT_EQ(fresh->getDeltaAtkForNextLevel(), 0.25f);
    EXPECT_FLOAT_EQ(fresh->getDeltaDefForNextLevel(), 20.f);
    // The factors grow evenly from level 1. At level 5, four steps give 1 + 4 * 0.25 = 2, 50 + 4 *
    // 20 = 130 and 25 + 4 * 5 = 45.
    EXPECT_FLOAT_EQ(SkillBookInfo::getDamageFactor(5), 2.f);
    EXPECT_EQ(SkillBookInfo::getGuardFactor(5), 130);
    EXPECT_EQ(SkillBookInfo::getSpeedFactor(5), 45);
    fresh->curLevel = 6;
    // Attack and defence follow curLevel as it stands at the call, so setting the field is enough:
    // five steps give 2.25 and 150.
    EXPECT_FLOAT_EQ(fresh->getCurAtk(), 2.25f);
    EXPECT_FLOAT_EQ(fresh->getCurDef(), 150.f);
}

} // namespace
