// The fighter's own copies of its skills and the id lists, maps and sorted lists every decision reads.
#include <algorithm>
#include <cmath>
#include <set>

#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

// Neither a thrown skill nor one that the table keeps out of the fighter's own choice.
constexpr const char* kExcludedAttackSkill = "skill_0236";
// A long dash that would stretch the reach the fighter keeps to; the next longest counts instead.
constexpr const char* kReachOutlierSkill = "skill_0143";
// Share of the longest attack's range that becomes maxAttackReach, so the fighter's limit lies a
// little inside the full range.
constexpr double kMaxReachShare = 0.95;
constexpr float kMinTargetReach = 200.f;
// Share of the two summed body radii left between fighters when a predicted path would carry one
// through the other.
constexpr double kBodyGapShare = 0.8;
constexpr int kSkillsPerTimeLevel = 20;

// Without a profile or a current level this counts as no such fight.
bool inPvpFight() {
    PlayerInfo* p = GM::profile();
    return p && p->curBattleLevelInfo && p->curBattleLevelInfo->isPkLevel;
}

void appendSkillIds(std::vector<std::string>& out, const std::vector<SkillInfo*>& skills) {
    for (const SkillInfo* s : skills)
        if (s) out.push_back(s->name);
}

// One book's skills; included books first. `visited` keeps a book that includes itself (directly or round a
// loop) from recursing without end.
void addBookSkills(MatchstickPlayer& role, SkillBookInfo* book, std::set<std::string>& visited) {
    if (!book || !visited.insert(book->id).second) return;

    const Json::Value& included = GM::jsonMember(book->jsonData, "includeBookIdArray");
    if (included.isArray()) {
        PlayerInfo* p = GM::profile();
        // Included books are filed before this book's own skills. Since a second copy of an id is
        // dropped, an included book's version of a skill wins over this book's.
        for (const Json::Value& idValue : included) {
            const std::string id = GM::jsonString(idValue);
            SkillBookInfo* other = nullptr;
            if (p)
                other = role.isMainRole ? p->getOneSkillBookWithConstId(id)
                                        : p->getOneSkillBookConstInfoWithConstId(id);
            if (other) addBookSkills(role, other, visited);
        }
    }

    for (SkillInfo* skill : book->skillInfoArray) {
        if (!skill || !(book->ownsSkills || !skill->checkIfNeedLearn())) continue;
        // The fighter gets its own copy because cooldowns, stamina factors and scores are written
        // into it during a fight; the book's record must not take those changes.
        auto copy = std::make_unique<SkillInfo>();
        copy->initWithSkillInfo(*skill);
        role.addOneSkillInfoIfNeeded(std::move(copy));
    }
    // Pose ids pile up over all visited books, unlike bookSkillIds below.
    appendSkillIds(role.poseSkillIds, book->poseSkillInfoArray);

    // Each visited book replaces the list of the one before. As includes are handled first, the
    // outermost book runs last and its list remains.
    role.bookSkillIds.clear();
    if (inPvpFight() && book->isWholeKungfu() && !book->customSkillInfoArray.empty())
        appendSkillIds(role.bookSkillIds, book->customSkillInfoArray);
    else
        appendSkillIds(role.bookSkillIds, book->basicSkillInfoArray);

    // Uses the fighter's own book, not the one being visited. Written after the copies are filed,
    // so its entries override those that addOneSkillInfoIfNeeded made from replacedSkillId.
    if (SkillBookInfo* own = role.getSkillBook())
        for (const auto& [from, to] : own->skillReplaceMap)
            role.replacedSkillMap[from] = to;
}

} // namespace

// ---- Comparators (strict orders for an unstable sort) ---------------------------------------------------

bool MatchstickPlayer::skillRangeComp(const std::string& a, const std::string& b) {
    // Looks both ranges up by id on every comparison, so the ids need no filed copy to be sorted.
    GM::GameManager* m = GM::GameManager::sharedManager();
    return m->getMaxAttackRange(a) < m->getMaxAttackRange(b);
}

bool MatchstickPlayer::skillSelectScoreComp(const SkillInfo* a, const SkillInfo* b) {
    return a->selectScore < b->selectScore;
}

bool MatchstickPlayer::skillSelectScoreCompReverseOrder(const SkillInfo* a, const SkillInfo* b) {
    return a->selectScore > b->selectScore;
}

// Shortest cast first; the practice order below is its reverse.
bool MatchstickPlayer::skillModifyOrderComp(const SkillInfo* a, const SkillInfo* b) {
    return a->castTime < b->castTime;
}

bool MatchstickPlayer::skillPracticeOrderComp(const SkillInfo* a, const SkillInfo* b) {
    return a->castTime > b->castTime;
}

// ---- Filing ----------------------------------------------------------------------------------------------

void MatchstickPlayer::initSkillsWithSkillBookInfo(SkillBookInfo* book) {
    // The visited set lives for one call, so a book filed earlier can be walked again; its known
    // skill ids are then dropped one by one.
    std::set<std::string> visited;
    addBookSkills(*this, book, visited);
}

void MatchstickPlayer::initCommonSkillsAndSort() {
    // The skills the player unlocks by level come from the level-up document, which the game never loads, so
    // there are none to add here.
    GM::GameManager* manager = GM::GameManager::sharedManager();
    // Must come before the reach values, which read the longest and shortest attack from the ends
    // of the list. getRandomSkillForDistance depends on this order too.
    std::sort(attackSkillIds.begin(), attackSkillIds.end(), skillRangeComp);
    if (!attackSkillIds.empty()) {
        std::size_t last = attackSkillIds.size() - 1;
        // The outlier is passed over when it is the longest attack and another exists; as the sole
        // attack it still sets the reach.
        if (attackSkillIds[last] == kReachOutlierSkill && last > 0) --last;
        // A longest range of 400 gives 380. The shortest range below is taken whole.
        maxAttackReach =
            static_cast<float>(kMaxReachShare * manager->getMaxAttackRange(attackSkillIds[last]));
        minAttackReach = manager->getMaxAttackRange(attackSkillIds.front());
    }
    standHeight = static_cast<float>(displayScale * kStandHeightPerScale);
    // The battle's main ground: the fighter stands on it from the start. (Its height is the battle's to set
    // to the default ground line; the ground record belongs to the battle.)
    if (delegate) curGround = delegate->getGroundInfo("floor1");
    std::sort(practiceSkillInfos.begin(), practiceSkillInfos.end(), skillPracticeOrderComp);
    modifySkillTimeLevelAndOpPos();
}

void MatchstickPlayer::modifySkillTimeLevelAndOpPos() {
    std::vector<SkillInfo*> skills;
    skills.reserve(attackSkillIds.size());
    for (const std::string& id : attackSkillIds)
        if (SkillInfo* s = getOneSkillInfoWithSkillId(id)) skills.push_back(s);
    // Equal durations keep the order of the attack skill ids, so the levels come out the same every time.
    std::stable_sort(skills.begin(), skills.end(), skillModifyOrderComp);
    // The index divided by 20 as integers gives the level: places 0 to 19 add 0, 20 to 39 add 1,
    // and place 45 adds 2, on top of the skill's own offset.
    for (std::size_t i = 0; i < skills.size(); ++i)
        skills[i]->opTimeLevel = skills[i]->opDeltaTimeLevel + static_cast<int>(i) / kSkillsPerTimeLevel;
}

void MatchstickPlayer::addOneSkillInfoIfNeeded(std::unique_ptr<SkillInfo> owned) {
    // A copy of an id filed already is dropped.
    if (!owned || skillsById.count(owned->name)) return;
    // The raw pointer is taken before ownership moves into skillsById. The lists below hold such
    // pointers without owning them, so they are valid as long as the map keeps the entry.
    SkillInfo* skill = owned.get();
    // The reference points into the skill object itself, which stays where it is when the
    // unique_ptr moves, so id remains valid after the next line.
    const std::string& id = skill->name;
    skillsById[id] = std::move(owned);
    for (const std::string& subType : skill->subTypes)
        skillsBySubType[subType].push_back(skill);
    skillIds.push_back(id);

    if (skill->type == SkillTypeAttack && !skill->isSpecialSkill) {
        if (id != kExcludedAttackSkill) attackSkillIds.push_back(id);
        if (skill->requiredItemTagArray.empty()) {
            // Called with no targets for its side effect: it sets reachesRight and reachesLeft
            // from the attack phases, and the next line reads them. The score is ignored.
            getTargetScoreForSkill({}, skill);
            if (skill->reachesRight && skill->reachesLeft) hitBothSidesSkillIds.push_back(id);
        }
    }
    // Needs the fighter's book, so skillBook has to be set before skills are filed, or none of
    // them enters this list.
    if (skill->type == SkillTypeSecondAttack && !skill->isSpecialSkill && !skill->getHitPartArray.empty() &&
        skillBook && skill->satisfySkillBookCategoryRequirement(skillBook->categoryId))
        typeTwoSkillIds.push_back(id);
    // If two skills replace the same id, the one filed last is kept.
    if (!skill->replacedSkillId.empty()) replacedSkillMap[skill->replacedSkillId] = id;
    if (skill->canBePracticed && skill->type == SkillTypeAttack) practiceSkillInfos.push_back(skill);
    if (skill->type == SkillTypeHurt && !skill->isSpecialSkill && !skill->getHitPartArray.empty())
        hurtSkillInfos.push_back(skill);
    if (skill->type == SkillTypeGetReady) getReadySkillInfos.push_back(skill);
}

SkillInfo* MatchstickPlayer::addOneSkillInfoWithSkillIdIfNeeded(const std::string& skillId) {
    if (SkillInfo* own = getOneSkillInfoWithSkillId(skillId)) return own;
    auto skill = std::make_unique<SkillInfo>();
    skill->initWithSkillId(skillId);
    addOneSkillInfoIfNeeded(std::move(skill));
    // Filing goes by the name the record took from its data, while this lookup uses the id asked
    // for, so the result is null when no entry stands under that id.
    return getOneSkillInfoWithSkillId(skillId);
}

SkillInfo* MatchstickPlayer::getOneSkillInfoWithSkillId(const std::string& skillId) const {
    auto it = skillsById.find(skillId);
    // The map keeps ownership; callers borrow the pointer and must handle null for an unknown id.
    return it == skillsById.end() ? nullptr : it->second.get();
}

void MatchstickPlayer::setSkillInfoWithSkillName(SkillInfo* skill, const std::string& skillId) {
    if (!skill || skillId.empty()) return;
    // Sources in order: a manually set one, the fighter's copy, the book's record, then a fresh
    // load by id. The manual source serves once and is cleared before use, so it does not leak
    // into the next skill.
    if (manualSkillSource) {
        SkillInfo* source = manualSkillSource;
        manualSkillSource = nullptr;
        if (source != skill) skill->initWithSkillInfo(*source);
    } else if (SkillInfo* own = getOneSkillInfoWithSkillId(skillId)) {
        if (own != skill) skill->initWithSkillInfo(*own);
    } else if (SkillInfo* fromBook = skillBook ? skillBook->getOneSkillInfoWithId(skillId) : nullptr) {
        if (fromBook != skill) skill->initWithSkillInfo(*fromBook);
    } else {
        skill->initWithSkillId(skillId);
    }
    skill->startPosX = getPositionX();
    // The distances are multiplied in place on this object. A range of 200 with a roleScale of 1.5
    // becomes 300, while a separate source record keeps its 200.
    skill->range *= roleScale;
    skill->rangeY *= roleScale;
    skill->minRange *= roleScale;
    skill->bodyMoveDist *= roleScale;
    skill->bodyMoveDistY *= roleScale;
}

// ---- Target score -----------------------------------------------------------------------------------------

engine::Vec2 MatchstickPlayer::getPredictedPos(float t) {
    engine::Vec2 p = getPosition();
    if (isShowGetHitAnim()) {
        // The rest of the hurt reaction's knock-back, spread over the time its animation has left; at or past
        // the animation's end the whole rest applies (nothing at t = 0).
        float k = curSkillInfo->bodyMoveDist;
        if (getdirection() == DirectionLeft) k = -k;
        // What the reaction has yet to move: its full signed distance minus what was covered since
        // startPosX.
        const float rest = k - (p.x - curSkillInfo->startPosX);
        skeleton::TrackEntry* entry = SpinePlayer ? SpinePlayer->getCurrent(0) : nullptr;
        const float end = entry ? entry->getAnimationEnd() : 1.f;
        const float left = end - curSkillInfo->curTime;
        if (t <= 0.f) return p;
        // With 100 units to go and 0.5 s left, t = 0.25 adds 50.
        p.x += left > 0.f ? rest * t / left : rest;
        return p;
    }
    // Slow drift is treated as standing, otherwise the present speed is assumed to hold for all of
    // t.
    const float v = std::fabs(velocityX) < 100.f ? 0.f : velocityX;
    p.x += v * t;
    return p;
}

float MatchstickPlayer::getTargetScoreForSkill(std::vector<MatchstickPlayer*> targets, SkillInfo* skill) {
    if (!skill) return 0.f;
    const float x = getPositionX();
    const float s = getdirection() == DirectionRight ? 1.f : -1.f;
    bool reachesRight = false, reachesLeft = false;
    // Sets of ids, so a target struck by several phases counts once per side.
    std::set<std::string> leftMarked, rightMarked;

    for (const auto& phase : skill->atkInfoArray) {
        if (!phase) continue;
        // The reach left once the body has moved, signed by facing: positive points right,
        // negative left. A reach of exactly 0 falls on the left side.
        float reach = s * (phase->range - phase->bodyMoveDist);
        const bool right = reach > 0.f;
        (right ? reachesRight : reachesLeft) = true;
        // Short phases are judged as if they reached 200, in their own direction.
        if (std::fabs(reach) < kMinTargetReach) reach = right ? kMinTargetReach : -kMinTargetReach;
        for (MatchstickPlayer* target : targets) {
            if (!target || target == this) continue;
            float p = target->getPredictedPos(phase->castTime).x;
            const float o = x + s * phase->bodyMoveDist;
            const double gap =
                kBodyGapShare * (bodyRadius * roleScale + target->bodyRadius * target->roleScale);
            // Keeps the target on the side where it stands now, since the lunge ends against it
            // instead of passing through. From x = 0 with a move of 150 to the right, a standing
            // target at 100 would fall behind; with radii of 50 and scale 1 the gap is 80, so it
            // is placed at 230.
            if (x > target->getPositionX()) {
                if (o < p) p = static_cast<float>(o - gap);
            } else if (o > p) {
                p = static_cast<float>(o + gap);
            }
            const float d = p - o;
            if (right && d > 0.f && reach >= d) rightMarked.insert(target->uniqueId);
            if (!right && d < 0.f && reach <= d) leftMarked.insert(target->uniqueId);
        }
    }

    const int leftCount = static_cast<int>(leftMarked.size());
    const int rightCount = static_cast<int>(rightMarked.size());
    // These results are stored on the skill even when there are no targets, which is what the
    // filing step relies on.
    skill->reachesRight = reachesRight;
    skill->reachesLeft = reachesLeft;
    skill->leftTargetNum = leftCount;
    skill->rightTargetNum = rightCount;
    skill->hitsBothSidesLeft = skill->hitsBothSidesRight = leftCount > 0 && rightCount > 0;
    skill->reachesBothWays = reachesRight && reachesLeft;

    if (reachesLeft && rightCount == 0) return 1000.f;
    // Lower means more targets struck, and having some on both sides multiplies it by ten: two
    // left and one right give -3, then -30.
    const float score = -static_cast<float>(leftCount + rightCount);
    return leftCount > 0 && rightCount > 0 ? score * 10.f : score;
}
