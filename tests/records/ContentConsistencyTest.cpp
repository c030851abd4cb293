// The shipped configuration documents, read enciphered through the file store: every id one document names
// exists in the document that defines it, and the records fill from them as the game needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RecordsFixture.h"
#include "records/GameItemInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "screens/SelectKungfu.h"

namespace {

// Document kinds as loadConstData numbers them; the numbers for skills, books and items come from
// the shared fixture.
constexpr int kRoleDoc = 2;
constexpr int kBattleLevelDoc = 5;

// Loads the five documents that refer to one another and offers lookups by id, so the tests below
// can follow a reference from one document into another. The tests only read through these
// pointers; the manager owns the documents.
class ContentConsistencyTest : public records_test::RecordsFixture {
protected:
    void SetUp() override {
        // The base set-up must come first, since the loads below go through the manager and the
        // file store it works with.
        RecordsFixture::SetUp();
        for (int type : {kRoleDoc, records_test::kSkillBookDoc, records_test::kItemDoc, kBattleLevelDoc,
                         records_test::kSkillDoc})
            man->loadConstData(type);
        // Addresses of the manager's own documents, not copies, taken once the loads are done.
        skills = &man->getSkillConfigDoc();
        books = &man->getSkillBookConfigDoc();
        items = &man->getGameItemConfigDoc();
        // An empty document would make the loops over its members pass without checking anything.
        // A fatal failure here also keeps the test body from running with nothing to look at.
        ASSERT_TRUE(skills->isObject() && !skills->empty());
        ASSERT_TRUE(books->isObject() && !books->empty());
        ASSERT_TRUE(items->isObject() && !items->empty());
    }
    // Turns a JSON list into strings. A missing key reads as null, which is not an array, so an
    // optional list gives an empty vector and the loops over it do nothing.
    static std::vector<std::string> texts(const Json::Value& v) {
        std::vector<std::string> out;
        if (v.isArray())
            for (const auto& e : v)
                out.push_back(e.asString());
        return out;
    }
    bool isSkill(const std::string& id) const { return skills->isMember(id); }
    bool isBook(const std::string& id) const { return books->isMember(id); }
    bool isItem(const std::string& id) const { return items->isMember(id); }
    // Roles are asked for one at a time through the manager, which answers null for an id it does
    // not know.
    bool isRole(const std::string& id) const { return !man->getConstRoleInfo(id).isNull(); }

    const Json::Value* skills = nullptr;
    const Json::Value* books = nullptr;
    const Json::Value* items = nullptr;
};

TEST_F(ContentConsistencyTest, SkillsNameOnlySkillsThatExist) {
    // The complete set of event names accepted in a skill's event list. A skill document that uses
    // a new event needs its name added here, or the count below is 0 and the test fails.
    const std::set<std::string> eventNames = {"opEnd",
                                              "atkEnd",
                                              "defEnd",
                                              "atkStart",
                                              "defStart",
                                              "dodgeEnd",
                                              "throwEnd",
                                              "playSound",
                                              "pauseTime",
                                              "dodgeStart",
                                              "throwStart",
                                              "pickUpItem",
                                              "canSkipAnim",
                                              "changePoseState",
                                              "keepDirectionEnd",
                                              "ignoreCollisionEnd",
                                              "keepDirectionStart",
                                              "showWeaponTrackEnd",
                                              "ignoreCollisionStart",
                                              "showWeaponTrackStart"};
    for (const auto& id : skills->getMemberNames()) {
        const Json::Value& s = (*skills)[id];
        // Both keys are optional, but once present they must name a skill that exists.
        for (const char* key : {"replacedSkillId", "specialDefence"})
            if (s.isMember(key)) {
                EXPECT_TRUE(isSkill(s[key].asString())) << id << " " << key;
            }
        int atkStarts = 0, atkEnds = 0;
        for (const auto& e : s["eventArrayInfo"]) {
            const std::string name = e["name"].asString();
            EXPECT_EQ(eventNames.count(name), 1u) << id << " event " << name;
            // The comparison yields 0 or 1, so each sum counts the events of that name within one
            // skill.
            atkStarts += name == "atkStart";
            atkEnds += name == "atkEnd";
            for (const char* key : {"getHitEffect", "getHitEffectForKill", "skillToDoWhenNotHit"})
                if (e.isMember(key)) {
                    EXPECT_TRUE(isSkill(e[key].asString())) << id << " " << key;
                }
            for (const auto& effect : texts(e["getHitEffectForCounterSkill"]))
                EXPECT_TRUE(isSkill(effect)) << id;
            // Part names are translated by the manager, and 0 is its answer for a name that stands
            // for no part; a misspelt part shows up here rather than as a hit that touches
            // nothing.
            for (const char* key : {"usedParts", "targetParts", "defParts"})
                for (const auto& part : texts(e[key]))
                    EXPECT_NE(man->getHitPartWithString(part), 0) << id << " " << key << " " << part;
        }
        EXPECT_EQ(atkStarts, atkEnds) << id; // every attack window closes
        // The attack phases lie within the skill's run.
        SkillInfo skill;
        // A fresh record is filled for each skill, so the phase lists compared below hold this
        // skill's entries alone.
        skill.initWithSkillId(id);
        for (const auto& phase : skill.atkInfoArray)
            EXPECT_LE(phase->castTime, skill.castTime) << id;
        // The record keeps phase starts and phases in separate lists; equal lengths mean that no
        // phase lacks its start entry.
        EXPECT_EQ(skill.atkStartInfoArray.size(), skill.atkInfoArray.size()) << id;
    }
}

TEST_F(ContentConsistencyTest, TheSkillsTheGameNamesExistWithTheirKinds) {
    for (const char* id :
         {"skill_0030", "skill_0042", "skill_0043",    "skill_0196", "skill_0117", "skill_0009", "skill_0024",
          "skill_0143", "skill_0236", "skill_0008",    "skill_0013", "skill_0017", "skill_0022", "skill_0031",
          "skill_0049", "skill_0058", "skill_0060",    "skill_0082", "skill_0083", "skill_0147", "skill_0148",
          "skill_0159", "skill_0194", "skill_0195",    "skill_0201", "skill_0232", "skill_0268", "skill_0276",
          "skill_0297", "skill_0716", "skill_box_0022"})
        EXPECT_TRUE(isSkill(id)) << id;
    // These three ids must also keep their kind, since an id that exists with another type would
    // pass the check above.
    EXPECT_EQ(man->getSkillType("skill_0042"), 3);
    EXPECT_EQ(man->getSkillType("skill_0009"), 6);
    EXPECT_EQ(man->getSkillType("skill_0058"), 4);

    // Sub-types are gathered over the whole document because the requirement is per sub-type: one
    // skill carrying "crouch" is enough, whichever skill it is. The set folds repeats, so count
    // gives 1 for found and 0 for absent.
    std::set<std::string> subTypes;
    for (const auto& id : skills->getMemberNames())
        for (const auto& sub : texts((*skills)[id]["subTypeArray"]))
            subTypes.insert(sub);
    for (const char* sub : {"readySkill",
                            "startPose",
                            "entrancePose",
                            "entrancePoseShortDist",
                            "runStop",
                            "greetingPose",
                            "challengePose",
                            "recover",
                            "recoverWithLowHp",
                            "recoverAndDodge",
                            "recoverAndDefend",
                            "recoverAndHit",
                            "getUpAndFlee",
                            "roleDie",
                            "blockDown",
                            "throwWeapon",
                            "dodgeThrowingWeapon",
                            "crouch",
                            "jump",
                            "backFlip",
                            "backFlipTwice",
                            "forwardJump",
                            "backforwardJump",
                            "bounceJump",
                            "run",
                            "walk",
                            "moveBack",
                            "waitMoveBack",
                            "waitMove",
                            "jumpStair1",
                            "jumpStair2",
                            "toPickUpItem",
                            "toPickUpItemNear",
                            "lowStamina",
                            "lowStaminaShort",
                            "defendJump"})
        EXPECT_EQ(subTypes.count(sub), 1u) << sub;
}

TEST_F(ContentConsistencyTest, BooksNameSkillsItemsRolesAndTheirOwnFragments) {
    // Fragments are numbered from 1 without gaps. A whole book with a total of 3 needs entries
    // ending in _1, _2 and _3 and must not have one ending in _4, so the stored total and the
    // entries have to be changed together.
    for (int n = 1; n <= 10; ++n) {
        char whole[32];
        std::snprintf(whole, sizeof whole, "whole_book_%04d", n);
        ASSERT_TRUE(isBook(whole)) << whole;
        const int total = (*books)[whole]["skillSetTotalNum"].asInt();
        EXPECT_GE(total, 2) << whole;
        for (int k = 1; k <= total; ++k)
            EXPECT_TRUE(isBook(std::string(whole) + "_" + std::to_string(k)));
        EXPECT_FALSE(isBook(std::string(whole) + "_" + std::to_string(total + 1)));
    }
    std::set<std::string> categories;
    for (const auto& id : books->getMemberNames()) {
        const Json::Value& b = (*books)[id];
        // The entry repeats its own key as its id, and the two must agree because records are
        // looked up by one and carry the other.
        EXPECT_EQ(b["id"].asString(), id);
        // A fragment is recognised by having no set total of its own; a missing total reads as 0
        // and counts as a fragment.
        const bool fragment = b["skillSetTotalNum"].asInt() <= 0;
        // Lengths pin the id format: "whole_book_0003" has 15 characters and "whole_book_0003_2"
        // has 17. The suffix is therefore a single digit, which limits a book to nine fragments,
        // and the first 15 characters of a fragment's id are its parent's id.
        EXPECT_EQ(id.size(), fragment ? 17u : 15u) << id;
        if (fragment) {
            EXPECT_EQ(b["parentBookId"].asString(), id.substr(0, 15)) << id;
        }
        categories.insert(b["categoryId"].asString());
        for (const char* key : {"skillIdArray", "poseSkillIdArray", "basicSkillIdArray"})
            for (const auto& skill : texts(b[key]))
                EXPECT_TRUE(isSkill(skill)) << id << " " << key << " " << skill;
        // A pack has no entry of its own to look up, so it counts as existing when at least one
        // skill of type 1 belongs to it.
        for (const auto& pack : texts(b["skillPackIdArray"]))
            EXPECT_FALSE(man->getAllSkillNamesWithTypeAndPack(1, pack).empty()) << id << " " << pack;
        for (const auto& child : texts(b["childBookIdArray"]))
            EXPECT_TRUE(isBook(child)) << id;
        // Inclusion is one level deep: an included book must include nothing itself. That rules
        // out cycles of any length, a book including itself among them, without walking the graph.
        for (const auto& include : texts(b["includeBookIdArray"])) {
            EXPECT_TRUE(isBook(include)) << id;
            EXPECT_TRUE(texts((*books)[include]["includeBookIdArray"]).empty())
                << id << " includes in a cycle";
        }
        // Replacements map one skill id to another, so the key and the value are both references
        // to check. A book without replacements gives no names here.
        for (const auto& from : b["skillReplaceJson"].getMemberNames()) {
            EXPECT_TRUE(isSkill(from)) << id;
            EXPECT_TRUE(isSkill(b["skillReplaceJson"][from].asString())) << id;
        }
        const std::string weapon = b["defaultWeaponItemId"].asString();
        // The flag requires a weapon, but a weapon without the flag is not refused at this point.
        if (b["hasWeapon"].asBool()) {
            EXPECT_FALSE(weapon.empty()) << id << " fights with a weapon it has not";
        }
        if (!weapon.empty()) {
            EXPECT_TRUE(isItem(weapon)) << id << " " << weapon;
            // The random weapon of a role takes the book's family variants 1 to 4.
            const std::string family = weapon.substr(0, weapon.rfind('_') + 1);
            // For "item_staff_0005" the family is "item_staff_", so item_staff_0001 to
            // item_staff_0004 must exist. Adding a book with a new weapon family means adding
            // these four items as well.
            for (int v = 1; v <= 4; ++v) {
                char variant[64];
                std::snprintf(variant, sizeof variant, "%s%04d", family.c_str(), v);
                EXPECT_TRUE(isItem(variant)) << id << " " << variant;
            }
        }
        // Unlike the weapon, the role that shows the book is not optional, so it is checked
        // without a test for an empty name.
        EXPECT_TRUE(isRole(b["showRoleId"].asString())) << id << " " << b["showRoleId"].asString();
    }
    EXPECT_GE(categories.size(), 3u); // the books come in families
    EXPECT_LE(books->size(), 179u);   // the boot caches at most this many
}

TEST_F(ContentConsistencyTest, ItemsOfEveryCategoryAndTheIdsTheGameNames) {
    std::set<std::string> categories;
    for (const auto& id : items->getMemberNames()) {
        const Json::Value& item = (*items)[id];
        EXPECT_EQ(item["id"].asString(), id);
        const std::string category = item["category"].asString();
        categories.insert(category);
        const std::string book = item["equipRequiredSkillBookConstId"].asString();
        if (!book.empty()) {
            EXPECT_TRUE(isBook(book)) << id;
        }
        // For a skill book the real item id leads into the book document, not back into the items.
        if (category == "skillbook") {
            EXPECT_TRUE(isBook(item["realGameItemId"].asString())) << id;
        }
        // The range must have exactly two entries, low and high; the record draws amount 0 from a
        // range of one.
        if (category == "money") {
            EXPECT_EQ(item["valueRangeArray"].size(), 2u) << id;
        }
        for (const auto& included : texts(item["includedItemIdArray"]))
            EXPECT_TRUE(isItem(included)) << id << " " << included;
    }
    // At least one item of each of these categories has to be present; further categories are
    // allowed.
    for (const char* category : {"weapon", "skin", "color", "money", "skillbook", "itemGroup"})
        EXPECT_EQ(categories.count(category), 1u) << category;
    // Colour ids run without gaps from item_color_0001 to item_color_0036.
    for (int k = 1; k <= 36; ++k) {
        char id[32];
        std::snprintf(id, sizeof id, "item_color_%04d", k);
        auto* colour = new GameItemInfo(id);
        EXPECT_EQ(colour->category, "color") << id;
        // A record whose colour list was not accepted keeps all three channels at 0, so a positive
        // sum shows that the colour was really read. Pure black would look the same as unread and
        // is therefore not allowed among these items.
        EXPECT_GT(colour->color.r + colour->color.g + colour->color.b, 0.f) << id;
        // The record is reference counted and was created with new, so the test gives back its
        // reference instead of deleting it.
        colour->release();
    }
    for (const char* id :
         {"item_staff_0005", "item_sword_0009", "item_dao_0001", "item_dao_0010", "item_staff_0011",
          "item_gloves_0008", "item_dao_0012", "item_spear_0010", "item_sword_0010",
          "item_throwingWeapon_0001", "item_skin_0008_1", "item_color_random"})
        EXPECT_TRUE(isItem(id)) << id;
}

TEST_F(ContentConsistencyTest, RolesAndLevelsNameBooksItemsSkillsAndRolesThatExist) {
    // One known role is asked for through the manager first, to show that the loaded role document
    // answers. The manager lookup returns a single entry, hence the separate read of the full
    // document below for walking all ids.
    const Json::Value& roles = man->getConstRoleInfo("role_main_0001");
    ASSERT_FALSE(roles.isNull());
    Json::Value roleDoc; // the whole role document, read as the boot reads it
    ASSERT_TRUE(man->loadJsonDataFromFile("res/roleConfig.json", &roleDoc));
    for (const auto& id : roleDoc.getMemberNames()) {
        const Json::Value& r = roleDoc[id];
        const std::string book = r["skillBookConstId"].asString();
        // Book and weapon are optional for a role; an empty name means none and is not looked up.
        if (!book.empty()) {
            EXPECT_TRUE(isBook(book)) << id << " " << book;
        }
        const std::string weapon = r["equippedWeaponId"].asString();
        if (!weapon.empty()) {
            EXPECT_TRUE(isItem(weapon)) << id << " " << weapon;
        }
        for (const char* key : {"skill_learned", "poseSkillIdArray"})
            for (const auto& skill : texts(r[key]))
                EXPECT_TRUE(isSkill(skill)) << id << " " << skill;
        // Companions are roles themselves, so these references stay within the role document.
        for (const char* key : {"fellowsIdArray", "eliteFellowsIdArray"})
            for (const auto& role : texts(r[key]))
                EXPECT_TRUE(roleDoc.isMember(role)) << id << " " << role;
    }
    const Json::Value& levels = man->getBattleLevelConstData();
    for (const auto& id : levels.getMemberNames()) {
        const Json::Value& l = levels[id];
        const std::string boss = l["bossId"].asString();
        if (!boss.empty()) {
            EXPECT_TRUE(roleDoc.isMember(boss)) << id << " " << boss;
        }
        for (const auto& role : texts(l["enemyRoleCandidateArray"]))
            EXPECT_TRUE(roleDoc.isMember(role)) << id;
        for (const char* key : {"mainRoleUseSkillBookId", "requireMainRoleSkillBookId"}) {
            const std::string book = l[key].asString();
            // "autoTrial" is accepted in place of a book id and has no entry in the book document,
            // so it must be let through before the lookup.
            if (!book.empty() && book != "autoTrial") {
                EXPECT_TRUE(isBook(book)) << id << " " << key;
            }
        }
        // Both reward blocks are optional: a missing block or item list reads as null and the loop
        // makes no pass.
        for (const char* key : {"firstWinItemRewardConfigJson", "normalWinItemRewardConfigJson"})
            for (const auto& reward : l[key]["itemList"])
                EXPECT_TRUE(isItem(reward["itemId"].asString())) << id;
    }
}

// The weapon a book's fighter holds is the kind the pre-battle selection sells for it: the family rule gives
// the kind from the book's family and weapon flag, and the book's default weapon is of that kind (a book the
// rule gives none holds none), so a player never pays for a weapon the fighter does not hold.
TEST_F(ContentConsistencyTest, EveryBooksWeaponIsOfTheKindItsFamilyTakes) {
    // Collects the weapon kinds that books really use, for the comparison with the full set after
    // the loop.
    std::set<std::string> kinds;
    for (const auto& id : books->getMemberNames()) {
        auto* book = new SkillBookInfo(id);
        const std::string kind = SelectKungfu::weaponTypeOf(*book);
        const std::string weapon = book->defaultWeaponItemId;
        // An empty kind means that the family fights bare-handed, and then a default weapon would
        // be an error too; the rule and the document must agree in both directions.
        if (kind.empty()) {
            EXPECT_TRUE(weapon.empty()) << id << " (" << book->categoryId << ") holds " << weapon;
        } else {
            ASSERT_TRUE(isItem(weapon)) << id << " (" << book->categoryId << ") holds no " << kind;
            EXPECT_EQ((*items)[weapon]["type"].asString(), kind) << id << " (" << book->categoryId << ")";
            kinds.insert(kind);
        }
        book->release();
    }
    // Comparing whole sets catches two things: a kind that no book uses any more, and a new kind
    // that this list does not know yet.
    EXPECT_EQ(kinds, (std::set<std::string>{"dao", "gloves", "spear", "staff", "sword"}));
    // Weapons on sale name the book whose fighter holds them.
    for (const auto& id : items->getMemberNames()) {
        const Json::Value& item = (*items)[id];
        const std::string owner = item["equipRequiredSkillBookConstId"].asString();
        // Only weapons tied to a book are of interest; a weapon with no owner makes no promise
        // about who holds it.
        if (item["category"].asString() != "weapon" || owner.empty()) continue;
        // The owner has to exist before a record is built from it, otherwise the kind compared
        // below would come from an unfilled book.
        ASSERT_TRUE(isBook(owner)) << id;
        auto* book = new SkillBookInfo(owner);
        EXPECT_EQ(SelectKungfu::weaponTypeOf(*book), item["type"].asString()) << id << " for " << owner;
        book->release();
    }
}

// Each fragment teaches six moves of its own from its book's list, one for each key of the battle and of
// the move-set editor and each cell of the editor's pool page: no two fragments of a book teach the same
// set or lead with the same move, and the whole book's own default list fills the six keys too.
TEST_F(ContentConsistencyTest, EveryFragmentTeachesSixMovesOfItsOwnFromItsBook) {
    constexpr std::size_t kKeys = 6;
    for (int n = 1; n <= 10; ++n) {
        char whole[32];
        std::snprintf(whole, sizeof whole, "whole_book_%04d", n);
        // Type 1 together with the whole book's id as the pack gives the attack moves of that
        // book; this is the list the fragments may draw from.
        const std::vector<std::string> attacks = man->getAllSkillNamesWithTypeAndPack(1, whole);
        const std::set<std::string> bookMoves(attacks.begin(), attacks.end());
        EXPECT_EQ(texts((*books)[whole]["basicSkillIdArray"]).size(), kKeys) << whole;
        // Both sets start empty for each whole book, so two fragments of different books may share
        // moves or a lead.
        std::set<std::vector<std::string>> sets;
        std::set<std::string> leads;
        for (const auto& child : texts((*books)[whole]["childBookIdArray"])) {
            const std::vector<std::string> moves = texts((*books)[child]["basicSkillIdArray"]);
            const std::vector<std::string> taught = texts((*books)[child]["skillIdArray"]);
            // Fatal on purpose: moves.front() further down needs a list that is not empty.
            ASSERT_EQ(moves.size(), kKeys) << child;
            // A set drops repeats, so six entries with one move listed twice would give 5 here.
            EXPECT_EQ(std::set<std::string>(moves.begin(), moves.end()).size(), kKeys)
                << child << " repeats a move";
            for (const auto& move : moves) {
                // Each key move is checked twice: it must belong to the parent book, and the
                // fragment's own skill list must contain it, or a key would hold a move the
                // fragment does not teach.
                EXPECT_EQ(bookMoves.count(move), 1u) << child << " " << move << " is not its book's";
                EXPECT_NE(std::find(taught.begin(), taught.end(), move), taught.end())
                    << child << " " << move;
            }
            // Sorting a copy makes the comparison ignore order, so the same six moves in another
            // order still count as the same set. The original order stays in moves, because its
            // first entry is the lead.
            std::vector<std::string> sorted = moves;
            std::sort(sorted.begin(), sorted.end());
            // insert reports false in second when the value was already there, which is how a
            // repeat among the fragments shows.
            EXPECT_TRUE(sets.insert(sorted).second) << child << " teaches what another fragment teaches";
            EXPECT_TRUE(leads.insert(moves.front()).second) << child << " leads with another's move";
        }
        // Also fails for a book whose child list is missing or empty, where the loop above would
        // have checked nothing.
        EXPECT_GE(sets.size(), 2u) << whole;
    }
}

TEST_F(ContentConsistencyTest, EveryShippedBookAndItemFillsItsRecord) {
    for (const auto& id : books->getMemberNames()) {
        auto* book = new SkillBookInfo(id);
        EXPECT_EQ(book->id, id);
        EXPECT_FALSE(book->skillInfoArray.empty()) << id;
        EXPECT_FALSE(book->basicSkillInfoArray.empty()) << id;
        // The moves for the keys must be attacks, type 1, and sit in a grid cell, or the move-set
        // editor would have no cell to show them in.
        for (const SkillInfo* skill : book->basicSkillInfoArray) {
            EXPECT_EQ(skill->type, 1) << id;
            EXPECT_EQ(skill->opGridPosType, SkillInfo::kGridCell) << id << " " << skill->name;
        }
        // Calling rfind with position 0 tests for a prefix. Only whole books must bring at least
        // four attack skills; fragments are left out of this rule.
        if (!book->isFragment() && id.rfind("whole_book_", 0) == 0) {
            EXPECT_GE(book->atkSkillInfoArray.size(), 4u) << id;
        }
        book->release();
    }
    for (const auto& id : items->getMemberNames()) {
        auto* item = new GameItemInfo(id);
        EXPECT_EQ(item->id, id);
        // ".png" alone is what the record makes of a missing or empty icon name, so this finds
        // items without an icon.
        EXPECT_NE(item->iconFileName, ".png") << id;
        item->release();
    }
}

} // namespace
