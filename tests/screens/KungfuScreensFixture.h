#pragma once
// The kungfu screens (collection, fragment page, fly-in, help page, collect-all view, move-set editor) on a
// running scene, through the real frame loop and touch dispatcher: the shipped role, skill and battle-level
// documents and the shipped skeleton (one animation per move); a kungfu-book document of the fixture's own,
// enciphered through the real file store. Ten families in page order: "sl" has eight fragments and a default
// list of eight moves, "cq" a single fragment, the others four fragments; the others' default list holds
// four moves. "yc" lacks the record of its third fragment, and a stray fragment of a family "xx" that has
// no whole book stands beside them. The profile starts from an empty save. A fixture that sets
// shippedContent runs on the shipped books instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <json/json.h>

#include "core/GameManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "support/GameHarness.h"

namespace kungfu_test {

constexpr int kRoleDoc = 2;
constexpr int kSkillBookDoc = 3;
constexpr int kBattleLevelDoc = 5;
constexpr int kSkillDoc = 6;

constexpr const char* kFamilies[] = {"sl", "cq", "gs", "boxing", "tq", "yc", "ds", "qs", "js", "ksd"};
constexpr const char* kStrayFragment = "stray_book_0001_1";

inline int fragmentCount(const std::string& family) {
    return family == "sl" ? 8 : family == "cq" ? 1 : 4;
}
inline std::vector<std::string> movesOf(const std::string& family) {
    if (family == "sl")
        return {"skill_0300", "skill_0301", "skill_0302", "skill_0303",
                "skill_0304", "skill_0310", "skill_0311", "skill_0316"};
    return {"skill_0320", "skill_0321", "skill_0322", "skill_0323"};
}

// Family f's whole book (fragment 0) or its fragment n.
inline std::string bookId(const std::string& family, int fragment = 0) {
    int number = 0;
    for (int i = 0; i < 10; ++i)
        if (family == kFamilies[i]) number = i + 1;
    char id[32];
    std::snprintf(id, sizeof id, "whole_book_%04d", number);
    return fragment == 0 ? std::string(id) : std::string(id) + "_" + std::to_string(fragment);
}

inline Json::Value entry(const std::string& id, const std::string& family, int index, int total) {
    Json::Value e(Json::objectValue);
    e["id"] = id;
    e["bookName"] = "书" + family;
    e["categoryId"] = family;
    e["hasWeapon"] = false;
    e["showRoleId"] = "role_show_0001";
    e["anim_json_file"] = "totalAnimSL.json";
    e["anim_atlas_file"] = "common_tex.atlas";
    e["skillSetTotalNum"] = total;
    e["skillSetIndex"] = index;
    e["requiredUser"] = "";
    Json::Value moves(Json::arrayValue);
    for (const std::string& move : movesOf(family))
        moves.append(move);
    e["basicSkillIdArray"] = moves;
    e["skillIdArray"] = moves;
    return e;
}

inline std::string booksDocument() {
    Json::Value doc(Json::objectValue);
    for (const char* family : kFamilies) {
        const std::string f = family;
        doc[bookId(f)] = entry(bookId(f), f, 0, fragmentCount(f));
        for (int n = 1; n <= fragmentCount(f); ++n)
            if (!(f == "yc" && n == 3)) doc[bookId(f, n)] = entry(bookId(f, n), f, n, 0);
    }
    doc[kStrayFragment] = entry(kStrayFragment, "xx", 1, 0);
    return Json::writeString(Json::StreamWriterBuilder(), doc);
}

class KungfuScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->addSearchPath("res");
        man = GM::GameManager::sharedManager();
        man->initPlayerInfo(nullptr);
        profile = man->getPlayerInfo();
        for (int type : {kRoleDoc, kSkillDoc, kBattleLevelDoc})
            man->loadConstData(type);
        if (!shippedContent) {
            const std::string file = GM::GameManager::constDataFileName(kSkillBookDoc);
            std::filesystem::create_directories(game.writableDir() + "res");
            support::GameHarness::writeEnciphered(game.writableDir() + file, booksDocument());
        }
        man->loadConstData(kSkillBookDoc);
        profile->initSkillBookConstData();
        for (int frame = 21; frame <= 199; ++frame)
            profile->loadSkillBookConstDataStep(frame);
        profile->srcData = Json::Value(Json::objectValue);
        profile->loadDataFromPlayerJson();
        scene = game.runScene();
    }

    // The player owns the fragment; `isNew` 2 is a fragment seen before, 1 one collected since.
    SkillBookInfo* own(const std::string& id, int isNew = 2) {
        SkillBookInfo* book = profile->addSkillBook(id, false, false);
        EXPECT_NE(book, nullptr) << id;
        if (book) book->isNew = isNew;
        return book;
    }
    // A fragment collected since the collection was last shown: owned, new and on the fly-in list.
    SkillBookInfo* collect(const std::string& id) {
        SkillBookInfo* book = own(id, 1);
        if (book) profile->newChipArray.push_back(book);
        return book;
    }
    // Every fragment of the family owned and the book assembled: the profile's own whole book.
    SkillBookInfo* assembled(const std::string& family) {
        for (int n = 1; n <= fragmentCount(family); ++n)
            own(bookId(family, n));
        SkillBookInfo* config = profile->getOneSkillBookConstInfoWithConstId(bookId(family));
        EXPECT_NE(config, nullptr);
        if (!config) return nullptr;
        config->excuteAssemble();
        return profile->getOneSkillBookWithConstId(bookId(family));
    }
    SkillInfo* move(const std::string& id) {
        SkillInfo* cached = profile->skillInfoCacheMap[id].get();
        EXPECT_NE(cached, nullptr) << id;
        return cached;
    }
    std::vector<SkillInfo*> moves(const std::vector<std::string>& ids) {
        std::vector<SkillInfo*> out;
        for (const std::string& id : ids)
            out.push_back(move(id));
        return out;
    }
    static std::vector<std::string> idsOf(const std::vector<SkillInfo*>& list) {
        std::vector<std::string> ids;
        for (const SkillInfo* s : list)
            ids.push_back(s ? s->name : std::string("(null)"));
        return ids;
    }

    static engine::Node* find(engine::Node* from, const std::string& path) {
        return support::EngineHarness::find(path, from);
    }
    template <class T> static T* at(engine::Node* from, const std::string& path) {
        return dynamic_cast<T*>(support::EngineHarness::find(path, from));
    }
    static std::string textureOf(const engine::Node* node) {
        if (auto* image = dynamic_cast<const engine::ui::ImageView*>(node)) return image->getTextureFile();
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(node))
            if (engine::Texture2D* texture = sprite->getTexture()) return texture->getName();
        return {};
    }
    static bool shown(const engine::Node* node) { return node && node->isVisible(); }

    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Vec2 p = centreOf(node);
        game.tap(p.x, p.y);
    }
    // A finger put down on the node and held (keys answer to the touch began).
    void press(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Vec2 p = centreOf(node);
        game.touchBegin(1, p.x, p.y);
        game.step();
        game.touchEnd(1, p.x, p.y);
        game.step();
    }

    static std::size_t effectsPlayed() {
        return engine::AudioEngine::getInstance()->countOf(engine::AudioEvent::Action::PlayEffect);
    }

    // Set by a fixture that runs the screens on the books the game ships in place of the document above.
    bool shippedContent = false;
    support::GameHarness game;
    GM::GameManager* man = nullptr;
    PlayerInfo* profile = nullptr;
    engine::Scene* scene = nullptr;
};

} // namespace kungfu_test
