#pragma once
// The configuration manager: the one object through which the game reaches its configuration documents, the
// player profile and a few process-wide flags. It owns the documents the boot loads by type number and
// answers lookups of one entry by id; it holds the part-name and pose tables, the game record, the enciphered
// JSON file store, the game clock, the skill table's readers, and the typed JSON readers and container
// routines every record uses for its JSON form.
//
// Made on first use and kept for the process (tests may destroy it). Main thread only; no locks.
//
// Lookups never change the documents: an id a document lacks (or a document never loaded) gives a reference
// to a shared null value, so checkIfThereIsSkillBookConstInfo answers only for ids the file holds.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "core/AtkInfo.h"
#include "core/CompactJsonWriter.h"
#include "core/EventInfo.h"
#include "core/GameGlobals.h"
#include "core/JsonRead.h"
#include "engine/RefPtr.h"
#include "engine/Value.h"
#include "process/ProcessOwned.h"

class PlayerInfo;
class SkillInfo;
struct OpInfoStruct;

namespace engine {
class SpriteFrame;
}

namespace GM {

class GameManager {
public:
    // ---- Lifetime ----------------------------------------------------------------------------------------
    static GameManager* sharedManager();
    // Deletes the manager and the profile it owns; the next sharedManager makes a fresh one.
    static void destroyManager();

    // Adopts `info` as the profile (deleting the current one); null makes a new PlayerInfo.
    void initPlayerInfo(PlayerInfo* info);
    PlayerInfo* getPlayerInfo() const { return m_pPlayerInfo.get(); }

    // The profile belongs to the records above the services: they register how one is made and dropped and
    // the two things the services read of it, as their library loads. Without them no profile is made.
    struct ProfileHooks {
        PlayerInfo* (*make)() = nullptr;
        void (*drop)(PlayerInfo* profile) = nullptr;
        // The player's description for the PvP server.
        std::string (*pvpDescription)(PlayerInfo& profile) = nullptr;
        std::string (*userId)(const PlayerInfo& profile) = nullptr;
    };
    static void setProfileHooks(const ProfileHooks& hooks);
    static const ProfileHooks& profileHooks();
    // The profile's save file in the writable folder.
    static constexpr const char* kProfileSaveFile = "playerInfo.json";

    // Loads one configuration document by type number: 1 levels, 2 roles, 3 skill books, 4 items, 5 battle
    // levels, 6 skills, 8 experience, 11 game objects. Other numbers load nothing. A file that is missing or
    // does not decipher or parse leaves the document as it was.
    void loadConstData(int type);
    // The skill table (type 6), the boot's longest document, read over several loading frames instead:
    // beginSkillTableLoad reads and deciphers the file, then each stepSkillTableLoad builds the entries in
    // the next `bytes` of its text (0: all that are left) and answers true once nothing is left to read. The
    // table is taken whole when its last entry is read; until then, and when it does not read, the table is
    // the one held before, as loadConstData(6) leaves it.
    void beginSkillTableLoad();
    bool stepSkillTableLoad(std::size_t bytes);
    // The file a type number loads, or "" for a number that loads nothing.
    static const char* constDataFileName(int type);

    // ---- Document lookups (null value for an id the document lacks) ---------------------------------------
    const Json::Value& getLevelInfo(const std::string& id) const;
    const Json::Value& getConstRoleInfo(const std::string& id) const;
    const Json::Value& getSkillBookConstInfo(const std::string& id) const;
    bool checkIfThereIsSkillBookConstInfo(const std::string& id) const;
    const Json::Value& getSkillBookConfigDoc() const { return m_skillBookConfigDoc; }
    const Json::Value& getGameItemConstInfo(const std::string& id) const;
    const Json::Value& getGameItemConfigDoc() const { return m_itemConfigDoc; }
    const Json::Value& getGameObjectCongfig() const { return m_gameObjectConfigDoc; }
    const Json::Value& getBattleLevelConstData() const { return *m_battleLevelConfigDoc; }
    // The battle-level document as a shared owner: the levels read from it share their entries with it
    // instead of copying them. Loading the document again replaces it and leaves the old one to its sharers.
    const std::shared_ptr<const Json::Value>& shareBattleLevelConstData() const {
        return m_battleLevelConfigDoc;
    }
    Json::Value getOneBattleLevelInfo(const std::string& id) const;
    const Json::Value& getExpConfigDoc() const { return m_expConfigDoc; }
    const Json::Value& getSkillConfigDoc() const { return *m_skillConfigDoc; }

    // ---- Typed readers ------------------------------------------------------------------------------------
    // Each sets its output and answers true when `key` is a member of `object` with a usable value, and
    // otherwise leaves the output as it was. The int, int64, float and bool readers need a non-empty text
    // form (so a null or "" member is skipped); the text reader takes any scalar member (null gives ""); the
    // array readers empty the vector and append each element (null or [] leave it empty and still answer
    // true).
    static bool mySetIntValueWithJsonData(int* out, const Json::Value& object, std::string key);
    static bool mySetInt64ValueWithJsonData(int64_t* out, const Json::Value& object, std::string key);
    static bool mySetFloatValueWithJsonData(float* out, const Json::Value& object, std::string key);
    static bool mySetBoolValueWithJsonData(bool* out, const Json::Value& object, std::string key);
    static bool mySetStringValueWithJsonData(std::string& out, const Json::Value& object, std::string key);
    static bool mySetStringArrayWithJsonData(std::vector<std::string>& out, const Json::Value& object,
                                             std::string key);
    static bool mySetFloatArrayWithJsonData(std::vector<float>& out, const Json::Value& object,
                                            std::string key);

    // For each member of `object` whose key the map lacks, inserts it (as int / float). Existing keys keep
    // their values.
    static void updateIntValueMapWithJsonData(std::map<std::string, int>& map, const Json::Value& object);
    static void updateFloatValueMapWithJsonData(std::map<std::string, float>& map, const Json::Value& object);

    // ---- Container routines -------------------------------------------------------------------------------
    // Deletes every element (each owned by its slot), then empties the vector.
    template <class T> static void cleanUpStdVector(std::vector<std::unique_ptr<T>>& v) { v.clear(); }
    // Deletes every value (each owned by its entry), then empties the map.
    template <class T> static void cleanUpStdMap(std::map<std::string, std::unique_ptr<T>>& m) { m.clear(); }
    // Drops the map's reference of every value (reference-counted records), then empties the map.
    template <class T> static void releaseStdMap(std::map<std::string, engine::RefPtr<T>>& m) { m.clear(); }
    // A JSON array of each element's save form, in order; [] for an empty vector.
    template <class T> static Json::Value getJsonDataWithArray(std::vector<T> v) {
        Json::Value out(Json::arrayValue);
        for (auto& e : v)
            if (e) out.append(e->getJsonData());
        return out;
    }
    // A JSON object of each non-null record's save form by key; null (not {}) for an empty map.
    template <class T> static Json::Value getJsonDataWithMap(std::map<std::string, T> m) {
        Json::Value out;
        for (auto& [key, e] : m)
            if (e) out[key] = e->getJsonData();
        return out;
    }
    // A JSON object of real numbers by key; null for an empty map.
    template <class T> static Json::Value getJsonDataWithSimpleValueMap(std::map<std::string, T> m) {
        Json::Value out;
        for (auto& [key, value] : m)
            out[key] = static_cast<double>(value);
        return out;
    }
    // A JSON array of the values in order; [] for an empty vector.
    template <class T> static Json::Value getJsonDataWithSimpleValueArray(std::vector<T> v) {
        Json::Value out(Json::arrayValue);
        for (auto& value : v)
            out.append(Json::Value(value));
        return out;
    }
    // Grows the vector with new records to the array's length, then updates element i from array element i;
    // elements past the array's length stay as they are. Not an array: nothing.
    template <class T>
    static void updateArrayWithJsonData(std::vector<std::unique_ptr<T>>& v, const Json::Value& array) {
        if (!array.isArray()) return;
        const auto n = static_cast<std::size_t>(array.size());
        while (v.size() < n)
            v.push_back(std::make_unique<T>());
        for (Json::ArrayIndex i = 0; i < array.size(); ++i) {
            Json::Value element = array[i];
            if (v[i]) v[i]->updateWithJsonData(element);
        }
    }
    // For each member: a new record (one reference, held by the map) when the key is missing, then updates
    // the record from the member. Entries the object does not name stay. Not an object: nothing.
    template <class T>
    static void updateMapWithJsonData(std::map<std::string, engine::RefPtr<T>>& m,
                                      const Json::Value& object) {
        if (!object.isObject()) return;
        for (const auto& key : object.getMemberNames()) {
            engine::RefPtr<T>& record = m[key];
            if (!record) record = engine::makeRef<T>();
            Json::Value member = object[key];
            record->updateWithJsonData(member);
        }
    }

    // ---- JSON file store ----------------------------------------------------------------------------------
    // Reads `name` (the writable directory's copy first, else the resource copy), deciphers and parses it
    // into *doc. False, with *doc untouched, when the file is missing or does not decipher or parse.
    bool loadJsonDataFromFile(std::string name, Json::Value* doc);
    // The deciphered text of `name` found as loadJsonDataFromFile finds it; empty when there is none.
    std::string readJsonTextFromFile(const std::string& name);
    // Writes the document, enciphered, over the writable directory's copy of `name`. The old file stays
    // whole until the new one is complete; nothing is written when enciphering fails. A failed save is
    // logged with its reason and counted; the caller's next save point writes the whole document again.
    bool saveJsonDataToFile(std::string name, Json::Value& doc);
    // The same, with the root members named in `byOwner` written by their owners (see CompactJsonWriter).
    bool saveJsonDataToFile(std::string name, const Json::Value& doc,
                            std::span<const CompactJsonWriter::MemberText> byOwner);
    // Saves through saveJsonDataToFile that failed since the process started (the host's summary shows it).
    static int getFailedSaveCount();
    // The document as JSON text by the default stream writer ("{}" for an empty object, "null" for null).
    static std::string getStringWithJsonData(const Json::Value& doc);

    // The game record ("gameRecord2.txt" in the writable directory, a property-list dictionary).
    void loadGameRecord();
    bool saveGameRecord();
    const engine::ValueMap& getGameRecord() const { return m_gameRecord; }

    // ---- Game clock ---------------------------------------------------------------------------------------
    // m_dLaunchTime plus the whole seconds since the run-time base: counts up from 0 after start, and runs
    // with the wall clock once the start button has reset it.
    int64_t getCurrentTime() const;
    void resetCurrentTime(long t);
    void setLaunchTime(long t);
    int64_t getAppRunDuration() const;

    // ---- Texts --------------------------------------------------------------------------------------------
    // How long ago `t` was ("刚刚", "%d分钟前", "%d小时前", "%d天前", "%d月前"), localised.
    std::string localStringForTime(long t) const;
    // "HH:MM" or "HH:MM:SS"; hours may take more than two digits.
    static std::string getTimeString(long seconds, bool withSeconds);
    // The name broken into lines between its characters ("\n", or "\n\n" for short names).
    static std::string getStringForBookName(const std::string& name);
    // "第" + 一..九 + "级", localised.
    static std::string getStringForBookLevel(int level);
    static std::string getStringForBattleControlMode(GM::HandleMode mode);

    // ---- Tables and small rules --------------------------------------------------------------------------
    // HitPart number of a skeleton part name (0 outside the table; case matters).
    int getHitPartWithString(std::string name) const;
    // Pose number of a pose name (-1 outside the table).
    int getPoseStateWithString(std::string name) const;
    static float getDeltaYFromDeltaZ(float d) { return d; }
    static float getDeltaZFromDeltaY(float d) { return d; }
    static float getLevelUpExpNeededForRoleLevel(int level);
    // Adds the sheet to the sprite-frame cache and answers its frames prefix1suffix .. prefixNsuffix (N = the
    // sheet's frame count). Missing frames are skipped.
    std::vector<engine::RefPtr<engine::SpriteFrame>>
    addAndGetSpriteFrameVecForAnim(const std::string& plist, const std::string& prefix,
                                   const std::string& suffix);
    // How far a gesture is from the one the skill expects: 0 for a tap, else the length of the difference of
    // the two gesture vectors / 100 × 5 (0 without a skill).
    float compareAndGetTheScoreForManualOpInfoAndSkillInfo(OpInfoStruct op, SkillInfo* skill) const;
    bool isFestival() const;
    int getDirectoryContentSize(const std::string& path) const;
    // Login-day streak 1..7 (t <= 1: now).
    int continuousLoginDays(long t);

    // Level-up and feature documents: no file loads them, so these answer empty values.
    const Json::Value& getLevelUpConstData() const { return m_levelUpConfigDoc; }
    Json::Value getOneLevelUpInfo(const std::string& key) const;
    std::vector<std::string> getNewFeatureIdArrayForRoleLevel(int level) const;
    std::vector<std::string> getNewBattleLevelIdArrayForRoleLevel(int level) const;
    std::string getIconFileNameForFeatureId(const std::string& id) const;
    std::string getTitleStringForFeatureId(const std::string& id) const;

    // ---- Skill table ("res/skill.json"); an id the table lacks reads as an empty entry --------------------
    Json::Value getOneSkillInfo(const std::string& id) const;
    // The entry of `id` as a shared owner of the table (a null value for an id the table lacks): a skill
    // record and all its running copies read it in place. Loading the table again leaves it to its sharers.
    std::shared_ptr<const Json::Value> shareSkillEntry(const std::string& id) const;
    int getSkillType(const std::string& id) const;
    int stateAtEnd(const std::string& id) const;
    std::string getDefense(const std::string& id) const; // "skill_0009" when none is named
    int getCastCounterSKillOperationType(const std::string& id) const;
    float getAttackDuration(const std::string& id) const;
    float getAttackStartTime(const std::string& id) const;
    float getMaxAttackRange(const std::string& id) const;
    float getMaxAttackRangeY(const std::string& id) const;
    float getMoveRange(const std::string& id) const;
    float getMoveRangeY(const std::string& id) const;
    std::string chName(const std::string& id) const; // the id when the entry names none
    bool getIfSkillIsUnstoppable(const std::string& id) const;
    bool getBoolValueForSkill(const std::string& id, const std::string& key) const;
    int getIntValueForSkill(const std::string& id, const std::string& key) const;
    float getFloatValueForSkill(const std::string& id, const std::string& key) const;
    std::string getStringValueForSkill(const std::string& id, const std::string& key) const;
    // New records, shared by whoever holds them (a skill record and all its copies).
    std::vector<std::shared_ptr<AtkInfo>> getAtkInfoArray(const std::string& id,
                                                          const std::string& key) const;
    std::vector<std::shared_ptr<EventInfo>> getEventInfoArray(const std::string& id) const;
    // Skill ids of a type (-1: any) and pack (empty or absent "skillPack" is "common"), in ascending id
    // order.
    std::vector<std::string> getAllSkillNamesWithTypeAndPack(int type, std::string pack) const;

    // ---- Flags shared by the subsystems -------------------------------------------------------------------
    bool m_bDataReady = false; // set by the boot's start button, never cleared
    bool m_bTestMode = false;
    bool m_bAIPaused = false;

    // Never destroyed at exit (the engine's own singletons may be gone by then); tests reset it.
    static engine::ProcessOwned<GameManager> __m_pMan__;
    static int64_t m_dLaunchTime;

    friend std::default_delete<GameManager>;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

private:
    static ProfileHooks& profileHooksSlot();
    GameManager();
    ~GameManager();
    void init();
    const Json::Value& skillEntry(const std::string& id) const;
    Json::Value* documentForType(int type);

    std::map<std::string, int> m_partNameMap;
    std::map<std::string, int> m_poseMap;
    engine::ValueMap m_gameRecord;
    // Dropped through the records' hook: only they know what a profile is.
    struct ProfileDrop {
        void operator()(PlayerInfo* profile) const;
    };
    std::unique_ptr<PlayerInfo, ProfileDrop> m_pPlayerInfo;
    Json::Value m_levelConfigDoc;      // 1
    Json::Value m_roleConfigDoc;       // 2
    Json::Value m_itemConfigDoc;       // 4
    Json::Value m_skillBookConfigDoc;  // 3
    Json::Value m_levelUpConfigDoc;    // never loaded
    Json::Value m_featureConfigDoc;    // never loaded
    Json::Value m_expConfigDoc;        // 8
    Json::Value m_gameObjectConfigDoc; // 11

    // 5: never null; shared with the battle levels read from it.
    std::shared_ptr<const Json::Value> m_battleLevelConfigDoc = std::make_shared<const Json::Value>();
    struct PendingTable;
    std::unique_ptr<PendingTable> m_pendingSkillTable; // a skill table being read over loading frames
    // 6: never null; shared with the skill records read from it.
    std::shared_ptr<const Json::Value> m_skillConfigDoc = std::make_shared<const Json::Value>();
};

// The player profile the configuration manager owns; null until the boot has made it.
inline PlayerInfo* profile() {
    return GameManager::sharedManager()->getPlayerInfo();
}

} // namespace GM
