#pragma once
// One skill of a fighter (a punch, a throw, a block, a get-up, a pose): its configuration from the skill
// table "res/skill.json" — timing, reach, attack phases and event timeline, kinds and tags, costs, the
// gesture that triggers it — and the state of one run of it. Save form {"name", "learningStatus"}.
//
// The attack phases and events are shared with every copy made from this record (initWithSkillInfo), so a
// fighter's running copies stay valid whatever happens to the record they came from. So is the table entry
// behind the mirror: a copy of a skill, made at every spawn, copies no part of the table.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <json/value.h>

#include "core/AtkInfo.h"
#include "core/EventInfo.h"
#include "core/InPlay.h"
#include "core/OpInfoStruct.h"
#include "engine/Geometry.h"
#include "engine/WeakRef.h"

class MatchstickPlayer;

class SkillInfo {
public:
    // Learning states: the player still has to learn the skill, or has learned it.
    static constexpr int32_t kNotLearned = 0;
    static constexpr int32_t kLearned = 2;
    // Grid positions: the skill has a grid cell, sits at the special position, or has none.
    static constexpr int32_t kGridCell = 0;
    static constexpr int32_t kGridSpecial = 1;
    static constexpr int32_t kGridNone = 2;
    // Cell sizes of the two skill-grid layouts (opReqType 0, and any other).
    static constexpr double kGridCellLayout0 = 152.0;
    static constexpr double kGridCellLayout1 = 139.0;
    // Stamina one use costs, by the entry's "staminaCost" level 0..4 (levels outside are clamped).
    static constexpr float kStaminaCostByLevel[5] = {0.f, 10.f, 20.f, 30.f, 40.f};
    // The use-item reach of the table is measured from the item's far end; the skill's is 50 nearer.
    static constexpr float kUseItemRangeOffset = 50.f;

    SkillInfo();
    ~SkillInfo() = default;
    SkillInfo(const SkillInfo&) = delete;

    // Resets the configuration and fills the record from the skill table entry of `id`. An id the table lacks
    // gives that name, a null mirror and zero values; an empty id leaves the record as resetData leaves it.
    void initWithSkillId(std::string id);
    // Clears what initWithSkillId derives; name, chName, the mirror, the tag lists, the values read through
    // the skill-table getters and learningStatus stay.
    void resetData();
    // Returns run state, timing, type, gesture, grid and use-item values to those of a new record; texts,
    // lists, subtypes, the mirror and the remaining configuration stay.
    void basicInit();
    // Makes this record a full copy of `other`, sharing its attack phases and events; the mirror is other's
    // with this record's save form written in.
    void initWithSkillInfo(const SkillInfo& other);
    // Rebuilds this record from the table by other's id, then takes other's mirror, saved fields and the part
    // of its run state that a running copy carries on.
    void initWithSkillInfo2(const SkillInfo& other);

    // {"name", "learningStatus"}; both are also written into the mirror.
    Json::Value getJsonData();
    // The mirror as one value: the table entry, plus "name" and "learningStatus" once saved or read.
    Json::Value mirror() const;
    // name and learningStatus from the save form (a missing member gives "" and 0), then into the mirror.
    void updateWithJsonData(Json::Value& json);

    bool getFinished() const { return finished; }
    void setFinished(bool flag) { finished = flag; }

    // The gesture this skill expects.
    OpInfoStruct getStandardOpInfo() const;
    // Whether the player still has to learn this skill: an attack not learned yet that needs no item, is not
    // thrown, not special and not unlock-only.
    bool checkIfNeedLearn() const;
    bool isOfSubType(const std::string& subType) const;
    // True when the skill names no book category, or names this one.
    bool satisfySkillBookCategoryRequirement(const std::string& category) const;
    // The first attack phase (in list order) whose castTime is at least curTime; null when none is left.
    AtkInfo* getNextAtkStartInfo() const;
    AtkInfo* getNextAtkEndInfo() const;
    // castTime of the next starting phase minus curTime; 0 when none is left.
    float getTimeLeftForNextAtkEvent() const;
    // staminaCostValue, times staminaFactor while staminaFactorTime is above 0.
    float getStaminaCost() const;

    // ---- Configuration ----------------------------------------------------------------------------------
    std::string name;   // the skill id
    std::string chName; // display name, and the skeleton animation the skill plays
    std::string replacedSkillId;
    std::string skillPack;
    std::vector<std::shared_ptr<EventInfo>> eventArrayInfo;
    std::vector<std::shared_ptr<AtkInfo>> atkStartInfoArray;
    std::vector<std::shared_ptr<AtkInfo>> atkInfoArray;
    std::vector<int32_t> getHitPartArray; // HitPart numbers
    std::vector<float> getHitAngleArray;
    std::string getHitBonusEffect;
    float bodyMoveDist = 0.f;
    float bodyMoveDistY = 0.f;
    float curTime = 0.f;   // seconds into the current run; the fighter advances it
    float startPosX = 0.f; // the fighter's x when the run was set up
    float range = 0.f;
    float rangeY = 0.f;
    float minRange = 0.f;
    float castTime = 0.f;
    float atkStartTime = 0.f;
    float defStartTime = 0.f;
    bool changesPose = false; // an event is named "changePoseState"
    bool isRunning = false;
    std::vector<std::string> requiredSkillBookCategoryArray; // empty: any book
    std::vector<std::string> tagsArray;
    std::vector<std::string> counteredSkillTagsArray;
    std::vector<std::string> requiredItemTagArray;
    float useItemStartRange = 0.f;
    float useItemStartRangeY = 0.f;
    float useItemRangeSpan = 0.f;
    float useItemEndRange = 0.f;
    float useItemEndRangeY = 0.f;
    int32_t type = 0; // SkillType: 1 attack, 2, 3 hurt reaction, 4 counter, 6 guard, 7 get-ready
    std::set<std::string> subTypes;
    bool canBePracticed = false;
    bool isSpecialSkill = false;
    bool needUnlock = false;
    int32_t poseWhenSkillEnd = 0;
    int32_t poseWhenSkillStart = 0;
    bool disableSlowMotion = false;
    bool unstoppable = false;
    int32_t targetDirection = 0;
    float priority = 0.f;
    float opDeltaX = 0.f;
    float opDeltaY = 0.f;
    int32_t opDeltaTimeLevel = 0;

    // ---- One run, kept by the fighter ---------------------------------------------------------------------
    bool isStarted = false;
    bool finished = false;
    bool needPerform = true; // pending: set after loading and again when the fighter prepares the skill
    bool preparedWith = false;
    bool isLooping = false;
    bool isCounter = false;
    bool immediate = false; // run at once, without the distance and timing tests (a scripted skill task)
    bool runFlag = false;
    InPlayRef<MatchstickPlayer> target; // null once the fighter left play
    float cdTimeLeft = 0.f;
    float cdTime = 0.f; // 0 for skills of type 1 and 2
    float selectScore = 0.f;
    // The fighter's choice logic: partial scores, the sides the attack phases reach and the targets found
    // there.
    float distScore = 0.f;
    float targetScore = 0.f;
    float preferScore = 0.f;
    bool reachesRight = false;
    bool reachesLeft = false;
    int32_t leftTargetNum = 0;
    int32_t rightTargetNum = 0;
    bool hitsBothSidesLeft = false;
    bool hitsBothSidesRight = false;
    bool reachesBothWays = false;
    // Run once when the run ends, then dropped; a copy does not take it over.
    std::function<void()> finishCallback;

    int32_t learningStatus = kNotLearned;
    int32_t opTimeLevel = 0; // whole seconds of castTime; the fighter renumbers it
    float staminaCostValue = 0.f;
    float staminaFactorTime = 0.f;
    float staminaFactor = 1.f;
    int32_t useCount = 0;
    int32_t selectCount = 0;   // times the gesture matching put the skill among its candidates
    engine::Vec2 opGridCenter; // centre of the skill's grid cell, layout units
    engine::Vec2 opGridPos;    // 1-based (column, row)
    int32_t opGridPosType = kGridCell;
    int32_t opReqType = 0;  // grid layout: 0, 1, or 2 for a cell that counts in both
    int32_t opEndCount = 0; // events named "opEnd"

private:
    void writeSaveFormIntoMirror();

    // The mirror: the table entry (never null; shared with the table and every copy, read only), and the save
    // form written over it.
    std::shared_ptr<const Json::Value> m_entry;
    bool m_mirrorSaved = false;
    std::string m_mirrorName;
    int32_t m_mirrorLearningStatus = 0;
    // Copies go through initWithSkillInfo, which keeps this record's own finish callback.
    SkillInfo& operator=(const SkillInfo&) = default;
};
