#pragma once
// One battle level: a tower floor, a floor of the endless tower, a map level, a duel, the PvP fight or a
// tutorial level. Filled from its entry of "res/battleLevelConfig.json"; holds the configuration the battle
// reads directly, the battle power that scales the enemies, the spawn roster built when a fight begins, the
// per-battle counters, and the reward, chest and entry data.
//
// The profile owns one record per level id (and per generated difficulty variant). Held by pointer, never
// copied. Main thread only.
//
// The mirror of a level is its table entry with the level's own keys written over it. The entry is kept once,
// read only, and shared by the level and its difficulty variants; `jsonData` holds only the level's own keys
// (a variant's "id" and "diffLevel", the save form's keys, anything written into it later). Read the mirror
// through configValue / hasConfigValue, or whole through mirror().
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <json/value.h>

#include "engine/RefPtr.h"
#include "records/InfoWithJsonData.h"

class BattleRoleInfo;
class GameItemInfo;
class SkillInfo;

class BattleLevelInfo final : public InfoWithJsonData {
public:
    BattleLevelInfo();
    ~BattleLevelInfo();
    BattleLevelInfo(const BattleLevelInfo&) = delete;
    BattleLevelInfo& operator=(const BattleLevelInfo&) = delete;

    // ---- Configuration and modes
    // Copies the table entry into the mirror and reads it (the level keys, the next-variant rule, the reward
    // keys), then computes the battle power.
    void updateWithConstJsonData(const Json::Value& entry);
    // The same for an entry that nothing changes any more (the table's own, shared with the table's owner):
    // the level keeps it instead of a copy.
    void updateWithConstJsonData(std::shared_ptr<const Json::Value> entry);
    // A new level as reading `base`'s mirror with "diffLevel" set to `diff` and "id" to
    // `variantId` makes it, or null when that mirror is no object. The base's configuration fields are taken
    // over rather than read again, so they must be as its entry read them (the profile makes the variants
    // right after reading the levels); the variant shares the base's table entry and reward records.
    static std::unique_ptr<BattleLevelInfo> createDifficultyVariant(const BattleLevelInfo& base,
                                                                    const std::string& variantId, int diff);
    // The mirror's member `key` (the level's own keys first, then the table entry), or null when neither has it.
    const Json::Value& configValue(std::string_view key) const;
    bool hasConfigValue(std::string_view key) const;
    // The whole mirror: a copy of the table entry with the level's own keys written over it.
    Json::Value mirror() const;
    // {"id", "winTimes", "mainRoleUseSkillBookId", "hasFinishedTutorial", "hasEarnedUnlockReward"}; the same
    // keys are written into the mirror.
    Json::Value getJsonData() override;
    // Reads the save form; a record not yet filled reads the table entry of the saved id first.
    void updateWithJsonData(Json::Value& data) override;
    // Clears the per-battle fields and refills the profile's fellow-summon and weapon-throw counts.
    void resetData();
    // Special-mode set-up: the time limit into the profile, "autoTrial" book resolved; the second form first
    // keeps `data` (the PvP opponent description) in specialModeJson.
    void generateNewLevelInfoForSpecialMode();
    void generateNewLevelInfoForSpecialMode(Json::Value data);
    void loadTutorialDataIfNeeded();
    // battlePower and scaledBattlePower from the profile's enemy power table.
    void initBattleRolesConfigData();
    void setSelfFellowsSkillBookIdArray(std::vector<std::string> ids) {
        selfFellowsSkillBookIdArray = std::move(ids);
    }
    // 1 + 0.05 × (highest enemy level - player level), clamped to 0..2; stored in difficultyFactor.
    float getDifficultyLevel();

    // ---- Roster and spawning
    // Builds the roster (PvP or tower) and marks the battle as running.
    void startBattle();
    // Releases the roster and clears its counters.
    void resetRolesToAddInfoData();
    void initSoldiersToAddIdArrayForTower();
    void dealWithRolesConfigDataForTower(const Json::Value& entry, int groupIndex);
    Json::Value addRolesInfoForInfiniteLevel();
    void configPropertyForBoss(BattleRoleInfo* role, float share);
    // The id behind a placeholder ("role_soldier_random" …), drawn from its pool; other ids unchanged. A
    // placeholder whose pool is empty comes back unchanged.
    std::string getActualRoleId(const std::string& id);
    void initRolesToAddInfoForPk();
    // A new role (one reference for the caller) from a received PvP description, or null when it is not a
    // non-empty object.
    engine::RefPtr<BattleRoleInfo> dealWithPkRoleJsonData(const Json::Value& data);
    // The kungfu book a received PvP description fights with, when the game has it; "" when it names none
    // the game knows (an unknown or newer book, or members of the wrong type).
    static std::string pkOpponentBookId(const Json::Value& data);
    // Whether the game can field the opponent a PvP description describes: without a book it knows, the
    // opponent would stand in the battle as a shadow nobody can beat.
    static bool canFieldPkOpponent(const Json::Value& data) { return !pkOpponentBookId(data).empty(); }
    void initSoldiersToAddIdArray();
    void dealWithRolesConfigData(const Json::Value& entry, int groupIndex);

    std::vector<BattleRoleInfo*> getNewSoldiersRoleInfo();
    BattleRoleInfo* getOneNewSoldierRoleInfo();
    BattleRoleInfo* getCurSoldierRoleInfoToAdd();
    bool checkIfCanSpawnNewSoldierForNormalMode(int maxOnField, BattleRoleInfo* role, int groupIndex);
    int getEnemiesToAddNum() const;
    int getAvailableRoleNumForDuel(int side) const;
    std::vector<std::string> getSelfRolesSkillBookIdArrayForDuelMode() const;
    std::vector<std::string> getEnemyRolesSkillBookIdArrayForDuelMode() const;

    // Appends a soldier to the roster; the level takes one reference.
    void addSoldierRoleInfo(BattleRoleInfo* role);
    // The boss the battle sends; the level holds one reference to it.
    void setLastBossRoleInfo(BattleRoleInfo* role);

    // ---- Rewards, chests and entry rules
    // Records of a reward table, each holding one reference the caller takes over; items the player owns are
    // left out.
    std::vector<engine::RefPtr<GameItemInfo>> getRewardItemInfoArrayWithJsonData(const Json::Value& table);
    void updateRewardItemHintInfo();
    // One reference for the caller, or null.
    engine::RefPtr<GameItemInfo> getOneValidRewardItemHintInfoIfPossible(const std::string& itemId);
    void updateRewardItemArrays();
    // The granted record (auto-released) or null.
    engine::RefPtr<GameItemInfo> earnUnlockReward();
    // The granted records (auto-released).
    std::vector<engine::RefPtr<GameItemInfo>> earnBattleReward();
    std::vector<engine::RefPtr<GameItemInfo>> earnBattleRewardForPk();
    // The chest's records, each holding one reference the caller takes over.
    std::vector<engine::RefPtr<GameItemInfo>> getChestRewardItemInfoArray();
    std::vector<engine::RefPtr<GameItemInfo>> getChestRewardItemInfoArrayForInfiniteLevel();
    // Empty when the player may enter, otherwise the message to show.
    std::string checkIfCanEnter();

    // ---- Configuration fields
    std::string id;
    std::string tutorialPackId;
    std::string mainRoleUseSkillBookId;
    int mainRoleUseSkillBookLevel = 0;
    int diffLevel = 0;
    int expectedMainRoleLevel = 1;
    std::string requireMainRoleSkillBookId;
    std::string spawnEnemyMode = "normal";
    std::string displayMode;
    std::string battleMode;
    std::string spawnEnemyPos = "random";
    std::string sceneId;
    std::string icon;
    std::vector<std::string> unlockBattleLevelIdArray;
    int needDodgeNum = 0;
    int selfRoleNum = 0;
    int enemyRoleNum = 0;
    int enemyRoleLevel = 1;
    std::vector<std::string> enemyRoleCandidateArray;
    int totalFriendSoldierNum = 0;
    int maxEnemyNum = 1;
    int maxEnemyNumVariance = 0;
    float spawnEnemyInterval = 10.f;
    std::string bossId;
    std::string name;
    float diffFac = 1.f;
    float battleOrder = 0.f;
    bool isSpecial = false;
    bool isTrial = false;
    bool isTopLevel = false;
    bool isLoopLevel = false;
    bool isInfiniteLevel = false;
    bool disableMainRoleAttack = false;
    bool winIfTimeOver = false;
    int mainRoleThrowingWeaponNum = 0;
    float timeLimit = 0.f;
    int totalSoldierNum = 0;
    int totalSoldierWithThrowingWeaponNum = 0;
    int spawnMultiSoldierTimes = 0;
    int bossLevel = 1;
    int soldierLevel = 1;

    // ---- Derived and set fields
    std::string displayName;
    float battlePower = 0.f;
    float scaledBattlePower = 0.f;
    float difficultyFactor = 1.f;
    Json::Value specialModeJson;
    bool isPkLevel = false;
    std::vector<std::string> selfFellowsSkillBookIdArray;
    int winTimes = 0;
    bool hasFinishedTutorial = false;

    // ---- Per-battle fields (cleared by resetData)
    bool hasDroppedEquippedItems = false;
    int itemHintNum = 0;
    int dodgedThrowingWeaponNum = 0;
    float byTimeSpawnCountdown = 0.f;
    int battleResult = 0; // 0 undecided, 1 won, 2 lost
    int duelEnemiesSentNum = 0;
    bool hasBossBeenSent = false;
    // The skill-training log entry a fighter opens and fills while it logs a skill exchange.
    struct SkillTrainLogEntry {
        bool isOpen = false;
        SkillInfo* selfSkill = nullptr;  // not owned
        SkillInfo* enemySkill = nullptr; // not owned
        std::string selfRoleId;
        std::string enemyRoleId;
        int hitCount = 0;
        int getHitCount = 0;
        bool succeeded = false;
        // Lowered by the damage the other side deals while the log runs.
        float selfValue = 0.f;
        float enemyValue = 0.f;
    };
    SkillTrainLogEntry skillTrainLog;
    float battleTime = 0.f; // not reset

    // ---- Roster fields
    // Every level draws from the same two soldier pools, which nothing changes: each refers to the one list.
    const std::vector<std::string>& soldierIdPool;
    const std::vector<std::string>& eliteSoldierIdPool;
    std::vector<std::string> bossFellowIdPool;
    std::vector<std::string> bossEliteFellowIdPool;
    std::vector<engine::RefPtr<BattleRoleInfo>> soldiersToAddArray;
    std::vector<engine::RefPtr<BattleRoleInfo>> bossesToAddArray;
    int soldierToAddIndex = 0;
    int soldiersToAddNum = 0;
    int bossesToAddNum = 0;
    int enemiesOnFieldNum = 0;
    int throwingWeaponSoldiersLeft = 0;
    int multiSpawnTimesLeft = 0;
    engine::RefPtr<BattleRoleInfo> lastBossRoleInfo; // also when it is an entry of bossesToAddArray
    BattleRoleInfo* pkRoleInfo = nullptr;            // an entry of bossesToAddArray; not owned here
    std::map<std::string, std::string> pkRoleData;   // "uid", "token", "lev", "name"

    // ---- Reward fields
    std::vector<engine::RefPtr<GameItemInfo>> firstWinRewardItemArray;
    std::vector<engine::RefPtr<GameItemInfo>> normalWinRewardItemArray;
    int firstWinMaxDropNum = 0;
    int normalWinMaxDropNum = 0;
    std::string unlockReward;
    std::string fixedItemRewardHint;
    std::string itemRewardHint;
    bool hasEarnedUnlockReward = false;
    engine::RefPtr<GameItemInfo> unlockRewardItem;
    engine::RefPtr<GameItemInfo> fixedRewardHintItem;
    engine::RefPtr<GameItemInfo> rewardHintItem;

private:
    const Json::Value* findConfigValue(std::string_view key) const;
    // The next-variant rule: appends the id of the next difficulty variant to the unlock list.
    void appendNextVariantId();
    void readRewardConfig(const Json::Value& entry);
    // What readRewardConfig reads, taken over from a level that read the same reward keys.
    void copyRewardConfig(const BattleLevelInfo& from);
    void releaseRewardRecords();

    std::shared_ptr<const Json::Value> m_tableEntry; // null until the level reads an entry
};

// Sort order of the profile's level lists: by battleOrder.
bool battleLevelInfoComp(BattleLevelInfo* a, BattleLevelInfo* b);
