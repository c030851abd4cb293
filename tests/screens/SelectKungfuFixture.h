#pragma once
// The pre-battle selection on a running scene, through the real frame loop and touch dispatcher: the shipped
// role, skill and battle-level documents; a kungfu-book document with the ten families (whole book
// "whole_book_00NN" in page order, fragments "_1" to "_10", weapons for gs, ds, qs and js) and a small weapon
// table of the fixture's own, both enciphered through the real file store; a profile restored from an empty
// save, at 1000 of 1000 HP with no gold. A fixture that sets shippedContent runs on the shipped books and
// weapons instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <json/json.h>

#include "battle/GameScene.h"
#include "bridge/JavaStandIn.h"
#include "bridge/NativeEntries.h"
#include "core/Admob.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "records/BattleLevelInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "screens/SelectKungfu.h"
#include "support/GameBoot.h"
#include "support/GameHarness.h"

namespace screens_test {

constexpr int kRoleDoc = 2;
constexpr int kSkillBookDoc = 3;
constexpr int kItemDoc = 4;
constexpr int kBattleLevelDoc = 5;
constexpr int kSkillDoc = 6;

// The families in page order; whole_book_0001 is "sl" … whole_book_0010 is "ksd".
constexpr const char* kFamilies[] = {"sl", "cq", "gs", "boxing", "tq", "yc", "ds", "qs", "js", "ksd"};

// Family f's whole book and its fragment n (n 0: the whole book).
inline std::string bookId(const std::string& family, int fragment = 0) {
    int number = 0;
    for (int i = 0; i < 10; ++i)
        if (family == kFamilies[i]) number = i + 1;
    char id[32];
    std::snprintf(id, sizeof id, "whole_book_%04d", number);
    return fragment == 0 ? std::string(id) : std::string(id) + "_" + std::to_string(fragment);
}

// The weapons: dao 500 and 200 at level 1, 900 at level 30, the ds package's own 9600 at level 23; gloves
// 300 and a free pair; staffs both free (the later one wins); one spear and one sword.
constexpr const char* kWeapons = R"({
  "item_dao_0001": {"id": "item_dao_0001", "name": "刀1", "category": "weapon", "type": "dao", "price": 500,
                    "requiredRoleLevel": 1, "iconFileName": "dao1.png", "attack": 12.7, "maxHp": 100},
  "item_dao_0002": {"id": "item_dao_0002", "name": "刀2", "category": "weapon", "type": "dao", "price": 200,
                    "requiredRoleLevel": 1, "iconFileName": "dao2.png", "attack": 20, "maxHp": 110},
  "item_dao_0003": {"id": "item_dao_0003", "name": "刀3", "category": "weapon", "type": "dao", "price": 900,
                    "requiredRoleLevel": 30, "iconFileName": "dao3.png", "attack": 30, "maxHp": 120},
  "item_dao_0012": {"id": "item_dao_0012", "name": "刀12", "category": "weapon", "type": "dao",
                    "price": 9600, "requiredRoleLevel": 23, "iconFileName": "dao12.png", "attack": 50,
                    "maxHp": 210},
  "item_gloves_0001": {"id": "item_gloves_0001", "name": "拳套1", "category": "weapon", "type": "gloves",
                       "price": 300, "requiredRoleLevel": 1, "iconFileName": "g1.png", "attack": 5,
                       "maxHp": 150},
  "item_gloves_0002": {"id": "item_gloves_0002", "name": "拳套2", "category": "weapon", "type": "gloves",
                       "price": 0, "requiredRoleLevel": 1, "iconFileName": "g2.png", "attack": 6,
                       "maxHp": 160},
  "item_staff_0001": {"id": "item_staff_0001", "name": "棍1", "category": "weapon", "type": "staff",
                      "price": 0, "requiredRoleLevel": 9, "iconFileName": "s1.png", "attack": 8, "maxHp": 110},
  "item_staff_0002": {"id": "item_staff_0002", "name": "棍2", "category": "weapon", "type": "staff",
                      "price": 0, "requiredRoleLevel": 1, "iconFileName": "s2.png", "attack": 9, "maxHp": 120},
  "item_spear_0001": {"id": "item_spear_0001", "name": "枪1", "category": "weapon", "type": "spear",
                      "price": 800, "requiredRoleLevel": 1, "iconFileName": "p1.png", "attack": 9, "maxHp": 120},
  "item_sword_0001": {"id": "item_sword_0001", "name": "剑1", "category": "weapon", "type": "sword",
                      "price": 800, "requiredRoleLevel": 1, "iconFileName": "w1.png", "attack": 9, "maxHp": 90}
})";

inline std::string booksDocument() {
    Json::Value doc(Json::objectValue);
    for (const char* family : kFamilies) {
        const std::string f = family;
        const bool weapon = f == "gs" || f == "ds" || f == "qs" || f == "js";
        for (int n = 0; n <= 10; ++n) {
            Json::Value e(Json::objectValue);
            e["id"] = bookId(f, n);
            e["bookName"] = "书" + f;
            e["categoryId"] = f;
            e["hasWeapon"] = weapon;
            e["skillSetTotalNum"] = n == 0 ? 10 : 0;
            e["skillSetIndex"] = n;
            e["requiredUser"] = "";
            doc[bookId(f, n)] = e;
        }
    }
    return Json::writeString(Json::StreamWriterBuilder(), doc);
}

class SelectKungfuTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->addSearchPath("res");
        man = GM::GameManager::sharedManager();
        man->initPlayerInfo(nullptr);
        profile = man->getPlayerInfo();
        for (int type : {kRoleDoc, kSkillDoc, kBattleLevelDoc})
            man->loadConstData(type);
        if (shippedContent) {
            man->loadConstData(kSkillBookDoc);
            man->loadConstData(kItemDoc);
        } else {
            useDocument(kSkillBookDoc, booksDocument());
            useDocument(kItemDoc, kWeapons);
        }
        profile->initSkillBookConstData();
        for (int frame = 21; frame <= 199; ++frame)
            profile->loadSkillBookConstDataStep(frame);
        profile->initGameItemConstData();
        profile->initBattleLevelInfoData();
        profile->srcData = Json::Value(Json::objectValue);
        profile->loadDataFromPlayerJson();
        setHp(1000.f, 1000.f);
        profile->gold = 0;
        // The library entry's handler: a rewarded ad watched to the end reaches the ads facade.
        bridge::setAppCallbackHandler([](const std::string& text) {
            if (text == "admob") GM::Admob::rewardAdCompleted();
        });
        java().setAdBehaviour({0.0, 0.0, true});
        scene = game.runScene();
    }
    void TearDown() override { java().waitForAds(); }

    static bridge::JavaStandIn& java() { return bridge::JavaStandIn::instance(); }

    void useDocument(int type, const std::string& json) { support::useDocument(game, type, json); }

    void setHp(float hp, float maxHp) {
        profile->curRemainHP = hp;
        profile->curMaxHP = maxHp;
    }
    // The HP the profile entered the battle with, as the entry's save holds it: once the battle is up, the
    // profile follows its fighter's HP (whose maximum these fixtures' figures do not match).
    static float hpSavedAtEntry() {
        Json::Value saved;
        if (!GM::GameManager::sharedManager()->loadJsonDataFromFile(PlayerInfo::kSaveFileName, &saved))
            return -1.f;
        return saved["curRemainHP"].asFloat();
    }
    void setRewardAdReady(bool ready) {
        bridge::JavaAnswers answers = java().answers();
        answers.hasRewardAd = ready;
        java().setAnswers(answers);
    }

    // The player owns the entry (flagged new when asked); with `inUse` it becomes the book in use.
    SkillBookInfo* own(const std::string& id, bool isNew = false, bool inUse = false) {
        SkillBookInfo* book = profile->addSkillBook(id, false, false);
        EXPECT_NE(book, nullptr) << id;
        if (!book) return nullptr;
        book->isNew = isNew ? 1 : 0;
        if (inUse) profile->useOneSkillBookWithConstId(id);
        return book;
    }

    // Opens the selection for the map card and lets it arrive.
    SelectKungfu* open(int index = 0) {
        SelectKungfu* layer = SelectKungfu::create(index);
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        scene->addChild(layer);
        game.step();
        return layer;
    }

    static engine::Node* find(engine::Node* layer, const std::string& path) {
        return support::EngineHarness::find("SelectKungfu/" + path, layer);
    }
    template <class T> static T* at(engine::Node* parent, const std::string& path) {
        return dynamic_cast<T*>(support::EngineHarness::find(path, parent));
    }

    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Vec2 p = centreOf(node);
        game.tap(p.x, p.y);
    }
    // A finger dragged across a page view by dx, then a snap to the page it lands on.
    void swipe(engine::Node* view, float dx) {
        const engine::Vec2 p = centreOf(view);
        game.touchBegin(1, p.x, p.y);
        game.step();
        for (int i = 1; i <= 4; ++i) {
            game.touchMove(1, p.x + dx * static_cast<float>(i) / 4.f, p.y);
            game.step();
        }
        game.touchEnd(1, p.x + dx, p.y);
        game.stepSeconds(0.5);
    }

    // The book items under a holder (the row's "bg1" or a page), left to right.
    static std::vector<engine::ui::Widget*> itemsOf(engine::Node* holder) {
        std::vector<engine::ui::Widget*> items;
        if (!holder) return items;
        for (engine::Node* n : holder->getChildren())
            if (auto* w = dynamic_cast<engine::ui::Widget*>(n); w && n->getChildByName("Image"))
                items.push_back(w);
        std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) {
            if (a->getPositionY() != b->getPositionY()) return a->getPositionY() > b->getPositionY();
            return a->getPositionX() < b->getPositionX();
        });
        return items;
    }
    // An item's icon, which names its book: "fragment/<family>/<n>.png" or "fragment/<family>/zs.png".
    static std::string iconOf(engine::Node* item) {
        auto* image = dynamic_cast<engine::ui::ImageView*>(item->getChildByName("Image"));
        return image ? image->getTextureFile() : std::string();
    }
    static std::string icon(const std::string& family, int fragment) {
        return "fragment/" + family + "/" + (fragment == 0 ? "zs" : std::to_string(fragment)) + ".png";
    }
    static std::vector<std::string> iconsOf(engine::Node* holder) {
        std::vector<std::string> icons;
        for (engine::Node* item : itemsOf(holder))
            if (item->getPositionX() >= 0.f)
                icons.push_back(iconOf(item)); // the page template sits left of its page
        return icons;
    }
    static engine::ui::Widget* itemWithIcon(engine::Node* holder, const std::string& iconFile) {
        for (engine::ui::Widget* item : itemsOf(holder))
            if (iconOf(item) == iconFile && item->getPositionX() >= 0.f) return item;
        return nullptr;
    }
    static bool shows(engine::Node* item, const char* child) {
        engine::Node* n = item ? item->getChildByName(child) : nullptr;
        return n && n->isVisible();
    }

    engine::ui::Button* startButton(engine::Node* layer) {
        return dynamic_cast<engine::ui::Button*>(find(layer, "btn_start"));
    }
    std::string goldShown(engine::Node* layer) {
        auto* label = dynamic_cast<engine::ui::TextBMFont*>(find(layer, "btn_start/gold/gold_txt"));
        return label ? label->getString() : std::string();
    }
    // The profile loaded a battle level and a battle layer is on the running scene.
    bool entered() const {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!profile->curBattleLevelInfo || !running) return false;
        for (engine::Node* child : running->getChildren())
            if (dynamic_cast<GameScene*>(child)) return true;
        return false;
    }

    // Set by a fixture that runs the screen on the books and weapons the game ships in place of the table
    // above.
    bool shippedContent = false;
    support::GameHarness game;
    GM::GameManager* man = nullptr;
    PlayerInfo* profile = nullptr;
    engine::Scene* scene = nullptr;
};

} // namespace screens_test
