// Manual control: the player's last gesture on the attack side becomes a skill by the skill grid (the cell
// nearest to the gesture's end wins, corrected by how many opponents the skill reaches, near-ties broken at
// random); the skill that hits both sides; and the skill buttons' use of a skill.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "fighter/FighterRolls.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/SkillOpGridPanel.h"
#include "fighter/TouchGesture.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillInfo.h"

namespace {
constexpr float kSpecialGridScore = 0.5f;
constexpr float kNoGridScore = 100.f;
constexpr float kNearBestMargin = 0.1f;
constexpr float kNoTargetScore = 0.f; // a target score above this found nobody in reach

// Lower is better, and 0 is an exact hit. The cell formula comes to 7 points per column and 350
// per row: one column off gives 7, one row off 350. A special skill's 0.5 therefore loses only to
// an exact cell, while a skill with no grid position, at 100, still beats one in another row but
// loses to one up to 14 columns away in the same row (98). The caller adds the reach correction
// afterwards.
float gridScore(const SkillInfo& skill, int column, int row) {
    if (skill.opGridPosType == SkillInfo::kGridSpecial) return kSpecialGridScore;
    if (skill.opGridPosType != SkillInfo::kGridCell) return kNoGridScore;
    const float dc = std::fabs(static_cast<float>(column) - std::trunc(skill.opGridPos.x));
    const float dr = std::fabs(static_cast<float>(row) - std::trunc(skill.opGridPos.y));
    return (dc + 50.f * dr) * 140.f / 100.f * 5.f;
}
} // namespace

// Turns the attack-side gesture into numbers a skill can be matched against. The target serves
// only as a condition: when none is passed the delegate is asked for one, and with no target or no
// gesture the caller gets the defaults with an angle of 30. gridPos is not filled here, so a
// caller that needs the cell works it out itself.
OpInfoStruct MatchstickPlayer::getOpInfoForManualMode(MatchstickPlayer* target) {
    OpInfoStruct op;
    op.angle = 30.f;
    if (!target && delegate) target = delegate->getOtherPlayer(this);
    const TouchGesture* handler = delegate ? delegate->getAtkGesture() : nullptr;
    if (!target || !handler) return op;
    const engine::Vec2 offset = handler->getLastOffset();
    const int kind = handler->getOpInfo().opType;
    op.opType = kind;
    // Taps, and gestures of type 2, have no meaningful direction, so their angle is 0; the others
    // are measured relative to the side the fighter faces.
    if (kind == OpInfoStruct::kOpTap || kind == 2) {
        op.angle = 0.f;
    } else {
        op.angle = OpInfoStruct::angleOfVector(offset, getdirection() == DirectionLeft);
    }
    // The horizontal part loses its sign, so a swipe of -120 and one of 120 both become 120. Code
    // that needs a point in the world has to put the facing side back in.
    op.vector = engine::Vec2(std::fabs(offset.x), offset.y);
    // The gesture reports milliseconds and the skill rules use seconds: 250 becomes 0.25. Both
    // time levels below are derived from the converted value.
    op.pressTime = static_cast<float>(handler->getPressDuration()) / 1000.f;
    op.timeLevel = OpInfoStruct::timeLevelOfPressTime(op.pressTime);
    op.timeLevelValue = OpInfoStruct::timeLevelValueOfPressTime(op.pressTime);
    return op;
}

// Picks one skill for the last gesture, in three steps: find the gesture's grid cell, score every
// listed skill that passes the filters, then draw among the near-best. It returns an empty string
// when no skill is eligible. Besides the name it leaves results in the fighter: manualSkillSource,
// and for a skill that hits both sides also approachBeforeAttack.
std::string MatchstickPlayer::getValidSkillIdForManualMode(std::vector<std::string>& ids, MatchstickPlayer*,
                                                           SkillType type) {
    // Cleared first, so a call that finds nothing does not leave the previous choice behind.
    manualSkillSource = nullptr;
    OpInfoStruct g = getOpInfoForManualMode(nullptr);

    // The grid cell of the gesture: a tap by where it landed, a slide by where it ended around the fighter.
    const TouchGesture* handler = delegate ? delegate->getAtkGesture() : nullptr;
    SkillOpGridPanel* clickPanel = delegate ? delegate->getRightClickPanel() : nullptr;
    SkillOpGridPanel* slidePanel = delegate ? delegate->getSlidePanel() : nullptr;
    engine::Node* layer = delegate ? delegate->getBattleLayer() : nullptr;
    SkillOpGridPanel* panel = nullptr;
    engine::Vec2 p;
    // A tap is looked up in the click panel first and in the slide panel second. If it hit
    // neither, the click panel still converts the point, so a tap outside both gets a cell too.
    if (g.opType == OpInfoStruct::kOpTap || g.opType == 2) {
        p = handler && layer ? layer->convertToWorldSpace(handler->getLastPoint()) : engine::Vec2();
        if (clickPanel && clickPanel->checkIfWorldPosIsInPanel(p))
            panel = clickPanel;
        else if (slidePanel && slidePanel->checkIfWorldPosIsInPanel(p))
            panel = slidePanel;
        else
            panel = clickPanel;
    } else {
        panel = slidePanel;
        engine::Vec2 v = g.vector;
        // The vector's x is always positive, so it is mirrored for a fighter facing left: (120,
        // 40) becomes (-120, 40) before it is converted from the fighter's own space to the world.
        if (getdirection() == DirectionLeft) v.x = -v.x;
        p = convertToWorldSpace(v);
    }
    // Without a panel the gesture counts as cell (0, 0).
    const engine::Vec2 cell = panel ? panel->getGridPosWithWorldPos(p) : engine::Vec2();
    const int column = static_cast<int>(cell.x), row = static_cast<int>(cell.y);
    g.gridPos = engine::Vec2(static_cast<float>(column), static_cast<float>(row));

    const std::vector<MatchstickPlayer*> opponents =
        delegate ? delegate->getPlayersOfDifferentTeam(this) : std::vector<MatchstickPlayer*>{};
    const float stamina = roleInfo ? roleInfo->stamina : 0.f;
    const GM::GameManager* manager = GM::GameManager::sharedManager();
    std::vector<SkillInfo*> candidates;
    // The list is walked from its end, and the later sort is stable, so of two skills with equal
    // scores the one listed later comes first.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        SkillInfo* skill = getOneSkillInfoWithSkillId(*it);
        if (!skill) continue;
        // Score and unstoppable flag are reset before the filters, so a skill that is filtered out
        // below does not keep values from an earlier choice.
        skill->selectScore = 0.f;
        // A skill marked unstoppable by the last choice was so for that use only.
        skill->unstoppable = manager->getIfSkillIsUnstoppable(skill->name);
        if (type != SkillTypeAny && skill->type != type) continue;
        if (skill->cdTimeLeft > 0.f) continue;
        if (skill->isOfSubType("throwWeapon") && !heldItem) continue;
        // A cost equal to the remaining stamina is still affordable. A fighter without role info
        // skips this test.
        if (roleInfo && skill->getStaminaCost() > stamina) continue;
        // A required type of 2 accepts any gesture; otherwise the skill's type and the gesture's
        // must match.
        if (skill->opReqType != 2 && skill->opReqType != g.opType) continue;
        if (checkIfOneSkillNeedUnlock(skill->name) || !skill->requiredItemTagArray.empty()) continue;
        const float grid = gridScore(*skill, column, row);
        const float target = getTargetScoreForSkill(opponents, skill);
        // A gesture exactly on the skill's cell keeps it eligible even with nobody in reach.
        skill->selectScore = target > kNoTargetScore && grid == 0.f ? grid : grid + target;
        candidates.push_back(skill);
    }
    SkillInfo* chosen = pickAmongNearBestSkills(candidates);
    if (!chosen) return std::string();
    // A skill that strikes both sides is used from where the fighter stands, so the approach is
    // switched off and the skill made unstoppable for this use.
    if (chosen->hitsBothSidesLeft && chosen->hitsBothSidesRight) {
        approachBeforeAttack = false;
        chosen->unstoppable = true;
    }
    manualSkillSource = chosen;
    return chosen->name;
}

// Sorts the caller's vector in place and draws evenly from the front group. The cut-off below
// relies on the lowest score being at the front. With scores 0, 0.05 and 0.5 the limit is 0.1, so
// the first two share the draw and the third is out.
SkillInfo* MatchstickPlayer::pickAmongNearBestSkills(std::vector<SkillInfo*>& candidates) {
    if (candidates.empty()) return nullptr;
    std::stable_sort(candidates.begin(), candidates.end(), skillSelectScoreComp);
    const float limit = candidates.front()->selectScore + kNearBestMargin;
    std::size_t nearBest = 0;
    std::string debugText;
    for (SkillInfo* skill : candidates) {
        if (skill->selectScore > limit) break;
        ++nearBest;
        char line[256];
        // snprintf cuts a line that does not fit the buffer, so long skill names shorten the debug
        // text and do nothing else.
        std::snprintf(line, sizeof line, "%s %s score:%.2f\n", skill->name.c_str(), skill->chName.c_str(),
                      static_cast<double>(skill->selectScore));
        debugText += line;
    }
    if (delegate) delegate->printfDebugText(debugText);
    if (nearBest == 1) return candidates.front();
    return candidates[static_cast<std::size_t>(fighter_rules::randomIndex(static_cast<int>(nearBest)))];
}

// Scores by grid cell alone, without the reach correction. op.gridPos must already hold the cell,
// and its fractions are dropped.
float MatchstickPlayer::compareAndGetTheScoreForManualOpInfoAndSkillInfo(OpInfoStruct op, SkillInfo* skill) {
    return skill ? gridScore(*skill, static_cast<int>(op.gridPos.x), static_cast<int>(op.gridPos.y)) : 0.f;
}

// An empty string means the fighter has no such skill. A single entry is returned without using up
// a random number.
std::string MatchstickPlayer::getOneSkillIdToHitBothSide() {
    if (hitBothSidesSkillIds.empty()) return std::string();
    if (hitBothSidesSkillIds.size() == 1) return hitBothSidesSkillIds.front();
    return hitBothSidesSkillIds[static_cast<std::size_t>(
        fighter_rules::randomIndex(static_cast<int>(hitBothSidesSkillIds.size())))];
}

// True as soon as one nearby fighter stands on each side. One at exactly the same x counts as
// being on the right: with this fighter at 500, others at 500 and 420 are enough.
bool MatchstickPlayer::checkIfCanUseHitBothSideSkill() {
    if (!delegate) return false;
    bool right = false, left = false;
    const float x = getPositionX();
    for (MatchstickPlayer* other :
         delegate->getNearbyPlayers(this, getPosition(), kHitBothSidesRange, true)) {
        (other->getPositionX() >= x ? right : left) = true;
        if (right && left) return true;
    }
    return false;
}

// Unlike the single choice above, this scores skills by angle, reach and timing instead of by grid
// cell, adding points for a closer match, and returns several names.
std::vector<std::string> MatchstickPlayer::getValidSkillIdsForManualMode2(std::vector<std::string>& ids,
                                                                          MatchstickPlayer* target,
                                                                          SkillType type) {
    std::vector<std::string> result;
    OpInfoStruct g = getOpInfoForManualMode(nullptr);
    // A tap with the target less than 800 away horizontally makes the fighter close in before
    // striking. Other gestures leave the flag as it was.
    if (g.opType == OpInfoStruct::kOpTap && target &&
        std::fabs(target->getPositionX() - getPositionX()) < 800.f)
        approachBeforeAttack = true;
    std::vector<SkillInfo*> candidates;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        SkillInfo* skill = getOneSkillInfoWithSkillId(*it);
        if (!skill) continue;
        skill->selectScore = 0.f;
        if (type != SkillTypeAny && skill->type != type) continue;
        if (skill->cdTimeLeft > 0.f) continue;
        if (skill->isOfSubType("throwWeapon") && !heldItem) continue;
        // Direction 2 is checked with a fixed range of -150 and earns 3 extra points when a target
        // is found; direction 1 is checked with the skill's own range and earns none. Other values
        // need no target.
        if (skill->targetDirection == 2) {
            if (!delegate || !delegate->checkIfThereIsValidTargetWithinRangeOfRole(this, -150.f)) continue;
            skill->selectScore += 3.f;
        } else if (skill->targetDirection == 1) {
            if (!delegate || !delegate->checkIfThereIsValidTargetWithinRangeOfRole(this, skill->range))
                continue;
        }
        // The skill's ideal angle comes from the swipe's width and its rangeY: 200 against 200 is
        // about 45 degrees. The difference is folded to the shorter way round, so 300 becomes 60,
        // which then earns (1 - 60 / 180) * 2, about 1.33 points.
        double a = std::fabs(g.angle + std::atan2(g.vector.x, skill->rangeY) / -3.14 * 180.0);
        if (360.0 - a < a) a = 360.0 - a;
        skill->selectScore += static_cast<float>(std::max(1.0 - a / 180.0, 0.0) * 2.0);
        // A gesture's press time is 0, so the press terms count nothing instead of dividing by it.
        const float press = g.pressTime;
        if (press > 0.f) skill->selectScore += std::clamp(1.f - (skill->castTime - press) / press, 0.f, 1.f);
        // Both lengths are held to 100..500, which also keeps the divisor from being 0. A range of
        // 300 against a swipe of 200 gives (1 - 100 / 200) * 2 = 1 point.
        const float m = std::clamp(skill->range, 100.f, 500.f);
        const float y = std::clamp(g.vector.x, 100.f, 500.f);
        skill->selectScore += std::max(1.f - std::fabs(m - y) / y, 0.f) * 2.f;
        if (press > 0.f) skill->selectScore += std::min(skill->castTime / (press * 0.5f), 1.f) * 0.5f;
        candidates.push_back(skill);
    }
    std::stable_sort(candidates.begin(), candidates.end(), skillSelectScoreComp);
    std::string debugText;
    int budget = 10;
    float lowest = candidates.empty() ? 0.f : candidates.front()->selectScore;
    PlayerInfo* p = GM::profile();
    for (SkillInfo* skill : candidates) {
        if (skill->selectScore < 0.9f * candidates.front()->selectScore || budget <= 0) break;
        if (skill->selectScore < lowest) {
            lowest = skill->selectScore;
            --budget;
        }
        result.push_back(skill->name);
        ++skill->selectCount;
        if (p) p->addOneSkillCandidateLogWithSkillInfo(skill, skillBookConstId);
        debugText += skill->chName + "\n";
    }
    if (delegate) delegate->printfDebugText(debugText);
    return result;
}

bool MatchstickPlayer::useOneSkillWithIdIfPossible(const std::string& skillId) {
    SkillInfo* skill = getOneSkillInfoWithSkillId(skillId);
    return skill && useOneSkillIfPossible(skill);
}

// Returns true once the skill has been handed to prepareToUseSkill with the current target. Each
// refusal comes before that call, so a refused button press changes nothing here. Attack skills
// additionally need staminaState 2.
bool MatchstickPlayer::useOneSkillIfPossible(SkillInfo* skill) {
    if (!skill || !canAcceptManualCommand()) return false;
    if (skill->type == SkillTypeAttack && staminaState != 2) return false;
    if (skill->cdTimeLeft > 0.f) return false;
    prepareToUseSkill(skill->name, curTarget.get(), false);
    return true;
}

// Only the main role's skills can be locked. An unknown id counts as unlocked, while a skill that
// needs unlocking counts as locked when there is no profile to ask.
bool MatchstickPlayer::checkIfOneSkillNeedUnlock(const std::string& skillId) {
    if (!isMainRole) return false;
    SkillInfo* skill = getOneSkillInfoWithSkillId(skillId);
    PlayerInfo* p = GM::profile();
    return skill && skill->needUnlock && (!p || p->getFeatureUnlockValue(skillId) == 0);
}
