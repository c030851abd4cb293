// The practice side of a fighter: how well a skill's struck parts fit a blow, its own store of skill-usage
// records, the practice skill, named motion trails and the operation grid with its skill hints.
#include <algorithm>
#include <cstdlib>

#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "core/OpInfoStruct.h"
#include "engine/Label.h"
#include "engine/MotionStreak.h"
#include "engine/Sprite.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/SkillOpGridPanel.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "records/SkillUsageInfo.h"

namespace {

// Top-level key in customData. Under it sits one object keyed by skill book id, each id holding an
// array of usage records.
constexpr const char* kPreferDataKey = "skillPreferData";
constexpr float kTrailFade = 1.f;
constexpr float kTrailMinSegment = 20.f;
constexpr float kTrailStroke = 35.f;
// Orders the trail among the children of the delegate's base layer. kHintZ orders hints inside the
// operation grid, so the two numbers do not compete.
constexpr int kTrailZ = 116;
constexpr int kGridCells = 3;
constexpr float kGridCellSize = 140.f;
constexpr int kHintZ = 126;
constexpr int kHintSpriteTag = 123;
constexpr float kHintScale = 0.3f;
constexpr float kHintFontSize = 25.f;

} // namespace

// Holds once the current attack has at least one finished operation. The leading pointer test lets
// it be asked with no current skill.
bool MatchstickPlayer::isDoingCombo() const {
    return curSkillInfo && curSkillInfo->type == SkillTypeAttack && curSkillInfo->needPerform &&
           curSkillInfo->opEndCount >= 1;
}

// Gives the distance in part numbers from the blow to the nearest part the skill lists, so lower
// fits better and 0 is a full fit. Parts {2, 5} against part 4 give min(2, 1) = 1. An empty list,
// a listed 0 or no skill also gives 0.
float MatchstickPlayer::getHitPartDiffScore(SkillInfo* skill, HitPart part) {
    if (!skill) return 0.f;
    const std::vector<int32_t>& parts = skill->getHitPartArray;
    if (parts.empty() || std::find(parts.begin(), parts.end(), 0) != parts.end() ||
        std::find(parts.begin(), parts.end(), static_cast<int32_t>(part)) != parts.end())
        return 0.f;
    // Reading front() relies on the return above having dealt with an empty list.
    int best = std::abs(parts.front() - static_cast<int32_t>(part));
    for (int32_t entry : parts)
        best = std::min(best, std::abs(entry - static_cast<int32_t>(part)));
    return static_cast<float>(best);
}

float MatchstickPlayer::getHitPartDiffScore(SkillInfo* skill, const HitInfoStruct& hit) {
    return getHitPartDiffScore(skill, static_cast<HitPart>(hit.hitPart));
}

// ---- Usage records ----------------------------------------------------------------------------------------

void MatchstickPlayer::saveRoleCustomData(const std::string& fileName) {
    if (!skillBook) return;
    // Indexing by string needs an object, so any other kind of value left in customData is dropped
    // first.
    if (!customData.isObject()) customData = Json::Value(Json::objectValue);
    Json::Value records(Json::arrayValue);
    for (const auto& record : skillBook->skillUsageInfoArray)
        if (record) records.append(record->getJsonData());
    // Replaces the array of this book alone. Records of other books and other keys in customData
    // are written back to the file as they were.
    customData[kPreferDataKey][skillBook->id] = records;
    GM::GameManager::sharedManager()->saveJsonDataToFile(fileName, customData);
}

void MatchstickPlayer::loadRoleCustomData(const std::string& fileName) {
    Json::Value doc;
    // A failed load leaves both customData and skillUsages untouched.
    if (!GM::GameManager::sharedManager()->loadJsonDataFromFile(fileName, &doc)) return;
    customData = doc;
    // Cleared before the checks below, so a missing book or a book without a stored array ends
    // with no records rather than those of the previous load.
    skillUsages.clear();
    if (!skillBook) return;
    const Json::Value& byBook = GM::jsonMember(GM::jsonMember(customData, kPreferDataKey), skillBook->id);
    if (!byBook.isArray()) return;
    // As the manager's array reader: one record per element, read in order.
    for (Json::ArrayIndex i = 0; i < byBook.size(); ++i) {
        Json::Value element = byBook[i];
        skillUsages.push_back(std::make_unique<SkillUsageInfo>());
        skillUsages.back()->updateWithJsonData(element);
    }
}

// ---- Practice ---------------------------------------------------------------------------------------------

std::vector<SkillInfo*> MatchstickPlayer::getSkillInfoArrayForPractice() const {
    // Follows the order of attackSkillIds but leaves out ids that skillsById lacks or holds as
    // null. The pointers are borrowed from skillsById and must not outlive its entries.
    std::vector<SkillInfo*> out;
    for (const std::string& id : attackSkillIds) {
        auto it = skillsById.find(id);
        if (it != skillsById.end() && it->second) out.push_back(it->second.get());
    }
    return out;
}

void MatchstickPlayer::setCurPracticeSkillIndex(int index) {
    const std::vector<SkillInfo*> skills = getSkillInfoArrayForPractice();
    // The index counts places in the filtered list, not in attackSkillIds: with ids A, B, C and no
    // entry for B, index 1 picks C. Negative values must be stopped before the cast to an unsigned
    // type.
    if (skills.empty() || index < 0 || index >= static_cast<int>(skills.size())) return;
    curPracticeSkill = skills[static_cast<std::size_t>(index)];
    // The skill is prepared before the delegate is told to show and use it.
    prepareToUseSkill(curPracticeSkill->name, curTarget, false);
    if (delegate) delegate->showAndUseCurPracticeSkill();
}

// ---- Motion trails ----------------------------------------------------------------------------------------

engine::MotionStreak* MatchstickPlayer::addMoveTrack(const std::string& name, engine::Color3B colour) {
    auto it = moveTracks.find(name);
    // A trail already stored under this name is handed back as it is, and the colour passed in is
    // then ignored.
    if (it != moveTracks.end() && it->second) return it->second;
    engine::Node* base = delegate ? delegate->getbaseLayer() : nullptr;
    if (!base) return nullptr;
    engine::MotionStreak* trail =
        engine::MotionStreak::create(kTrailFade, kTrailMinSegment, kTrailStroke, colour, "moveTrackPic.png");
    if (!trail) return nullptr;
    trail->reset();
    trail->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The trail hangs on the base layer, not on the fighter, so removing it takes the explicit
    // detaching in removeMoveTrack.
    base->addChild(trail, kTrailZ);
    moveTracks[name] = trail;
    return trail;
}

void MatchstickPlayer::removeMoveTrack(const std::string& name) {
    auto it = moveTracks.find(name);
    if (it == moveTracks.end()) return;
    // Detached before the entry is erased, because the entry is how the trail is reached. A null
    // entry is simply erased.
    if (it->second) it->second->removeFromParent();
    moveTracks.erase(it);
}

// ---- Operation grid and skill hints -----------------------------------------------------------------------

engine::Node* MatchstickPlayer::addSkillOpGrid() {
    // One grid per fighter: later calls, including those from addSkillHintWithOpInfo, share the
    // first one made.
    if (skillOpGrid) return skillOpGrid;
    SkillOpGridPanel* grid =
        SkillOpGridPanel::create(kGridCells, kGridCells, engine::Size(kGridCellSize, kGridCellSize));
    if (!grid) return nullptr;
    addChild(grid);
    skillOpGrid = grid;
    return grid;
}

engine::Node* MatchstickPlayer::addSkillHintWithOpInfo(OpInfoStruct op, SkillInfo* skill) {
    // The hints go on the operation grid: nothing else would hold them.
    engine::Node* container = addSkillOpGrid();
    // The grid has been asked for by now, so a call with a null skill can still leave a new, empty
    // grid on the fighter.
    if (!container || !skill) return nullptr;
    engine::Node* hint = engine::Node::create();
    if (engine::Sprite* mark = engine::Sprite::create("res/skillHint.png")) {
        mark->setScale(kHintScale);
        mark->setTag(kHintSpriteTag);
        mark->setColor(engine::Color3B::BLUE);
        hint->addChild(mark);
    }
    // The label shows what follows the first underscore: "skill_0042" becomes "0042", and "a_b_c"
    // becomes "b_c". A name without an underscore is shown whole.
    const std::size_t cut = skill->name.find('_');
    const std::string text = cut == std::string::npos ? skill->name : skill->name.substr(cut + 1);
    if (engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", kHintFontSize)) {
        label->setColor(engine::Color3B::WHITE);
        hint->addChild(label);
    }
    // The hint is a child of the grid, so op.vector is taken in the grid's coordinates.
    hint->setPosition(op.vector);
    container->addChild(hint, kHintZ);
    return hint;
}
