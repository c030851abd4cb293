// The profile's battle levels: lookups, the enemy power table by difficulty, the refresh of every level's
// reward hints and reward lists, the current level and the battle-level sequence, the map scenes and their
// floors, entering a tower battle, and the level-up table queries.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "core/Platform.h"
#include "core/RandomShuffle.h"
#include "core/SceneRegistry.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/PlayerInfo.h"
#include "records/ProfileFighter.h"
#include "records/RunningBattle.h"

using GM::GameManager;

namespace {

// One set of arguments for getBattlePowerWithArgs: role level, skill book level and weapon.
struct PowerProbe {
    int level;
    int bookLevel;
    const char* weaponId;
};
// The low and high battle power of the player's role for difficulties 1..3.
constexpr PowerProbe kLowProbe[3] = {{1, 1, ""}, {10, 3, ""}, {15, 5, ""}};
constexpr PowerProbe kHighProbe[3] = {{40, 8, ""}, {50, 10, "item_staff_0005"}, {60, 10, "item_sword_0009"}};
// The range is cut into 49 equal steps, so base + 49 * delta gives the high power again. A low of
// 100 and a high of 590 make a delta of 10.
constexpr float kPowerSteps = 49.f;
constexpr const char* kPowerRoleId = "role_main_0001";

} // namespace

BattleLevelInfo* PlayerInfo::getOneBattleLevelInfoWithId(const std::string& id) const {
    auto it = battleLevelInfoMap.find(id);
    return it == battleLevelInfoMap.end() ? nullptr : it->second.get();
}

// Fills the base and step that getBattlePowerBase and getBattlePowerDelta return, so it has to run
// for a difficulty before they are read. Difficulty 1 sits at index 0.
void PlayerInfo::setBattlePowerDeltaForDiffLevel(int diff) {
    if (diff < 1 || diff > 3) return; // the table holds difficulties 1..3 only
    const PowerProbe& lo = kLowProbe[diff - 1];
    const PowerProbe& hi = kHighProbe[diff - 1];
    const float low = getBattlePowerWithArgs(kPowerRoleId, lo.level, lo.bookLevel, lo.weaponId);
    const float high = getBattlePowerWithArgs(kPowerRoleId, hi.level, hi.bookLevel, hi.weaponId);
    battlePowerBase[diff - 1] = low;
    battlePowerDelta[diff - 1] = (high - low) / kPowerSteps;
}

float PlayerInfo::getBattlePowerBase(int diff) const {
    return diff >= 1 && diff <= 3 ? battlePowerBase[diff - 1] : 0.f;
}

float PlayerInfo::getBattlePowerDelta(int diff) const {
    return diff >= 1 && diff <= 3 ? battlePowerDelta[diff - 1] : 0.f;
}

// Two full passes: the hints of every difficulty 1 level are renewed before the first reward list
// is rebuilt, so no list is rebuilt while some hints are still old.
void PlayerInfo::updateAllBattleLevelsRewardItemHintInfo() {
    for (auto& [id, level] : battleLevelInfoMap)
        if (level && level->diffLevel == 1) level->updateRewardItemHintInfo();
    for (auto& [id, level] : battleLevelInfoMap)
        if (level) level->updateRewardItemArrays();
}

// ---- Lookups

namespace {

constexpr int kMaxTowerFloor = 199;
constexpr int kSceneStep = 5; // map scenes are 0, 5, 10, 15, 20
constexpr int kLastScene = 20;
// battleLose compares with greater-than, hence two losses are tolerated and the third acts.
constexpr int kLoseStreakToRebuild = 2; // a third loss in a row moves the sequence back
constexpr int kSequenceStepBack = 2;
constexpr double kExtraBattleTimeShare = 0.333;

// The tower of a map scene (0 → 1 … 20 → 5), or 0 for a value that is not a scene.
int towerForScene(int scene) {
    // Only multiples of 5 from 0 to 20 pass: scene 10 gives 10 / 5 + 1 = 3, scene 7 gives 0.
    if (scene < 0 || scene > kLastScene || scene % kSceneStep != 0) return 0;
    return scene / kSceneStep + 1;
}

bool arrayHolds(const Json::Value& array, const std::string& text) {
    if (!array.isArray()) return false;
    for (const Json::Value& v : array)
        if (GM::jsonString(v) == text) return true;
    return false;
}

} // namespace

std::string PlayerInfo::getOneBattleLevelIdWithDiffLevel(const std::string& id, int diffLevel) {
    // Difficulty 1 has no suffix; at difficulty 3 the id "a" becomes "a_3".
    if (diffLevel == 1) return id;
    return id + "_" + std::to_string(diffLevel);
}

BattleLevelInfo* PlayerInfo::getOneBattleLevelInfoWithDiffLevel(const std::string& id, int diffLevel) const {
    return getOneBattleLevelInfoWithId(getOneBattleLevelIdWithDiffLevel(id, diffLevel));
}

// Returns the first match in map order; trial levels and higher difficulties with the same
// expected level are passed over.
BattleLevelInfo* PlayerInfo::getOneBattleLevelInfoForMainRoleLevel(int level) const {
    for (const auto& [id, info] : battleLevelInfoMap)
        if (info && info->expectedMainRoleLevel == level && info->diffLevel == 1 && !info->isTrial)
            return info.get();
    return nullptr;
}

std::string PlayerInfo::getTowerLevelIdForArgs(int tower, int floor) {
    char id[200];
    // Zero padding is part of the id: tower 3, floor 12 is towerLevel_003_0012.
    std::snprintf(id, sizeof id, "towerLevel_%03d_%04d", tower, floor);
    return id;
}

int PlayerInfo::getTopFloor(int tower) const {
    auto it = towerTopFloorMap.find(tower);
    return it == towerTopFloorMap.end() ? 0 : it->second;
}

// Lists the floors of a tower that have a chest, counting up from floor 1 and ending at the first
// gap, top level or loop level.
std::vector<int> PlayerInfo::getArrayForTowerLevelWithChest(int tower) const {
    std::vector<int> floors;
    const Json::Value& table = GameManager::sharedManager()->getBattleLevelConstData();
    for (int floor = 1; floor <= kMaxTowerFloor; ++floor) {
        const std::string id = getTowerLevelIdForArgs(tower, floor);
        const BattleLevelInfo* level = getOneBattleLevelInfoWithId(id);
        if (!level) break;
        // Asks the raw level table, not the loaded record. The test stands before the break below,
        // so a chest on the top or loop floor is still listed.
        if (GM::jsonHasMember(GM::jsonMember(table, id), "chestRewardConfigJson")) floors.push_back(floor);
        if (level->isTopLevel || level->isLoopLevel) break;
    }
    return floors;
}

engine::Scene* PlayerInfo::getSceneWithBattleLevelInfo(BattleLevelInfo*) {
    // The battle layer builds itself for the profile's current battle level.
    Json::Value config;
    // Since the parameter is ignored, the wanted level must already be loaded as the current one,
    // as enterGameScene does.
    return RunningBattle::createScene(config);
}

GameScene* PlayerInfo::getRunningGameScene() const {
    return RunningBattle::fromNode(SceneRegistry::heldBattle());
}

// Null does not clear one particular scene; it releases whichever battle the registry holds at
// that moment.
void PlayerInfo::setRunningGameScene(GameScene* scene) {
    if (scene)
        SceneRegistry::holdBattle(RunningBattle::node(*scene));
    else
        SceneRegistry::releaseBattle(SceneRegistry::heldBattle());
}

// ---- The current battle level

BattleLevelInfo* PlayerInfo::loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(const std::string& id) {
    // The current level is overwritten before the check, so an unknown id leaves the profile with
    // no current level rather than the previous one.
    curBattleLevelInfo = getOneBattleLevelInfoWithId(id);
    if (!curBattleLevelInfo) return nullptr;
    curBattleLevelInfo->resetData();
    // Special levels are generated anew after the reset, and the tutorial data is loaded on top of
    // the generated content. Keep this order.
    if (curBattleLevelInfo->isSpecial) {
        curBattleLevelInfo->generateNewLevelInfoForSpecialMode();
        curBattleLevelInfo->loadTutorialDataIfNeeded();
    }
    return curBattleLevelInfo;
}

// Same path as the overload above, except that a special level is generated from the given data.
// For an ordinary level the data is dropped.
BattleLevelInfo* PlayerInfo::loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(const std::string& id,
                                                                                Json::Value data) {
    curBattleLevelInfo = getOneBattleLevelInfoWithId(id);
    if (!curBattleLevelInfo) return nullptr;
    curBattleLevelInfo->resetData();
    if (curBattleLevelInfo->isSpecial) {
        curBattleLevelInfo->generateNewLevelInfoForSpecialMode(std::move(data));
        curBattleLevelInfo->loadTutorialDataIfNeeded();
    }
    return curBattleLevelInfo;
}

void PlayerInfo::restartBattle() {
    if (!curBattleLevelInfo) return;
    // A special level is replayed with what was generated before: it is reset, but
    // generateNewLevelInfoForSpecialMode is not called. That call is the difference from
    // nextBattle.
    if (curBattleLevelInfo->isSpecial) {
        curBattleLevelInfo->resetData();
        curBattleLevelInfo->loadTutorialDataIfNeeded();
        return;
    }
    loadCurBattleLevelInfo();
}

void PlayerInfo::nextBattle() {
    if (!curBattleLevelInfo) return;
    if (curBattleLevelInfo->isSpecial) {
        curBattleLevelInfo->resetData();
        curBattleLevelInfo->generateNewLevelInfoForSpecialMode();
        curBattleLevelInfo->loadTutorialDataIfNeeded();
        return;
    }
    // Does not advance by itself: it loads the level at curBattleLevelIndex, which
    // loadNextBattleLevel moves.
    loadCurBattleLevelInfo();
}

void PlayerInfo::loadCurBattleLevelInfo() {
    // With an index outside the sequence the current level stays as it was and is not reset.
    if (curBattleLevelIndex < 0 || curBattleLevelIndex >= static_cast<int32_t>(roundBattleLevelArray.size()))
        return;
    BattleLevelInfo* level = roundBattleLevelArray[static_cast<std::size_t>(curBattleLevelIndex)];
    if (!level) return;
    curBattleLevelInfo = level;
    curBattleLevelInfo->resetData();
}

void PlayerInfo::loadNextBattleLevel() {
    // Stops at the last level of the round; starting a new round is not done here. Only the index
    // moves, so loadCurBattleLevelInfo must follow to make the level current.
    if (curBattleLevelIndex < roundLevelNum - 1) ++curBattleLevelIndex;
}

void PlayerInfo::battleWin() {}

void PlayerInfo::battleLose() {
    const bool special = curBattleLevelInfo && curBattleLevelInfo->isSpecial;
    // Losses in special levels do not add to the streak, though they still reach the save at the
    // end.
    if (!special) ++battleLoseTime;
    if (battleLoseTime > kLoseStreakToRebuild) {
        battleLoseTime = 0;
        // Goes back two places, crossing into the previous round if needed. With 10 levels per
        // round, round 2 and index 1, the index becomes -1, then 9, and the round 1. In round 1 it
        // stops at index 0.
        int index = curBattleLevelIndex - kSequenceStepBack;
        int round = curGameRound;
        if (index < 0) {
            if (round <= 1) {
                index = 0;
            } else {
                index += roundLevelNum;
                --round;
            }
            // An empty sequence has no place to go back to.
            if (index < 0) index = 0;
        }
        generateNewBattleLevelInfoArrayWithArg(round, index);
    }
    saveJsonData();
}

// Builds the play order of a round: levels with a battleOrder first, sorted, then the rest
// shuffled. The new sequence is prepared in locals, because the old one is still read for its boss
// ids before it is replaced.
void PlayerInfo::generateNewBattleLevelInfoArrayWithArg(int round, int index) {
    roundLevelNum = 0;
    curGameRound = round;
    curBattleLevelIndex = index;

    std::vector<BattleLevelInfo*> ordered;
    std::vector<BattleLevelInfo*> free;
    for (const auto& [id, level] : battleLevelInfoMap) {
        if (!level || level->isSpecial) continue;
        // Counts both groups, so roundLevelNum equals the length of the finished sequence.
        ++roundLevelNum;
        (level->battleOrder == 0.f ? free : ordered).push_back(level.get());
    }
    // Stable, so levels that compare equal keep their map order and the ordered part comes out the
    // same each time. The shuffled part differs on every rebuild, even for the same round.
    std::stable_sort(ordered.begin(), ordered.end(), battleLevelInfoComp);
    GM::shuffleWithRandom(free);

    std::vector<BattleLevelInfo*> sequence;
    std::vector<std::unique_ptr<BattleLevelInfo>> owned;
    if (round <= 1 || ordered.empty()) {
        sequence = ordered;
    } else {
        // Later rounds repeat the last ordered level's configuration at every ordered position.
        const BattleLevelInfo* last = ordered.back();
        // A level the table lacks falls back to the record's own mirror, so the copies have a
        // configuration in either case.
        const Json::Value& tableEntry =
            GM::jsonMember(GameManager::sharedManager()->getBattleLevelConstData(), last->id);
        // The repeated levels share one copy of the entry.
        const auto entry =
            std::make_shared<const Json::Value>(tableEntry.isObject() ? tableEntry : last->mirror());
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            auto level = std::make_unique<BattleLevelInfo>();
            level->updateWithConstJsonData(entry);
            // The sequence keeps raw pointers while the unique_ptr goes to the owned list. Moving
            // a unique_ptr does not move the record, so the pointers stay valid.
            sequence.push_back(level.get());
            owned.push_back(std::move(level));
        }
    }
    // The shuffled levels are the shared records of battleLevelInfoMap, not copies, so a boss id
    // written to them below also shows in the map.
    sequence.insert(sequence.end(), free.begin(), free.end());

    if (round >= 2) {
        std::vector<std::string> bossIds;
        // Reads the outgoing sequence, whose records may belong to roundOwnedBattleLevelArray, so
        // it must run before that array is replaced. If no sequence was built before, there are no
        // ids and the bosses stay as configured.
        for (const BattleLevelInfo* level : roundBattleLevelArray)
            if (level) bossIds.push_back(level->bossId);
        GM::shuffleWithRandom(bossIds);
        // Stops at the shorter list; levels past the last id keep their own boss.
        for (std::size_t i = 0; i < bossIds.size() && i < sequence.size(); ++i)
            sequence[i]->bossId = bossIds[i];
    }

    // The current level may be one of the records about to go: it moves to the new sequence's entry.
    bool curWasOwned = false;
    // Compares addresses while the old records still exist.
    for (const auto& level : roundOwnedBattleLevelArray)
        curWasOwned = curWasOwned || level.get() == curBattleLevelInfo;
    // Destroys the copies of the previous round. Until the next line runs, roundBattleLevelArray
    // may still point at them, so nothing may read it in between.
    roundOwnedBattleLevelArray = std::move(owned);
    roundBattleLevelArray = std::move(sequence);
    if (curWasOwned) {
        // Stays null if the index falls outside the new sequence. A current level that was not one
        // of the copies is left alone.
        curBattleLevelInfo = nullptr;
        if (curBattleLevelIndex >= 0 &&
            curBattleLevelIndex < static_cast<int32_t>(roundBattleLevelArray.size()))
            curBattleLevelInfo = roundBattleLevelArray[static_cast<std::size_t>(curBattleLevelIndex)];
    }
}

void PlayerInfo::resetBattleTimeLimitData() {
    keepTimeLimitRoles = false;
    isTimeOver = false;
    battleTimeLimit = 0.f;
    timeLimitSavedRoleArray.clear();
}

// ---- Scenes and floors

bool PlayerInfo::isUnlockedScene(int scene) const {
    // Scene 0 needs no entry in the map.
    return scene == 0 || unlockedSceneMap.count(scene) > 0;
}

int PlayerInfo::getFloorForScene(int scene) const {
    auto it = unlockedSceneMap.find(scene);
    return it == unlockedSceneMap.end() || it->second < 2 ? 1 : it->second;
}

void PlayerInfo::addUnlockSceneFloor(int floor) {
    auto it = unlockedSceneMap.find(curScene);
    if (it != unlockedSceneMap.end()) {
        // A stored floor can only rise: with 5 stored, 3 changes nothing and 7 is kept. The max
        // with 1 keeps zero and negative floors out.
        if (floor >= std::max(1, it->second)) it->second = floor;
        return;
    }
    if (floor > 0) unlockedSceneMap[curScene] = floor;
}

void PlayerInfo::unlockNextScene() {
    // Does nothing on the last scene or when curScene is no map scene. From scene 10 the entry for
    // 15 is written.
    if (towerForScene(curScene) == 0 || curScene >= kLastScene) return;
    // The next scene starts over at floor 1 even when it was reached higher before; the highest floor
    // reached in each tower is kept by the battle in the key-value store.
    unlockedSceneMap[curScene + kSceneStep] = 1;
}

// ---- Entering and continuing battles

void PlayerInfo::enterGameScene() {
    GM::Platform::showBannerAd(false);
    isEnteringBattle = true;
    // When curScene is no map scene, curTower keeps its earlier value and that tower is entered.
    if (const int tower = towerForScene(curScene)) curTower = tower;
    BattleLevelInfo* level =
        loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(getTowerLevelIdForArgs(curTower, 1));
    if (!level) return;
    // Cleared on each ordinary entry, because sendBattleResultIfNeeded tells a PvP fight from an
    // ordinary one by this flag.
    level->isPkLevel = false;
    curFloor = 1;
    loseViewCountAfterDefeat = 0;
    loseViewCountAfterTimeOver = 0;
    if (engine::Scene* battle = getSceneWithBattleLevelInfo(level))
        engine::Director::getInstance()->replaceScene(battle);
}

// Prepares the profile for another floor of the current tower without creating a scene or
// replacing the running one; an unknown floor leaves curFloor unchanged.
void PlayerInfo::contineSelectBattleFloor(int floor) {
    BattleLevelInfo* level =
        loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(getTowerLevelIdForArgs(curTower, floor));
    if (!level) return;
    level->isPkLevel = false;
    curFloor = floor;
    loseViewCountAfterDefeat = 0;
    loseViewCountAfterTimeOver = 0;
}

// False means no battle is held and nothing was done. Without a main role the revival branch is
// taken.
bool PlayerInfo::continueGameIfPossible() {
    GameScene* battle = getRunningGameScene();
    if (!battle) return false;
    const MatchstickPlayer* main = RunningBattle::mainRole(*battle);
    // A fighter still standing lost on time: it gets more time; a fallen one is revived.
    if (main && ProfileFighter::curHP(*main) > 0.f && !ProfileFighter::dead(*main))
        RunningBattle::addExtraBattleTime(*battle);
    else
        RunningBattle::reviveTheMainRole(*battle);
    RunningBattle::setRunning(*battle, true);
    return true;
}

void PlayerInfo::continueGame() {
    // Only resumes the fight: no extra time, no revival, the running flag as it is.
    if (GameScene* battle = getRunningGameScene()) RunningBattle::continueGame(*battle, false);
}

void PlayerInfo::continueForNextBattle(const std::string& id) {
    GameScene* battle = getRunningGameScene();
    if (battle) {
        // The battle is stopped and its win view hidden before the level changes, and it is
        // resumed last, so it does not run on a half-switched level.
        RunningBattle::setRunning(*battle, false);
        RunningBattle::setWinViewShown(*battle, false);
    }
    // Runs even with no battle held: the level still becomes current for a scene created later.
    loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(id);
    if (!battle) return;
    RunningBattle::setLastStage(*battle, false);
    RunningBattle::continueGame(*battle, false);
}

void PlayerInfo::sendBattleResultIfNeeded() {
    // The HP record belongs to a PvP fight only: the tower floor that hosts the PvP fight is also fought as
    // an ordinary floor, and that fight leaves the record alone.
    BattleLevelInfo* level = curBattleLevelInfo;
    if (!level || level->battleMode != "pk" || !level->isPkLevel) return;
    GameScene* battle = getRunningGameScene();
    const MatchstickPlayer* main = battle ? RunningBattle::mainRole(*battle) : nullptr;
    if (!main) return;
    const double maxHp = ProfileFighter::maxHP(*main);
    pkMaxHP = static_cast<float>(maxHp);
    // Keeps 70 percent of the HP lost in the fight as damage: with a maximum of 1000 and 200 left,
    // 800 were lost and the record is 1000 - 560 = 440.
    pkCurHP = static_cast<float>(maxHp + (maxHp - static_cast<double>(ProfileFighter::curHP(*main))) * -0.7);
    // A speed of zero or less counts as 1, which avoids a division by zero. At speed 2 the 560
    // missing HP take 280.
    const double speed = pkHPRecoverSpeed > 0.f ? pkHPRecoverSpeed : 1.0;
    pkHPRecoverLeftTime = static_cast<int64_t>((static_cast<double>(pkMaxHP) - pkCurHP) / speed);
    // Stored as a point in time, so the recovery goes on without any counter being updated.
    pkFullHpTime = GameManager::sharedManager()->getCurrentTime() + pkHPRecoverLeftTime;
}

int PlayerInfo::getContinueGameGoldCost() const {
    const float order = curBattleLevelInfo ? curBattleLevelInfo->battleOrder : 0.f;
    // Rises by one for every 10 of battleOrder, fraction dropped: order 25 gives 3.5 and costs 3.
    // Without a current level, or with order 0, the cost is 1.
    return static_cast<int>(order / 10.f + 1.f);
}

float PlayerInfo::getExtraBattleTimeValue() const {
    if (!curBattleLevelInfo) return 0.f;
    // About a third of the level's limit: 90 gives roughly 29.97.
    return static_cast<float>(static_cast<double>(curBattleLevelInfo->timeLimit) * kExtraBattleTimeShare);
}

// ---- Level-up table queries

namespace {

// The first level above the player's whose entry lists `id` under `key`; 0 when none.
int firstLevelListing(int playerLevel, const char* key, const std::string& id) {
    const Json::Value& table = GameManager::sharedManager()->getLevelUpConstData();
    if (!table.isObject()) return 0;
    // The entry count serves as the highest level, so the table's keys are expected to run from
    // "1" without gaps.
    const int entries = static_cast<int>(table.size());
    // Starts above the player's level, so something listed only at levels already reached gives 0,
    // the same as an id that is listed nowhere.
    for (int level = playerLevel + 1; level <= entries; ++level)
        if (arrayHolds(GM::jsonMember(GM::jsonMember(table, std::to_string(level)), key), id)) return level;
    return 0;
}

// Collects the lists in ascending level order. An id listed at several levels appears several
// times.
std::vector<std::string> allListed(const char* key) {
    std::vector<std::string> out;
    const Json::Value& table = GameManager::sharedManager()->getLevelUpConstData();
    if (!table.isObject()) return out;
    const int entries = static_cast<int>(table.size());
    for (int level = 1; level <= entries; ++level) {
        const Json::Value& list = GM::jsonMember(GM::jsonMember(table, std::to_string(level)), key);
        if (!list.isArray()) continue;
        for (const Json::Value& v : list)
            out.push_back(GM::jsonString(v));
    }
    return out;
}

} // namespace

int PlayerInfo::getRoleLevelForNewFeatureId(const std::string& id) const {
    return firstLevelListing(getLevel(), "newFeatureIdArray", id);
}

int PlayerInfo::getRoleLevelForNewBattleLevelId(const std::string& id) const {
    return firstLevelListing(getLevel(), "unlockBattleLevelArray", id);
}

std::vector<std::string> PlayerInfo::getTotalBattleLevelIdArray() const {
    return allListed("unlockBattleLevelArray");
}

// Covers the whole table, including levels the player has already passed.
std::vector<std::string> PlayerInfo::getTotalNeedUnlockSkillIdArray() const {
    return allListed("unlockSkillIdArray");
}
