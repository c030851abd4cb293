// What the profile keeps of learning: the battle-tutorial list, the new-player guide steps, the
// skill-training document in which the fighters record which defence answered which attack, and the
// skill-usage statistics.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "records/RunningBattle.h"
#include "records/SkillInfo.h"
#include "records/TutorialInfo.h"

using GM::GameManager;

namespace {

constexpr const char* kTutorialLevelId = "mapLevel_tutorial_0001";
constexpr const char* kUseBlockTutorialId = "useBlock";
// Finishing this pack leaves the computer fighters standing still.
constexpr const char* kAIPausedTutorialPack = "tutorialPack5";
constexpr float kTutorialSlideInSeconds = 0.5f;

constexpr const char* kNoviceStepPrefix = "noviceStep_";

// The write-only copy of the training document in the writable directory.
constexpr const char* kSkillTrainingFileName = "skillTrainingData.json";
constexpr const char* kSolutionsKey = "solutions";
constexpr const char* kSkillSeqKey = "skillSeq";
constexpr const char* kSolutionValidTimeKey = "solutionValidTime";
// A solution is dropped at its third failure since the last success: the count goes 3, 2, 1, then
// the entry is removed.
constexpr int kSolutionValidTime = 3;
// A skill pair's ring of timing samples.
constexpr const char* kRingDataKey = "data";
constexpr const char* kRingIndexKey = "curIndex";
constexpr const char* kRingCountKey = "curLogNum";
constexpr int kRingSize = 5;
constexpr int kMinSamplesForScore = 3;
constexpr float kScoreScale = 10.f;

constexpr const char* kUsageLogKey = "技能使用记录";
constexpr const char* kCandidateCountKey = "候选次数";
constexpr const char* kUsedCountKey = "使用次数";

// The member `key` of `parent`, made an object first when it holds anything else (operator[] on a scalar
// would not be defined).
Json::Value& objectMember(Json::Value& parent, const std::string& key) {
    // References taken earlier to the same value stay usable, but what a replaced scalar or array
    // held is lost.
    if (!parent.isObject()) parent = Json::Value(Json::objectValue);
    Json::Value& member = parent[key];
    if (!member.isObject()) member = Json::Value(Json::objectValue);
    return member;
}

// The unsigned test comes first so that a count above the signed 64-bit maximum is kept whole. A
// negative number reads as 0, so it can't turn into a huge unsigned one.
uint64_t readCount(const Json::Value& value) {
    if (value.isUInt64()) return value.asUInt64();
    const int64_t n = GM::jsonInt64(value);
    return n > 0 ? static_cast<uint64_t>(n) : 0;
}

} // namespace

// ---- Battle tutorial

TutorialInfo* PlayerInfo::addOneTutorialInfoWithId(const std::string& id, const std::string& packId,
                                                   const std::string& text, bool keepText) {
    // The list owns the record and the returned pointer only borrows it. Later additions leave it
    // valid, since the list moves its unique_ptrs and not the records; clearing the list ends it.
    auto info = std::make_unique<TutorialInfo>(id, packId);
    if (!text.empty()) info->textArray.push_back(text);
    info->hintText = text;
    info->keepText = keepText;
    tutorialInfoArray.push_back(std::move(info));
    return tutorialInfoArray.back().get();
}

void PlayerInfo::resetTutorialData() {
    curTutorialIndex = 0;
    // An empty list is allowed: the current tutorial is then null and its id empty.
    curTutorialInfo = tutorialInfoArray.empty() ? nullptr : tutorialInfoArray.front().get();
    curTutorialId = curTutorialInfo ? curTutorialInfo->opName() : std::string();
    tutorialStepShown = false;
    tutorialGestureRequired = false;
    GM::AtkMode = GM::HandleModeManual;
}

void PlayerInfo::curTutorialOpFinished() {
    // Set before the battle is called, so that a hook reading the flag finds the operation done.
    tutorialOpDone = true;
    if (GameScene* battle = getRunningGameScene()) RunningBattle::hideTutorialIfNeeded(*battle);
}

void PlayerInfo::curTutorialFinished() {
    // Tested before the id is replaced below: it is the tutorial just ended that counts, not the
    // next one.
    if (curTutorialId == kUseBlockTutorialId) itemCanHitRoles = true;
    ++curTutorialIndex;
    GameScene* battle = getRunningGameScene();
    // The index has already moved on. With two tutorials, the first call goes from 0 to 1 and
    // selects the second; the next goes to 2 and ends the list. The current id and info then stay
    // on the last tutorial until allBattleTutorialFinished clears them.
    if (curTutorialIndex < 0 || curTutorialIndex >= static_cast<int32_t>(tutorialInfoArray.size())) {
        // The rest of the fight is a normal battle.
        if (battle) RunningBattle::moveProperDistForNormalBattle(*battle);
        return;
    }
    curTutorialInfo = tutorialInfoArray[static_cast<std::size_t>(curTutorialIndex)].get();
    curTutorialId = curTutorialInfo ? curTutorialInfo->opName() : std::string();
    tutorialStepShown = false;
    tutorialOpDone = false;
    if (battle) RunningBattle::prepareForNextTutorialIfNeeded(*battle);
}

void PlayerInfo::allBattleTutorialFinished() {
    if (curBattleLevelInfo) curBattleLevelInfo->hasFinishedTutorial = true;
    curTutorialId.clear();
    curTutorialInfo = nullptr;
    // Assigned for every pack, so finishing a different one also lifts a pause left from before.
    GameManager::sharedManager()->m_bAIPaused = curTutorialPackId == kAIPausedTutorialPack;
    tutorialOpDone = false;
    itemCanHitRoles = true;
    saveJsonData();
}

void PlayerInfo::enterBattleAndShowTutorialWithSkillBookId(const std::string&, const std::string&) {
    // The level comes first because the scene is built from curBattleLevelInfo.
    loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(kTutorialLevelId);
    // curTutorialInfo may point at a record the list owns, so it is cleared before the list
    // destroys its records.
    curTutorialInfo = nullptr;
    tutorialInfoArray.clear();
    engine::Scene* battle = getSceneWithBattleLevelInfo(curBattleLevelInfo);
    // With no scene to show, the running one stays, but the level has been loaded and the tutorial
    // list emptied by now.
    if (!battle) return;
    engine::Director::getInstance()->replaceScene(
        engine::TransitionSlideInR::create(kTutorialSlideInSeconds, battle));
}

// ---- New-player guide

void PlayerInfo::addNovice(int step) {
    if (!noviceGuideDoc.isObject()) noviceGuideDoc = Json::Value(Json::objectValue);
    // Step 3 is stored as noviceStep_3 with the value 1; adding the same step again changes
    // nothing.
    noviceGuideDoc[kNoviceStepPrefix + std::to_string(step)] = 1;
}

// ---- Skill training

void PlayerInfo::trainNextSkill() {
    trainSkillTimes = 0;
    ++curTrainSkillIndex;
    // With four skills the index runs 0 to 3; the next call makes it 4, which wraps to 0 and
    // counts one more loop.
    if (curTrainSkillIndex >= trainSkillNum) {
        curTrainSkillIndex = 0;
        ++trainSkillLoopTime;
    }
    saveSkillTrainingData();
}

void PlayerInfo::saveSkillTrainingData() {
    // saveJsonData doesn't carry the training document, so it is written to its own file here.
    GameManager::sharedManager()->saveJsonDataToFile(kSkillTrainingFileName, skillTrainingDoc);
    saveJsonData();
}

// Records whether the first `count` skills, in that order, answered `skill`. For the names a, b, c
// the result goes to doc[skill][a][b][c], and a success is also kept under "solutions" with the
// joined key abc.
void PlayerInfo::addOneSkillTrainingLogWithSkillInfoArray(Json::Value* doc, SkillInfo* skill,
                                                          const std::vector<SkillInfo*>& skills, int count,
                                                          bool success) {
    if (!doc || !skill || count < 1 || skills.size() < static_cast<std::size_t>(count)) return;
    const auto n = static_cast<std::size_t>(count);
    std::vector<std::string> ids;
    ids.reserve(n);
    std::string solutionKey;
    for (std::size_t i = 0; i < n; ++i) {
        // All the names are gathered before the document is touched, so a null skill leaves no
        // half-written path.
        if (!skills[i]) return;
        ids.push_back(skills[i]->name);
        solutionKey += skills[i]->name;
    }

    Json::Value* node = &objectMember(*doc, skill->name);
    // Each name but the last is an object level. A result stored earlier for a alone is replaced
    // by an object once a, b is logged.
    for (std::size_t i = 0; i + 1 < n; ++i)
        node = &objectMember(*node, ids[i]);
    (*node)[ids.back()] = success;

    Json::Value& entry = (*doc)[skill->name];
    if (success) {
        Json::Value solution(Json::objectValue);
        // The names are kept as an array too, since the joined key can't be split back into them.
        solution[kSkillSeqKey] = GameManager::getJsonDataWithSimpleValueArray(ids);
        solution[kSolutionValidTimeKey] = kSolutionValidTime;
        // A repeated success overwrites the entry and so puts its count back to 3.
        objectMember(entry, kSolutionsKey)[solutionKey] = solution;
        return;
    }
    // A failure matters further only to a solution already stored. Asking first also keeps the
    // operator[] below from creating an empty "solutions" member.
    if (!GM::jsonHasMember(GM::jsonMember(entry, kSolutionsKey), solutionKey)) return;
    Json::Value& solutions = entry[kSolutionsKey];
    // The count left is the profile's own, which is the same document for the player's fighter.
    const int validTime = GM::jsonInt(GM::jsonMember(
        GM::jsonMember(GM::jsonMember(GM::jsonMember(skillTrainingDoc, skill->name), kSolutionsKey),
                       solutionKey),
        kSolutionValidTimeKey));
    if (validTime > 1) {
        Json::Value& solution = solutions[solutionKey];
        if (!solution.isObject()) solution = Json::Value(Json::objectValue);
        solution[kSolutionValidTimeKey] = validTime - 1;
    } else {
        solutions.removeMember(solutionKey);
    }
}

Json::Value PlayerInfo::getSolutionJsonData(const Json::Value* doc, SkillInfo* skill) const {
    if (!doc || !skill) return Json::Value();
    return GM::jsonMember(GM::jsonMember(*doc, skill->name), kSolutionsKey);
}

// A sequence is valid unless a failure is on record. With {a: {b: false}} logged, the sequence a,
// b gives false, while a, c is unknown and gives true, and a alone ends on an object and gives
// true.
bool PlayerInfo::checkIfDefSkillIdArrayIsValid(const Json::Value* doc, SkillInfo* skill,
                                               const std::vector<std::string>& ids) const {
    if (!doc || !skill || !GM::jsonHasMember(*doc, skill->name)) return true;
    const Json::Value* node = &GM::jsonMember(*doc, skill->name);
    for (const std::string& id : ids) {
        const Json::Value& member = GM::jsonMember(*node, id);
        if (member.isNull()) return true;
        // A result reached early answers for any longer sequence: a, b, c gets the result of a, b.
        if (!member.isObject()) return GM::jsonBool(member);
        node = &member;
    }
    return true;
}

// Stores end - start in the pair's ring. The index names the next slot to write, so once five
// samples are in, the newest replaces the oldest.
void PlayerInfo::addOneSkillTrainingLogWithSkillInfo(SkillInfo* skill, SkillInfo* other, double start,
                                                     double end) {
    if (!skill || !other) return;
    Json::Value& pair = objectMember(objectMember(skillTrainingDoc, skill->name), other->name);
    int index = GM::jsonInt(GM::jsonMember(pair, kRingIndexKey));
    int count = GM::jsonInt(GM::jsonMember(pair, kRingCountKey));
    Json::Value& data = pair[kRingDataKey];
    if (!data.isArray()) data = Json::Value(Json::arrayValue);
    // A longer log is cut to its first five samples. With a count of 8 and an index of 6, slots 0
    // to 4 stay, the count becomes 5 and writing resumes at slot 0.
    if (count > kRingSize) {
        Json::Value kept(Json::arrayValue);
        for (Json::ArrayIndex i = 0; i < data.size() && i < static_cast<Json::ArrayIndex>(kRingSize); ++i)
            kept.append(data[i]);
        data = kept;
        count = kRingSize;
        if (index > kRingSize - 1) index = 0;
    }
    // A slot outside the ring (a hand-edited document) starts the ring again.
    if (index < 0 || index > kRingSize - 1) index = 0;
    if (count < 0) count = 0;
    data[static_cast<Json::ArrayIndex>(index)] = end - start;
    // After slot 4 the next is slot 0.
    pair[kRingIndexKey] = index >= kRingSize - 1 ? 0 : index + 1;
    pair[kRingCountKey] = std::min(count + 1, kRingSize);
}

// The score is the mean sample times ten: 0.2, 0.3 and 0.4 give 3. On false the score is 0 and
// means nothing.
bool PlayerInfo::getSkillTrainingLogScore(SkillInfo* skill, SkillInfo* other, float& score) const {
    score = 0.f;
    if (!skill || !other) return false;
    const Json::Value& pair = GM::jsonMember(GM::jsonMember(skillTrainingDoc, skill->name), other->name);
    const Json::Value& data = GM::jsonMember(pair, kRingDataKey);
    int count = GM::jsonInt(GM::jsonMember(pair, kRingCountKey));
    if (count < kMinSamplesForScore || !data.isArray()) return false;
    // The stored count may exceed the array's real length, so it is cut to that and checked again:
    // a count of 5 over two elements gives no score.
    count = std::min({count, kRingSize, static_cast<int>(data.size())});
    if (count < kMinSamplesForScore) return false;
    double sum = 0.0;
    // A sample that isn't a number adds 0 but still counts in the divisor.
    for (int i = 0; i < count; ++i)
        sum += data[static_cast<Json::ArrayIndex>(i)].isNumeric()
                   ? data[static_cast<Json::ArrayIndex>(i)].asDouble()
                   : 0.0;
    const double mean = sum / count;
    score = mean == 0.0 ? kScoreScale : static_cast<float>(mean * kScoreScale);
    return true;
}

// ---- Skill-usage statistics

namespace {

// The skill must not be null; the callers check it. Counters are kept per role and chName, so
// skills sharing a chName under one role share their counts.
Json::Value& usageCounters(Json::Value& doc, SkillInfo* skill, const std::string& roleId) {
    return objectMember(objectMember(objectMember(doc, kUsageLogKey), roleId), skill->chName);
}

} // namespace

void PlayerInfo::initOneSkillLogWithSkillInfoIfNeeded(SkillInfo* skill, const std::string& roleId) {
    if (!skill) return;
    Json::Value& counters = usageCounters(skillUsageLogDoc, skill, roleId);
    // Existing counts keep their value, so calling this again resets nothing.
    for (const char* key : {kCandidateCountKey, kUsedCountKey})
        counters[key] = static_cast<Json::UInt64>(readCount(GM::jsonMember(counters, key)));
}

void PlayerInfo::addOneSkillCandidateLogWithSkillInfo(SkillInfo* skill, const std::string& roleId) {
    if (!skill) return;
    Json::Value& counters = usageCounters(skillUsageLogDoc, skill, roleId);
    // No earlier init call is needed, as usageCounters makes the path itself.
    counters[kCandidateCountKey] =
        static_cast<Json::UInt64>(readCount(GM::jsonMember(counters, kCandidateCountKey)) + 1);
}

void PlayerInfo::addOneSkillUsedLogWithSkillInfo(SkillInfo* skill, const std::string& roleId) {
    if (!skill) return;
    Json::Value& counters = usageCounters(skillUsageLogDoc, skill, roleId);
    counters[kUsedCountKey] =
        static_cast<Json::UInt64>(readCount(GM::jsonMember(counters, kUsedCountKey)) + 1);
}

// ---- Debug hooks

void PlayerInfo::beginTimeTest() {
    // Whole milliseconds; the cast drops the fraction, so 12.3456 seconds becomes 12345.
    timeTestStamp = static_cast<int64_t>(engine::Clock::wallSeconds() * 1000.0);
}
