// The profile's data model and its save document "playerInfo.json": construction and reset, the writer, the
// reader, the unlocked-scene form and the uuid check.
#include "records/PlayerInfo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "core/Platform.h"
#include "core/SRE.h"
#include "engine/FileUtils.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/GameItemInfo.h"
#include "records/ProfileFighter.h"
#include "records/SaveForm.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "records/TutorialInfo.h"

using GM::GameManager;

namespace {

constexpr const char* kDataRoleId = "role_main_0001";

// A document member for a plain read: missing members are added as null (they then persist in the file, as
// they always have); a document that is not an object reads as an empty one.
Json::Value& docMember(Json::Value& doc, const char* key) {
    // JsonCpp's lookup by name accepts only null or an object and fails on an array or a number,
    // so such a document is replaced, and its old content dropped, before the lookup.
    if (!doc.isObject()) doc = Json::Value(Json::objectValue);
    return doc[key];
}

// Null, {} and [] count as empty; a number, a text or a bool does not. The writer uses this to
// avoid putting an empty document over a stored one.
bool isEmptyDocument(const Json::Value& value) {
    return value.isNull() || ((value.isObject() || value.isArray()) && value.empty());
}

// The manager's map reader, reading each member in place: the book forms carry whole usage rings, and a copy
// of each was a large share of a restore. For each member: a new record when the key is missing, then the
// record reads the member. Not an object: nothing.
template <class T>
void readRecordMap(std::map<std::string, engine::RefPtr<T>>& records, Json::Value& object) {
    if (!object.isObject()) return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A record already in the map is updated in place, not replaced. The book map is not
        // emptied before a reload, so plain pointers into it, such as usingSkillBook, stay valid.
        engine::RefPtr<T>& record = records[it.name()];
        if (!record) record = engine::makeRef<T>();
        record->updateWithJsonData(*it);
    }
}

} // namespace

std::map<int, int> PlayerInfo::towerTopFloorMap;

// Defined here and not in the header because building the maps also needs the code that destroys
// their records, and the header only forward-declares most record types.
PlayerInfo::PlayerInfo() = default;

namespace {

static_assert(std::string_view(PlayerInfo::kSaveFileName) == GM::GameManager::kProfileSaveFile,
              "the services clear the file the profile saves");

// The services own the profile and read two things of it; they sit below the records and cannot name them.
[[maybe_unused]] const bool kProfileHooksRegistered = [] {
    // This lambda runs while the constant is initialised, that is, during static initialisation.
    // setProfileHooks must therefore not rely on globals of other sources having been constructed.
    GM::GameManager::ProfileHooks hooks;
    hooks.make = [] { return new PlayerInfo(); };
    // default_delete does not compile for an incomplete type, whereas a plain delete expression
    // might be let through with a warning.
    hooks.drop = [](PlayerInfo* profile) { std::default_delete<PlayerInfo>()(profile); };
    hooks.pvpDescription = [](PlayerInfo& profile) { return profile.getPVPData(); };
    hooks.userId = [](const PlayerInfo& profile) { return profile.getUUID(); };
    GM::GameManager::setProfileHooks(hooks);
    return true;
}();

} // namespace

PlayerInfo::~PlayerInfo() {
    // Levels first: their rosters hold roles that hold books, and books point into the skill cache.
    curBattleLevelInfo = nullptr;
    battleLevelInfoMap.clear();
    // The sequence holds table levels in round 1: only its own records are deleted.
    roundBattleLevelArray.clear();
    roundOwnedBattleLevelArray.clear();
    timeLimitSavedRoleArray.clear();
    tutorialInfoArray.clear();
    // The fighter is released while the book, skill and item maps are still filled. Left to the
    // member's own destructor, it would go only after this body had emptied them.
    setDataPlayer(nullptr);
    // This pointer and newChipArray refer to entries of skillBookInfoMap without owning them, so
    // both are dropped before that map is cleared.
    usingSkillBook = nullptr;
    newChipArray.clear();
    skillBookInfoMap.clear();
    skillBookConstInfoMap.clear();
    skillInfoCacheMap.clear();
    gameItemInfoMap.clear();
    totalGameItemInfoMap.clear();
}

void PlayerInfo::setDataPlayer(MatchstickPlayer* fighter) {
    dataPlayer = fighter;
}

void PlayerInfo::initData() {
    uuid.clear();
    lastUsedQuanSkillBookId.clear();
    coin = gold = 0;
    curExp = gameTime = loginTime = 0;
    FullHPLost = bonusUsableSkillBookNum = battleLoseTime = curGameRound = curWinningStreak = 0;
    pkWinTimes = pkLossTimes = 0;
    lastTestSkillIndex = trainSkillNum = curTrainSkillIndex = trainSkillTimes = trainSkillLoopTime = 0;
    curRemainHP = curMaxHP = 0.f;
    curHPRecoverFullTime = 0;
    pkCurHP = pkMaxHP = 0.f;
    pkHPRecoverLeftTime = pkFullHpTime = 0;
    std::fill(std::begin(battlePowerBase), std::end(battlePowerBase), 0.f);
    std::fill(std::begin(battlePowerDelta), std::end(battlePowerDelta), 0.f);
    timeLimitLeftTime = battleTimeLimit = 0.f;
    duelCurRoleNum = duelSelfSpawnedNum = 0;
    loseViewCountAfterDefeat = loseViewCountAfterTimeOver = 0;
    touchBeganTime = touchEndedTime = timeTestStamp = 0;
    // HP regained per second in PvP: at 0.25, a fighter with 100 HP needs 400 seconds to recover
    // from nothing.
    pkHPRecoverSpeed = 0.25f;
    atkMode = GM::HandleModeManual;
    curFloor = curTower = 1;
    battleMapUnlockSwitch = itemCanHitRoles = true;
    hasBindFacebook = hasBindWechat = showSkillPanelForClick = isDebugMode = isEnteringBattle = false;
    hasShownSummonFellowHint = hasShownThrowWeaponHint = false;
    battleChangingFlag = climbedFloorFlag = tutorialOpDone = tutorialExitRequested = false;
    isTimeOver = keepTimeLimitRoles = false;
    // The data fighter is released, not just forgotten: the reset is followed by a new one.
    setDataPlayer(nullptr);
    // The owned books stay in skillBookInfoMap; only the choice among them is forgotten, until
    // useOneSkillBookWithConstId or a restore makes it again.
    usingSkillBook = nullptr;
    curBattleLevelInfo = nullptr;
}

// Works on the document already in memory instead of building a new one. A member skipped by one
// of the conditions below therefore keeps the value it had from the last save or restore.
void PlayerInfo::saveJsonData() {
    if (!uuidIsValid(uuid)) uuid = GM::Platform::getDeviceUUID();
    if (name.empty()) name = GM::Platform::getDeviceUserName();
    GameManager* man = GameManager::sharedManager();
    if (!srcData.isObject()) srcData = Json::Value(Json::objectValue);
    Json::Value& doc = srcData;

    doc["hasShownSummonFellowHint"] = hasShownSummonFellowHint;
    doc["hasShownThrowWeaponHint"] = hasShownThrowWeaponHint;
    doc["battleLoseTime"] = battleLoseTime;
    doc["curGameRound"] = curGameRound;
    doc["curBattleLevelIndex"] = curBattleLevelIndex;
    doc["uuid"] = uuid;
    doc["coin"] = coin;
    doc["name"] = name;
    doc["gold"] = gold;
    doc["curExp"] = static_cast<Json::Int64>(curExp);
    doc["level"] = getLevel();
    // The sum goes into the document only; the field stays as restored. Several saves in one run
    // thus do not count the run twice: with 1000 restored, a save after 60 seconds writes 1060 and
    // one after 90 writes 1090. Until the data is ready the stored time is left alone.
    if (man->m_bDataReady)
        doc["gameTime"] = static_cast<Json::Int64>(gameTime + GM::SRE::getAppRunDuration());
    doc["loginTime"] = static_cast<Json::Int64>(loginTime);
    doc["curWinningStreak"] = curWinningStreak;
    doc["pkWinTimes"] = pkWinTimes;
    doc["pkLossTimes"] = pkLossTimes;
    doc["bonusUsableSkillBookNum"] = bonusUsableSkillBookNum;
    doc["pkFullHpTime"] = static_cast<Json::Int64>(pkFullHpTime);
    doc["FullHPLost"] = FullHPLost;
    doc["unlockedSceneArray"] = getUnlockedSceneJson();
    doc["curScene"] = curScene;
    // An empty guide or package document is not written, so it cannot wipe what the file already
    // holds.
    if (!isEmptyDocument(noviceGuideDoc)) SaveForm::assignIfDifferent(doc["noviceGuideDoc"], noviceGuideDoc);
    if (!isEmptyDocument(KungfuPackage)) SaveForm::assignIfDifferent(doc["KungfuPackage"], KungfuPackage);
    doc["curRemainHP"] = curRemainHP;
    doc["curMaxHP"] = curMaxHP;
    doc["curHPRecoverFullTime"] = static_cast<Json::Int64>(curHPRecoverFullTime);
    doc["hasBindWechat"] = hasBindWechat;
    doc["hasBindFacebook"] = hasBindFacebook;
    // The books and items are written into the document in place: only records that changed since the last
    // save (or the restore) cost more than a compare.
    SaveForm::writeSkillBookMap(skillBookInfoMap, doc["skillBookInfoMap"]);
    doc["showSkillPanelForClick"] = showSkillPanelForClick;
    // With no book in use, the id and level of the last one saved stay in the document, and the
    // next restore tries that book again.
    if (usingSkillBook) {
        doc["usingSkillBookConstId"] = usingSkillBook->id;
        doc["usingSkillBookLev"] = usingSkillBook->curLevel;
    }
    if (!lastUsedQuanSkillBookId.empty()) doc["lastUsedQuanSkillBookId"] = lastUsedQuanSkillBookId;
    if (!usedSkillBookMap.empty()) {
        Json::Value used(Json::objectValue);
        for (const auto& [bookId, count] : usedSkillBookMap)
            used[bookId] = count;
        doc["usedSkillBookMap"] = used;
    }
    doc["lastTestSkillIndex"] = lastTestSkillIndex;
    doc["curTrainSkillIndex"] = curTrainSkillIndex;
    doc["trainSkillTimes"] = trainSkillTimes;
    doc["trainSkillLoopTime"] = trainSkillLoopTime;
    doc["skinInfo"] = skinInfo.getJsonData();
    SaveForm::writeGameItemMap(gameItemInfoMap, doc["gameItemInfoMap"]);
    if (usingSkillBook) {
        const std::string weapon = getCurUsingWeaponConstIdWithSkillBookInfo(usingSkillBook);
        if (!weapon.empty()) doc["usingWeaponConstId"] = weapon;
    }
    doc["isDebugMode"] = isDebugMode;
    // Unlike the guide and package documents, this one is written even when empty, so emptying it
    // also empties the stored copy.
    SaveForm::assignIfDifferent(doc["skillTrainingDoc"], skillTrainingDoc);

    // The two large members' text comes straight from the records just written into them: walking their
    // slots again was most of the text's cost.
    const GM::CompactJsonWriter::MemberText fromRecords[] = {
        {"skillBookInfoMap",
         [this](GM::CompactJsonWriter& out) { SaveForm::writeSkillBookMapText(skillBookInfoMap, out); }},
        {"gameItemInfoMap",
         [this](GM::CompactJsonWriter& out) { SaveForm::writeGameItemMapText(gameItemInfoMap, out); }},
    };
    // The text of the two maps is taken from the records and that of the other members from
    // srcData. Both maps must be written into srcData above first and stay unchanged until this
    // call returns, or the file and the document in memory would differ.
    man->saveJsonDataToFile(kSaveFileName, srcData, fromRecords);
}

// The order matters in three places: the experience comes before the data fighter, which is built
// for the level it gives; the owned books come before the book in use; and pkFullHpTime comes
// before the PvP HP is worked out. Run on a profile that is already filled, it empties some maps
// first and merges into others.
void PlayerInfo::loadDataFromPlayerJson() {
    Json::Value& doc = srcData;
    if (!doc.isObject()) doc = Json::Value(Json::objectValue);
    tutorialExitRequested = false;

    coin = GM::jsonInt(docMember(doc, "coin"));
    uuid = GM::jsonString(docMember(doc, "uuid"));
    if (!uuidIsValid(uuid)) uuid = GM::Platform::getDeviceUUID();
    name = GM::jsonString(docMember(doc, "name"));
    if (name.empty()) name = GM::Platform::getDeviceUserName();
    gold = GM::jsonInt(docMember(doc, "gold"));
    // Far beyond the last level's total, and small enough that adding to it cannot overflow.
    curExp = std::clamp<int64_t>(GM::jsonInt64(docMember(doc, "curExp")), 0, int64_t{1} << 50);
    FullHPLost = GM::jsonInt(docMember(doc, "FullHPLost"));
    gameTime = GM::jsonTime(docMember(doc, "gameTime"));
    curScene = GM::jsonInt(docMember(doc, "curScene"));
    // The login time is the current time; the stored value is not read back.
    loginTime = GameManager::sharedManager()->getCurrentTime();
    lastTestSkillIndex = GM::jsonInt(docMember(doc, "lastTestSkillIndex"));
    curTrainSkillIndex = GM::jsonInt(docMember(doc, "curTrainSkillIndex"));
    trainSkillTimes = GM::jsonInt(docMember(doc, "trainSkillTimes"));
    trainSkillLoopTime = GM::jsonInt(docMember(doc, "trainSkillLoopTime"));
    // This merges: scenes already in unlockedSceneMap that the document lacks stay unlocked.
    parseUnlockedSceneJson(docMember(doc, "unlockedSceneArray"));
    noviceGuideDoc = docMember(doc, "noviceGuideDoc");
    // A missing guide becomes an empty object, ready to take named members.
    if (isEmptyDocument(noviceGuideDoc)) noviceGuideDoc = Json::Value(Json::objectValue);
    KungfuPackage = docMember(doc, "KungfuPackage");
    // Emptied first so that entries the document no longer has do not survive a reload.
    skillDropProbMap.clear();
    GameManager::updateFloatValueMapWithJsonData(skillDropProbMap, docMember(doc, "skillDropProbMap"));
    readRecordMap(skillBookInfoMap, docMember(doc, "skillBookInfoMap"));
    GameManager::mySetInt64ValueWithJsonData(&pkFullHpTime, doc, "pkFullHpTime");
    pkFullHpTime = GM::clampTime(pkFullHpTime);

    usedSkillBookMap.clear();
    const Json::Value& used = docMember(doc, "usedSkillBookMap");
    if (used.isObject())
        for (const auto& key : used.getMemberNames())
            usedSkillBookMap[key] = GM::jsonInt(GM::jsonMember(used, key));

    // Only read here; it is applied below, once the saved HP values are in their fields.
    const std::string usingId = GM::jsonString(docMember(doc, "usingSkillBookConstId"));
    lastUsedQuanSkillBookId = GM::jsonString(docMember(doc, "lastUsedQuanSkillBookId"));
    curRemainHP = GM::jsonFloat(docMember(doc, "curRemainHP"));
    curMaxHP = GM::jsonFloat(docMember(doc, "curMaxHP"));
    curHPRecoverFullTime = GM::jsonTime(docMember(doc, "curHPRecoverFullTime"));
    hasBindWechat = GM::jsonBool(docMember(doc, "hasBindWechat"));
    hasBindFacebook = GM::jsonBool(docMember(doc, "hasBindFacebook"));
    // Needs the books restored above, since only an owned book can be put in use. An empty or
    // unowned id leaves usingSkillBook as it was.
    useOneSkillBookWithConstId(usingId);

    Json::Value& skin = docMember(doc, "skinInfo");
    if (skin.isObject()) skinInfo.updateWithJsonData(skin);

    GameManager::mySetIntValueWithJsonData(&bonusUsableSkillBookNum, doc, "bonusUsableSkillBookNum");
    GameManager::mySetIntValueWithJsonData(&battleLoseTime, doc, "battleLoseTime");
    GameManager::mySetIntValueWithJsonData(&curBattleLevelIndex, doc, "curBattleLevelIndex");
    GameManager::mySetIntValueWithJsonData(&curGameRound, doc, "curGameRound");
    GameManager::mySetIntValueWithJsonData(&curWinningStreak, doc, "curWinningStreak");
    GameManager::mySetIntValueWithJsonData(&pkWinTimes, doc, "pkWinTimes");
    GameManager::mySetIntValueWithJsonData(&pkLossTimes, doc, "pkLossTimes");
    GameManager::mySetBoolValueWithJsonData(&showSkillPanelForClick, doc, "showSkillPanelForClick");
    GameManager::mySetBoolValueWithJsonData(&hasShownSummonFellowHint, doc, "hasShownSummonFellowHint");
    GameManager::mySetBoolValueWithJsonData(&hasShownThrowWeaponHint, doc, "hasShownThrowWeaponHint");
    GameManager::mySetStringValueWithJsonData(curTutorialId, doc, "curTutorialId");

    // Item records are made anew on each restore, unlike the books. A GameItemInfo pointer taken
    // earlier outlives this line only if its holder keeps a reference.
    gameItemInfoMap.clear();
    readRecordMap(gameItemInfoMap, docMember(doc, "gameItemInfoMap"));
    GameManager::mySetBoolValueWithJsonData(&isDebugMode, doc, "isDebugMode");
    skillTrainingDoc = docMember(doc, "skillTrainingDoc");

    // The level is derived from curExp, which must be restored by now. Any earlier data fighter is
    // released, so pointers from getDataPlayer should not be kept across a restore.
    setDataPlayer(ProfileFighter::createForData(kDataRoleId, getLevel()));
    updatePvpHpFromDataPlayer();
}

// Derives the PvP HP from the moment it will be full again. With a maximum of 100 and a speed of
// 0.25, recovery from nothing lasts 400 seconds: a pkFullHpTime 100 seconds ahead leaves 100 - 25
// = 75 HP, while one 10000 seconds ahead is cut to 400 and leaves 0. Without a data fighter, every
// HP value becomes 0.
void PlayerInfo::updatePvpHpFromDataPlayer() {
    const float maxHP = dataPlayer ? ProfileFighter::maxHP(*dataPlayer.get()) : 0.f;
    pkMaxHP = maxHP;
    // The stored time may be anything a damaged save holds: it is taken no further ahead than a recovery
    // from nothing lasts, and a time long past is simply full health.
    const int64_t now = GameManager::sharedManager()->getCurrentTime();
    // A speed of 0 or less gives no recovery time, which avoids the division and ends in full
    // health. Rounding up makes the last, partial second count as a whole one.
    const double recovery =
        pkHPRecoverSpeed > 0.f ? std::ceil(static_cast<double>(pkMaxHP) / pkHPRecoverSpeed) : 0.0;
    // Written as a negated comparison so that NaN also yields 0. The upper bound sits just below
    // the int64_t limit, because converting a larger double is undefined.
    const int64_t longest = !(recovery > 0.0)    ? 0
                            : recovery >= 9.0e18 ? INT64_MAX
                                                 : static_cast<int64_t>(recovery);
    int64_t left = 0;
    // The subtraction runs only for a time still ahead; otherwise left stays 0. It can overflow
    // only when now is negative, and then the longest recovery is taken.
    if (pkFullHpTime > now && __builtin_sub_overflow(pkFullHpTime, now, &left)) left = longest;
    pkHPRecoverLeftTime = std::min(left, longest);
    if (pkHPRecoverLeftTime >= 1) {
        // The floor of 0 is needed because the recovery time was rounded up: a maximum of 100.1
        // takes 401 seconds, and 401 * 0.25 = 100.25 is more than the maximum.
        pkCurHP = std::max(0.f, pkMaxHP - pkHPRecoverSpeed * static_cast<float>(pkHPRecoverLeftTime));
    } else {
        pkHPRecoverLeftTime = 0;
        pkCurHP = pkMaxHP;
    }
    // Replaces the curMaxHP just read from the document: the fighter built for the current level
    // decides, not the saved number.
    curMaxHP = maxHP;
}

// JSON member names are texts, so scene numbers are written as decimal text: scene 5 at floor 3
// becomes {"5": 3}. parseUnlockedSceneJson turns them back.
Json::Value PlayerInfo::getUnlockedSceneJson() const {
    Json::Value form(Json::objectValue);
    for (const auto& [scene, floor] : unlockedSceneMap)
        form[std::to_string(scene)] = floor;
    return form;
}

void PlayerInfo::parseUnlockedSceneJson(Json::Value form) {
    // A profile saved without scenes hands in null here, which leaves the map untouched.
    if (!form.isObject()) return;
    for (const auto& key : form.getMemberNames())
        unlockedSceneMap[GM::textToInt(key)] = GM::jsonInt(GM::jsonMember(form, key));
}

// Takes the id by value because it lowers the case of its own copy; the caller's text keeps its
// spelling.
bool PlayerInfo::uuidIsValid(std::string id) {
    if (id.empty()) return false;
    // The character passes through unsigned char because tolower is undefined for negative values
    // other than EOF, which a plain char above 127 can be.
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Both marks are searched for anywhere in the id, so "device-UNKNOWN-1" is refused as well.
    // They must be written in lower case here to match the lowered copy.
    return id.find("unknown") == std::string::npos && id.find("9774d56d682e549c") == std::string::npos;
}

// Only answers the device id in place of an invalid one; the field itself is replaced by
// saveJsonData or by a restore.
std::string PlayerInfo::getUUID() const {
    return uuidIsValid(uuid) ? uuid : GM::Platform::getDeviceUUID();
}

// Deletes the file only. The document and the fields stay in memory, so a later saveJsonData
// writes the file again.
void PlayerInfo::removePlayerInfoFile() {
    auto* files = engine::FileUtils::getInstance();
    engine::FileUtils::removeFile(files->getWritablePath() + kSaveFileName);
}

std::string PlayerInfo::getSelectedLevelRecordFilePath(bool video, bool, bool) const {
    return engine::FileUtils::getInstance()->getWritablePath() +
           (video ? "specialBattle.mp4" : "specialBattle.png");
}

void PlayerInfo::initTutorialInfoArray(const std::string&, const std::string&) {
    // Points into the array cleared next, so it is reset along with it and cannot dangle.
    curTutorialInfo = nullptr;
    tutorialInfoArray.clear();
}

BattleLevelInfo* currentBattleLevel() {
    // The profile may not exist yet or may be gone already, so callers must expect null even
    // outside a level change.
    PlayerInfo* p = GM::profile();
    return p ? p->curBattleLevelInfo : nullptr;
}
