#include "core/GameManager.h"

#include "core/GameManagerPendingTable.h"
#include "core/Platform.h"
#include "jsontext/JsonText.h"
#include "process/Assert.h"
#include "process/ProcessResets.h"

namespace GM {

engine::ProcessOwned<GameManager> GameManager::__m_pMan__;
int64_t GameManager::m_dLaunchTime = 0;

namespace {

// The documents the boot loads, by type number.
struct ConstDataFile {
    int type;
    const char* file;
};
constexpr ConstDataFile kConstDataFiles[] = {
    {1, "res/levelConfig.json"}, {2, "res/roleConfig.json"},        {3, "res/skillBookConfig.json"},
    {4, "res/itemConfig.json"},  {5, "res/battleLevelConfig.json"}, {6, "res/skill.json"},
    {8, "res/expConfig.json"},   {11, "res/gameobjectConfig.json"},
};

} // namespace

GameManager::GameManager() = default;

GameManager::~GameManager() {
    // The profile goes before the documents it was read against.
    m_pPlayerInfo.reset();
}

GameManager::ProfileHooks& GameManager::profileHooksSlot() {
    // Wiring set once as the records' library loads: no process reset clears it.
    static ProfileHooks hooks;
    return hooks;
}

void GameManager::setProfileHooks(const ProfileHooks& hooks) {
    profileHooksSlot() = hooks;
}

const GameManager::ProfileHooks& GameManager::profileHooks() {
    return profileHooksSlot();
}

void GameManager::ProfileDrop::operator()(PlayerInfo* profile) const {
    if (profile && profileHooks().drop) profileHooks().drop(profile);
}

GameManager* GameManager::sharedManager() {
    QUORLIND_ASSERT_MAIN_THREAD("the configuration manager");
    if (!__m_pMan__) {
        engine::ProcessResets::add("configuration manager", [] {
            destroyManager();
            m_dLaunchTime = 0;
        });
        // Stored before init so that anything init reaches that asks for the manager finds this one.
        __m_pMan__.reset(std::unique_ptr<GameManager>(new GameManager()));
        __m_pMan__.get()->init();
    }
    return __m_pMan__.get();
}

void GameManager::destroyManager() {
    // Taken out of the slot first: anything the manager's teardown reaches finds no manager.
    std::unique_ptr<GameManager> man(__m_pMan__.take());
}

void GameManager::init() {
    m_pPlayerInfo.reset();
    m_bTestMode = false;
    m_bAIPaused = false;

    const std::pair<const char*, int> parts[] = {
        {"arm", 4},
        {"leg", 3},
        {"body", 2},
        {"head", 1},
        {"leftArm", 5},
        {"rightArm", 6},
        {"leftLeg", 7},
        {"rightLeg", 8},
        {"weapon", 11},
        {"weaponUpperPart", 12},
        {"weaponLowerPart", 13},
        {"item", 14},
    };
    for (const auto& [name, part] : parts)
        m_partNameMap[name] = part;
    m_poseMap["stand"] = 0;

    Platform::initWithConfig();
}

void GameManager::initPlayerInfo(PlayerInfo* info) {
    if (info == m_pPlayerInfo.get() && info) return;
    // The old profile goes before the new one is made.
    m_pPlayerInfo.reset();
    m_pPlayerInfo.reset(info ? info : profileHooks().make ? profileHooks().make() : nullptr);
}

const char* GameManager::constDataFileName(int type) {
    for (const auto& entry : kConstDataFiles)
        if (entry.type == type) return entry.file;
    return "";
}

Json::Value* GameManager::documentForType(int type) {
    switch (type) {
    case 1:
        return &m_levelConfigDoc;
    case 2:
        return &m_roleConfigDoc;
    case 3:
        return &m_skillBookConfigDoc;
    case 4:
        return &m_itemConfigDoc;
    case 8:
        return &m_expConfigDoc;
    case 11:
        return &m_gameObjectConfigDoc;
    default:
        return nullptr;
    }
}

void GameManager::loadConstData(int type) {
    if (type == 6) m_pendingSkillTable.reset(); // this read is the newer one
    if (type == 5 || type == 6) {
        // The battle levels and the skills share their entries with the document: a new one is never parsed
        // over it.
        Json::Value loaded;
        if (loadJsonDataFromFile(constDataFileName(type), &loaded))
            (type == 5 ? m_battleLevelConfigDoc : m_skillConfigDoc) =
                std::make_shared<const Json::Value>(std::move(loaded));
        return;
    }
    Json::Value* doc = documentForType(type);
    if (!doc) return;
    // A document that fails to load keeps what it held; the boot goes on either way.
    if (type == 4) {
        // Every owned item and every reward record copies its entry of the item table (a restore copies some
        // hundreds): the table's keys are kept once for the process, so a copy of an entry copies no names.
        jsontext::Rules rules;
        rules.keepKeys = true;
        const std::string text = readJsonTextFromFile(constDataFileName(type));
        if (!text.empty()) jsontext::parse(text, *doc, rules);
        return;
    }
    loadJsonDataFromFile(constDataFileName(type), doc);
}

// ---- Lookups
// -------------------------------------------------------------------------------------------------

const Json::Value& GameManager::getLevelInfo(const std::string& id) const {
    return jsonMember(m_levelConfigDoc, id);
}

const Json::Value& GameManager::getConstRoleInfo(const std::string& id) const {
    return jsonMember(m_roleConfigDoc, id);
}

const Json::Value& GameManager::getSkillBookConstInfo(const std::string& id) const {
    return jsonMember(m_skillBookConfigDoc, id);
}

bool GameManager::checkIfThereIsSkillBookConstInfo(const std::string& id) const {
    return jsonHasMember(m_skillBookConfigDoc, id);
}

const Json::Value& GameManager::getGameItemConstInfo(const std::string& id) const {
    return jsonMember(m_itemConfigDoc, id);
}

Json::Value GameManager::getOneBattleLevelInfo(const std::string& id) const {
    return jsonMember(*m_battleLevelConfigDoc, id);
}

// ---- Typed readers ---------------------------------------------------------------------------------------

// A member the object lacks reads as null, which none of the number readers take: one lookup is enough.
bool GameManager::mySetIntValueWithJsonData(int* out, const Json::Value& object, std::string key) {
    return out && readInt(*out, jsonMember(object, key));
}

bool GameManager::mySetInt64ValueWithJsonData(int64_t* out, const Json::Value& object, std::string key) {
    const Json::Value& v = jsonMember(object, key);
    // Texts are not read as 64-bit numbers: the member is left alone.
    if (!out || !jsonHasText(v) || v.isString()) return false;
    *out = jsonInt64(v);
    return true;
}

bool GameManager::mySetFloatValueWithJsonData(float* out, const Json::Value& object, std::string key) {
    return out && readFloat(*out, jsonMember(object, key));
}

bool GameManager::mySetBoolValueWithJsonData(bool* out, const Json::Value& object, std::string key) {
    return out && readBool(*out, jsonMember(object, key));
}

// Texts and lists tell an absent member (left alone) from a null one (read as "" or an empty list).
bool GameManager::mySetStringValueWithJsonData(std::string& out, const Json::Value& object, std::string key) {
    const Json::Value* found = jsonFind(object, key);
    return found && readText(out, *found);
}

bool GameManager::mySetStringArrayWithJsonData(std::vector<std::string>& out, const Json::Value& object,
                                               std::string key) {
    const Json::Value* found = jsonFind(object, key);
    return found && readTextArray(out, *found);
}

bool GameManager::mySetFloatArrayWithJsonData(std::vector<float>& out, const Json::Value& object,
                                              std::string key) {
    const Json::Value* found = jsonFind(object, key);
    return found && readFloatArray(out, *found);
}

void GameManager::updateIntValueMapWithJsonData(std::map<std::string, int>& map, const Json::Value& object) {
    if (!object.isObject()) return;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.try_emplace(it.name(), jsonInt(*it));
}

void GameManager::updateFloatValueMapWithJsonData(std::map<std::string, float>& map,
                                                  const Json::Value& object) {
    if (!object.isObject()) return;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.try_emplace(it.name(), jsonFloat(*it));
}

} // namespace GM
