// The battle level's configuration and modes: reading the table entry, the battle power, the save form, the
// per-battle reset, special modes, the tutorial hook and the difficulty factor.
#include "records/BattleLevelInfo.h"

#include <algorithm>
#include <cstdio>

#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "core/Local.h"
#include "records/BattleRoleInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"

using GM::GameManager;

namespace {

constexpr int kSoldierPoolSize = 6;
constexpr int kEliteSoldierPoolSize = 8;
constexpr int kHighestDiffLevel = 3;

// Every level has the same two soldier pools; they are formatted once, not for each of the hundreds of levels
// built during the boot.
std::vector<std::string> makeIdPool(const char* format, int size) {
    std::vector<std::string> pool;
    pool.reserve(static_cast<std::size_t>(size));
    char roleId[64];
    for (int i = 1; i <= size; ++i) {
        std::snprintf(roleId, sizeof roleId, format, i);
        pool.emplace_back(roleId);
    }
    return pool;
}

const std::vector<std::string>& defaultSoldierIdPool() {
    static const std::vector<std::string> pool = makeIdPool("role_soldier_%04d", kSoldierPoolSize);
    return pool;
}

const std::vector<std::string>& defaultEliteSoldierIdPool() {
    static const std::vector<std::string> pool = makeIdPool("role_soldier_elite_%04d", kEliteSoldierPoolSize);
    return pool;
}

// The level keys of a table entry. An entry is read in one pass over its members (the boot builds a few
// hundred levels in one frame); every key writes only its own field, so the order of reading does not matter,
// and the rules that combine fields run after the pass.
const GM::JsonFieldTable<BattleLevelInfo>& levelKeys() {
    using L = BattleLevelInfo;
    static const GM::JsonFieldTable<L> table{
        {"id", &L::id},
        {"tutorialPackId", &L::tutorialPackId},
        {"mainRoleUseSkillBookId", &L::mainRoleUseSkillBookId},
        {"mainRoleUseSkillBookLevel", &L::mainRoleUseSkillBookLevel},
        {"diffLevel", &L::diffLevel},
        {"expectedMainRoleLevel", &L::expectedMainRoleLevel},
        {"requireMainRoleSkillBookId", &L::requireMainRoleSkillBookId},
        {"spawnEnemyMode", &L::spawnEnemyMode},
        {"displayMode", &L::displayMode},
        {"battleMode", &L::battleMode},
        {"spawnEnemyPos", &L::spawnEnemyPos},
        {"sceneId", &L::sceneId},
        {"icon", &L::icon},
        {"unlockBattleLevelIdArray", &L::unlockBattleLevelIdArray},
        {"needDodgeNum", &L::needDodgeNum},
        {"selfRoleNum", &L::selfRoleNum},
        {"enemyRoleNum", &L::enemyRoleNum},
        {"enemyRoleLevel", &L::enemyRoleLevel},
        {"enemyRoleCandidateArray", &L::enemyRoleCandidateArray},
        {"totalFriendSoldierNum", &L::totalFriendSoldierNum},
        {"maxEnemyNum", &L::maxEnemyNum},
        {"maxEnemyNumVariance", &L::maxEnemyNumVariance},
        {"spawnEnemyInterval", &L::spawnEnemyInterval},
        {"bossId", &L::bossId},
        {"name", &L::name},
        {"diffFac", &L::diffFac},
        {"battleOrder", &L::battleOrder},
        {"isSpecial", &L::isSpecial},
        {"isTrial", &L::isTrial},
        {"isTopLevel", &L::isTopLevel},
        {"isLoopLevel", &L::isLoopLevel},
        {"isInfiniteLevel", &L::isInfiniteLevel},
        {"disableMainRoleAttack", &L::disableMainRoleAttack},
        {"winIfTimeOver", &L::winIfTimeOver},
        {"mainRoleThrowingWeaponNum", &L::mainRoleThrowingWeaponNum},
        {"timeLimit", &L::timeLimit},
        {"totalSoldierNum", &L::totalSoldierNum},
        {"totalSoldierWithThrowingWeaponNum", &L::totalSoldierWithThrowingWeaponNum},
        {"spawnMultiSoldierTimes", &L::spawnMultiSoldierTimes},
        {"bossLevel", &L::bossLevel},
        {"soldierLevel", &L::soldierLevel},
    };
    return table;
}

} // namespace

BattleLevelInfo::BattleLevelInfo()
    : soldierIdPool(defaultSoldierIdPool()), eliteSoldierIdPool(defaultEliteSoldierIdPool()) {
    resetData();
}

BattleLevelInfo::~BattleLevelInfo() {
    resetRolesToAddInfoData();
    releaseRewardRecords();
}

void BattleLevelInfo::updateWithConstJsonData(const Json::Value& entry) {
    updateWithConstJsonData(std::make_shared<const Json::Value>(entry));
}

void BattleLevelInfo::updateWithConstJsonData(std::shared_ptr<const Json::Value> entry) {
    // The level's own keys go with its previous entry: the mirror becomes the new entry as it stands.
    m_tableEntry = entry ? std::move(entry) : std::make_shared<const Json::Value>();
    jsonData = Json::Value();
    levelKeys().read(*this, *m_tableEntry);
    if (spawnEnemyMode.empty()) spawnEnemyMode = "normal";
    if (spawnEnemyPos.empty()) spawnEnemyPos = "random";
    appendNextVariantId();
    displayName = GM::Local::localString(name);

    readRewardConfig(*m_tableEntry);
    hasConstData = true;
    initBattleRolesConfigData();
}

void BattleLevelInfo::appendNextVariantId() {
    // A difficulty variant unlocks the next one: "<id>_2" from difficulty 1, "<base>_3" from difficulty 2.
    if (diffLevel == 0 || diffLevel + 1 > kHighestDiffLevel) return;
    std::string base = id;
    if (diffLevel >= 2 && base.size() >= 2) base.resize(base.size() - 2);
    char next[256];
    std::snprintf(next, sizeof next, "%s_%d", base.c_str(), diffLevel + 1);
    unlockBattleLevelIdArray.emplace_back(next);
}

BattleLevelInfo* BattleLevelInfo::createDifficultyVariant(const BattleLevelInfo& base,
                                                          const std::string& variantId, int diff) {
    const bool ownKeys = !base.jsonData.isNull();
    if (ownKeys ? !base.jsonData.isObject() : !(base.m_tableEntry && base.m_tableEntry->isObject()))
        return nullptr;
    auto* variant = new BattleLevelInfo();
    if (ownKeys) {
        // Keys of the base's own may be configuration keys its fields were not read from: the variant reads
        // the whole mirror.
        Json::Value entry = base.mirror();
        entry["diffLevel"] = diff;
        entry["id"] = variantId;
        variant->updateWithConstJsonData(entry);
        return variant;
    }
    // The entry differs from the base's in "id" and "diffLevel" only, so every field reads as the base's but
    // those two and the unlock list, whose last id the base's difficulty may have added.
    levelKeys().copyFields(*variant, base);
    variant->m_tableEntry = base.m_tableEntry;
    variant->jsonData = Json::Value(Json::objectValue);
    variant->jsonData["diffLevel"] = diff;
    variant->jsonData["id"] = variantId;
    variant->id = variantId;
    variant->diffLevel = diff;
    if (base.diffLevel != 0 && base.diffLevel + 1 <= kHighestDiffLevel)
        variant->unlockBattleLevelIdArray.pop_back();
    variant->appendNextVariantId();
    variant->displayName = base.displayName;

    variant->copyRewardConfig(base);

    variant->hasConstData = true;
    variant->initBattleRolesConfigData();
    return variant;
}

const Json::Value* BattleLevelInfo::findConfigValue(std::string_view key) const {
    if (const Json::Value* own = GM::jsonFind(jsonData, key)) return own;
    return m_tableEntry ? GM::jsonFind(*m_tableEntry, key) : nullptr;
}

const Json::Value& BattleLevelInfo::configValue(std::string_view key) const {
    static const Json::Value kNull;
    const Json::Value* found = findConfigValue(key);
    return found ? *found : kNull;
}

bool BattleLevelInfo::hasConfigValue(std::string_view key) const {
    return findConfigValue(key) != nullptr;
}

Json::Value BattleLevelInfo::mirror() const {
    if (jsonData.isNull()) return m_tableEntry ? *m_tableEntry : Json::Value();
    // Writing keys into an entry that is no object replaced it with an object of those keys alone.
    if (!jsonData.isObject() || !m_tableEntry || !m_tableEntry->isObject()) return jsonData;
    Json::Value whole = *m_tableEntry;
    for (auto it = jsonData.begin(); it != jsonData.end(); ++it)
        whole[it.name()] = *it;
    return whole;
}

void BattleLevelInfo::initBattleRolesConfigData() {
    // The power table covers difficulties 1..3; a level outside them (difficulty 0: no variants) gets no
    // table power rather than a read past the table.
    const PlayerInfo* p = GM::profile();
    const float base = p ? p->getBattlePowerBase(diffLevel) : 0.f;
    const float step = p ? p->getBattlePowerDelta(diffLevel) : 0.f;
    battlePower = base + step * static_cast<float>(static_cast<int>(battleOrder));
    scaledBattlePower = battlePower * diffFac;
}

Json::Value BattleLevelInfo::getJsonData() {
    Json::Value form(Json::objectValue);
    form["id"] = id;
    form["winTimes"] = winTimes;
    form["mainRoleUseSkillBookId"] = mainRoleUseSkillBookId;
    form["hasFinishedTutorial"] = hasFinishedTutorial;
    form["hasEarnedUnlockReward"] = hasEarnedUnlockReward;
    if (!jsonData.isObject()) jsonData = Json::Value(Json::objectValue);
    for (const auto& key : form.getMemberNames())
        jsonData[key] = form[key];
    return form;
}

void BattleLevelInfo::updateWithJsonData(Json::Value& data) {
    GameManager::mySetStringValueWithJsonData(id, data, "id");
    if (!hasConstData) {
        const Json::Value& entry =
            GM::jsonMember(GameManager::sharedManager()->getBattleLevelConstData(), id);
        if (entry.isObject()) {
            const std::string savedId = id;
            updateWithConstJsonData(entry);
            id = savedId;
        }
    }
    GameManager::mySetIntValueWithJsonData(&winTimes, data, "winTimes");
    GameManager::mySetStringValueWithJsonData(mainRoleUseSkillBookId, data, "mainRoleUseSkillBookId");
    GameManager::mySetBoolValueWithJsonData(&hasFinishedTutorial, data, "hasFinishedTutorial");
    GameManager::mySetBoolValueWithJsonData(&hasEarnedUnlockReward, data, "hasEarnedUnlockReward");
    getJsonData();
}

void BattleLevelInfo::resetData() {
    hasDroppedEquippedItems = false;
    itemHintNum = 0;
    hasBossBeenSent = false;
    skillTrainLog.isOpen = false;
    battleResult = 0;
    soldierToAddIndex = 0;
    byTimeSpawnCountdown = 0.f;
    duelEnemiesSentNum = 0;
    dodgedThrowingWeaponNum = 0;
    if (PlayerInfo* p = GM::profile()) {
        p->summonFellowNumLeft = p->maxSummonFellowNum;
        p->throwWeaponNumLeft =
            mainRoleThrowingWeaponNum != 0 ? mainRoleThrowingWeaponNum : p->maxThrowWeaponNum;
    }
}

void BattleLevelInfo::generateNewLevelInfoForSpecialMode() {
    if (timeLimit > 0.f) {
        if (PlayerInfo* p = GM::profile()) {
            p->battleTimeLimit = timeLimit;
            p->timeLimitLeftTime = timeLimit;
            p->timeLimitFinishLevelId = GM::jsonString(configValue("timeLimitFinishLevelId"));
        }
    }
    if (mainRoleUseSkillBookId == "autoTrial") mainRoleUseSkillBookId = "whole_book_0001_1";
}

void BattleLevelInfo::generateNewLevelInfoForSpecialMode(Json::Value data) {
    specialModeJson = std::move(data);
    generateNewLevelInfoForSpecialMode();
}

void BattleLevelInfo::loadTutorialDataIfNeeded() {
    if (tutorialPackId.empty() || hasFinishedTutorial) return;
    if (PlayerInfo* p = GM::profile()) p->initTutorialInfoArray(tutorialPackId, "whole_book_0001");
}

float BattleLevelInfo::getDifficultyLevel() {
    const int highest = std::max({bossLevel, soldierLevel, enemyRoleLevel});
    const PlayerInfo* p = GM::profile();
    const int playerLevel = p ? p->getLevel() : 1;
    difficultyFactor = std::clamp(1.f + 0.05f * static_cast<float>(highest - playerLevel), 0.f, 2.f);
    return difficultyFactor;
}

bool battleLevelInfoComp(BattleLevelInfo* a, BattleLevelInfo* b) {
    return a->battleOrder < b->battleOrder;
}
