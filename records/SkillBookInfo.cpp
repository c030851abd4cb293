/*
 * Builds a book from its configuration entry, lays a saved state over it and answers questions
 * about its skills, fragments and level. Skills are filed through addOneSkillInfoWithIdIfNeeded,
 * which decides who owns them; the book's lists then hold plain pointers to the same objects.
 * Saved state comes in through updateWithJsonData, after the configuration, and leaves through
 * getJsonData, which also refreshes the jsonData mirror that save writes. The fragment methods
 * keep no links between books: they compose fragment ids and ask the profile for them each time.
 */
#include "records/SkillBookInfo.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/Local.h"
#include "engine/Random.h"
#include "records/PlayerInfo.h"
#include "records/SaveForm.h"
#include "records/SkillInfo.h"
#include "records/SkillUsageInfo.h"

using GM::GameManager;

namespace {

constexpr const char* kSaveFileName = "SkillBookInfo.json";
// Grid positions are floats, so cells are matched within this distance on each axis instead of by
// equality.
constexpr double kGridPosTolerance = 0.001;

bool contains(const std::vector<SkillInfo*>& list, const SkillInfo* skill) {
    return std::find(list.begin(), list.end(), skill) != list.end();
}

// "whole_book_0001" and 3 give "whole_book_0001_3". getParentKungfubookID cuts the suffix off
// again by length, so the whole id must stay in front.
std::string fragmentId(const std::string& wholeId, int32_t n) {
    return wholeId + "_" + std::to_string(n);
}

} // namespace

SkillBookInfo::SkillBookInfo() = default;

SkillBookInfo::SkillBookInfo(const std::string& bookId) {
    updateWithJsonConstDataId(bookId);
}

// The flag has to be set before any skill is filed, because addOneSkillInfoWithIdIfNeeded reads it
// to choose the owner. The book is still without configuration after this.
SkillBookInfo::SkillBookInfo(bool bookOwnsSkills) : ownsSkills(bookOwnsSkills) {}

// Defined here because the header only forward-declares SkillInfo and SkillUsageInfo, and the
// unique_ptr members need the complete types to delete them.
SkillBookInfo::~SkillBookInfo() {}

void SkillBookInfo::updateWithJsonConstDataId(const std::string& bookId) {
    GameManager* gm = GameManager::sharedManager();
    hasConstData = true;
    // The book holds its own value of the entry, so getJsonData can add the save members to it.
    jsonData = gm->getSkillBookConstInfo(bookId);

    GameManager::mySetFloatValueWithJsonData(&dropProb, jsonData, "dropProb");
    GameManager::mySetStringValueWithJsonData(anim_json_file, jsonData, "anim_json_file");
    GameManager::mySetStringValueWithJsonData(anim_atlas_file, jsonData, "anim_atlas_file");
    GameManager::mySetStringValueWithJsonData(defaultWeaponItemId, jsonData, "defaultWeaponItemId");
    GameManager::mySetStringValueWithJsonData(roleAvatar, jsonData, "roleAvatar");
    GameManager::mySetStringValueWithJsonData(id, jsonData, "id");
    GameManager::mySetStringValueWithJsonData(bookName, jsonData, "bookName");
    localBookName = GM::Local::localString(bookName);
    GameManager::mySetStringValueWithJsonData(categoryId, jsonData, "categoryId");
    GameManager::mySetStringValueWithJsonData(showRoleId, jsonData, "showRoleId");
    GameManager::mySetBoolValueWithJsonData(&hasWeapon, jsonData, "hasWeapon");
    GameManager::mySetStringValueWithJsonData(requiredUser, jsonData, "requiredUser");
    GameManager::mySetFloatArrayWithJsonData(upgradeCoinCostArray, jsonData, "upgradeCoinCostArray");
    GameManager::mySetFloatArrayWithJsonData(upgradeTimeCostArray, jsonData, "upgradeTimeCostArray");
    GameManager::mySetIntValueWithJsonData(&skillSetIndex, jsonData, "skillSetIndex");
    GameManager::mySetIntValueWithJsonData(&skillSetTotalNum, jsonData, "skillSetTotalNum");

    childBookIdArray.clear();
    GameManager::mySetStringArrayWithJsonData(childBookIdArray, jsonData, "childBookIdArray");

    std::vector<std::string> ids;
    if (GameManager::mySetStringArrayWithJsonData(ids, jsonData, "skillIdArray"))
        for (const auto& skillId : ids) {
            SkillInfo* skill = addOneSkillInfoWithIdIfNeeded(skillId);
            // This list is the pool addOneUnlearnedSkillIfPossible draws from. It is fed here and
            // by the packs below; the pose and basic lists do not add to it.
            if (skill->type == 1) atkSkillInfoArray.push_back(skill);
        }
    if (GameManager::mySetStringArrayWithJsonData(ids, jsonData, "poseSkillIdArray"))
        for (const auto& skillId : ids)
            poseSkillInfoArray.push_back(addOneSkillInfoWithIdIfNeeded(skillId));
    if (GameManager::mySetStringArrayWithJsonData(ids, jsonData, "skillPackIdArray"))
        for (const auto& pack : ids)
            for (const auto& skillId : gm->getAllSkillNamesWithTypeAndPack(-1, pack)) {
                SkillInfo* skill = addOneSkillInfoWithIdIfNeeded(skillId);
                if (skill->type == 1) atkSkillInfoArray.push_back(skill);
            }
    basicSkillInfoArray.clear();
    if (GameManager::mySetStringArrayWithJsonData(ids, jsonData, "basicSkillIdArray"))
        for (const auto& skillId : ids) {
            SkillInfo* skill = addOneSkillInfoWithIdIfNeeded(skillId);
            basicSkillInfoArray.push_back(skill);
            // Basic moves count as learned from the start, but are not entered in
            // learnedSkillInfoArray here.
            skill->learningStatus = SkillInfo::kLearned;
        }

    const Json::Value& replacements = GM::jsonMember(jsonData, "skillReplaceJson");
    // getMemberNames may only be called on an object or null, so a value of another type has to be
    // passed over.
    if (replacements.isObject())
        for (const auto& key : replacements.getMemberNames())
            skillReplaceMap[key] = GM::jsonString(GM::jsonMember(replacements, key));
}

// The lookup comes first, so an id named by several configuration lists still gives one object and
// one entry in skillInfoArray.
SkillInfo* SkillBookInfo::addOneSkillInfoWithIdIfNeeded(const std::string& skillId) {
    if (auto it = skillInfoMap.find(skillId); it != skillInfoMap.end()) return it->second;

    SkillInfo* skill = nullptr;
    // A book that owns its skills never asks for the profile. Any other book uses the profile's
    // cache and falls back to owning the skill when there is no profile.
    PlayerInfo* player = ownsSkills ? nullptr : GM::profile();
    if (player) {
        // A new id gets an empty slot here, which the next lines fill in place; a later book
        // asking for the same id finds it filled.
        std::unique_ptr<SkillInfo>& cached = player->skillInfoCacheMap[skillId];
        if (!cached) {
            cached = std::make_unique<SkillInfo>();
            cached->initWithSkillId(skillId);
        }
        skill = cached.get();
    } else {
        auto own = std::make_unique<SkillInfo>();
        own->initWithSkillId(skillId);
        // The plain pointer is taken before the move empties `own`. It stays valid when
        // m_ownSkills grows, since only the unique_ptr moves, not the skill.
        skill = own.get();
        m_ownSkills.push_back(std::move(own));
    }
    skillInfoMap[skillId] = skill;
    skillInfoArray.push_back(skill);
    return skill;
}

Json::Value SkillBookInfo::getJsonData() {
    Json::Value out;
    SaveForm::writeSkillBook(*this, out);
    // The mirror (the configuration entry) carries the save form's members too; written in place, so an
    // unchanged book costs a compare, not a copy of its usage ring.
    SaveForm::writeSkillBook(*this, jsonData, false);
    return out;
}

void SkillBookInfo::updateWithJsonData(Json::Value& json) {
    const std::string constId = GM::jsonString(GM::jsonMember(json, "constId"));
    // The configuration goes first so that the saved values land on top of it. A book already
    // filled under the same id skips this, because filling again would append to its skill lists a
    // second time.
    if (!hasConstData || constId != id) updateWithJsonConstDataId(constId);

    isNew = GM::jsonInt(GM::jsonMember(json, "isNew"));
    isComplete = GM::jsonInt(GM::jsonMember(json, "isComplete"));
    curLevel = GM::jsonInt(GM::jsonMember(json, "curLevel"));

    // Reading the same save twice (the settings screen reloads the profile), or a save whose custom skills
    // also appear among its learned ones, must not list a skill twice: each save would otherwise grow.
    auto readSkills = [this](const Json::Value& array, bool custom) {
        if (!array.isArray()) return;
        for (Json::ArrayIndex i = 0; i < array.size(); ++i) {
            // The skill reads the element without changing it: read in place, not from a copy.
            Json::Value& element = const_cast<Json::Value&>(array[i]);
            const Json::Value& skillName = GM::jsonMember(element, "name");
            // Without a name there is no id to file the skill under, so the element is passed over
            // and the rest are still read.
            if (!skillName.isString() || skillName.asString().empty()) continue;
            SkillInfo* skill = addOneSkillInfoWithIdIfNeeded(skillName.asString());
            skill->updateWithJsonData(element);
            if (!contains(learnedSkillInfoArray, skill)) learnedSkillInfoArray.push_back(skill);
            // Set after the element has been read, so being listed in the save decides the status
            // whatever the element itself holds.
            skill->learningStatus = SkillInfo::kLearned;
            // A custom skill is listed in both arrays. One that the save names in both is entered
            // as learned by the first pass, and the second pass adds it to the custom list only.
            if (custom && !contains(customSkillInfoArray, skill)) customSkillInfoArray.push_back(skill);
        }
    };
    readSkills(GM::jsonMember(json, "learnedSkillInfoArray"), false);
    readSkills(GM::jsonMember(json, "customSkillInfoArray"), true);

    curSkillUsageInfoIndex = GM::jsonInt(GM::jsonMember(json, "curSkillUsageInfoIndex"));
    // The ring is filled from a received description too: take at most its capacity and keep the index on
    // one of its slots, so the next record never lands outside the ring.
    curSkillUsageInfoIndex = std::clamp(curSkillUsageInfoIndex, 0, skillUsageInfoCapacity - 1);
    // As the manager's array reader (the ring grows to the array's length, slot i reads element i, slots past
    // it stay), capped at the ring's capacity and reading each element in place instead of from a copy.
    const Json::Value& usage = GM::jsonMember(json, "skillUsageInfoArray");
    // Without an array the records already in the ring stay, though the index above has been
    // replaced.
    if (!usage.isArray()) return;
    // 130 elements at a capacity of 100 give 100. The capacity is raised to at least 0 before the
    // cast, as a negative number would turn into a huge unsigned one.
    const std::size_t count = std::min(static_cast<std::size_t>(usage.size()),
                                       static_cast<std::size_t>(std::max(skillUsageInfoCapacity, 0)));
    while (skillUsageInfoArray.size() < count)
        skillUsageInfoArray.push_back(std::make_unique<SkillUsageInfo>());
    // The elements are walked in order (an index search each cost a third of the read); an element missing
    // from a sparse array reads as null, as the search gives.
    static const Json::Value absent;
    auto element = usage.begin();
    const auto end = usage.end();
    for (std::size_t i = 0; i < count; ++i) {
        const Json::Value* value = &absent;
        // The iterator moves on only when its index matches. With elements at 0 and 2, slot 1 sees
        // index 2 and reads null, then slot 2 takes the waiting element.
        if (element != end && element.index() == static_cast<Json::ArrayIndex>(i)) {
            value = &*element;
            ++element;
        }
        if (SkillUsageInfo* record = skillUsageInfoArray[i].get())
            record->updateWithJsonData(const_cast<Json::Value&>(*value));
    }
}

// Writes the mirror as it stands. Changes to the book's fields reach it through getJsonData, so
// that has to run first for them to be in the file.
void SkillBookInfo::save() {
    GameManager::sharedManager()->saveJsonDataToFile(kSaveFileName, jsonData);
}

// Fills the mirror only; the level, skill lists and usage ring keep their values.
void SkillBookInfo::load() {
    GameManager::sharedManager()->loadJsonDataFromFile(kSaveFileName, &jsonData);
}

SkillInfo* SkillBookInfo::getOneSkillInfoWithId(const std::string& skillId) const {
    auto it = skillInfoMap.find(skillId);
    return it == skillInfoMap.end() ? nullptr : it->second;
}

void SkillBookInfo::learnOneSkillInfo(SkillInfo* skill, bool addToLearnedList) {
    if (!skill) return;
    // The status sits on the SkillInfo, so it shows in other books sharing it, while the list
    // below belongs to this book alone.
    skill->learningStatus = SkillInfo::kLearned;
    if (addToLearnedList) learnedSkillInfoArray.push_back(skill);
}

SkillInfo* SkillBookInfo::addOneUnlearnedSkillIfPossible() {
    std::vector<SkillInfo*> candidates;
    for (SkillInfo* skill : atkSkillInfoArray)
        if (skill->checkIfNeedLearn()) candidates.push_back(skill);
    if (candidates.empty()) return nullptr;
    // A single candidate is taken without drawing a random number.
    SkillInfo* skill = candidates.size() == 1 ? candidates.front()
                                              : candidates[engine::Random::arc4random() % candidates.size()];
    learnedSkillInfoArray.push_back(skill);
    skill->learningStatus = SkillInfo::kLearned;
    return skill;
}

SkillInfo* SkillBookInfo::getOneBasicSkillInfoWithGridPos(engine::Vec2 gridPos, int32_t layout) const {
    for (SkillInfo* skill : basicSkillInfoArray) {
        const bool sameCell =
            std::fabs(static_cast<double>(skill->opGridPos.x) - gridPos.x) < kGridPosTolerance &&
            std::fabs(static_cast<double>(skill->opGridPos.y) - gridPos.y) < kGridPosTolerance;
        // Layout 1 accepts moves of type 1 or 2, while layout 3 accepts type 3 only. The first
        // match in configuration order wins, so a type 2 move listed earlier comes before an exact
        // one.
        const bool sameLayout =
            skill->opReqType == layout || ((layout == 0 || layout == 1) && skill->opReqType == 2);
        if (sameCell && sameLayout) return skill;
    }
    return nullptr;
}

std::string SkillBookInfo::getOneBasicSkillIdWithGridPos(engine::Vec2 gridPos, int32_t layout) const {
    const SkillInfo* skill = getOneBasicSkillInfoWithGridPos(gridPos, layout);
    return skill ? skill->name : std::string();
}

// From an empty book the index follows the size while the ring fills. The 100th record goes into
// slot 99 and wraps the index to 0, so the 101st replaces slot 0, the oldest; the assignment
// deletes the record it replaces.
void SkillBookInfo::addOneSkillUsageInfo(std::unique_ptr<SkillUsageInfo> record) {
    if (!record) return;
    if (static_cast<int32_t>(skillUsageInfoArray.size()) < skillUsageInfoCapacity) {
        skillUsageInfoArray.push_back(std::move(record));
    } else {
        // The index is a public field, so it is checked against the actual size before it is used
        // to address a slot.
        if (curSkillUsageInfoIndex < 0 ||
            curSkillUsageInfoIndex >= static_cast<int32_t>(skillUsageInfoArray.size()))
            curSkillUsageInfoIndex = 0;
        skillUsageInfoArray[curSkillUsageInfoIndex] = std::move(record);
    }
    ++curSkillUsageInfoIndex;
    if (curSkillUsageInfoIndex >= skillUsageInfoCapacity) curSkillUsageInfoIndex = 0;
}

std::string SkillBookInfo::getParentKungfubookID() const {
    if (skillSetTotalNum > 0) return id;
    // "whole_book_0001_3" gives "whole_book_0001"; an id shorter than 15 characters comes back
    // unchanged.
    return id.substr(0, std::min(id.size(), kWholeBookIdLength));
}

int32_t SkillBookInfo::getCollectCount() const {
    const PlayerInfo* player = GM::profile();
    if (!player || skillSetTotalNum <= 0) return 0;
    int32_t count = 0;
    // Each number is probed, so gaps do not matter: with a total of 4 and fragments 1 and 3 owned,
    // the count is 2.
    for (int32_t n = 1; n <= skillSetTotalNum; ++n)
        if (player->getOneSkillBookWithConstId(fragmentId(id, n))) ++count;
    return count;
}

int32_t SkillBookInfo::getNewFragmentCount() const {
    const PlayerInfo* player = GM::profile();
    if (!player || skillSetTotalNum <= 0) return 0;
    int32_t count = 0;
    for (int32_t n = 1; n <= skillSetTotalNum; ++n)
        if (const SkillBookInfo* fragment = player->getOneSkillBookWithConstId(fragmentId(id, n));
            fragment && fragment->isNew == 1)
            ++count;
    return count;
}

int32_t SkillBookInfo::getLastCollectCount() const {
    const PlayerInfo* player = GM::profile();
    if (!player) return 0;
    int32_t count = 0;
    // Counts entries, not distinct fragments, so a fragment listed twice counts twice. An entry
    // belongs when its id contains this book's id.
    for (const SkillBookInfo* chip : player->newChipArray)
        if (chip && chip->id.find(id) != std::string::npos) ++count;
    return count;
}

void SkillBookInfo::resetNewState() {
    const PlayerInfo* player = GM::profile();
    if (!player || skillSetTotalNum <= 0) return;
    for (int32_t n = 1; n <= skillSetTotalNum; ++n)
        if (SkillBookInfo* fragment = player->getOneSkillBookWithConstId(fragmentId(id, n));
            fragment && fragment->isNew == 1)
            fragment->isNew = 0;
}

std::vector<SkillBookInfo*> SkillBookInfo::getChildrenBookArray() const {
    std::vector<SkillBookInfo*> children;
    const PlayerInfo* player = GM::profile();
    for (int32_t n = 1; n <= skillSetTotalNum; ++n) {
        SkillBookInfo* child = nullptr;
        if (player) {
            const std::string childId = fragmentId(id, n);
            child = player->getOneSkillBookWithConstId(childId);
            if (!child) child = player->getOneSkillBookConstInfoWithConstId(childId);
        }
        // A missing child is kept as null so that fragment n is always at position n - 1. Without
        // a profile every entry is null.
        children.push_back(child);
    }
    return children;
}

bool SkillBookInfo::canAssemble() const {
    if (isComplete > 0) return false;
    // The count of a whole book with 5 fragments runs from 0 to 5, so this holds only when all are
    // owned. Without a profile the count is 0 and such a book cannot be assembled.
    return getCollectCount() >= skillSetTotalNum;
}

// Does not ask canAssemble, so callers check first. The book is marked complete and its fragments'
// new flags are cleared before the profile receives it; without a profile the mark is still set.
void SkillBookInfo::excuteAssemble() {
    isComplete = 1;
    resetNewState();
    if (PlayerInfo* player = GM::profile()) player->assembleSkillBook(this);
}

// Category "a" with index 3 gives "fragment/a/3.png", or "fragment/a/3_1.png" with the flag. A
// whole book's icon ignores the flag.
std::string SkillBookInfo::getIconFile(bool alternate) const {
    if (skillSetTotalNum < 1)
        return "fragment/" + categoryId + "/" + std::to_string(skillSetIndex) + (alternate ? "_1" : "") +
               ".png";
    return "fragment/" + categoryId + "/zs.png";
}

// Level 1 gives 1.0 and each further level adds 0.25, so level 5 gives 2.0.
float SkillBookInfo::getDamageFactor(int32_t level) {
    return static_cast<float>((static_cast<double>(level) - 1.0) * 0.25 + 1.0);
}

// Level 1 gives 50 and level 3 gives 90.
int32_t SkillBookInfo::getGuardFactor(int32_t level) {
    return 20 * level + 30;
}

// Level 1 gives 25 and level 4 gives 40.
int32_t SkillBookInfo::getSpeedFactor(int32_t level) {
    return 5 * level + 20;
}

// The same formula as getGuardFactor, written out again. The two have to change together, and so
// does the fixed 20 in getDeltaDefForNextLevel.
float SkillBookInfo::getCurDef() const {
    return static_cast<float>(20 * curLevel + 30);
}

float SkillBookInfo::getDeltaAtkForNextLevel() const {
    // This is the damage factor of curLevel + 1. At level 3 it is 1.75 against 1.5 now, and the
    // difference is 0.25 at every level while the factor stays linear.
    const double next = static_cast<double>(curLevel) * 0.25 + 1.0;
    const double cur = (static_cast<double>(curLevel) - 1.0) * 0.25 + 1.0;
    return static_cast<float>(next - cur);
}
