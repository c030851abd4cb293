#pragma once
// The player profile: everything the game remembers about the player between runs, and the state of the
// current battle that the battle, the fighters and the screens share. One instance, owned by the
// configuration manager (GM::GameManager::initPlayerInfo).
//
// It keeps the whole save document "playerInfo.json" in memory (srcData) and mirrors typed fields out of it;
// saving writes the fields back into that object and stores it enciphered in the writable directory. Keys
// that no field mirrors ("record", "skinArray", "skillDropProbMap", ...) live only in the document and
// survive every save.
//
// Sources by concern: PlayerInfo.cpp (data model and save document), PlayerInfoLoading.cpp (the boot's staged
// loading and the new user), PlayerInfoBooks.cpp (kungfu books), PlayerInfoItems.cpp (items and skins),
// PlayerInfoLevels.cpp (battle levels and the enemy power table), PlayerInfoFighter.cpp (what the fighters
// and their role records ask), PlayerInfoCurrency.cpp (gold, coins and experience), PlayerInfoHP.cpp (the HP
// between battles), PlayerInfoPackages.cpp (the shop's goods and the hub's texts), PlayerInfoPvp.cpp (the
// asynchronous PvP mode), PlayerInfoTutorial.cpp (tutorials, guide steps, skill training and usage).
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "core/OpInfoStruct.h"
#include "engine/RefPtr.h"
#include "records/ProfileFighter.h"
#include "records/SkinInfo.h"

class BattleLevelInfo;
class BattleRoleInfo;
class GameItemInfo;
class GameScene;
class MatchstickPlayer;
class SkillBookInfo;
class SkillInfo;
class TutorialInfo;

namespace engine {
class Scene;
}

class PlayerInfo {
public:
    PlayerInfo();
    virtual ~PlayerInfo();
    PlayerInfo(const PlayerInfo&) = delete;
    PlayerInfo& operator=(const PlayerInfo&) = delete;

    // ---- Handlers and binding flags
    using LevelupHandler = std::function<void(int)>;
    using KungfuChangeHandler = std::function<void(SkillBookInfo*)>;
    virtual LevelupHandler getLevelupHandler() const { return levelupHandler; }
    virtual void setLevelupHandler(LevelupHandler handler) { levelupHandler = std::move(handler); }
    virtual KungfuChangeHandler getKungfuChangeHandler() const { return kungfuChangeHandler; }
    virtual void setKungfuChangeHandler(KungfuChangeHandler handler) {
        kungfuChangeHandler = std::move(handler);
    }
    virtual bool getBindFacebook() const { return hasBindFacebook; }
    virtual void setBindFacebook(bool bound) { hasBindFacebook = bound; }
    virtual bool getBindWechat() const { return hasBindWechat; }
    virtual void setBindWechat(bool bound) { hasBindWechat = bound; }

    // ---- Data model and save document
    // The save document, enciphered in the writable directory.
    static constexpr const char* kSaveFileName = "playerInfo.json";
    // Where an unreadable save document is kept aside before the profile starts afresh.
    static constexpr const char* kDamagedSaveFileName = "playerInfo.json.damaged";

    // Resets the identity, currencies, counters, HP and battle values (not the name, scene, skin, maps, lists
    // or documents); releases the data fighter.
    void initData();
    // Writes the 43 mirrored keys into srcData and stores it as "playerInfo.json". A failed store leaves the
    // previous file whole.
    void saveJsonData();
    // Restores the fields from srcData, builds the data fighter and recomputes the PvP HP values.
    void loadDataFromPlayerJson();
    // unlockedSceneMap as {"<scene>": floor}.
    Json::Value getUnlockedSceneJson() const;
    // Merges such a form into unlockedSceneMap (a name without leading digits counts as scene 0).
    void parseUnlockedSceneJson(Json::Value form);
    // False for an empty id, or one containing "unknown" or "9774d56d682e549c" in any case.
    static bool uuidIsValid(std::string uuid);
    Json::Value& getsrcData() { return srcData; }
    Json::Value& getRecordData() { return srcData["record"]; }
    Json::Value& getSkinComponentsData() { return srcData["skinArray"]; }
    void removePlayerInfoFile();
    // The writable directory followed by "specialBattle.mp4" (video) or "specialBattle.png".
    std::string getSelectedLevelRecordFilePath(bool video, bool unused1, bool unused2) const;
    // The player's uid: the restored or saved uuid, or the device id while that is not valid.
    std::string getUUID() const;
    MatchstickPlayer* getDataPlayer() const { return dataPlayer.get(); }

    // ---- Staged loading and new user
    void initSkillBookConstData();
    // One more skill-book configuration entry per call.
    void loadSkillBookConstDataStep(int unused);
    // The configured book of that id, cached (and filled from the configuration) on first use.
    SkillBookInfo* cacheSkillBookConstInfo(const std::string& id);
    // Numbered boot steps 0..20; only 2..9 do anything.
    void loadJsonDatasStep(int step);
    void initGameItemConstData();
    void initBattleLevelInfoData();
    void createInitSKillBooksDataForNewUser();
    void initSkillTrainingDataForNewUser();
    void loadAniamtionCache(int index);
    void initSkillBookAnimCacheWithIndex(int index);
    void addSpineAnimCacheWithSkillBookId(const std::string& bookId);
    void initSkillBookAnimCache();
    // Reloads "playerInfo.json" (a new user is set up and saved when it cannot be read), then restores.
    void loadPlayerCustomJsonData();
    void loadConstJsonData();
    void loadJsonData();
    void updatePkStatusData();
    void setLocalGameData();
    void addDefaultSkinForNewUser();
    void generateNewBattleLevelInfoArray() {}
    void setBattleMapUnlockValue(const std::string&, bool) {}
    // The highest floor number among the battle-level ids of each tower; shared by every profile.
    static std::map<int, int> towerTopFloorMap;

    // ---- Currencies and experience
    // The player's level, from the experience (levels 1 to 70).
    int getLevel() const;
    void addGold(int n);
    void addCoin(int n);
    // Gold: a stored 999999 or more reads (and is stored) as 100. Gains play the gold sound and never
    // overflow; nothing here saves.
    int getGold();
    // Pays n (counted, UI sound 4) and answers true; a price above the gold held is refused and changes
    // nothing.
    bool spendGold(int n);
    // A loss taken outside the menus (a PvP defeat): no counter, no sound.
    void offlineLostGold(int n);
    int getCoin() const { return coin; }
    void spendCoin(int n);
    // Takes coins down to at least 1000 (nothing at 1000 or less), then saves.
    void lostCoin(int n);
    // 1000 coins, then saves.
    void addTaskRewardCoins();
    int64_t getExp() const { return curExp; }
    // On a rise in level: the data fighter takes the new level and the level-up handler is called once, with
    // the highest level reached.
    void setExp(int64_t exp);
    void addExp(int n);
    // The experience becomes the total needed to reach `level`.
    void setLevel(int level);
    // Experience gained within the current level, and what the level needs to reach the next (at the top of
    // the table: the last level's need over itself, a full bar).
    int getExpForDisplay() const;
    int getLevelUpExpForDisplay() const;
    void updateFeatureUnlockedMapForLevel(int) {}
    bool addTreasureBox(bool, int*) { return false; }
    Json::Value openTreasureBox(int) { return Json::Value(); }

    // ---- HP between battles
    // The remaining HP, or the data fighter's maximum HP when none is left (a new player starts full).
    float getCurrentHP() const;
    // What the battle reports from the player's HP bar; not saved until the next save point.
    void saveCurrentHP(float hp, float maxHP);
    // Refill (UI sound 5): the remaining HP becomes the maximum; with a fighter, the fighter's maximum HP
    // becomes both stored values and the fighter's HP.
    void recoverFullHP(MatchstickPlayer* fighter);
    // Seconds until the HP counts as full again, never below 0.
    int64_t getHPFullTimeInterval() const;

    // ---- Kungfu books
    // The player's owned book or fragment of that id, or null.
    SkillBookInfo* getOneSkillBookWithConstId(const std::string& id) const;
    // The configured book of that id cached at boot, or null.
    SkillBookInfo* getOneSkillBookConstInfoWithConstId(const std::string& id) const;
    // A configured book the player does not own yet becomes owned (with its default weapon); null otherwise.
    SkillBookInfo* addSkillBook(const std::string& id, bool unused1, bool unused2);
    // A book whose fragments are complete becomes owned: a fresh configured record replaces the cached one
    // and the given book is stored as owned under its id (the profile takes a reference).
    void assembleSkillBook(SkillBookInfo* book);
    // An owned book becomes the book in use (the kungfu-change handler is told); others change nothing.
    void useOneSkillBookWithConstId(const std::string& id);
    // `count` random picks (with repetition) among the configured books matching the filters.
    std::vector<std::string> getSkillBookConstIdArrayForRole(int count, const std::string& requiredUser,
                                                             const std::string& weaponText,
                                                             const std::string& categoryId, bool onlyUnowned);
    std::string getOneSkillBookConstIdForRole(const std::string& requiredUser, const std::string& weaponText,
                                              const std::string& categoryId, bool onlyUnowned);
    void initSkillBookDropProbData();
    float getOneSkillBookDropProb(const std::string& id) const;
    // (D - 1 + A) × W × max HP of a data fighter of that role and level.
    float getBattlePowerWithArgs(const std::string& roleId, int level, int bookLevel,
                                 const std::string& weaponId);
    bool hasOwnedSkillbook(const std::string& id) const { return getOneSkillBookWithConstId(id) != nullptr; }
    // Every fragment "<id>_1" .. "<id>_N" of a configured whole book becomes owned.
    void addSkillBookPackage(const std::string& wholeBookId);
    // Grants the configured item and answers the owned book it stands for, or null.
    SkillBookInfo* addGameItemWithSkillBook(const std::string& itemId, bool unused);
    void useOneSkillBook(SkillBookInfo* book);
    std::string getCurUsingWeaponConstIdWithCurUsingSkillBook() const;
    // One more use of the book (a fragment counts for its whole book); ids shorter than a whole book's are
    // ignored.
    void addUsedSkillBookRecord(const std::string& id);
    void addBonusUsableSkillBookNum(int n) { bonusUsableSkillBookNum += n; }
    // The whole books the player does not own, in list order.
    std::vector<std::string> getLockedGongfuArray() const;
    // One time in ten, a random whole book the player lacks; else empty.
    std::string getOneNewlyDroppedSkillBookConstIdIfPossible() const;
    // Every configured book open to everyone becomes owned.
    void addTestBook();

    // ---- Items, weapons and skins
    GameItemInfo* getOneOwnedGameItemInfoWithId(const std::string& id) const;
    GameItemInfo* getOneGameItemInfoFromTotalMap(const std::string& id) const;
    // The owned record of that configured item (made when not owned yet).
    GameItemInfo* addOneOwnedGameItemInfoWithId(const std::string& id);
    void addSkinPackage(const std::string& packageId);
    bool hasOwnedTheSkin(const std::string& packageId);
    // Grants a reward item by its category; returns it.
    GameItemInfo* addOneRealGameItemWithItemInfo(GameItemInfo* item);
    void addOneRealGameItemWithItemId(const std::string& id);
    // The id of a reward the player can still receive from the item, or empty.
    std::string getOneValidRewardItemIdWithItemInfoIfPossible(GameItemInfo* item);
    // A configured weapon of that quality (any below 1), optionally only one the player lacks; or empty.
    std::string getOneWeaponItemIdWithArgs(int quality, bool notOwnedOnly);
    void addGameItemsForTest(const std::string& category, const std::string& type);
    void addTestColor() { addGameItemsForTest("color", ""); }
    // The weapon a book fights with: the book's "defaultWeaponItemId" (empty when the book has none or for no
    // book).
    std::string getCurUsingWeaponConstIdWithSkillBookInfo(SkillBookInfo* book) const;
    // The profile's own skin.
    SkinInfo* getSkinInfo() { return &skinInfo; }
    // Three part ids drawn from 8, 9, 11 and 13.
    SkinInfo getRandomSkinInfo() const;
    // Every part `skinId` (boss) or `skinId` + "-1".
    SkinInfo createOneSkinInfoForRole(bool isBoss, const std::string& skinId) const;
    // Item records for drops; each holds one reference the caller takes over, or null.
    engine::RefPtr<GameItemInfo>
    createOneSkillBookItemInfoWithSkillBookConstId(const std::string& bookId) const;
    engine::RefPtr<GameItemInfo> createOneWeaponItemInfoWithId(const std::string& id) const;
    engine::RefPtr<GameItemInfo> createOneSkinItemInfoWithId(const std::string& id) const;
    // An owned item of that id, of any category.
    bool hasOwendWeapon(const std::string& id) const { return getOneOwnedGameItemInfoWithId(id) != nullptr; }
    // Owned records in id order of the category and (when not empty) the type.
    std::vector<GameItemInfo*> getOwnedItemInfoArrayOfCategoryAndType(const std::string& category,
                                                                      const std::string& type) const;
    std::vector<GameItemInfo*> getOwnedWeaponItemInfoArrayOfType(const std::string& type) const;
    // Item-table records in id order of exactly that category and type, the owned record in place of each
    // table record the player owns.
    std::vector<GameItemInfo*> getTotalItemInfoArrayOfCategoryAndType(const std::string& category,
                                                                      const std::string& type) const;
    std::vector<GameItemInfo*> getTotalWeaponItemInfoArrayOfType(const std::string& type) const;
    // The greatest item id standing for `realId`, or empty.
    std::string getGameItemIdWithRealItemId(const std::string& realId) const;
    static std::vector<std::string> getWeaponTypeArray();
    // The first owned weapon of the type that is in use, or null.
    GameItemInfo* getOneUsinWeaponItemInfoOfType(const std::string& type) const;
    // The profile takes a reference when the id is new to the map.
    void addOneOwnedGameItemInfo(GameItemInfo* item);
    void addOneGameItemInfoToTotalMap(GameItemInfo* item);
    bool removeOneOwnedGameItemInfoWithId(const std::string& id);
    void setGameItemBeingUsed(const std::string& id, bool used);
    // The owned weapon becomes the only one of its type in use.
    void selectAndUseWeapon(const std::string& id);
    void addTestWeapon() { addGameItemsForTest("weapon", ""); }
    void addTestSkin() { addSkinPackage("2"); }
    void changeWeaponTest();

    // ---- Battle levels, towers and scenes
    BattleLevelInfo* getOneBattleLevelInfoWithId(const std::string& id) const;
    // Base power and step for difficulty 1..3 (others store 0).
    void setBattlePowerDeltaForDiffLevel(int diff);
    float getBattlePowerBase(int diff) const;
    float getBattlePowerDelta(int diff) const;
    // For every level in id order: reward hints of difficulty-1 levels, then the reward lists of all.
    void updateAllBattleLevelsRewardItemHintInfo();
    // curBattleLevelIndex + (curGameRound - 1) × roundLevelNum.
    int getCurBattleEnemyBonusRoleLevel() const;
    // The battle layer the profile holds while it lives: set by the layer as it is built, null once it went
    // (the scene registry's; not owned).
    GameScene* getRunningGameScene() const;
    void setRunningGameScene(GameScene* scene);
    BattleLevelInfo* getOneBattleLevelInfo(const std::string& id) const {
        return getOneBattleLevelInfoWithId(id);
    }
    // The id itself for difficulty 1, else "<id>_<diff>".
    static std::string getOneBattleLevelIdWithDiffLevel(const std::string& id, int diffLevel);
    BattleLevelInfo* getOneBattleLevelInfoWithDiffLevel(const std::string& id, int diffLevel) const;
    BattleLevelInfo* getOneBattleLevelInfoForMainRoleLevel(int level) const;
    // "towerLevel_%03d_%04d".
    static std::string getTowerLevelIdForArgs(int tower, int floor);
    int getTopFloor(int tower) const;
    // The floors of the tower that carry a chest, ascending.
    std::vector<int> getArrayForTowerLevelWithChest(int tower) const;
    // A new auto-released battle scene for the current battle level (the argument is not used).
    engine::Scene* getSceneWithBattleLevelInfo(BattleLevelInfo* level);
    // The level of that id becomes the current battle level, reset (special levels also set up their mode
    // and tutorial); null, and no current level, for an id that names none.
    BattleLevelInfo* loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(const std::string& id);
    BattleLevelInfo* loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(const std::string& id,
                                                                        Json::Value data);
    void restartBattle();
    void nextBattle();
    void loadCurBattleLevelInfo();
    void loadNextBattleLevel();
    void battleWin();
    // Three losses in a row move the battle-level sequence two places back; saves.
    void battleLose();
    void generateNewBattleLevelInfoArrayWithArg(int round, int index);
    void resetBattleTimeLimitData();
    void setSelfRolesSkillBookIdArrayForDuelMode(const std::vector<std::string>& ids) {
        selfRolesSkillBookIdArrayForDuelMode = ids;
    }
    // Scene 0 always; others once they have an entry.
    bool isUnlockedScene(int scene) const;
    int getFloorForScene(int scene) const;
    void addUnlockSceneFloor(int floor);
    // The scene after the current one starts again at floor 1 (the highest floor reached stays in the
    // key-value store).
    void unlockNextScene();
    // Floor 1 of the current scene's tower becomes the current level and the battle scene replaces the
    // running one.
    void enterGameScene();
    void contineSelectBattleFloor(int floor);
    // The continue operations act on the registered battle layer and do nothing without one.
    bool continueGameIfPossible();
    void continueGame();
    void continueForNextBattle(const std::string& id);
    // After a PvP fight: the HP record of the main fighter (maximum, what is left, when it is full again).
    void sendBattleResultIfNeeded();
    int getContinueGameGoldCost() const;
    float getExtraBattleTimeValue() const;
    // Level-up table queries (the table is never loaded: 0 and empty lists).
    int getRoleLevelForNewFeatureId(const std::string& id) const;
    int getRoleLevelForNewBattleLevelId(const std::string& id) const;
    std::vector<std::string> getTotalBattleLevelIdArray() const;
    std::vector<std::string> getTotalNeedUnlockSkillIdArray() const;
    int getLevelForNextKungfu() const { return getRoleLevelForNewFeatureId("maxUsableSkillBookNum"); }
    int getMaxKungfuCount() const { return bonusUsableSkillBookNum + 1; }
    // No feature is ever unlocked.
    int getFeatureUnlockValue(const std::string&) const { return 0; }
    void setFeatureUnlockValue(const std::string&, int) {}
    void updateFeatureUnlockDataForRoleLevelUp(int, int) {}
    int getBattleMapUnlockValue(const std::string&) const { return battleMapUnlockSwitch ? 1 : 0; }

    // ---- Tutorials
    // Empties the tutorial list.
    void initTutorialInfoArray(const std::string& packId, const std::string& bookId);
    // The game never clears `battleTutorialDone`, so every tutorial hook stays idle; a tutorial battle runs only
    // for a caller that clears it.
    bool battleTutorialIsFinished() const { return battleTutorialDone; }
    // Appends an entry (the list owns it) and answers it.
    TutorialInfo* addOneTutorialInfoWithId(const std::string& id, const std::string& packId,
                                           const std::string& text, bool flag);
    void resetTutorialData();
    void curTutorialOpFinished();
    void curTutorialFinished();
    // Marks the level's tutorial finished, pauses the computer fighters after "tutorialPack5", saves.
    void allBattleTutorialFinished();
    void enterBattleAndShowTutorialWithSkillBookId(const std::string& bookId, const std::string& packId);

    // ---- New-player guide
    // "noviceStep_<step>" = 1 in the guide document; not saved here.
    void addNovice(int step);
    bool hasFinishedNovice(int) const { return true; }

    // ---- Skill training and usage statistics
    void trainNextSkill();
    // The training document, enciphered, as "skillTrainingData.json" (never read back); then the profile.
    void saveSkillTrainingData();
    // Records in `doc` whether the first `count` skills defended against `skill`.
    void addOneSkillTrainingLogWithSkillInfoArray(Json::Value* doc, SkillInfo* skill,
                                                  const std::vector<SkillInfo*>& skills, int count,
                                                  bool success);
    Json::Value getSolutionJsonData(const Json::Value* doc, SkillInfo* skill) const;
    bool checkIfDefSkillIdArrayIsValid(const Json::Value* doc, SkillInfo* skill,
                                       const std::vector<std::string>& ids) const;
    // One timing sample (end - start) into the pair's ring of five.
    void addOneSkillTrainingLogWithSkillInfo(SkillInfo* skill, SkillInfo* other, double start, double end);
    // With three samples or more: true and the mean × 10 (10 for a mean of 0).
    bool getSkillTrainingLogScore(SkillInfo* skill, SkillInfo* other, float& score) const;
    void initOneSkillLogWithSkillInfoIfNeeded(SkillInfo* skill, const std::string& roleId);
    void addOneSkillCandidateLogWithSkillInfo(SkillInfo* skill, const std::string& roleId);
    void addOneSkillUsedLogWithSkillInfo(SkillInfo* skill, const std::string& roleId);
    void beginTimeTest();
    void endTimeTest(const std::string&) {}
    void saveJsonDataForDebug() {}
    void loadJsonDataForDebug() {}
    void addAndSaveOneDebugInfo(const std::string&, const std::string&) {}

    // ---- Kungfu packages, full-HP feature, document text, server id, clock
    static constexpr const char* kFullHPProductId = "com.tarnwillow.fullhp";
    // The gold price of a package id, 0 for any other text.
    int getKungfuPackagePrice(const std::string& packageId) const;
    // Every fragment of the package's book becomes owned and the book is marked bought; not saved here.
    void processIAPKungfuPackage(const std::string& packageId);
    bool hasKungfuPackage(const std::string& bookId) const;
    // The weapon named for a bought package's book, else empty.
    std::string getKungfuPackageWeaponID(const std::string& bookId) const;
    // "com.tarnwillow.fullhp": the permanent full-HP feature, then saves.
    void processIAPFullHPFunction(const std::string& productId);
    std::string getJsonDataString() const;
    std::string getJsonDataString(const Json::Value& value) const;
    // The document's "id" (0 when absent); set once, to an id of at least 1, then saved.
    int getServerID() const;
    void setServerID(int id);
    std::tm TimeT() const;
    // "HH:MM:SS" to minute `minute` of hour `hour` of day `dayOfYear`, plus eight hours less a second; empty
    // at second 59.
    std::string updaDrawTime(int dayOfYear, int hour, int minute) const;

    // ---- PvP (PlayerInfoPvp.cpp)
    // The own fighter's description for the game server: {"skillBook", "weapon", "skinInfo", "level", "uid",
    // "name"[, "token"]};
    // "" while no book is in use. A fresh push token is remembered under "_FCMToken_".
    std::string getPVPData();
    // A friend's challenge: the wait overlay on the hub, then "pkQuest" for that friend.
    void pkFacebookFriend(const std::string& friendUid);
    // The challenge's reply: a failure shows "网络错误", a reply without an opponent "匹配失败", an opponent
    // is kept and the PvP battle entered.
    void receivePkQuestReply(bool ok, const Json::Value& data);
    // Keeps the opponent's description for the next PvP battle.
    void preparePVPGameScene(const Json::Value& data) { pkOpponentData = data; }
    // Enters the PvP battle on "towerLevel_002_0001" against pkOpponentData; ignored while another entry is
    // under way unless forced.
    void enterPVPGameScene(bool force);
    // PvP HP full again, now.
    void restorePkHp();
    void sendStartPkRequest(const std::string& id) { pkRequestText = id; }
    void sendPkResult(bool) {}
    // Appends {"itemId", "prob"} to the array when the id is not empty.
    static void addOneItemDataToItemListIfNeeded(Json::Value& list, const std::string& itemId, double prob);
    // The items a beaten copy of the player may drop: {"itemList": [book, weapon, arm, body, leg skin items
    // that exist, "prob" 10 each], "maxDropNum": 2}.
    Json::Value getCurEquippedGameItemsJsonData() const;
    // A fixed drop list for tests: {"itemList": [...], "maxDropNum": 2}.
    Json::Value getTestEquippedGameItemsJsonData() const;
    // The longer description (save-document identity, the book in use, weapon, training log and drop list);
    // nothing is sent.
    std::string sendSelfPkInfo() const;
    // A started PvP request's reply: the "pkLevel_0001" battle slides in and costs 500 coins.
    void receiveResponseOfStartPkRequest(const std::string& text);
    // A robot opponent's description drawn from the random source (level, book, skin, weapon, coins); and 200
    // of them written as "robotPlayer%d.json" through the enciphered store.
    Json::Value generateRobotInfo();
    void generateRobotInfoFiles();
    // The drop list of a fighter with that book, weapon and skin.
    Json::Value equippedDropList(SkillBookInfo* book, const std::string& weapon, const SkinInfo& skin) const;
    static constexpr const char* kPushTokenKey = "_FCMToken_";
    static constexpr const char* kPvpLevelId = "towerLevel_002_0001";

    // ==== Fields
    // Identity, clock and document.
    std::string uuid;
    int64_t curExp = 0;
    int64_t gameTime = 0;
    int64_t loginTime = 0;
    SkinInfo skinInfo;
    int32_t coin = 0;
    int32_t gold = 0;
    Json::Value srcData;
    HeldFighter dataPlayer;
    std::string name;

    // Kungfu books.
    std::map<std::string, engine::RefPtr<SkillBookInfo>> skillBookInfoMap;      // owned books
    std::map<std::string, engine::RefPtr<SkillBookInfo>> skillBookConstInfoMap; // configured books
    SkillBookInfo* usingSkillBook = nullptr; // an entry of skillBookInfoMap; not owned here
    std::string lastUsedQuanSkillBookId;
    int32_t bonusUsableSkillBookNum = 0;
    std::map<std::string, std::unique_ptr<SkillInfo>> skillInfoCacheMap; // kept for the life of the profile
    std::map<std::string, float> skillDropProbMap;
    std::vector<std::string> wholeSkillBookIdArray;
    std::map<std::string, int32_t> usedSkillBookMap;
    // Member names of the skill-book configuration still to cache, and the next one.
    std::vector<std::string> skillBookConstDataNames;
    std::size_t skillBookConstDataIterator = 0;
    std::vector<SkillBookInfo*> newChipArray; // entries of skillBookInfoMap, not owned here

    // Items and skins.
    std::map<std::string, engine::RefPtr<GameItemInfo>> gameItemInfoMap;
    std::map<std::string, engine::RefPtr<GameItemInfo>> totalGameItemInfoMap;

    // Map, battle levels and the current battle.
    int32_t atkMode = 2;
    int32_t battleLoseTime = 0;
    std::vector<std::string> selfRolesSkillBookIdArrayForDuelMode;
    BattleLevelInfo* curBattleLevelInfo = nullptr; // not owned
    std::map<std::string, std::unique_ptr<BattleLevelInfo>> battleLevelInfoMap;
    std::vector<BattleLevelInfo*>
        roundBattleLevelArray; // table levels (round 1) or roundOwnedBattleLevelArray's
    std::vector<std::unique_ptr<BattleLevelInfo>>
        roundOwnedBattleLevelArray; // the sequence's own (rounds 2 on)
    int32_t roundLevelNum = 0;
    float battlePowerBase[3] = {0.f, 0.f, 0.f};  // difficulties 1..3
    float battlePowerDelta[3] = {0.f, 0.f, 0.f}; // difficulties 1..3
    int32_t curFloor = 1;
    int32_t curBattleLevelIndex = 0;
    int32_t curGameRound = 0;
    int32_t curTower = 1;
    // Set when the player wins a tower's top stage.
    bool towerCompleted = false;
    int32_t curWinningStreak = 0;
    std::map<int, int> unlockedSceneMap;
    int32_t curScene = 0; // the map scene: 0, 5, 10, 15 or 20
    bool isEnteringBattle = false;

    // HP and PvP.
    std::string pkRequestText;
    float pkCurHP = 0.f;
    float pkMaxHP = 0.f;
    float pkHPRecoverSpeed = 0.25f;
    int64_t pkHPRecoverLeftTime = 0;
    int64_t pkFullHpTime = 0;
    int32_t pkWinTimes = 0;
    int32_t pkLossTimes = 0;
    int32_t FullHPLost = 0;
    float curRemainHP = 0.f;
    float curMaxHP = 0.f;
    int64_t curHPRecoverFullTime = 0;
    Json::Value pkOpponentData;

    // Tutorials, guide, training, packages and flags.
    Json::Value skillUsageLogDoc;
    bool isDebugMode = false;
    int32_t lastTestSkillIndex = 0;
    int32_t trainSkillNum = 0;
    int32_t curTrainSkillIndex = 0;
    int32_t trainSkillTimes = 0;
    int32_t trainSkillLoopTime = 0;
    bool hasShownSummonFellowHint = false;
    bool hasShownThrowWeaponHint = false;
    bool showSkillPanelForClick = false;
    std::vector<std::unique_ptr<TutorialInfo>> tutorialInfoArray;
    std::string curTutorialId;
    Json::Value skillTrainingDoc;
    bool isNewUser = false;
    Json::Value KungfuPackage;
    LevelupHandler levelupHandler;
    KungfuChangeHandler kungfuChangeHandler;
    bool hasBindFacebook = false;
    bool hasBindWechat = false;
    Json::Value noviceGuideDoc;

    // Battle state that the battle, the touch handlers and the fighter share; never saved.
    engine::Vec2 touchSwipeVector;
    engine::Vec2 touchStartPos;
    engine::Vec2 touchEndPos;
    OpInfoStruct curOpInfo = OpInfoStruct::forTouch();
    int32_t curOpDirection = 0;
    int64_t touchBeganTime = 0;
    int64_t touchEndedTime = 0;
    bool isTouchDown = false;
    int32_t lastPressedHitButtonTag = 0;
    bool battleHudFlag = false;
    bool battleTutorialDone = true;
    // The gesture the current tutorial step asks for (its kind, and its direction for slides and presses),
    // checked while `tutorialGestureRequired` is set.
    OpInfoStruct tutorialOpInfo = OpInfoStruct::forTouch();
    bool tutorialOpDone = false;
    bool tutorialStepShown = false;
    bool tutorialGestureRequired = false;
    // While set, a touch end of the single-touch scheme leaves the tutorial battle; nothing sets it.
    bool tutorialExitRequested = false;
    TutorialInfo* curTutorialInfo = nullptr; // an entry of tutorialInfoArray
    int32_t curTutorialIndex = 0;
    std::string curTutorialPackId;
    int32_t maxSummonFellowNum = 1;
    int32_t summonFellowNumLeft = 1;
    int32_t maxThrowWeaponNum = 3;
    int32_t throwWeaponNumLeft = 3;
    int32_t duelCurRoleNum = 0;
    int32_t duelSelfSpawnedNum = 0;
    bool duelFirstSelfRoleEntered = false; // the player's first duel fighter has made its entrance
    float timeLimitLeftTime = 0.f;
    float battleTimeLimit = 0.f;
    bool isTimeOver = false;
    bool keepTimeLimitRoles = false;
    std::string timeLimitFinishLevelId;
    std::vector<engine::RefPtr<BattleRoleInfo>> timeLimitSavedRoleArray;
    int32_t loseViewCountAfterDefeat = 0;
    int32_t loseViewCountAfterTimeOver = 0;
    // Input locks: while `inputLocked` the battle's touch handlers ignore input (an entrance or a tutorial step
    // plays); while `stickLocked` the movement stick freezes. A new battle layer clears the first, leaving a
    // battle the second.
    bool inputLocked = false;
    bool stickLocked = false;
    // The single-touch scheme's gesture record is finished (a battle layer marks it so).
    bool curOpInfoFinished = true;
    bool battleMapUnlockSwitch = true;
    bool itemCanHitRoles = true;
    bool battleChangingFlag = false;
    bool climbedFloorFlag = false;
    int64_t timeTestStamp = 0;

private:
    // The data fighter, retained (the previous one released).
    void setDataPlayer(MatchstickPlayer* fighter);
    // The PvP HP values and curMaxHP from the data fighter.
    void updatePvpHpFromDataPlayer();
    // The loading steps 5 and 6 and the reload share these.
    void setUpNewUser();
    void restoreAtkModeAndTutorial();
    // Loads "playerInfo.json" into srcData; a file that exists but cannot be read is kept aside first.
    bool loadSaveDocument();
};

// The level the profile plays or is about to play; null with no profile or no level chosen.
BattleLevelInfo* currentBattleLevel();
