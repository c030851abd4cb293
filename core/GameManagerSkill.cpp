// The skill table ("res/skill.json"): single values of one skill, its attack phases and its event timeline.
#include "core/GameManager.h"

#include "core/GameManagerPendingTable.h"
#include "jsontext/JsonText.h"

namespace GM {

namespace {

constexpr const char* kDefaultDefenceSkill = "skill_0009";

// A missing member gives 0, and a phase that is not an object gives a record of zeros. No entry is
// rejected, so the caller gets one record per array element.
std::shared_ptr<AtkInfo> makeAtkInfo(const Json::Value& phase) {
    auto info = std::make_shared<AtkInfo>();
    info->range = jsonFloat(jsonMember(phase, "range"));
    info->rangeY = jsonFloat(jsonMember(phase, "rangeY"));
    info->castTime = jsonFloat(jsonMember(phase, "castTime"));
    info->bodyMoveDist = jsonFloat(jsonMember(phase, "bodyMoveDist"));
    info->bodyMoveDistY = jsonFloat(jsonMember(phase, "bodyMoveDistY"));
    return info;
}

// Leaves out at the value EventInfo gave it when the member is missing, null, empty, an array or
// an object. An empty text in the table therefore cannot clear a default.
void readText(std::string& out, const Json::Value& event, const char* key) {
    std::string text = jsonString(jsonMember(event, key));
    if (!text.empty()) out = std::move(text);
}

// Only a missing or null member keeps the default. Anything else overwrites it through jsonFloat,
// so an empty text or an array sets 0.
void readNumber(float& out, const Json::Value& event, const char* key) {
    const Json::Value& v = jsonMember(event, key);
    if (!v.isNull()) out = jsonFloat(v);
}

// Appends to whatever the list already holds. A nested array or object becomes an empty text
// rather than being skipped, so later entries keep their positions.
void readTextList(std::vector<std::string>& out, const Json::Value& event, const char* key) {
    const Json::Value& v = jsonMember(event, key);
    if (!v.isArray()) return;
    for (const Json::Value& e : v)
        out.push_back(jsonString(e));
}

// Presence flags: any value that writes as a non-empty text, false and 0 included.
void readFlag(bool& out, const Json::Value& event, const char* key) {
    // Unlike the readers above, this one writes in every case: a missing member sets false
    // whatever the record's default was.
    out = jsonHasText(jsonMember(event, key));
}

std::shared_ptr<EventInfo> makeEventInfo(const Json::Value& event) {
    auto info = std::make_shared<EventInfo>();
    readText(info->name, event, "name");
    readText(info->customData, event, "customData");
    readText(info->soundName, event, "soundName");
    readNumber(info->checkRadius, event, "checkRadius");
    readNumber(info->damage, event, "damage");
    readTextList(info->atkSkels, event, "atkSkels");
    readTextList(info->targetSkels, event, "targetSkels");
    readNumber(info->defense, event, "defense");
    readNumber(info->dodge, event, "dodge");
    readTextList(info->defParts, event, "defParts");
    readTextList(info->usedParts, event, "usedParts");
    readTextList(info->targetParts, event, "targetParts");
    readText(info->getHitEffect, event, "getHitEffect");
    readText(info->getHitEffectForKill, event, "getHitEffectForKill");
    readTextList(info->getHitEffectForCounterSkill, event, "getHitEffectForCounterSkill");
    readText(info->bonusEffect, event, "bonusEffect");
    readNumber(info->bonusEffectValue, event, "bonusEffectValue");
    readFlag(info->isSilentAtk, event, "isSilentAtk");
    readFlag(info->mustHitForContinue, event, "mustHitForContinue");
    readFlag(info->isGrab, event, "isGrab");
    readText(info->skillToDoWhenNotHit, event, "skillToDoWhenNotHit");
    readFlag(info->canBeFinalHit, event, "canBeFinalHit");
    return info;
}

} // namespace

// Starts the load that stepSkillTableLoad finishes, dropping one still under way. The table in use
// stays in place meanwhile. If the file gives no text, nothing is pending and the first step
// reports the end.
void GameManager::beginSkillTableLoad() {
    m_pendingSkillTable.reset();
    std::string text = readJsonTextFromFile(constDataFileName(6));
    if (!text.empty()) m_pendingSkillTable = std::make_unique<PendingTable>(std::move(text));
}

// Answers true once there is nothing left to do, whether or not a new table was taken, so callers
// repeat it until then. bytes is the budget of one call; 0 allows the whole text's length.
bool GameManager::stepSkillTableLoad(std::size_t bytes) {
    PendingTable* pending = m_pendingSkillTable.get();
    if (!pending) return true;
    using Step = jsontext::StrictJsonReader::Step;
    // Starts as More so that a later call, which skips beginObject, still goes on to readMembers.
    Step step = Step::More;
    if (!pending->begun) {
        pending->begun = true;
        step = pending->reader.beginObject(pending->table);
    }
    if (step == Step::More)
        step = pending->reader.readMembers(pending->table, bytes ? bytes : pending->text.size());
    if (step == Step::More) return false;
    if (step == Step::Read) {
        // Puts a new document in place instead of changing the old one, so pointers from
        // shareSkillEntry keep reading the table they were taken from.
        m_skillConfigDoc = std::make_shared<const Json::Value>(std::move(pending->table));
    } else if (step == Step::NotStrict) {
        // Beyond strict JSON (a comment, a root that is not an object...): read whole, as any document is.
        Json::Value loaded;
        // Parsed into a fresh value, apart from whatever the reader already put in pending->table.
        // If this fails too, the previous table stays in use.
        if (jsontext::parse(pending->text, loaded))
            m_skillConfigDoc = std::make_shared<const Json::Value>(std::move(loaded));
    }
    m_pendingSkillTable.reset();
    return true;
}

// The reference points into the current document, or to the shared null value for an unknown id.
// Do not hold it across a step that replaces the table. m_skillConfigDoc must be set before any
// lookup.
const Json::Value& GameManager::skillEntry(const std::string& id) const {
    return jsonMember(*m_skillConfigDoc, id);
}

// Points at one entry but shares ownership of the whole document, so the entry outlives a table
// reload. An unknown id gives a non-null pointer to a null value, so test the value.
std::shared_ptr<const Json::Value> GameManager::shareSkillEntry(const std::string& id) const {
    return std::shared_ptr<const Json::Value>(m_skillConfigDoc, &skillEntry(id));
}

Json::Value GameManager::getOneSkillInfo(const std::string& id) const {
    return skillEntry(id);
}

int GameManager::getSkillType(const std::string& id) const {
    return jsonInt(jsonMember(skillEntry(id), "type"));
}

int GameManager::stateAtEnd(const std::string& id) const {
    return jsonInt(jsonMember(skillEntry(id), "poseWhenSkillEnd"));
}

std::string GameManager::getDefense(const std::string& id) const {
    std::string skill = jsonString(jsonMember(skillEntry(id), "specialDefence"));
    return skill.empty() ? kDefaultDefenceSkill : skill;
}

int GameManager::getCastCounterSKillOperationType(const std::string& id) const {
    return jsonInt(jsonMember(skillEntry(id), "conterskillCastOperation"));
}

float GameManager::getAttackDuration(const std::string& id) const {
    return jsonFloat(jsonMember(skillEntry(id), "castTime"));
}

float GameManager::getAttackStartTime(const std::string& id) const {
    return jsonFloat(jsonMember(skillEntry(id), "atkStartTime"));
}

float GameManager::getMaxAttackRange(const std::string& id) const {
    return jsonFloat(jsonMember(skillEntry(id), "range"));
}

float GameManager::getMaxAttackRangeY(const std::string& id) const {
    return jsonFloat(jsonMember(skillEntry(id), "rangeY"));
}

float GameManager::getMoveRange(const std::string& id) const {
    return jsonFloat(jsonMember(skillEntry(id), "bodyMoveDist"));
}

float GameManager::getMoveRangeY(const std::string& id) const {
    return jsonFloat(jsonMember(skillEntry(id), "bodyMoveDistY"));
}

std::string GameManager::chName(const std::string& id) const {
    std::string name = jsonString(jsonMember(skillEntry(id), "chName"));
    return name.empty() ? id : name;
}

bool GameManager::getIfSkillIsUnstoppable(const std::string& id) const {
    return jsonInt(jsonMember(skillEntry(id), "unstoppable")) == 1;
}

// Converts the value, so a stored 0 is false here, while readFlag takes the same 0 in an event as
// true.
bool GameManager::getBoolValueForSkill(const std::string& id, const std::string& key) const {
    return jsonBool(jsonMember(skillEntry(id), key));
}

int GameManager::getIntValueForSkill(const std::string& id, const std::string& key) const {
    return jsonInt(jsonMember(skillEntry(id), key));
}

float GameManager::getFloatValueForSkill(const std::string& id, const std::string& key) const {
    return jsonFloat(jsonMember(skillEntry(id), key));
}

std::string GameManager::getStringValueForSkill(const std::string& id, const std::string& key) const {
    return jsonString(jsonMember(skillEntry(id), key));
}

// Builds new records on each call, in array order, so changing one does not touch the table. A
// missing or non-array member gives an empty list.
std::vector<std::shared_ptr<AtkInfo>> GameManager::getAtkInfoArray(const std::string& id,
                                                                   const std::string& key) const {
    std::vector<std::shared_ptr<AtkInfo>> phases;
    const Json::Value& array = jsonMember(skillEntry(id), key);
    if (!array.isArray()) return phases;
    phases.reserve(array.size());
    for (const Json::Value& phase : array)
        phases.push_back(makeAtkInfo(phase));
    return phases;
}

std::vector<std::shared_ptr<EventInfo>> GameManager::getEventInfoArray(const std::string& id) const {
    std::vector<std::shared_ptr<EventInfo>> events;
    const Json::Value& array = jsonMember(skillEntry(id), "eventArrayInfo");
    if (!array.isArray()) return events;
    events.reserve(array.size());
    for (const Json::Value& event : array)
        events.push_back(makeEventInfo(event));
    return events;
}

// A type of -1 accepts every type. With type 2 and pack "common", an entry of type 2 that has no
// skillPack is listed too.
std::vector<std::string> GameManager::getAllSkillNamesWithTypeAndPack(int type, std::string pack) const {
    std::vector<std::string> ids;
    const Json::Value& table = *m_skillConfigDoc;
    // getMemberNames fails on a root that is neither an object nor null, and the whole-text parse
    // can leave one, such as an array.
    if (!table.isObject()) return ids;
    // Member names come sorted, so the ids are listed in ascending order.
    for (const std::string& id : table.getMemberNames()) {
        const Json::Value& entry = table[id];
        std::string entryPack = jsonString(jsonMember(entry, "skillPack"));
        // Filled in before the comparison, so asking for an empty pack matches nothing.
        if (entryPack.empty()) entryPack = "common";
        if ((type == -1 || jsonInt(jsonMember(entry, "type")) == type) && entryPack == pack)
            ids.push_back(id);
    }
    return ids;
}

} // namespace GM
