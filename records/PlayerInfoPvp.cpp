// The profile's side of the asynchronous PvP mode: the own fighter's description for the game server, the
// friend challenge and its reply, the entry into the PvP battle and the PvP HP record.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <json/value.h>

#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "core/LoadingView.h"
#include "core/Local.h"
#include "core/NetWork.h"
#include "core/Platform.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "engine/UserDefault.h"
#include "records/BattleLevelInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

namespace {

// A reply that names nobody: null, or an array or object without elements. Anything that is not an object
// cannot describe a fighter either, nor can a description whose book the game does not have (a newer app's):
// its fighter could neither strike nor be beaten.
bool namesNoOpponent(const Json::Value& data) {
    return !BattleLevelInfo::canFieldPkOpponent(data);
}

constexpr const char* kPkRequestLevelId = "pkLevel_0001";
constexpr float kSlideInSeconds = 0.5f;
constexpr int kPkRequestCoins = 500;
constexpr double kEquippedDropProb = 10;

// Families of the skin items "item_skin_%04d_%d" (family, part) a robot may wear.
constexpr int kSkinFamilies = 25;
constexpr int kRobotLevels = 30;
constexpr int kRobotBooksPerDraw = 10;
constexpr int kRobotFiles = 200;

// Gives an index from 0 to n - 1 for the non-negative numbers drawn, and 0 for an empty range,
// which also keeps a zero out of the modulo. Callers that need numbering from 1 add it themselves.
int draw(int n) {
    return n > 0 ? engine::Random::rand() % n : 0;
}

// Family 7 with part 2 gives "item_skin_0007_2"; the ids in the item configuration must keep this
// zero padding to be found.
std::string skinItemId(int family, int part) {
    char id[32];
    std::snprintf(id, sizeof id, "item_skin_%04d_%d", family, part);
    return id;
}

} // namespace

// Lists what a fighter wears as drop candidates: the book, the weapon and three skin parts, so at
// most five entries, each with the same prob. It serves both the player's own description and the
// robots, and therefore takes the equipment as arguments instead of reading the profile.
Json::Value PlayerInfo::equippedDropList(SkillBookInfo* book, const std::string& weapon,
                                         const SkinInfo& skin) const {
    Json::Value items(Json::arrayValue);
    if (book)
        addOneItemDataToItemListIfNeeded(items, getGameItemIdWithRealItemId(book->id), kEquippedDropProb);
    addOneItemDataToItemListIfNeeded(items, weapon, kEquippedDropProb);
    addOneItemDataToItemListIfNeeded(items, getGameItemIdWithRealItemId(skin.arm + "_arm"),
                                     kEquippedDropProb);
    addOneItemDataToItemListIfNeeded(items, getGameItemIdWithRealItemId(skin.body + "_body"),
                                     kEquippedDropProb);
    addOneItemDataToItemListIfNeeded(items, getGameItemIdWithRealItemId(skin.leg + "_leg"),
                                     kEquippedDropProb);
    Json::Value out(Json::objectValue);
    out["itemList"] = items;
    out["maxDropNum"] = 2;
    return out;
}

// Returns an empty string when no book is in use, because the description is built around that
// book.
std::string PlayerInfo::getPVPData() {
    if (!usingSkillBook) return std::string();
    Json::Value description(Json::objectValue);
    description["skillBook"] = usingSkillBook->getJsonData();
    description["weapon"] = getCurUsingWeaponConstIdWithSkillBookInfo(usingSkillBook);
    description["skinInfo"] = skinInfo.getJsonData();
    description["level"] = getLevel();
    description["uid"] = getUUID();
    description["name"] = name;

    auto* kv = engine::UserDefault::getInstance();
    std::string token = GM::Platform::getRemoteToken();
    // A fresh push token is stored and flushed at once, so that a later call without one can fall
    // back on the stored value. If neither exists, the description has no token member at all.
    if (!token.empty()) {
        kv->setStringForKey(kPushTokenKey, token);
        kv->flush();
    } else {
        token = kv->getStringForKey(kPushTokenKey, "");
    }
    if (!token.empty()) description["token"] = token;
    return GM::GameManager::getStringWithJsonData(description);
}

// The loading view stays up until the reply comes; each way through the reply handling dismisses
// it.
void PlayerInfo::pkFacebookFriend(const std::string& friendUid) {
    LoadingView::show(nullptr);
    NetWork::sharedInstance()->pkQuest(getUUID(), friendUid, [](bool ok, Json::Value data) {
        // The profile is reached again at reply time: it may have been replaced meanwhile.
        if (PlayerInfo* profile = GM::GameManager::sharedManager()->getPlayerInfo())
            profile->receivePkQuestReply(ok, data);
        else
            LoadingView::dismiss(ok);
    });
}

void PlayerInfo::receivePkQuestReply(bool ok, const Json::Value& data) {
    if (!ok) {
        LoadingView::dismiss(false);
        return;
    }
    LoadingView::dismiss(true);
    if (namesNoOpponent(data)) {
        GM::Platform::showAlert("", GM::Local::localString("匹配失败"), {});
        return;
    }
    // Stored only after the check above, since enterPVPGameScene builds the level from this member
    // and takes no opponent argument.
    pkOpponentData = data;
    enterPVPGameScene(false);
}

// A second call while an entry is under way returns at once unless force is set. pkOpponentData
// must be filled beforehand, as it is handed to the level loading together with the level id.
void PlayerInfo::enterPVPGameScene(bool force) {
    if (!force && isEnteringBattle) return;
    isEnteringBattle = true;
    curFloor = 1;
    loseViewCountAfterDefeat = 0;
    loseViewCountAfterTimeOver = 0;
    BattleLevelInfo* level = loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(kPvpLevelId, pkOpponentData);
    if (!level) {
        // Without its level the battle would have nothing to fight on: no entry.
        isEnteringBattle = false;
        return;
    }
    // Marked before the scene is built, so the scene receives a level already known as a PvP one.
    level->isPkLevel = true;
    if (engine::Scene* battle = getSceneWithBattleLevelInfo(level))
        engine::Director::getInstance()->replaceScene(battle);
}

// Full HP leaves nothing to recover, so the remaining time goes to 0 and the moment of being full
// is set to now; the three values have to change together.
void PlayerInfo::restorePkHp() {
    pkCurHP = pkMaxHP;
    pkHPRecoverLeftTime = 0;
    pkFullHpTime = GM::GameManager::sharedManager()->getCurrentTime();
}

void PlayerInfo::addOneItemDataToItemListIfNeeded(Json::Value& list, const std::string& itemId, double prob) {
    // Empty ids are dropped here, so callers can pass an unset weapon or a fruitless id lookup
    // without testing it first.
    if (itemId.empty()) return;
    Json::Value entry(Json::objectValue);
    entry["itemId"] = itemId;
    entry["prob"] = prob;
    list.append(entry);
}

Json::Value PlayerInfo::getTestEquippedGameItemsJsonData() const {
    Json::Value items(Json::arrayValue);
    for (const char* id :
         {"item_skill_book_ds", "item_dao_0005", "item_skin_0016_1", "item_skin_0016_2", "item_skin_0016_3"})
        addOneItemDataToItemListIfNeeded(items, id, 100);
    Json::Value out(Json::objectValue);
    out["itemList"] = items;
    out["maxDropNum"] = 2;
    return out;
}

void PlayerInfo::receiveResponseOfStartPkRequest(const std::string& text) {
    BattleLevelInfo* level =
        loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(kPkRequestLevelId, Json::Value(text));
    if (!level) return;
    if (engine::Scene* battle = getSceneWithBattleLevelInfo(level))
        engine::Director::getInstance()->replaceScene(
            engine::TransitionSlideInR::create(kSlideInSeconds, battle));
    // Reached only when the level was loaded, so a failed load costs no coins.
    spendCoin(kPkRequestCoins);
}

Json::Value PlayerInfo::getCurEquippedGameItemsJsonData() const {
    const std::string weapon =
        usingSkillBook ? getCurUsingWeaponConstIdWithSkillBookInfo(usingSkillBook) : "";
    return equippedDropList(usingSkillBook, weapon, skinInfo);
}

// Mixes two sources: the listed members are copied from the save document srcData, while the book
// in use, its weapon and the drop list come from the live profile. Changes not yet written to
// srcData are therefore missing from the copied members.
std::string PlayerInfo::sendSelfPkInfo() const {
    Json::Value info(Json::objectValue);
    for (const char* key : {"uuid", "id", "curExp", "name", "usingSkillBookConstId",
                            "lastUsedQuanSkillBookId", "featureUnlockedCustomDataMap", "skinInfo"})
        info[key] = GM::jsonMember(srcData, key);
    Json::Value books(Json::objectValue);
    if (usingSkillBook) {
        // Only the book in use is sent, not the whole collection, and it is left out if the
        // document has no record of it.
        const Json::Value& saved =
            GM::jsonMember(GM::jsonMember(srcData, "skillBookInfoMap"), usingSkillBook->id);
        if (!saved.isNull()) books[usingSkillBook->id] = saved;
    }
    info["skillBookInfoMap"] = books;
    info["usingWeaponConstId"] =
        usingSkillBook ? getCurUsingWeaponConstIdWithSkillBookInfo(usingSkillBook) : std::string();
    info["skillTrainingDoc"] = GM::jsonMember(srcData, "skillTrainingDoc");
    info["possibleDropItemsJsonData"] = getCurEquippedGameItemsJsonData();
    return GM::GameManager::getStringWithJsonData(info);
}

// Builds a random opponent in the shape of a saved profile. The draw n, from 0 to 29, steers the
// experience, the level searched for and the book's level; skin, weapon and coins are drawn
// separately.
Json::Value PlayerInfo::generateRobotInfo() {
    const int n = draw(kRobotLevels);
    int64_t exp = 0;
    // Sums n + 1 level costs: n = 0 takes level 2 alone, n = 7 takes levels 2 to 9. The sum is
    // kept in 64 bits.
    for (int level = 2; level <= n + 2; ++level)
        exp += static_cast<int64_t>(GM::GameManager::getLevelUpExpNeededForRoleLevel(level));
    // Only whether such a level exists matters: it raises the coin base from 1000 to 1200 further
    // down.
    const BattleLevelInfo* matching = nullptr;
    for (const auto& [id, level] : battleLevelInfoMap) {
        if (level && level->expectedMainRoleLevel == n + 1 && level->diffLevel == 1 && !level->isTrial) {
            matching = level;
            break;
        }
    }

    // The book: one of the whole books, at a level that follows the robot's.
    SkillBookInfo* book = nullptr;
    if (!wholeSkillBookIdArray.empty()) {
        const int count = std::min<int>(kRobotBooksPerDraw, static_cast<int>(wholeSkillBookIdArray.size()));
        book =
            getOneSkillBookConstInfoWithConstId(wholeSkillBookIdArray[static_cast<std::size_t>(draw(count))]);
        // Integer division raises the book one level for every four steps: n = 0 gives 1, n = 7
        // gives 3 and n = 29 gives 8.
        if (book) book->curLevel = (n + 1) / 4 + 1;
    }

    SkinInfo skin;
    std::string* parts[] = {&skin.body, &skin.leg, &skin.arm};
    // Draws of 30 to 99, about 70 in 100, pick a family for each part separately; the rest dress
    // all three parts from one family. The parts array follows the item numbering: 1 body, 2 leg,
    // 3 arm. A part whose item is not configured keeps its initial value.
    if (draw(100) > 29) {
        for (int part = 1; part <= 3; ++part) {
            const int family = draw(kSkinFamilies) + 1;
            if (getOneGameItemInfoFromTotalMap(skinItemId(family, part)))
                *parts[part - 1] = std::to_string(family);
        }
    } else {
        const int family = draw(kSkinFamilies) + 1;
        for (int part = 1; part <= 3; ++part)
            if (getOneGameItemInfoFromTotalMap(skinItemId(family, part)))
                *parts[part - 1] = std::to_string(family);
    }

    // A weapon only when the player owns the book's own: one of the same family.
    std::string weapon;
    if (book && !book->defaultWeaponItemId.empty() &&
        getOneOwnedGameItemInfoWithId(book->defaultWeaponItemId)) {
        if (const GameItemInfo* own = getOneGameItemInfoFromTotalMap(book->defaultWeaponItemId)) {
            std::vector<std::string> family;
            for (const auto& [id, item] : totalGameItemInfoMap)
                if (item && item->category == "weapon" && item->type == own->type) family.push_back(id);
            // An empty family leaves the weapon id empty, and equippedDropList then adds no entry
            // for it.
            if (!family.empty())
                weapon = family[static_cast<std::size_t>(draw(static_cast<int>(family.size())))];
        }
    }

    const int base = matching ? 1200 : 1000;
    const int r = draw(100);
    Json::Value robot(Json::objectValue);
    for (const char* key : {"uuid", "id", "name"})
        robot[key] = GM::jsonMember(srcData, key);
    robot["curExp"] = Json::Int64(exp);
    // The factor runs from 0.6 at r = 0 to 1.491 at r = 99, so a base of 1000 yields 600 to about
    // 1491 coins, cut to whole ones.
    robot["coin"] = static_cast<int>(base * (r / 100.0 * 0.9 + 0.6));
    robot["usingSkillBookConstId"] = book ? book->id : std::string();
    robot["skinInfo"] = skin.getJsonData();
    Json::Value books(Json::objectValue);
    if (book) books[book->id] = book->getJsonData();
    robot["skillBookInfoMap"] = books;
    robot["usingWeaponConstId"] = weapon;
    robot["possibleDropItemsJsonData"] = equippedDropList(book, weapon, skin);
    return robot;
}

void PlayerInfo::generateRobotInfoFiles() {
    GM::GameManager* man = GM::GameManager::sharedManager();
    // Writes robotPlayer0.json to robotPlayer199.json, each with its own draw; another run uses
    // the same names again.
    for (int i = 0; i < kRobotFiles; ++i) {
        Json::Value robot = generateRobotInfo();
        char fileName[32];
        std::snprintf(fileName, sizeof fileName, "robotPlayer%d.json", i);
        man->saveJsonDataToFile(fileName, robot);
    }
}
