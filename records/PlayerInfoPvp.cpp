// The profile's side of the asynchronous PvP mode: the own fighter's description for the game server, the
// friend challenge and its reply, the entry into the PvP battle and the PvP HP record.
#include <json/value.h>

#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "core/LoadingView.h"
#include "core/Local.h"
#include "core/NetWork.h"
#include "core/Platform.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "engine/UserDefault.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

namespace {

// A reply that names nobody: null, or an array or object without elements. Anything that is not an object
// cannot describe a fighter either.
bool namesNoOpponent(const Json::Value& data) {
    return !data.isObject() || data.empty();
}

constexpr const char* kPkRequestLevelId = "pkLevel_0001";
constexpr float kSlideInSeconds = 0.5f;
constexpr int kPkRequestCoins = 500;
constexpr double kEquippedDropProb = 10;

} // namespace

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
    if (!token.empty()) {
        kv->setStringForKey(kPushTokenKey, token);
        kv->flush();
    } else {
        token = kv->getStringForKey(kPushTokenKey, "");
    }
    if (!token.empty()) description["token"] = token;
    return GM::GameManager::getStringWithJsonData(description);
}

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
    pkOpponentData = data;
    enterPVPGameScene(false);
}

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
    level->isPkLevel = true;
    if (engine::Scene* battle = getSceneWithBattleLevelInfo(level))
        engine::Director::getInstance()->replaceScene(battle);
}

void PlayerInfo::restorePkHp() {
    pkCurHP = pkMaxHP;
    pkHPRecoverLeftTime = 0;
    pkFullHpTime = GM::GameManager::sharedManager()->getCurrentTime();
}

void PlayerInfo::addOneItemDataToItemListIfNeeded(Json::Value& list, const std::string& itemId, double prob) {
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
    spendCoin(kPkRequestCoins);
}

Json::Value PlayerInfo::getCurEquippedGameItemsJsonData() const {
    Json::Value items(Json::arrayValue);
    if (usingSkillBook) {
        addOneItemDataToItemListIfNeeded(items, getGameItemIdWithRealItemId(usingSkillBook->id),
                                         kEquippedDropProb);
        addOneItemDataToItemListIfNeeded(items, getCurUsingWeaponConstIdWithSkillBookInfo(usingSkillBook),
                                         kEquippedDropProb);
    }
    addOneItemDataToItemListIfNeeded(items, getGameItemIdWithRealItemId(skinInfo.arm + "_arm"),
                                     kEquippedDropProb);
    addOneItemDataToItemListIfNeeded(items, getGameItemIdWithRealItemId(skinInfo.body + "_body"),
                                     kEquippedDropProb);
    addOneItemDataToItemListIfNeeded(items, getGameItemIdWithRealItemId(skinInfo.leg + "_leg"),
                                     kEquippedDropProb);
    Json::Value out(Json::objectValue);
    out["itemList"] = items;
    out["maxDropNum"] = 2;
    return out;
}

std::string PlayerInfo::sendSelfPkInfo() const {
    Json::Value info(Json::objectValue);
    for (const char* key : {"uuid", "id", "curExp", "name", "usingSkillBookConstId",
                            "lastUsedQuanSkillBookId", "featureUnlockedCustomDataMap", "skinInfo"})
        info[key] = GM::jsonMember(srcData, key);
    Json::Value books(Json::objectValue);
    if (usingSkillBook) {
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
