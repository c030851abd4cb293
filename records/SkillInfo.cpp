/*
 * Loads one skill's configuration from the skill table and answers questions about a run of it:
 * the next attack phase, the time left to it, the stamina cost and the expected gesture.
 * initWithSkillId does the loading; the queries then read its phase lists together with curTime.
 * The two copy methods differ in where the configuration comes from: initWithSkillInfo takes the
 * other record's values, initWithSkillInfo2 reads the table again. Beside the fields runs a
 * mirror, the shared table entry plus a saved name and learning status, which follows those two
 * fields only when writeSaveFormIntoMirror is called.
 */
#include "records/SkillInfo.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"

using GM::GameManager;

namespace {

// One null JSON value serves every record that has loaded nothing yet, so m_entry can be
// dereferenced without a test from construction on.
const std::shared_ptr<const Json::Value>& nullEntry() {
    static const std::shared_ptr<const Json::Value> entry = std::make_shared<const Json::Value>();
    return entry;
}

// Searches in list order and skips null elements. With castTimes 0.2, 0.5 and 0.9, a curTime of
// 0.5 gives the second phase, since an equal time still counts, and 1.0 gives null. The pointer is
// borrowed from the list and does not keep the phase alive.
AtkInfo* firstPhaseFrom(const std::vector<std::shared_ptr<AtkInfo>>& phases, float curTime) {
    for (const auto& phase : phases)
        if (phase && phase->castTime >= curTime) return phase.get();
    return nullptr;
}

} // namespace

SkillInfo::SkillInfo() : m_entry(nullEntry()) {}

// Works on used records as well as new ones, which is why resetData comes first: the code below
// appends to lists, inserts into subTypes and counts opEndCount upwards, so leftovers would mix
// with the new skill.
void SkillInfo::initWithSkillId(std::string id) {
    resetData();
    if (id.empty()) return;

    GameManager* gm = GameManager::sharedManager();
    m_entry = gm->shareSkillEntry(id);
    // Until the save form is written again, mirror() answers the bare table entry, without the
    // name or status of the skill held before.
    m_mirrorSaved = false;
    const Json::Value& jsonData = *m_entry;
    name = id;
    chName = gm->chName(id);

    GameManager::mySetIntValueWithJsonData(&poseWhenSkillStart, jsonData, "poseWhenSkillStart");

    range = gm->getMaxAttackRange(id);
    rangeY = gm->getMaxAttackRangeY(id);
    minRange = gm->getFloatValueForSkill(id, "minRange");
    castTime = gm->getAttackDuration(id);
    atkStartTime = gm->getAttackStartTime(id);
    defStartTime = gm->getFloatValueForSkill(id, "defStartTime");
    type = gm->getSkillType(id);
    canBePracticed = gm->getBoolValueForSkill(id, "canBePracticed");
    bodyMoveDist = gm->getMoveRange(id);
    bodyMoveDistY = gm->getMoveRangeY(id);
    poseWhenSkillEnd = gm->stateAtEnd(id);
    opDeltaX = gm->getFloatValueForSkill(id, "opDeltaX");
    opDeltaY = gm->getFloatValueForSkill(id, "opDeltaY");
    opDeltaTimeLevel = gm->getIntValueForSkill(id, "opDeltaTimeLevel");
    disableSlowMotion = gm->getBoolValueForSkill(id, "disableSlowMotion");
    unstoppable = gm->getIfSkillIsUnstoppable(id);
    targetDirection = gm->getIntValueForSkill(id, "targetDirection");
    priority = gm->getFloatValueForSkill(id, "priority");
    replacedSkillId = gm->getStringValueForSkill(id, "replacedSkillId");

    atkInfoArray = gm->getAtkInfoArray(id, "atkInfoArray");
    atkStartInfoArray = gm->getAtkInfoArray(id, "atkStartInfoArray");
    eventArrayInfo = gm->getEventInfoArray(id);
    for (const auto& event : eventArrayInfo) {
        if (!event) continue;
        if (event->name == "changePoseState") changesPose = true;
        if (event->name == "opEnd") ++opEndCount;
    }

    std::vector<std::string> texts;
    // texts serves several reads in turn, so its content is used only when the read for that
    // member reports success.
    if (GameManager::mySetStringArrayWithJsonData(texts, jsonData, "getHitPartArray"))
        for (const auto& t : texts)
            getHitPartArray.push_back(GM::textToInt(t));
    if (GameManager::mySetStringArrayWithJsonData(texts, jsonData, "subTypeArray"))
        subTypes.insert(texts.begin(), texts.end());
    if (GameManager::mySetStringArrayWithJsonData(texts, jsonData, "getHitAngleArray"))
        for (const auto& t : texts)
            getHitAngleArray.push_back(GM::textToFloat(t));
    GameManager::mySetStringValueWithJsonData(skillPack, jsonData, "skillPack");
    GameManager::mySetStringValueWithJsonData(getHitBonusEffect, jsonData, "getHitBonusEffect");
    GameManager::mySetBoolValueWithJsonData(&isSpecialSkill, jsonData, "isSpecialSkill");
    GameManager::mySetBoolValueWithJsonData(&needUnlock, jsonData, "needUnlock");
    GameManager::mySetStringArrayWithJsonData(tagsArray, jsonData, "tagsArray");
    GameManager::mySetStringArrayWithJsonData(counteredSkillTagsArray, jsonData, "counteredSkillTagsArray");
    GameManager::mySetStringArrayWithJsonData(requiredSkillBookCategoryArray, jsonData,
                                              "requiredSkillBookCategoryArray");
    GameManager::mySetStringArrayWithJsonData(requiredItemTagArray, jsonData, "requiredItemTagArray");
    GameManager::mySetFloatValueWithJsonData(&useItemStartRange, jsonData, "useItemStartRange");
    GameManager::mySetFloatValueWithJsonData(&useItemStartRangeY, jsonData, "useItemStartRangeY");
    GameManager::mySetFloatValueWithJsonData(&useItemEndRange, jsonData, "useItemEndRange");
    GameManager::mySetFloatValueWithJsonData(&useItemEndRangeY, jsonData, "useItemEndRangeY");
    GameManager::mySetFloatValueWithJsonData(&cdTime, jsonData, "cdTime");

    // A reach of 0 stays 0 and is not shifted. A table start of 100 and end of 250 become 50 and
    // 200, which leaves the span at 150; with no start given, the same end gives a span of 200.
    // The span must be taken after both shifts.
    if (useItemStartRange != 0.f) useItemStartRange -= kUseItemRangeOffset;
    if (useItemEndRange != 0.f) useItemEndRange -= kUseItemRangeOffset;
    useItemRangeSpan = useItemEndRange - useItemStartRange;

    needPerform = true;
    isStarted = false;
    finished = false;
    hitsBothSidesLeft = false;
    hitsBothSidesRight = false;
    cdTimeLeft = 0.f;
    // Has to follow the read of cdTime, because it overrides whatever the table gives for these
    // two types.
    if (type == 1 || type == 2) cdTime = 0.f;

    GameManager::mySetIntValueWithJsonData(&opReqType, jsonData, "opReqType");

    // The result of the next read is not tested, so texts left over from an earlier list must go
    // first; two of them could otherwise pass for a grid position.
    texts.clear();
    GameManager::mySetStringArrayWithJsonData(texts, jsonData, "opGridPosArray");
    // Two texts are a column and a row, and opGridPosType keeps the kGridCell that resetData gave
    // it. The single text "special" selects the special position, and anything else, an absent
    // member included, means no grid place.
    if (texts.size() == 2) {
        opGridPos = {static_cast<float>(GM::textToInt(texts[0])),
                     static_cast<float>(GM::textToInt(texts[1]))};
    } else {
        opGridPosType = (texts.size() == 1 && texts[0] == "special") ? kGridSpecial : kGridNone;
    }

    // Truncation drops the fraction: a castTime of 1.9 gives level 1, and 0.6 gives level 0.
    opTimeLevel = static_cast<int32_t>(std::trunc(castTime));

    // Positions count from 1, so a 0 in either coordinate means there is no cell and the centre
    // stays at its reset value. Column 3, row 2 lies at (2.5 * 152, 1.5 * 152) = (380, 228) in
    // layout 0 and at (347.5, 208.5) in the other.
    if (opGridPos.x != 0.f && opGridPos.y != 0.f) {
        const double cell = opReqType == 0 ? kGridCellLayout0 : kGridCellLayout1;
        opGridCenter = {static_cast<float>(((opGridPos.x - 1.0) + 0.5) * cell),
                        static_cast<float>(((opGridPos.y - 1.0) + 0.5) * cell)};
    }

    // A level outside the table is a configuration slip; the nearest level's cost stands in for it.
    int staminaLevel = 0;
    GameManager::mySetIntValueWithJsonData(&staminaLevel, jsonData, "staminaCost");
    // Level 3 costs 30; a level of 7 is clamped to 4 and costs 40, and a negative one costs
    // nothing.
    staminaCostValue = kStaminaCostByLevel[std::clamp(staminaLevel, 0, 4)];
}

// Clearing the phase lists can destroy phases no other record shares, so pointers from
// getNextAtkStartInfo and getNextAtkEndInfo must not be used after this call. A new member that
// initWithSkillId appends to or counts up needs its reset here.
void SkillInfo::resetData() {
    replacedSkillId.clear();
    skillPack.clear();
    getHitBonusEffect.clear();
    curTime = 0.f;
    opDeltaX = 0.f;
    opDeltaY = 0.f;
    opDeltaTimeLevel = 0;
    opGridCenter = {};
    opGridPos = {};
    opGridPosType = kGridCell;
    opReqType = 0;
    opEndCount = 0;
    changesPose = false;
    isSpecialSkill = false;
    needUnlock = false;
    useItemStartRange = 0.f;
    useItemStartRangeY = 0.f;
    useItemEndRange = 0.f;
    useItemEndRangeY = 0.f;
    subTypes.clear();
    getHitPartArray.clear();
    getHitAngleArray.clear();
    requiredItemTagArray.clear();
    requiredSkillBookCategoryArray.clear();
    distScore = 0.f;
    targetScore = 0.f;
    preferScore = 0.f;
    reachesBothWays = false;
    atkInfoArray.clear();
    atkStartInfoArray.clear();
    eventArrayInfo.clear();
}

// Because the phase lists stay while curTime returns to 0, the phase queries start again from the
// beginning of the same skill. learningStatus changes here without being written into the mirror.
void SkillInfo::basicInit() {
    curTime = 0.f;
    startPosX = 0.f;
    range = 0.f;
    castTime = 0.f;
    atkStartTime = 0.f;
    defStartTime = 0.f;
    changesPose = false;
    isRunning = false;
    useItemStartRange = 0.f;
    useItemStartRangeY = 0.f;
    useItemEndRange = 0.f;
    useItemEndRangeY = 0.f;
    type = 0;
    canBePracticed = false;
    isSpecialSkill = false;
    needUnlock = false;
    unstoppable = false;
    targetDirection = 0;
    priority = 0.f;
    opDeltaX = 0.f;
    opDeltaY = 0.f;
    opDeltaTimeLevel = 0;
    isStarted = false;
    finished = false;
    needPerform = true;
    preparedWith = false;
    isLooping = false;
    isCounter = false;
    runFlag = false;
    target = nullptr;
    cdTimeLeft = 0.f;
    cdTime = 0.f;
    distScore = 0.f;
    targetScore = 0.f;
    preferScore = 0.f;
    reachesRight = false;
    reachesLeft = false;
    leftTargetNum = 0;
    rightTargetNum = 0;
    hitsBothSidesLeft = false;
    hitsBothSidesRight = false;
    reachesBothWays = false;
    learningStatus = kNotLearned;
    opTimeLevel = 0;
    staminaCostValue = 0.f;
    staminaFactorTime = 0.f;
    // The neutral value is 1, not 0, because getStaminaCost multiplies by it.
    staminaFactor = 1.f;
    useCount = 0;
    opGridCenter = {};
    opGridPos = {};
    opGridPosType = kGridCell;
    opReqType = 0;
}

void SkillInfo::initWithSkillInfo(const SkillInfo& other) {
    // A record copied onto itself stays as it is (reading its own mirror would drop a name it never saved).
    if (&other == this) return;
    // Every value is the other record's, its mirror included (one copy of it: reading the saved form out of
    // the copied mirror first would be overwritten by the copy of the values, which then go back into the
    // mirror); the finish callback belongs to this record's run.
    std::function<void()> ownCallback = std::move(finishCallback);
    *this = other;
    // The assignment above replaced the callback along with everything else, which is why it was
    // moved out beforehand.
    finishCallback = std::move(ownCallback);
    // The other record's mirror may lag behind its fields. If its learningStatus became 2 after
    // its last save, the copied mirror still holds the old status until this call.
    writeSaveFormIntoMirror();
}

// Everything not copied below comes from the table, so a range changed by hand in the other record
// is not carried over.
void SkillInfo::initWithSkillInfo2(const SkillInfo& other) {
    if (&other == this) return;
    const std::string id = other.name;
    initWithSkillId(id);
    // initWithSkillId has just set the entry and marked the mirror as unsaved, so the other
    // record's mirror can be taken only after it.
    m_entry = other.m_entry;
    m_mirrorSaved = other.m_mirrorSaved;
    m_mirrorName = other.m_mirrorName;
    m_mirrorLearningStatus = other.m_mirrorLearningStatus;
    // The save form as the source's mirror holds it: written over the entry, or the entry's own members.
    name = m_mirrorSaved ? m_mirrorName : GM::jsonString(GM::jsonMember(*m_entry, "name"));
    learningStatus =
        m_mirrorSaved ? m_mirrorLearningStatus : GM::jsonInt(GM::jsonMember(*m_entry, "learningStatus"));
    writeSaveFormIntoMirror();
    // The source's mirror holds a name only once it was saved or read; the skill stays the source's skill.
    name = id;
    curTime = other.curTime;
    startPosX = other.startPosX;
    isRunning = other.isRunning;
    isStarted = other.isStarted;
    finished = other.finished;
    needPerform = other.needPerform;
    preparedWith = other.preparedWith;
    isCounter = other.isCounter;
    hitsBothSidesLeft = other.hitsBothSidesLeft;
    hitsBothSidesRight = other.hitsBothSidesRight;
    unstoppable = other.unstoppable;
    learningStatus = other.learningStatus;
    reachesRight = other.reachesRight;
    reachesLeft = other.reachesLeft;
    leftTargetNum = other.leftTargetNum;
    rightTargetNum = other.rightTargetNum;
    useCount = other.useCount;
    // The reload computed both of these from the table; the other record's current values go over
    // them.
    opTimeLevel = other.opTimeLevel;
    opGridCenter = other.opGridCenter;
    // Comes last, once name and learningStatus have their final values, so that the mirror agrees
    // with the fields.
    writeSaveFormIntoMirror();
}

// The saved values are kept beside the entry, not in it, because the entry is shared with the
// table and other records.
void SkillInfo::writeSaveFormIntoMirror() {
    m_mirrorSaved = true;
    m_mirrorName = name;
    m_mirrorLearningStatus = learningStatus;
}

// Builds the combined object on demand, in a copy, so the shared entry is never modified. The
// saved name and status replace members of the same name in the entry.
Json::Value SkillInfo::mirror() const {
    if (!m_mirrorSaved) return *m_entry;
    // An entry that is not an object, which a well-formed table never holds, gives way to the save form.
    Json::Value out = m_entry->isObject() ? *m_entry : Json::Value(Json::objectValue);
    out["name"] = m_mirrorName;
    out["learningStatus"] = m_mirrorLearningStatus;
    return out;
}

// Not const, because producing the save form also refreshes the mirror.
Json::Value SkillInfo::getJsonData() {
    writeSaveFormIntoMirror();
    Json::Value out(Json::objectValue);
    out["name"] = name;
    out["learningStatus"] = learningStatus;
    return out;
}

// Only the two saved fields change. Timing, phases and m_entry stay those of the skill loaded
// before; initWithSkillId loads the configuration for the name and leaves the learningStatus read
// here alone.
void SkillInfo::updateWithJsonData(Json::Value& json) {
    name = GM::jsonString(GM::jsonMember(json, "name"));
    learningStatus = GM::jsonInt(GM::jsonMember(json, "learningStatus"));
    writeSaveFormIntoMirror();
}

OpInfoStruct SkillInfo::getStandardOpInfo() const {
    OpInfoStruct op;
    op.opType = OpInfoStruct::kOpNone;
    op.vector = opGridCenter + engine::Vec2(opDeltaX, opDeltaY);
    op.pressTime = castTime;
    op.angle = 30.f;
    op.timeLevel = opTimeLevel;
    // The middle of the whole second the level stands for: level 1 gives 1.5.
    op.timeLevelValue = static_cast<float>(static_cast<double>(opTimeLevel) + 0.5);
    return op;
}

// Any status other than kLearned counts as not learned, not just kNotLearned.
bool SkillInfo::checkIfNeedLearn() const {
    return type == 1 && learningStatus != kLearned && requiredItemTagArray.empty() &&
           !isOfSubType("throwWeapon") && !isSpecialSkill && !needUnlock;
}

bool SkillInfo::isOfSubType(const std::string& subType) const {
    return subTypes.count(subType) > 0;
}

bool SkillInfo::satisfySkillBookCategoryRequirement(const std::string& category) const {
    return requiredSkillBookCategoryArray.empty() ||
           std::find(requiredSkillBookCategoryArray.begin(), requiredSkillBookCategoryArray.end(),
                     category) != requiredSkillBookCategoryArray.end();
}

AtkInfo* SkillInfo::getNextAtkStartInfo() const {
    return firstPhaseFrom(atkStartInfoArray, curTime);
}

AtkInfo* SkillInfo::getNextAtkEndInfo() const {
    return firstPhaseFrom(atkInfoArray, curTime);
}

// With curTime 0.3 and phases at 0.2 and 0.5 the answer is 0.2. It is never negative, as the
// search skips earlier phases, but 0 can mean either a phase due right now or none left.
float SkillInfo::getTimeLeftForNextAtkEvent() const {
    const AtkInfo* next = getNextAtkStartInfo();
    return next ? next->castTime - curTime : 0.f;
}

// A base cost of 20 with factor 1.5 gives 30 while staminaFactorTime is above 0, and 20
// afterwards. The time is only read here, not counted down.
float SkillInfo::getStaminaCost() const {
    return staminaFactorTime > 0.f ? staminaCostValue * staminaFactor : staminaCostValue;
}
