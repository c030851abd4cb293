// The profile's save writes its books and items into the document it keeps, touching only what changed. Each
// save must still give exactly the document a fresh build gives, whatever the kept document held before.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "PlayerInfoFixture.h"
#include "core/AES.h"
#include "core/CompactJsonWriter.h"
#include "records/GameItemInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "records/SkillUsageInfo.h"

namespace {

using GM::GameManager;
using records_test::PlayerInfoFixture;

class PlayerInfoSaveInPlaceTest : public PlayerInfoFixture {
protected:
    void SetUp() override {
        PlayerInfoFixture::SetUp();
        p = bootProfile();
        for (const char* id : {"whole_book_0001", "whole_book_0002", "whole_book_0003"}) {
            SkillBookInfo* book = p->addSkillBook(id, false, false);
            ASSERT_NE(book, nullptr) << id;
            for (int k = 0; k < 5; ++k)
                book->addOneSkillUsageInfo(usage("skill_0201", 10.f * static_cast<float>(k)));
        }
        int owned = 0;
        for (const auto& [id, item] : p->totalGameItemInfoMap)
            if (owned++ < 6) p->addOneOwnedGameItemInfoWithId(id);
        p->saveJsonData();
    }

    static std::unique_ptr<SkillUsageInfo> usage(const char* self, float x) {
        auto u = std::make_unique<SkillUsageInfo>();
        u->selfSkillId = self;
        u->enemySkillId = "skill_0009";
        u->enemyRelativePosX = x;
        u->resultScore = 0.1f;
        return u;
    }

    // Saves, then checks the stored document and the kept one against forms built from scratch.
    void saveAndCheck(const char* when) {
        p->saveJsonData();
        const Json::Value stored = storedSave();
        ASSERT_TRUE(stored.isObject()) << when;
        EXPECT_EQ(stored["skillBookInfoMap"], GameManager::getJsonDataWithMap(p->skillBookInfoMap)) << when;
        EXPECT_EQ(stored["gameItemInfoMap"], GameManager::getJsonDataWithMap(p->gameItemInfoMap)) << when;
        EXPECT_EQ(stored, p->getsrcData()) << when;
        expectTheWholeDocumentsText(when);
    }

    // The books' and items' text is written from the records, the rest from the kept document: byte for
    // byte what writing the whole kept document gives (a profile saved before restores, and saves the same
    // again).
    void expectTheWholeDocumentsText(const char* when) {
        std::string whole;
        GM::CompactJsonWriter(whole, 0).write(p->getsrcData());
        EXPECT_EQ(GM::AES::getString(savePath()), whole) << when;
    }

    SkillBookInfo* book(const char* id) { return p->getOneSkillBookWithConstId(id); }

    PlayerInfo* p = nullptr;
};

TEST_F(PlayerInfoSaveInPlaceTest, EverySaveGivesTheDocumentAFreshBuildGives) {
    saveAndCheck("unchanged");

    SkillBookInfo* first = book("whole_book_0001");
    ASSERT_NE(first, nullptr);
    first->skillUsageInfoArray[2]->enemyRelativePosX = -0.f; // a sign alone changes the text
    first->skillUsageInfoArray[3]->selfSkillId = "skill_0301";
    first->curLevel = 4;
    first->isNew = 1;
    if (!first->atkSkillInfoArray.empty()) first->learnOneSkillInfo(first->atkSkillInfoArray.front(), true);
    saveAndCheck("one book changed");
    EXPECT_TRUE(std::signbit(
        storedSave()["skillBookInfoMap"]["whole_book_0001"]["skillUsageInfoArray"][2]["enemyRelativePosX"]
            .asDouble()));

    // The ring shrinks and grows; a null record is left out of the array.
    SkillBookInfo* second = book("whole_book_0002");
    ASSERT_NE(second, nullptr);
    second->skillUsageInfoArray.pop_back();
    second->skillUsageInfoArray[0] = nullptr;
    saveAndCheck("ring shrunk");
    for (int k = 0; k < 8; ++k)
        second->addOneSkillUsageInfo(usage("skill_0202", 1.5f * static_cast<float>(k)));
    saveAndCheck("ring grown");

    // A book and an item go, an item changes, an item comes.
    p->skillBookInfoMap.erase("whole_book_0003");
    auto owned = p->gameItemInfoMap.begin();
    owned->second->isNew = !owned->second->isNew;
    owned->second->itemStatus = 3;
    const std::string gone = std::next(owned)->first;
    p->removeOneOwnedGameItemInfoWithId(gone);
    for (const auto& [id, item] : p->totalGameItemInfoMap)
        if (!p->gameItemInfoMap.count(id) && id != gone) {
            p->addOneOwnedGameItemInfoWithId(id);
            break;
        }
    saveAndCheck("records added and removed");
}

TEST_F(PlayerInfoSaveInPlaceTest, WhateverTheKeptDocumentHeldIsReplacedByTheForms) {
    Json::Value& doc = p->getsrcData();
    Json::Value& books = doc["skillBookInfoMap"];
    books["whole_book_0001"]["stale"] = 1;                                 // a member no form has
    books["whole_book_0002"]["skillUsageInfoArray"] = "not an array";      // a slot of the wrong shape
    books["whole_book_0003"]["skillUsageInfoArray"][0]["resultScore"] = 1; // 1, not the real 1.0
    books["whole_book_0003"]["curLevel"] = "1";                            // a text, not a number
    books["no_such_book"] = Json::Value(Json::objectValue);                // a record that is gone
    doc["gameItemInfoMap"] = Json::Value(Json::arrayValue);
    saveAndCheck("a tampered document");

    // A restore keeps the document read from the file; the next save writes the same document again.
    p->loadPlayerCustomJsonData();
    const Json::Value restored = p->getsrcData();
    p->saveJsonData();
    EXPECT_EQ(storedSave()["skillBookInfoMap"], restored["skillBookInfoMap"]);
    saveAndCheck("after a restore");

    // With no records at all the maps are written as null, as the manager's map form has them.
    p->gameItemInfoMap.clear();
    saveAndCheck("no items");
    EXPECT_TRUE(storedSave()["gameItemInfoMap"].isNull());
}

TEST_F(PlayerInfoSaveInPlaceTest, TextsAndNumbersOfEveryKindAreWrittenAsTheDocumentWritesThem) {
    SkillBookInfo* first = book("whole_book_0001");
    ASSERT_NE(first, nullptr);
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         1e20f,
                         0.1f,
                         -3.f};
    for (std::size_t k = 0; k < std::size(odd); ++k) {
        auto u = usage("skill_0201", odd[k]);
        u->resultScore = odd[std::size(odd) - 1 - k];
        first->addOneSkillUsageInfo(std::move(u));
    }
    // (A NaN reads back as null, so only the text is compared here.)
    p->saveJsonData();
    expectTheWholeDocumentsText("odd numbers");
    for (auto& u : first->skillUsageInfoArray) {
        u->enemyRelativePosX = 2.5f;
        u->resultScore = 0.3f;
    }
    // Quotes, backslashes, control characters and non-ASCII are escaped, in the records' texts and keys.
    first->skillUsageInfoArray[0]->selfSkillId = "say \"hi\"\\\n\x01";
    first->skillUsageInfoArray[1]->enemySkillId =
        "\xe6\xad\xa6\xe6\x9c\xaf, a text longer than sixteen bytes";
    p->skillBookInfoMap["odd \"key\"\t"] = p->skillBookInfoMap["whole_book_0002"];
    p->skillBookInfoMap["a null record"] = nullptr;
    saveAndCheck("odd texts");

    // A kept ring whose elements are missing in the middle (an element set past the end) is filled again.
    Json::Value& ring = p->getsrcData()["skillBookInfoMap"]["whole_book_0003"]["skillUsageInfoArray"];
    ring = Json::Value(Json::arrayValue);
    ring[3]["selfSkillId"] = "skill_0201";
    saveAndCheck("a sparse kept ring");

    p->usingSkillBook = nullptr;
    p->skillBookInfoMap.clear();
    saveAndCheck("no books");
}

} // namespace
