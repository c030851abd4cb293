// What a fighter knows about its own skills: skills of subtypes, counters to an opponent's blow, whether the
// distance to the target suits a skill, prefer scores from recorded use, the skill panel's icons and the
// spreading of grid positions.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "fighter/FighterRolls.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "records/SkillUsageInfo.h"

using namespace fighter_rules;

namespace {

// Units added to the attacker's range before a counter is ruled out because the blow could not
// reach.
constexpr float kCounterReachSlack = 100.f;
constexpr float kCounterTimeSlack = 0.2f;
// Target speeds below this count as standing still, so a small drift does not shift the predicted
// gap.
constexpr float kStandingSpeed = 100.f;
constexpr float kCloseEnough = 125.f;
constexpr float kNearGap = 50.f;
constexpr float kFarGap = 20.f;
constexpr float kPreferSpread = 50.f;
constexpr float kNoBlowComing = 999.f;
constexpr float kGridSpacing = 100.f;
constexpr float kGridMinX = 100.f;
// Upper bound on the passes: pushing one pair apart can bring another pair together, so the layout
// need not settle.
constexpr int kGridPasses = 101;

// The target's current skill, or null when it has none to read.
SkillInfo* currentSkillOf(const MatchstickPlayer* target) {
    if (!target || !target->curSkillInfo || target->curSkillInfo->name.empty()) return nullptr;
    return target->curSkillInfo.get();
}

// Seconds until the skill's blow lands, counting from now.
float timeToBlow(const SkillInfo* s) {
    // Goes negative once curTime has passed atkStartTime.
    return s->atkStartTime - s->curTime;
}

} // namespace

SkillInfo* MatchstickPlayer::getOneRandomSkillInfoBelongsToSubTypes(const std::vector<std::string>& subTypes,
                                                                    int pose) {
    // A pose of -1 accepts every starting pose. A skill that comes back for two of the subtypes is
    // kept twice and so enters the draw twice.
    std::vector<SkillInfo*> kept;
    for (const std::string& subType : subTypes)
        for (SkillInfo* skill : getSkillInfoArrayWithSubType(subType))
            if (skill && (pose == -1 || skill->poseWhenSkillStart == pose)) kept.push_back(skill);
    if (kept.empty()) return nullptr;
    if (kept.size() == 1) return kept.front();
    return kept[randomIndex(static_cast<int>(kept.size()))];
}

std::string MatchstickPlayer::getRandomSkillForDistance(float distance) {
    GM::GameManager* gm = GM::GameManager::sharedManager();
    std::vector<std::string> taken;
    bool floorSet = false;
    float floor = 0.f;
    // Relies on attackSkillIds being sorted by rising reach, so the walk from the back meets the
    // longest attack that does not exceed the distance first. That one sets the floor, and attacks
    // up to 100 shorter join it. With distance 320 and reaches 150, 210, 300 and 400, 400 is
    // skipped, 300 sets the floor to 200, 210 joins and 150 stays out.
    for (std::size_t i = attackSkillIds.size(); i-- > 0;) {
        const std::string& id = attackSkillIds[i];
        const float range = gm->getMaxAttackRange(id);
        if (range > distance || gm->getSkillType(id) != SkillTypeAttack) continue;
        if (!floorSet) {
            floorSet = true;
            floor = range - 100.f;
            taken.push_back(id);
        } else if (range >= floor) {
            taken.push_back(id);
        }
    }
    // When every attack outreaches the distance, the draw falls back to the whole list, so the
    // caller can get a skill longer than it asked for. An empty result means there are no attack
    // skills.
    const std::vector<std::string>& from = taken.empty() ? attackSkillIds : taken;
    if (from.empty()) return {};
    return from[randomIndex(static_cast<int>(from.size()))];
}

std::string MatchstickPlayer::getCounterSkillForTarget(MatchstickPlayer* target, int type) {
    SkillInfo* s = currentSkillOf(target);
    if (!s) return {};
    const float distance = std::fabs(std::trunc(target->getPositionX()) - getPositionX());
    if (distance > s->range + kCounterReachSlack) return {};
    // Without a role record the stamina counts as 0, so a counter with a positive cost is refused.
    const float stamina = roleInfo ? roleInfo->stamina : 0.f;
    std::vector<std::string> kept;
    for (const std::string& id : getCounterSkillIdArrayIfPossible(s, skillIds, type)) {
        SkillInfo* own = getOneSkillInfoWithSkillId(id);
        if (!own || own->getStaminaCost() > stamina) continue;
        // The blow must land after the counter's defence begins, give or take the slack. With 0.5
        // s to the blow, a defStartTime of 0.6 passes (0.7 > 0.6) and one of 0.8 does not.
        if (timeToBlow(s) + kCounterTimeSlack > own->defStartTime) kept.push_back(id);
    }
    if (kept.empty()) return {};
    return kept[randomIndex(static_cast<int>(kept.size()))];
}

std::vector<std::string>
MatchstickPlayer::getCounterSkillIdArrayIfPossible(SkillInfo* attackerSkill,
                                                   const std::vector<std::string>& ids, int type) {
    std::vector<std::string> out;
    if (!attackerSkill) return out;
    for (const std::string& id : ids) {
        SkillInfo* skill = getOneSkillInfoWithSkillId(id);
        if (!skill || skill->counteredSkillTagsArray.empty()) continue;
        if (type != SkillTypeAny && skill->type != type) continue;
        // One shared tag between what the skill counters and what the attacker's skill carries is
        // enough. The result keeps the order of ids and leaves out ids the fighter holds no copy
        // of.
        bool matches = false;
        for (const std::string& tag : skill->counteredSkillTagsArray)
            if (std::find(attackerSkill->tagsArray.begin(), attackerSkill->tagsArray.end(), tag) !=
                attackerSkill->tagsArray.end())
                matches = true;
        if (matches) out.push_back(id);
    }
    return out;
}

std::string MatchstickPlayer::getDefensiveSkillForTarget(MatchstickPlayer* target) {
    SkillInfo* s = currentSkillOf(target);
    if (!s) return {};
    const bool manual = isMainRole && GM::AtkMode == GM::HandleModeManual && !getisCPU();
    // A throw counts when it is under way or queued next, provided it is flagged needPerform. A
    // non-null s also proves that target is non-null here.
    const bool throwComing = (s->isOfSubType("throwWeapon") && s->needPerform) ||
                             (target->nextSkillInfo && target->nextSkillInfo->isOfSubType("throwWeapon") &&
                              target->nextSkillInfo->needPerform);
    if (throwComing && !manual) return randomIndex(2) == 0 ? "skill_0060" : "skill_0159";
    // With no attack started the time left is set so high that the duration test below passes for
    // ordinary durations.
    const float left = s->type == SkillTypeAttack && s->isStarted ? timeToBlow(s) : kNoBlowComing;
    std::vector<std::string> kept;
    const std::string candidate = "skill_0083";
    const bool guardForManual = manual && GM::GameManager::sharedManager()->getSkillType(candidate) == 6;
    // The candidate must be over by the time the blow lands: with 0.5 s left, a duration of 0.4
    // qualifies and 0.6 does not.
    if (left >= GM::GameManager::sharedManager()->getAttackDuration(candidate) && !guardForManual)
        kept.push_back(candidate);
    if (kept.empty()) return {};
    return kept[randomIndex(static_cast<int>(kept.size()))];
}

// ---- Distance ---------------------------------------------------------------------------------------------

float MatchstickPlayer::getDistSuitScoreToUseSkill(SkillInfo* skill) {
    // The result is signed: 0 means the distance suits, a positive value is how far the target
    // lies beyond the band, and a negative one how far it is inside the near limit. A missing
    // target or skill gives 1, which reads as too far.
    MatchstickPlayer* target = curTarget;
    if (!target || !skill) return 1.f;
    float v = target->velocityX;
    SkillInfo* ts = currentSkillOf(target);
    if (std::fabs(v) < kStandingSpeed || (ts && ts->isOfSubType("readySkill"))) v = 0.f;
    float m = 0.f;
    // A target being knocked back will still travel what is left of its reaction's body movement;
    // otherwise it is taken to keep its speed until the skill is cast.
    if (target->isShowGetHitAnim() && ts) {
        float k = ts->bodyMoveDist;
        if (target->getdirection() == DirectionLeft) k = -k;
        m = k - (target->getPositionX() - ts->startPosX);
    } else {
        m = v * skill->castTime;
    }
    const float dx = target->getPositionX() - getPositionX();
    const float h = std::fabs(dx + m);
    const float reach = skill->range + decisions.getAimError();
    const float s = 1.f; // every fighter's size factor
    float nearLimit = 0.f;
    // Keeps the band from collapsing when minRange lies close to the reach. With reach 300, a
    // minRange of 280 leaves 20, so the near limit drops to 250; a minRange of 100 is used as it
    // is. The far limit is 280 in both cases.
    if (skill->minRange > 0.f)
        nearLimit = reach - skill->minRange < kNearGap ? reach - kNearGap : skill->minRange;
    else
        nearLimit = reach - kNearGap * s;
    const float farLimit = reach - kFarGap * s;
    // A target within kCloseEnough now is accepted even if its predicted movement carries it past
    // the far limit.
    if (h > farLimit) return std::fabs(dx) <= kCloseEnough ? 0.f : h - farLimit;
    if (h < nearLimit) return h - nearLimit;
    return 0.f;
}

int MatchstickPlayer::checkIfDistIsSuitableToUseSkill(SkillInfo* skill) {
    if (!curTarget) return 0;
    // Maps the signed score to a code: 1 suits, 2 too close, 0 too far or no target. A null skill
    // scores 1 and so also ends as 0.
    const float score = getDistSuitScoreToUseSkill(skill);
    if (score == 0.f) return 1;
    return score < 0.f ? 2 : 0;
}

int MatchstickPlayer::checkIfDistIsSuitableToUseNextSkill() {
    return checkIfDistIsSuitableToUseSkill(nextSkillInfo.get());
}

void MatchstickPlayer::setSkillPreferScoreForSkills() {
    MatchstickPlayer* target = curTarget;
    float rel = (target ? target->getPositionX() : 0.f) - getPositionX();
    if (getdirection() == DirectionLeft) rel = -rel;
    // The fighter's own records take precedence; the book's are read when it has none.
    const std::vector<std::unique_ptr<SkillUsageInfo>>* records = &skillUsages;
    if (records->empty() && skillBook) records = &skillBook->skillUsageInfoArray;
    if (records->empty()) return;
    // A few records weigh little: the weight grows with their number and reaches 1 at the
    // capacity.
    const float w = std::min(1.f, static_cast<float>(records->size()) /
                                      static_cast<float>(SkillBookInfo::kSkillUsageInfoCapacity));
    for (const auto& record : *records) {
        if (!record) continue;
        SkillInfo* skill = getOneSkillInfoWithSkillId(record->selfSkillId);
        if (!skill) continue;
        // Records made within 50 units of the present relative position count in full, and farther
        // ones fade with distance: recorded at 150 and now at 250 gives q = 2 and half the weight.
        // Scores add up over records and calls, as nothing here resets them.
        const float q = std::fabs(record->enemyRelativePosX - rel) / kPreferSpread;
        skill->preferScore += w * (q > 1.f ? 1.f / q : 1.f);
    }
}

// ---- Skill panel ------------------------------------------------------------------------------------------

std::vector<std::string> MatchstickPlayer::getSkillIdArrayForShowIconInSkillPanel(int page) {
    std::vector<std::string> out;
    std::set<std::string> cells;
    for (const std::string& id : attackSkillIds) {
        SkillInfo* skill = getOneSkillInfoWithSkillId(id);
        if (!skill || (skill->opReqType != page && skill->opReqType != 2)) continue;
        if (checkIfOneSkillNeedUnlock(id)) continue;
        char key[32];
        std::snprintf(key, sizeof key, "%d,%d", static_cast<int>(skill->opGridPos.x),
                      static_cast<int>(skill->opGridPos.y));
        // One icon per grid cell, and the first id in list order wins it. Locked skills were
        // skipped above, so they do not take a cell from an unlocked one.
        if (!cells.insert(key).second) continue;
        out.push_back(id);
    }
    return out;
}

void MatchstickPlayer::modifySkillOpPos(const std::vector<SkillInfo*>& skills) {
    for (int pass = 0; pass < kGridPasses; ++pass) {
        bool moved = false;
        for (std::size_t j = 0; j < skills.size(); ++j) {
            for (std::size_t k = 0; k < skills.size(); ++k) {
                if (j == k || !skills[j] || !skills[k]) continue;
                engine::Vec2& a = skills[j]->opGridCenter;
                engine::Vec2& b = skills[k]->opGridCenter;
                engine::Vec2 d(b.x - a.x, b.y - a.y);
                // Coinciding centres have no direction to part in and would divide by zero below,
                // so they get a fixed diagonal.
                if (d.x == 0.f && d.y == 0.f) d = engine::Vec2(0.1f, 0.1f);
                const float length = std::sqrt(d.x * d.x + d.y * d.y);
                if (kGridSpacing - length <= 0.01f) continue;
                // Each centre moves slightly more than half of the missing distance, so the pair
                // ends just clear of the spacing. At length 60, c is 0.34 and each moves 20.4,
                // which leaves 100.8 between them.
                const float c = (kGridSpacing - length) * 0.51f / length;
                a = engine::Vec2(a.x - c * d.x, a.y - c * d.y);
                b = engine::Vec2(b.x + c * d.x, b.y + c * d.y);
                // The clamp can undo part of the push; a later pass then sees the pair as too
                // close again.
                a.x = std::max(a.x, kGridMinX);
                b.x = std::max(b.x, kGridMinX);
                moved = true;
            }
        }
        if (!moved) break;
    }
}
