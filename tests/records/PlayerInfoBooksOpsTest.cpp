// The profile's kungfu books: owning books and fragments (with their default weapons), packages of fragments,
// assembling a whole book, the book in use, use counts, books for computer fighters, the battle-power
// estimate and the drop rules, on the shipped book and item tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileOpsFixture.h"
#include "engine/Random.h"
#include "fighter/MatchstickPlayer.h"
#include "records/GameItemInfo.h"
#include "records/SkillBookInfo.h"

namespace {

// Runs the profile's book operations against the shipped tables and reads the result back through
// two kinds of lookup: getOneSkillBookWithConstId for books the player owns and
// getOneSkillBookConstInfoWithConstId for configured records, which exist whether owned or not.
// Adding books is the usual first step, because ownership decides what can be assembled, used,
// drawn or dropped. Random choices are fixed with engine::Random::script, whose numbers are used
// up in order, so the expected ids depend on the order of draws inside a call.
class BooksOpsTest : public records_test::ProfileOpsFixture {};

TEST_F(BooksOpsTest, AddingABookOnceGrantsItsDefaultWeaponInUseAndNothingElseTwice) {
    SkillBookInfo* first = profile->addSkillBook("whole_book_0003_1", false, false);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(profile->hasOwnedSkillbook("whole_book_0003_1"));
    GameItemInfo* staff = profile->getOneOwnedGameItemInfoWithId("item_staff_0005");
    ASSERT_NE(staff, nullptr);
    EXPECT_TRUE(staff->isBeingUsed);

    // Adding an owned book returns null and keeps the existing record, so the earlier pointer
    // still matches; an id missing from the table returns null too and adds nothing.
    EXPECT_EQ(profile->addSkillBook("whole_book_0003_1", false, false), nullptr);
    EXPECT_EQ(profile->getOneSkillBookWithConstId("whole_book_0003_1"), first);
    EXPECT_EQ(profile->addSkillBook("whole_book_0099", false, false), nullptr);
    EXPECT_FALSE(profile->hasOwnedSkillbook("whole_book_0099"));
    EXPECT_EQ(savesSinceLastCheck(), 0);
}

TEST_F(BooksOpsTest, APackageGivesEveryFragmentAndKeepsTheOnesAlreadyOwned) {
    // Owned before the package arrives, to show that the package skips it rather than replacing
    // its record. The package brings only _1 to _5, not the whole book.
    SkillBookInfo* owned = profile->addSkillBook("whole_book_0004_2", false, false);
    profile->addSkillBookPackage("whole_book_0004"); // five fragments
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(profile->hasOwnedSkillbook("whole_book_0004_" + std::to_string(i))) << i;
    EXPECT_EQ(profile->getOneSkillBookWithConstId("whole_book_0004_2"), owned);
    EXPECT_FALSE(profile->hasOwnedSkillbook("whole_book_0004"));
    profile->addSkillBookPackage("whole_book_0099"); // not configured: nothing
}

TEST_F(BooksOpsTest, OwningEveryFragmentLetsTheWholeBookBeAssembled) {
    profile->addSkillBookPackage("whole_book_0002");
    SkillBookInfo* configured = profile->getOneSkillBookConstInfoWithConstId("whole_book_0002");
    ASSERT_NE(configured, nullptr);
    EXPECT_EQ(configured->getCollectCount(), 3);
    ASSERT_TRUE(configured->canAssemble());
    // Assembling changes which record the cache holds for this id, so the configured record is
    // fetched again below instead of reusing `configured`.
    configured->excuteAssemble();
    SkillBookInfo* whole = profile->getOneSkillBookWithConstId("whole_book_0002");
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->isWholeKungfu());
    // A fresh configured record stands in the cache from now on.
    SkillBookInfo* cached = profile->getOneSkillBookConstInfoWithConstId("whole_book_0002");
    ASSERT_NE(cached, nullptr);
    EXPECT_NE(cached, whole);
    EXPECT_FALSE(profile->getLockedGongfuArray().empty());
    for (const std::string& id : profile->getLockedGongfuArray())
        EXPECT_NE(id, "whole_book_0002");
}

TEST_F(BooksOpsTest, TheBookInUseRemembersTheLastWeaponlessOneAndTellsTheHandler) {
    std::vector<std::string> told;
    profile->setKungfuChangeHandler([&](SkillBookInfo* book) { told.push_back(book->id); });
    profile->addSkillBook("whole_book_0001_1", false, false);
    profile->addSkillBook("whole_book_0003_1", false, false);

    // lastUsedQuanSkillBookId follows only books without a weapon, so the second switch changes
    // usingSkillBook and the weapon but leaves it alone.
    profile->useOneSkillBookWithConstId("whole_book_0001_1");
    EXPECT_EQ(profile->lastUsedQuanSkillBookId, "whole_book_0001_1");
    profile->useOneSkillBookWithConstId("whole_book_0003_1"); // has a weapon
    EXPECT_EQ(profile->lastUsedQuanSkillBookId, "whole_book_0001_1");
    EXPECT_EQ(profile->usingSkillBook->id, "whole_book_0003_1");
    EXPECT_EQ(profile->getCurUsingWeaponConstIdWithCurUsingSkillBook(), "item_staff_0005");

    profile->useOneSkillBookWithConstId("whole_book_0005_1"); // not owned
    EXPECT_EQ(profile->usingSkillBook->id, "whole_book_0003_1");
    EXPECT_EQ(told, (std::vector<std::string>{"whole_book_0001_1", "whole_book_0003_1"}));
}

TEST_F(BooksOpsTest, UseCountsGoToTheWholeBook) {
    profile->addUsedSkillBookRecord("whole_book_001"); // 14 characters
    EXPECT_TRUE(profile->usedSkillBookMap.empty());
    profile->addUsedSkillBookRecord("whole_book_0001");
    profile->addUsedSkillBookRecord("whole_book_0001");
    // Fragments count for their whole book: whole_book_0003_2 is recorded under its first 15
    // characters, whole_book_0003. The 14-character id above is too short and is dropped.
    profile->addUsedSkillBookRecord("whole_book_0003_2");
    EXPECT_EQ(profile->usedSkillBookMap["whole_book_0001"], 2);
    EXPECT_EQ(profile->usedSkillBookMap["whole_book_0003"], 1);
    EXPECT_EQ(profile->usedSkillBookMap.size(), 2u);
    // The limit is 1 without a bonus, so 2 more make 3.
    profile->addBonusUsableSkillBookNum(2);
    EXPECT_EQ(profile->getMaxKungfuCount(), 3);
}

TEST_F(BooksOpsTest, BooksForARoleMatchEveryFilterAndAreDrawnWithRepetition) {
    auto all = [&](const std::vector<std::string>& ids, auto pred) {
        for (const std::string& id : ids)
            if (!pred(profile->getOneSkillBookConstInfoWithConstId(id))) return false;
        return true;
    };
    // Gives the last argument something to filter: with true, books the player owns are left out
    // of the draw.
    profile->addSkillBook("whole_book_0003", false, false);
    const std::vector<std::string> weaponBooks =
        profile->getSkillBookConstIdArrayForRole(3, "", "1", "", true);
    ASSERT_EQ(weaponBooks.size(), 3u);
    EXPECT_TRUE(all(weaponBooks, [&](SkillBookInfo* b) {
        return b && b->hasWeapon && b->requiredUser.empty() && !profile->hasOwnedSkillbook(b->id);
    }));
    // Of the texts tried here only "1" asks for a weapon; "0" and "yes" both ask for books without
    // one.
    for (const char* text : {"0", "yes"}) {
        const auto plain = profile->getSkillBookConstIdArrayForRole(4, "", text, "", false);
        EXPECT_EQ(plain.size(), 4u);
        EXPECT_TRUE(all(plain, [](SkillBookInfo* b) { return b && !b->hasWeapon; })) << text;
    }
    // With the two books expected here as candidates, 4 % 2 = 0 takes the first and 7 % 2 = 1 the
    // second.
    engine::Random::script({4, 7});
    const auto soldiers = profile->getSkillBookConstIdArrayForRole(2, "soldier", "", "ds", false);
    EXPECT_EQ(soldiers, (std::vector<std::string>{"soldier_bk_0002", "soldier_bk_0002_1"}));
    // No matching book or a count of 0 gives an empty list, and the single-book call gives an
    // empty id.
    EXPECT_TRUE(profile->getSkillBookConstIdArrayForRole(2, "", "", "nope", false).empty());
    EXPECT_TRUE(profile->getSkillBookConstIdArrayForRole(0, "", "", "", false).empty());
    EXPECT_EQ(profile->getOneSkillBookConstIdForRole("", "", "nope", false), "");

    // Draws are the 32-bit random number modulo the candidates, in id order.
    engine::Random::script({0, 1});
    const auto two = profile->getSkillBookConstIdArrayForRole(2, "soldier", "", "", false);
    EXPECT_EQ(two, (std::vector<std::string>{"soldier_bk_0001", "soldier_bk_0001_1"}));
}

TEST_F(BooksOpsTest, BattlePowerScalesWithTheWeaponsAttack) {
    const float bare = profile->getBattlePowerWithArgs("role_main_0001", 10, 3, "");
    const float armed = profile->getBattlePowerWithArgs("role_main_0001", 10, 3, "item_staff_0005");
    auto* staff = new GameItemInfo("item_staff_0005");
    const float attack = staff->attack;
    staff->release();
    ASSERT_GT(attack, 0.f);
    EXPECT_GT(bare, 0.f);
    EXPECT_FLOAT_EQ(armed / bare, 1.f + attack);
    EXPECT_GT(profile->getBattlePowerWithArgs("role_main_0001", 40, 8, ""), bare);
}

TEST_F(BooksOpsTest, DropSetUpMarksFiveDrawsPerWholeBookAndMirrorsThemIntoTheDocument) {
    profile->initSkillBookDropProbData();
    ASSERT_FALSE(profile->skillDropProbMap.empty());
    // Bound as const, because jsoncpp's non-const operator[] would add a null member for a missing
    // id and so change the document being checked.
    const Json::Value& mirror = profile->getsrcData()["skillDropProbMap"];
    EXPECT_EQ(mirror.size(), profile->skillDropProbMap.size());
    for (const auto& [id, prob] : profile->skillDropProbMap) {
        EXPECT_FLOAT_EQ(prob, 0.05f) << id;
        EXPECT_FLOAT_EQ(profile->getOneSkillBookDropProb(id), 0.05f);
        // The float was widened when stored; 0.05f as a double isn't equal to the literal 0.05,
        // hence the cast.
        EXPECT_DOUBLE_EQ(mirror[id].asDouble(), static_cast<double>(0.05f));
        EXPECT_TRUE(profile->getOneSkillBookConstInfoWithConstId(id)->requiredUser.empty()) << id;
    }
    // A book without an entry in the map counts with a probability of 1.
    EXPECT_EQ(profile->getOneSkillBookDropProb("soldier_bk_0001"), 1.f);
}

TEST_F(BooksOpsTest, ANewBookDropsOneTimeInTenAmongTheWholeBooksNotOwned) {
    // The first number decides whether a book drops, the second which one: 9 passes and 10 below
    // doesn't, and 3 is a zero-based index, so whole_book_0004.
    engine::Random::script({9, 3});
    EXPECT_EQ(profile->getOneNewlyDroppedSkillBookConstIdIfPossible(), "whole_book_0004");
    engine::Random::script({10});
    EXPECT_EQ(profile->getOneNewlyDroppedSkillBookConstIdIfPossible(), "");

    for (int i = 1; i <= 9; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "whole_book_%04d", i);
        profile->addSkillBook(id, false, false);
    }
    // Nine of the ten whole books are owned, so the single one left is taken whatever the second
    // draw would be.
    engine::Random::script({0});
    EXPECT_EQ(profile->getOneNewlyDroppedSkillBookConstIdIfPossible(), "whole_book_0010");
    profile->addSkillBook("whole_book_0010", false, false);
    // These rolls pass the chance, but with every whole book owned there is nothing to pick, so
    // the answer is an empty id.
    for (uint32_t r : {0u, 5u, 9u}) {
        engine::Random::script({r, 0});
        EXPECT_EQ(profile->getOneNewlyDroppedSkillBookConstIdIfPossible(), "");
    }
    EXPECT_TRUE(profile->getLockedGongfuArray().empty());
}

TEST_F(BooksOpsTest, AnItemStandingForABookGrantsTheBook) {
    // The item id is translated to a book id, item_skillbook_0006_2 to whole_book_0006_2; an
    // unknown item returns null.
    SkillBookInfo* book = profile->addGameItemWithSkillBook("item_skillbook_0006_2", false);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->id, "whole_book_0006_2");
    EXPECT_EQ(profile->addGameItemWithSkillBook("item_nope", false), nullptr);
    profile->addTestBook();
    EXPECT_TRUE(profile->hasOwnedSkillbook("whole_book_0010_5"));
    EXPECT_FALSE(profile->hasOwnedSkillbook("soldier_bk_0001"));
}

} // namespace
