#pragma once
// The player profile: everything the game remembers about the player between runs, and the state of the
// current battle that the battle, the fighters and the screens share. One instance, owned by the
// configuration manager (GM::GameManager::initPlayerInfo).
//
// This holds the kungfu-book side that the book and skill records lean on: the owned and configured books,
// the shared skill cache and the list of newly collected fragments. The save document, the staged loading and
// the rest of the profile join it as they are built.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "records/SkinInfo.h"

class BattleLevelInfo;
class GameItemInfo;
class SkillBookInfo;
class SkillInfo;

class PlayerInfo {
public:
    PlayerInfo();
    ~PlayerInfo();
    PlayerInfo(const PlayerInfo&) = delete;
    PlayerInfo& operator=(const PlayerInfo&) = delete;

    // The save document, enciphered in the writable directory.
    static constexpr const char* kSaveFileName = "playerInfo.json";
    // Stores the save document as "playerInfo.json" (the lifecycle hooks save on the way to the background).
    void saveJsonData();
    // The player's uid (the device id until a saved profile names another).
    std::string getUUID() const;

    // The player's owned book or fragment of that id, or null.
    SkillBookInfo* getOneSkillBookWithConstId(const std::string& id) const;
    // The configured book of that id cached at boot, or null.
    SkillBookInfo* getOneSkillBookConstInfoWithConstId(const std::string& id) const;
    // The configured book of that id, cached (and filled from the configuration) on first use.
    SkillBookInfo* cacheSkillBookConstInfo(const std::string& id);
    // A book whose fragments are complete becomes owned: a fresh configured record replaces the cached one
    // and the given book is stored as owned under its id (the profile takes a reference).
    void assembleSkillBook(SkillBookInfo* book);

    // Owned books and fragments by id; one reference each.
    std::map<std::string, SkillBookInfo*> skillBookInfoMap;
    // Every configured book and fragment by id; one reference each.
    std::map<std::string, SkillBookInfo*> skillBookConstInfoMap;
    // Skills shared by every book that does not own its skills; owned, kept for the life of the profile.
    std::map<std::string, SkillInfo*> skillInfoCacheMap;
    // Fragments collected since the hub last showed them: entries of skillBookInfoMap, not owned here.
    std::vector<SkillBookInfo*> newChipArray;

    // ---- What the fighter's creation and the battle role record read
    // ---------------------------------------- The player's level, from the experience (levels 1 to 69 of the
    // level-up table; more experience stays at 69).
    int getLevel() const;
    // The weapon a book fights with: the book's "defaultWeaponItemId" (empty when the book has none or for no
    // book).
    std::string getCurUsingWeaponConstIdWithSkillBookInfo(SkillBookInfo* book) const;
    // curBattleLevelIndex + (curGameRound - 1) × roundLevelNum.
    int getCurBattleEnemyBonusRoleLevel() const;
    // The profile's own skin.
    SkinInfo* getSkinInfo() { return &skinInfo; }
    // Three part ids drawn from 8, 9, 11 and 13.
    SkinInfo getRandomSkinInfo() const;
    // Item records for drops; each holds one reference the caller takes over, or null.
    GameItemInfo* createOneSkillBookItemInfoWithSkillBookConstId(const std::string& bookId) const;
    GameItemInfo* createOneWeaponItemInfoWithId(const std::string& id) const;
    GameItemInfo* createOneSkinItemInfoWithId(const std::string& id) const;

    int64_t curExp = 0;
    SkinInfo skinInfo;
    SkillBookInfo* usingSkillBook = nullptr;       // an entry of skillBookInfoMap; not owned here
    BattleLevelInfo* curBattleLevelInfo = nullptr; // not owned
    int curBattleLevelIndex = 0;
    int curGameRound = 0;
    int roundLevelNum = 0;
    int curScene = 0; // the map scene: 0, 5, 10, 15 or 20
    int curTrainSkillIndex = 0;
    Json::Value skillTrainingDoc;
};
