// The boot's staged loading of the profile (one step per frame), the new-user set-up, the reload after an
// account binding and the skeleton preloading of the whole books.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/AES.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "engine/AndroidLog.h"
#include "engine/FileUtils.h"
#include "jsontext/JsonText.h"
#include "process/ProcessResets.h"
#include "records/BattleLevelInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/ProfileFighter.h"
#include "records/RewardRecordCache.h"
#include "records/SkillBookInfo.h"
#include "records/TutorialInfo.h"
#include "skeleton/SkeletonNode.h"

using GM::GameManager;

namespace {

constexpr const char* kDataRoleId = "role_main_0001";
constexpr const char* kFirstFragmentId = "whole_book_0001_1";
constexpr const char* kSkillTrainingResource = "res/skillTrainingData.json";
constexpr int kWholeBookCount = 10;
// A tower level id "towerLevel_%03d_%04d": tower digits at 11..13, floor digits from 15 on.
constexpr std::size_t kTowerIdMinLength = 17;
constexpr std::size_t kTowerDigitsAt = 11;
constexpr std::size_t kTowerDigits = 3;
constexpr std::size_t kFloorDigitsAt = 15;

// Skeleton files are enciphered like the configuration documents.
std::string readEnciphered(const std::string& fileName) {
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(fileName);
    return path.empty() ? std::string() : GM::AES::getString(path);
}

} // namespace

// ---- Skill-book configuration cache
// ----------------------------------------------------------------------------

void PlayerInfo::initSkillBookConstData() {
    for (int i = 1; i <= kWholeBookCount; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "whole_book_%04d", i);
        wholeSkillBookIdArray.emplace_back(id);
    }
    const Json::Value& doc = GameManager::sharedManager()->getSkillBookConfigDoc();
    skillBookConstDataNames = doc.isObject() ? doc.getMemberNames() : std::vector<std::string>{};
    skillBookConstDataIterator = 0;
}

void PlayerInfo::loadSkillBookConstDataStep(int) {
    if (skillBookConstDataIterator >= skillBookConstDataNames.size()) return;
    cacheSkillBookConstInfo(skillBookConstDataNames[skillBookConstDataIterator]);
    ++skillBookConstDataIterator;
}

SkillBookInfo* PlayerInfo::cacheSkillBookConstInfo(const std::string& id) {
    if (SkillBookInfo* cached = getOneSkillBookConstInfoWithConstId(id)) return cached;
    auto book = engine::makeRef<SkillBookInfo>();
    book->updateWithJsonConstDataId(id);
    engine::RefPtr<SkillBookInfo>& slot = skillBookConstInfoMap[id];
    slot = std::move(book);
    return slot;
}

// ---- Numbered loading steps
// ------------------------------------------------------------------------------------

void PlayerInfo::loadJsonDatasStep(int step) {
    switch (step) {
    case 2:
        // The boot gives the book walk 179 frames; a larger configuration is finished here rather than left
        // uncached for the whole run.
        while (skillBookConstDataIterator < skillBookConstDataNames.size())
            loadSkillBookConstDataStep(0);
        initGameItemConstData();
        break;
    case 3:
        initBattleLevelInfoData();
        break;
    case 4:
        isNewUser = !loadSaveDocument();
        break;
    case 5:
        if (isNewUser)
            setUpNewUser();
        else
            loadDataFromPlayerJson();
        break;
    case 6:
        if (!isNewUser) restoreAtkModeAndTutorial();
        break;
    case 7:
        addTestColor();
        if (isNewUser) addSkinPackage("2");
        break;
    case 8:
        if (isNewUser) saveJsonData();
        break;
    case 9:
        updateAllBattleLevelsRewardItemHintInfo();
        break;
    default:
        break;
    }
}

void PlayerInfo::initGameItemConstData() {
    const Json::Value& doc = GameManager::sharedManager()->getGameItemConfigDoc();
    if (!doc.isObject()) return;
    for (const auto& key : doc.getMemberNames()) {
        auto item = engine::makeRef<GameItemInfo>();
        item->updateWithConstJsonData(GM::jsonMember(doc, key));
        engine::RefPtr<GameItemInfo>& slot = totalGameItemInfoMap[item->id];
        if (!slot) slot = std::move(item); // the first record of an id stays
    }
}

void PlayerInfo::initBattleLevelInfoData() {
    engine::ProcessResets::add("tower top floors", [] { towerTopFloorMap.clear(); });
    for (int diff = 1; diff <= 3; ++diff)
        setBattlePowerDeltaForDiffLevel(diff);

    // The levels share their entries with the manager's document, which is never changed once loaded: it is
    // read in place rather than copied.
    const std::shared_ptr<const Json::Value> table =
        GameManager::sharedManager()->shareBattleLevelConstData();
    const Json::Value& doc = *table;
    if (!doc.isObject()) return;
    // The levels' reward tables name a handful of items hundreds of times: equal elements share one record.
    RewardRecordCache sharedRewards;
    std::vector<std::string> names = doc.getMemberNames();
    std::sort(names.begin(), names.end());

    std::vector<std::string> ids;
    ids.reserve(names.size());
    for (const std::string& memberName : names) {
        auto level = std::make_unique<BattleLevelInfo>();
        level->updateWithConstJsonData(
            std::shared_ptr<const Json::Value>(table, &GM::jsonMember(doc, memberName)));
        std::unique_ptr<BattleLevelInfo>& slot = battleLevelInfoMap[level->id];
        // The last record of an id stays; the current level must not keep pointing at the one replaced.
        if (slot && curBattleLevelInfo == slot.get()) curBattleLevelInfo = level.get();
        slot = std::move(level);
        ids.push_back(slot->id);

        if (memberName.size() >= kTowerIdMinLength) {
            const int tower = GM::textToInt(memberName.substr(kTowerDigitsAt, kTowerDigits));
            const int floor = GM::textToInt(memberName.substr(kFloorDigitsAt));
            int& top = towerTopFloorMap[tower];
            top = std::max(top, floor);
        }
    }

    for (const std::string& id : ids) {
        const BattleLevelInfo* base = getOneBattleLevelInfoWithId(id);
        if (!base || base->diffLevel != 1) continue;
        for (int j = 2; j <= 3; ++j) {
            char variantId[256];
            std::snprintf(variantId, sizeof variantId, "%s_%d", id.c_str(), j);
            if (battleLevelInfoMap.count(variantId)) continue;
            // The base was just read from its entry: the variant takes over its fields and shares its entry.
            std::unique_ptr<BattleLevelInfo> variant =
                BattleLevelInfo::createDifficultyVariant(*base, variantId, j);
            if (!variant) continue;
            variant->tutorialPackId.clear();
            variant->initBattleRolesConfigData();
            battleLevelInfoMap[variantId] = std::move(variant);
        }
    }
}

bool PlayerInfo::loadSaveDocument() {
    GameManager* man = GameManager::sharedManager();
    Json::Value doc;
    // The profile is read at every start and after every server reply, and its keys are few (the books',
    // items' and forms' names): they are kept once for the process instead of copied into every member.
    jsontext::Rules rules;
    rules.keepKeys = true;
    const std::string text = man->readJsonTextFromFile(kSaveFileName);
    if (!text.empty() && jsontext::parse(text, doc, rules) && doc.isObject()) {
        srcData = std::move(doc);
        return true;
    }
    // A save that exists but cannot be deciphered or parsed is kept aside, so that the fresh profile's first
    // save does not destroy what the player had without a trace.
    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + kSaveFileName;
    if (files->isFileExist(path)) {
        const std::string damaged = files->getStringFromFile(path);
        // Each damaged save is kept (the first may hold the real progress); the same one read again at a
        // later start, while the fresh profile could not save over it, is not copied twice.
        for (const std::string& copy : engine::FileUtils::damagedCopiesOf(path)) {
            if (files->getStringFromFile(copy) == damaged) {
                engine::androidLog(engine::ANDROID_LOG_WARN, "PlayerInfo",
                                   "damaged save %s already kept as %s", path.c_str(), copy.c_str());
                return false;
            }
        }
        const std::string aside = engine::FileUtils::damagedCopyPathFor(path);
        int error = 0;
        if (engine::FileUtils::writeStringToFile(damaged, aside, error))
            engine::androidLog(engine::ANDROID_LOG_WARN, "PlayerInfo", "damaged save %s set aside as %s",
                               path.c_str(), aside.c_str());
        else
            engine::androidLog(engine::ANDROID_LOG_WARN, "PlayerInfo",
                               "damaged save %s could not be set aside as %s: %s", path.c_str(),
                               aside.c_str(), std::strerror(error));
    }
    return false;
}

// ---- New user
// ------------------------------------------------------------------------------------------------

void PlayerInfo::setUpNewUser() {
    createInitSKillBooksDataForNewUser();
    initSkillTrainingDataForNewUser();
    setDataPlayer(ProfileFighter::createForData(kDataRoleId, 1));
    updatePvpHpFromDataPlayer();
}

void PlayerInfo::createInitSKillBooksDataForNewUser() {
    lastUsedQuanSkillBookId = kFirstFragmentId;
    SkillBookInfo* book = addSkillBook(kFirstFragmentId, false, false);
    if (book) usingSkillBook = book;
    initSkillBookDropProbData();
}

void PlayerInfo::initSkillTrainingDataForNewUser() {
    GameManager::sharedManager()->loadJsonDataFromFile(kSkillTrainingResource, &skillTrainingDoc);
    if (!srcData.isObject()) srcData = Json::Value(Json::objectValue);
    srcData["skillTrainingDoc"] = skillTrainingDoc;
}

void PlayerInfo::updatePkStatusData() {
    updatePvpHpFromDataPlayer();
}

void PlayerInfo::restoreAtkModeAndTutorial() {
    GM::AtkMode = atkMode;
    if (curTutorialId.empty()) return;
    curTutorialIndex = 0;
    if (!tutorialInfoArray.empty()) {
        curTutorialInfo = tutorialInfoArray.front().get();
        curTutorialId = curTutorialInfo->id;
    }
    GM::AtkMode = GM::HandleModeManual;
}

void PlayerInfo::setLocalGameData() {
    restoreAtkModeAndTutorial();
}

void PlayerInfo::addDefaultSkinForNewUser() {
    addSkinPackage("2");
}

// ---- Reload
// ----------------------------------------------------------------------------------------------------

void PlayerInfo::loadPlayerCustomJsonData() {
    if (!loadSaveDocument()) {
        initData();
        createInitSKillBooksDataForNewUser();
        initSkillTrainingDataForNewUser();
        addSkinPackage("2");
        saveJsonData();
    }
    loadDataFromPlayerJson();
    restoreAtkModeAndTutorial();
}

void PlayerInfo::loadConstJsonData() {
    loadJsonDatasStep(2);
    loadJsonDatasStep(3);
    updateAllBattleLevelsRewardItemHintInfo();
}

void PlayerInfo::loadJsonData() {
    loadConstJsonData();
    loadPlayerCustomJsonData();
}

// ---- Skeleton preloading
// ---------------------------------------------------------------------------------------

void PlayerInfo::loadAniamtionCache(int index) {
    initSkillBookAnimCacheWithIndex(index);
}

void PlayerInfo::initSkillBookAnimCacheWithIndex(int index) {
    if (index < 0 || index >= static_cast<int>(wholeSkillBookIdArray.size())) return;
    addSpineAnimCacheWithSkillBookId(wholeSkillBookIdArray[static_cast<std::size_t>(index)]);
}

void PlayerInfo::addSpineAnimCacheWithSkillBookId(const std::string& bookId) {
    SkillBookInfo* book = getOneSkillBookConstInfoWithConstId(bookId);
    if (!book || book->anim_json_file.empty()) return;
    // Building the node parses the files into the skeleton cache; the node itself is not kept.
    skeleton::SkeletonNode::createWithFile(book->anim_json_file, book->anim_atlas_file, 1.f, readEnciphered);
}

void PlayerInfo::initSkillBookAnimCache() {
    for (const std::string& id : wholeSkillBookIdArray)
        addSpineAnimCacheWithSkillBookId(id);
}
