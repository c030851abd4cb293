// How a fighter that is not steered by touches decides, frame by frame, what to do against its target:
// choose a skill by weighted scores, close in, wait in a taunting stance, back off, counter, guard or dodge a
// coming blow or a thrown weapon, and carry the chosen skill out.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/AtkInfo.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "engine/ActionScale.h"
#include "engine/Sequence.h"
#include "fighter/FighterRolls.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillInfo.h"
#include "records/TutorialInfo.h"
#include "skeleton/SkeletonNode.h"

using namespace fighter_rules;

namespace {

constexpr int kSkillTypeCounter = 4;
constexpr int kSkillTypeGuard = 6;
constexpr int kSkillTypeDodge = 2;
// At a skillPrecision of 0.75 and a roll of 40 the aim error is 0.25 * 200 * 40 / 100 = 20; full
// precision gives 0 whatever the roll.
constexpr float kAimErrorSpan = 200.f;
constexpr float kApproachDelay = 0.8f;
// A defence may start this much before its defStartTime strictly requires: with a defStartTime of
// 0.20 it starts once 0.23 or less remains before the blow.
constexpr float kDefenceSlack = 0.03f;
constexpr float kCounterSlack = 0.06f;
constexpr float kCounterReachSlack = 100.f;
constexpr float kBlowReachShare = 1.2f;
constexpr float kCloseInBeyond = 240.f;
constexpr float kBackOffWithin = 100.f;
constexpr float kRunInBeyond = 600.f;
constexpr float kThreatRange = 400.f;
constexpr float kChallengeDistance = 400.f;
constexpr int kChallengeChance = 50;
constexpr float kDefendJumpReach = 210.f;
constexpr float kPhaseReachSlack = 50.f;
// Stands in for the time left while the target's attack has not started. It is far above the start
// times it is compared with, so the defence is neither dropped as late nor started yet.
constexpr float kNoBlowComing = 999.f;
constexpr int kZoomTag = 123;
constexpr float kZoomBackTime = 0.5f;
// The score at this rank, or the last one in a shorter list, becomes the zero point when scores
// are rebased for the weighted draw.
constexpr std::size_t kRebaseRank = 10;
constexpr int kMotionPoseSkill = 43;
constexpr int kTrainLimit = 50;
constexpr float kUsableItemBonus = 10.f;
// The block lesson's partner blows and the block that answers each.
constexpr std::pair<const char*, const char*> kLessonBlocks[] = {
    {"skill_0201", "skill_0022"}, {"skill_0232", "skill_0017"}, {"skill_0268", "skill_0049"}};

// The result still belongs to the target's curSkillInfo, so use it within the frame and do not
// store it. Null covers no target, no skill and a skill without a name.
SkillInfo* currentSkillOf(const MatchstickPlayer* target) {
    if (!target || !target->curSkillInfo || target->curSkillInfo->name.empty()) return nullptr;
    return target->curSkillInfo.get();
}

bool hasChosenAttack(const MatchstickPlayer* target) {
    return target && target->nextSkillInfo &&
           target->nextSkillInfo->type == MatchstickPlayer::SkillTypeAttack &&
           target->nextSkillInfo->needPerform;
}

// A skill is chosen while its slot is pending; the slot of a new fighter is pending but names no skill.
bool hasChosenSkill(const MatchstickPlayer* role) {
    return role->nextSkillInfo->needPerform && !role->nextSkillInfo->name.empty();
}

} // namespace

// ---- Choosing ---------------------------------------------------------------------------------------------

void MatchstickPlayer::chooseNextSkillIfNeeded(float) {
    // A held guard takes up the whole decision: this branch returns even after ending the guard,
    // so a new skill is chosen on a later call at the earliest.
    if (curSkillInfo->type == kSkillTypeGuard && getDefending()) {
        MatchstickPlayer* target = curTarget;
        SkillInfo* s = currentSkillOf(target);
        // No target means no blow is coming: the guard ends.
        bool keep = false;
        // While the target is attacking, the guard lasts until all its blows are done; otherwise
        // it lasts only while an attack is still pending in the target's next slot.
        if (s && s->type == SkillTypeAttack)
            keep = !target->allAttacksDone;
        else
            keep = hasChosenAttack(target);
        if (!keep) playDefenseEnd(false);
        return;
    }
    // A pending skill is left alone until it is started or dropped, so the random choice is not
    // made again on each frame.
    if (isBusyDoingCurSkill() || hasChosenSkill(this)) return;
    getRandomSkill(0.f);
    const int r = percentRoll();
    aimError = (1.f - skillPrecision) * kAimErrorSpan * static_cast<float>(r) / 100.f;
}

std::string MatchstickPlayer::getRandomSkill(float) {
    MatchstickPlayer* target = curTarget;
    std::string id = getRandomSkillForTarget(target, SkillTypeAny);
    // An empty id leaves the next slot as it was. That is the normal result when the fighter
    // waits, lacks stamina or has no suitable skill.
    if (!id.empty()) prepareToUseSkill(id, target, false);
    return id;
}

std::string MatchstickPlayer::getRandomSkillForTarget(MatchstickPlayer* target, int type) {
    // Without a living target the fighter falls back to a ready stance, so neither the weapon, the
    // tutorial nor the scores below are consulted.
    if (!target || target->getDead()) {
        if (SkillInfo* ready = getOneRandomSkillInfoWithSubType("readySkill", false, -1)) return ready->name;
        return "skill_box_0022";
    }
    // With weapons left and the throw allowed, a free fighter takes the default throwing weapon in hand.
    if (roleInfo && roleInfo->throwingWeaponNum >= 1 && roleInfo->throwWeaponCD == 0.f &&
        !isBusyDoingCurSkill())
        equipOneWeapon("");
    // A held item comes before the tutorial step, the counter and the scored choice, provided the
    // fighter has a throwing skill.
    if (heldItem) {
        if (SkillInfo* thrower = getOneRandomSkillInfoWithSubType("throwWeapon", false, -1))
            return thrower->name;
    }
    // A tutorial step names the skill it teaches; choosing it counts as the step's operation, except in the
    // combo lesson, which ends on the combo input.
    if (PlayerInfo* p = GM::profile(); isMainRole && p && !p->battleTutorialIsFinished() &&
                                       p->curTutorialInfo && !p->curTutorialInfo->skillId.empty()) {
        // Copied before the step is marked finished, so the returned id does not depend on what
        // curTutorialOpFinished() does to curTutorialInfo.
        const std::string stepSkill = p->curTutorialInfo->skillId;
        if (p->curTutorialId != "comboAttack") p->curTutorialOpFinished();
        return stepSkill;
    }
    std::string id;
    // The comparison is strict: at a probability of 0.25 a roll of 24 tries for a counter and a
    // roll of 25 does not. A try that finds no counter falls through to the offensive choice.
    if (useCounterSkillProb * 100.f > static_cast<float>(percentRoll()))
        id = getCounterSkillForTarget(target, type);
    if (!id.empty()) {
        nextSkillIsCounter = true;
    } else {
        nextSkillIsCounter = false;
        id = getOffensiveSkillForTarget(curTarget);
    }
    if (GM::GameManager::sharedManager()->m_bTestMode && isMainRole && !attackSkillIds.empty())
        id = attackSkillIds[static_cast<std::size_t>(testSkillIndex) % attackSkillIds.size()];
    // In test mode the id may have just been replaced, even if it was empty. The index wraps round
    // the list, so index 7 with five attack skills picks entry 2.
    return id;
}

// Returns an empty id when nothing should be used now. It is not a pure query: when a wait is
// needed it starts the waiting motion itself, so calling it can change the fighter's state.
std::string MatchstickPlayer::getOffensiveSkillForTarget(MatchstickPlayer* target) {
    if (isMainRole) {
        BattleLevelInfo* fought = currentLevel();
        if (fought && fought->disableMainRoleAttack) return {};
    }
    if (checkIfNeedWaitToAttack()) {
        doWaitAttackAction();
        return {};
    }
    if (GM::AtkMode == GM::HandleModeManual && isMainRole && !getisCPU()) {
        // checkIfNeedWaitToAttack() returns false for a main fighter in manual mode whatever its
        // stamina, so staminaState 1 is turned away here, without a waiting motion.
        if (staminaState != 2) return {};
        return getValidSkillIdForManualMode(attackSkillIds, target, SkillTypeAttack);
    }
    if (staminaState != 2) return {};
    // A boss that may challenge answers a target repeating one skill from attackSkillIds; other
    // cases draw from bookSkillIds.
    if (!neverChallenge && getisBoss() && target && target->isAlwaysUseTheSameSkill())
        return getValidAtkSkillIdForAIControl(attackSkillIds, target);
    return getValidAtkSkillIdForAIControl(bookSkillIds, target);
}

// Scores the usable skills, shifts the scores so they can serve as weights, then draws one. The
// scores are written into the fighter's own SkillInfo objects, so they remain there after the
// call.
std::string MatchstickPlayer::getValidAtkSkillIdForAIControl(const std::vector<std::string>& ids,
                                                             MatchstickPlayer* target) {
    for (const std::string& id : ids) {
        if (SkillInfo* skill = getOneSkillInfoWithSkillId(id)) {
            // The item bonus is added to selectScore further down, so without this reset it would
            // pile up from one choice to the next. The reset must also come before
            // setSkillPreferScoreForSkills().
            skill->selectScore = 0.f;
            skill->preferScore = 0.f;
            skill->distScore = 0.f;
        }
    }
    if (usePreferScores) setSkillPreferScoreForSkills();

    // Without a roleInfo the stamina counts as 0, which leaves only skills that cost nothing.
    const float stamina = roleInfo ? roleInfo->stamina : 0.f;
    const std::string targetPrepared = target ? target->chosenSkillId : std::string();
    std::vector<SkillInfo*> candidates;
    candidates.reserve(ids.size());
    for (const std::string& id : ids) {
        SkillInfo* skill = getOneSkillInfoWithSkillId(id);
        if (!skill || skill->getStaminaCost() > stamina) continue;
        if (skill->isOfSubType("throwWeapon") && !heldItem) continue;
        // A skill is passed over while it cools down, and also when its id equals the target's
        // chosenSkillId.
        if (id == targetPrepared || skill->cdTimeLeft > 0.f) continue;
        if (!skill->requiredItemTagArray.empty()) {
            if (!delegate ||
                delegate->getUsableItemForSkillNearRole(skill, this, true, 99999.f, 0, false).empty())
                continue;
            // The bonus of 10 makes up for being about 316 units out of place, since (316 / 100)
            // squared is roughly 10.
            skill->selectScore += kUsableItemBonus;
        }
        // The penalty grows with the square of the misfit and ignores its sign: 300 units too far
        // or too near both give d * d = 9, while 100 units cost only 1.
        const float d = getDistSuitScoreToUseSkill(skill) / 100.f;
        skill->distScore = -d * d;
        skill->selectScore = skill->selectScore - d * d + (usePreferScores ? skill->preferScore : 0.f);
        candidates.push_back(skill);
    }
    if (candidates.empty()) return {};
    // Equal scores keep the list order, so the same random sequence always gives the same choice.
    std::stable_sort(candidates.begin(), candidates.end(), skillSelectScoreCompReverseOrder);
    // Scores of 1, 0 and -9 have the reference -9 and become 10, 9 and 0. Scores below the
    // reference are clamped to 0, so no weight is negative after rebasing.
    const float reference = candidates[std::min(candidates.size(), kRebaseRank) - 1]->selectScore;
    if (reference < 0.f)
        for (SkillInfo* skill : candidates)
            skill->selectScore = std::max(0.f, skill->selectScore - reference);

    float sum = 0.f;
    for (const SkillInfo* skill : candidates)
        sum += skill->selectScore;
    // With weights 10, 9 and 0, n is 19: draws up to 10 take the first skill and 11 to 18 the
    // second. When the sum is below 1, the draw is 0 and the first skill with a running total of
    // at least 0 wins, so a single candidate is still chosen.
    const int n = static_cast<int>(sum);
    const int draw = n >= 1 ? randomIndex(n) : 0;
    float running = 0.f;
    for (const SkillInfo* skill : candidates) {
        running += skill->selectScore;
        if (running >= static_cast<float>(draw)) return skill->name;
    }
    return candidates.front()->name;
}

// ---- Waiting, backing off, taunting -----------------------------------------------------------------------

bool MatchstickPlayer::checkIfNeedWaitToAttack() {
    // A main fighter in manual mode is never made to wait; its commands decide when it attacks.
    if (isMainRole && GM::AtkMode == GM::HandleModeManual) return false;
    MatchstickPlayer* target = curTarget;
    if (target && !checkIfIsOnTheSameGroundWithRole(target)) return true;
    const bool sameSkillBoss = getisBoss() && target && target->isAlwaysUseTheSameSkill();
    // The wait cooldown does not hold back a boss whose target keeps using the same skill, though
    // the other reasons to wait still apply to it.
    if (getWaitCD() && !sameSkillBoss) return true;
    if (target && target->poseState != 0) return true;
    // The target is still showing its hit animation and its skill will end in a non-zero pose, so
    // the wait starts before poseState itself changes.
    if (target && target->isShowGetHitAnim() && target->curSkillInfo->poseWhenSkillEnd != 0) return true;
    return staminaState == 1;
}

// True means the backward move was requested in this call. While a walk back or backflip is
// already under way it returns false, and the caller then keeps its chosen skill.
bool MatchstickPlayer::moveAwayFromTargetIfNeeded() {
    if (isMainRole && GM::AtkMode == GM::HandleModeManual) return false;
    if (actState == MotionWalkBack || actState == MotionBackflip) return false;
    showSkillAnimOfSubType("moveBack", false, -1);
    return true;
}

void MatchstickPlayer::doWaitAttackAction() {
    // This can be called on each frame while the reason to wait lasts; the motion check keeps the
    // running sequence from being restarted.
    if (isBusyDoingCurSkill() || actState == MotionWaitToAttack) return;
    if (GM::profile() && !GM::profile()->battleTutorialIsFinished()) return;
    endDefendingOfAllParts();
    endDodgingOfAllParts();
    setActState(MotionWaitToAttack);
    poseState = 0;
    hurtState = 0;

    // Both orders hold three waitMoveBack and one waitMove, so the fighter gives ground overall
    // and only the moment of the waitMove varies.
    std::vector<const char*> sequence =
        engine::Random::rand() % 2 == 0
            ? std::vector<const char*>{"waitMoveBack", "waitMoveBack", "waitMove", "waitMoveBack"}
            : std::vector<const char*>{"waitMoveBack", "waitMove", "waitMoveBack", "waitMoveBack"};
    MatchstickPlayer* target = curTarget;
    // Without a target the fighter's own position is used. The distance is then 0, which rules out
    // the challenge pose.
    const float targetX = target ? target->getPositionX() : getPositionX();
    if (!neverChallenge && std::fabs(targetX - getPositionX()) >= kChallengeDistance &&
        percentRoll() <= kChallengeChance && !getSkillInfoArrayWithSubType("challengePose").empty()) {
        sequence.insert(sequence.begin(), "challengePose");
        pauseForTime(1.f);
    }
    // last follows the latest entry that really exists. A missing animation in the middle or at
    // the end then cannot leave the wait without an end listener.
    skeleton::TrackEntry* last = showSkillAnimOfSubType(sequence.front(), false, -1);
    for (std::size_t i = 1; i < sequence.size(); ++i)
        if (skeleton::TrackEntry* queued = addSkillAnimOfSubType(sequence[i], false, false)) last = queued;
    if (last) {
        // Clearing the motion and the pending skill is what lets chooseNextSkillIfNeeded() decide
        // afresh after the wait. The listener holds a plain this, so the fighter has to outlive
        // the track entry.
        setTrackEndListener(last, [this](skeleton::TrackEntry*) {
            curSkillFinished();
            setBusying(false);
            setActState(MotionNone);
            setNextSkillInfoNeedPerform(false);
        });
    } else {
        // No wait animation at all: the wait is over at once rather than holding motion 21 for good.
        setActState(MotionNone);
        setNextSkillInfoNeedPerform(false);
    }
    // Queued after the listener is attached, so the ready stance follows the wait without being
    // part of it.
    addSkillAnimOfSubType("readySkill", true, false);
}

// ---- Carrying out -----------------------------------------------------------------------------------------

namespace {

// A guard starts standing; a dodge moves; anything else simply runs.
void startDefence(MatchstickPlayer* role, SkillInfo* chosen) {
    if (chosen->type == kSkillTypeGuard) {
        role->setDefending(true);
        role->guardKind = 1;
        role->setActState(MatchstickPlayer::MotionDefensiveMove);
        role->executeAction(true);
    } else if (chosen->type == kSkillTypeDodge) {
        role->setActState(MatchstickPlayer::MotionDodge);
        role->executeAction(false);
    } else {
        role->setActState(MatchstickPlayer::MotionExecutingSkill);
        role->executeAction(false);
    }
}

} // namespace

// Runs the pending skill once its conditions hold. A skill that is merely early or out of reach
// stays pending and is tested again on the next call; one that can no longer work is dropped by
// clearing needPerform.
void MatchstickPlayer::doNextSkillIfPossible(float) {
    if (isShowGetHitAnim()) return;
    const bool manualMain = isMainRole && GM::AtkMode == GM::HandleModeManual;
    SkillInfo* chosen = nextSkillInfo.get();
    const bool free = !isBusyDoingCurSkill();
    // A busy fighter gets past this point in two cases only: a manual main fighter that can take a
    // command now, or a pending skill that carries preparedWith.
    if (!free && !(manualMain && canAcceptManualCommand()) && !(hasChosenSkill(this) && chosen->preparedWith))
        return;
    if (!hasChosenSkill(this)) {
        // The defence cooldown starts only on this path. A defence started further down, in place
        // of a pending skill, leaves defenceCD unchanged.
        if (doDefensiveSkillIfNeeded()) defenceCD = defenceCDInterval;
        return;
    }
    if (chosen->immediate) {
        setActState(MotionExecutingSkill);
        executeAction(false);
        return;
    }
    if (!chosen->requiredItemTagArray.empty()) {
        collisionIgnored = true;
        setActState(MotionExecutingSkill);
        executeAction(false);
        return;
    }

    MatchstickPlayer* target = curTarget;
    // Only the target's position is truncated: a target at 350.8 and a fighter at 100 are 250
    // apart. doDefensiveSkillIfNeeded() measures in the same way.
    const float distance = std::fabs((target ? std::trunc(target->getPositionX()) : 0.f) - getPositionX());
    if (chosen->isCounter) {
        SkillInfo* s = currentSkillOf(target);
        if (!s) {
            // The blow it answered is gone with its fighter: the counter is dropped.
            setNextSkillInfoNeedPerform(false);
            return;
        }
        if (distance > s->range + kCounterReachSlack) return;
        // The counter is timed so that its defStartTime meets the blow. With a defStartTime of
        // 0.30 and a blow at 0.80, it waits at curTime 0.40 (0.40 left, above 0.36) and starts at
        // 0.45 (0.35 left).
        if (chosen->defStartTime + kCounterSlack < s->atkStartTime - s->curTime) return;
        if (delegate) {
            std::function<void()> none;
            delegate->beginSlowMotion(true, 1.f, 0.05f, 0.2f, 1.f, 1.f, none);
        }
        // The state is read back rather than assumed, so the camera zooms only if slow motion is
        // really on.
        if (delegate && delegate->getSlowMotion()) {
            if (engine::Node* content = delegate->getContentNode()) {
                // An earlier zoom is stopped first; otherwise two scale actions would work on the
                // same node at once.
                content->stopActionByTag(kZoomTag);
                engine::Action* zoom = content->runAction(engine::Sequence::create(
                    engine::ScaleTo::create(chosen->defStartTime, 2.f * delegate->getContentScale()),
                    engine::ScaleTo::create(kZoomBackTime, delegate->getContentScale())));
                if (zoom) zoom->setTag(kZoomTag);
            }
        }
        setActState(MotionExecutingSkill);
        executeAction(false);
        return;
    }
    // An incoming blow or thrown weapon takes precedence over the pending skill, so this has to
    // come before the skill's own type is handled.
    if (doDefensiveSkillIfNeeded()) return;

    switch (chosen->type) {
    case SkillTypeAttack: {
        if (!target) return;
        if (manualMain && !approachBeforeAttack) {
            attackAction(false);
            return;
        }
        // The wait is checked again because the situation may have changed since the attack was
        // chosen. Below 100 units the fighter backs off, above 600 it moves in, and between them
        // it waits; backing off drops the attack at once.
        if (checkIfNeedWaitToAttack()) {
            if (distance < kBackOffWithin) {
                if (moveAwayFromTargetIfNeeded()) setNextSkillInfoNeedPerform(false);
            } else if (distance > kRunInBeyond) {
                moveForward();
            } else {
                doWaitAttackAction();
            }
            return;
        }
        // The sign tells what to do: 0 means the distance suits the skill, positive means too far,
        // negative means too near.
        const float q = getDistSuitScoreToUseSkill(chosen);
        if (q == 0.f) {
            attackAction(false);
        } else if (q > 0.f) {
            // The delay is armed once and counted down by updateApproachDelay(). Arming it again
            // on each frame would reset it to 0.8 and the fighter would never set off.
            if (actState != MotionRun && actState != MotionWalkForward && !approachArmed) {
                approachArmed = true;
                approachDelay = kApproachDelay;
            }
        } else if (actState != MotionWalkBack) {
            // When too near, another skill is tried before giving ground. The choice can refill
            // the next slot, so the distance test reads nextSkillInfo again instead of relying on
            // chosen.
            getRandomSkill(0.f);
            if (curTarget && nextSkillInfo->needPerform &&
                getDistSuitScoreToUseSkill(nextSkillInfo.get()) < 0.f)
                backFTGWalk(false);
        }
        return;
    }
    case kSkillTypeDodge:
    case kSkillTypeGuard: {
        if (chosen->isOfSubType("dodgeThrowingWeapon")) {
            const float t = delegate ? delegate->checkIfThereIsThrowingWeaponThreat(this, kThreatRange) : 0.f;
            // A t of 0 means no weapon is coming. The dodge then stays pending, as it does while
            // the weapon is still too far off in time.
            if (t > 0.f && chosen->defStartTime + kDefenceSlack >= t) {
                setActState(MotionExecutingSkill);
                executeAction(false);
            }
            return;
        }
        SkillInfo* s = currentSkillOf(target);
        float left = kNoBlowComing;
        if (s && s->type == SkillTypeAttack) {
            left = s->isStarted ? s->atkStartTime - s->curTime : kNoBlowComing;
        } else if (!s || !hasChosenAttack(target)) {
            // No blow is coming: the guard or dodge is dropped.
            setNextSkillInfoNeedPerform(false);
            return;
        }
        const bool inReach = distance <= s->range * kBlowReachShare;
        // Too late to work: with 0.10 left, a defence that needs 0.20 would take effect after the
        // blow.
        if (left < chosen->defStartTime) {
            setNextSkillInfoNeedPerform(false);
            return;
        }
        // Together with the check above, this leaves a window: a defStartTime of 0.20 starts when
        // between 0.20 and 0.23 remains. Before that, the fighter closes in if it is more than 240
        // units away.
        if (!inReach || chosen->defStartTime + kDefenceSlack < left) {
            if (distance > kCloseInBeyond) moveForward();
            return;
        }
        startDefence(this, chosen);
        return;
    }
    case kSkillTypeCounter:
        setActState(MotionExecutingSkill);
        executeAction(false);
        return;
    case 0:
        if (chosen->isOfSubType("readySkill")) {
            // The stance is shown only on entering the motion, so choosing it repeatedly does not
            // restart the animation. The slot is cleared at once, leaving the fighter free to
            // choose again.
            if (actState != MotionReady) {
                setActState(MotionReady);
                showReadySkillAnim();
            }
            setNextSkillInfoNeedPerform(false);
            return;
        }
        setActState(static_cast<MotionType>(kMotionPoseSkill));
        executeAction(false);
        return;
    default:
        return;
    }
}

// ---- Defence ----------------------------------------------------------------------------------------------

void MatchstickPlayer::decideIfCanChooseDefSkillIfNeeded() {
    // The roll is made once for each time the flag is raised. Rolling on each frame would let even
    // a small probability succeed before long. The main fighter is allowed without a roll.
    if (!defenceDecisionPending) return;
    defenceDecisionPending = false;
    defenceAllowed = isMainRole || useDefensiveSkillProb * 100.f > static_cast<float>(percentRoll());
}

// Starts a defence against a thrown weapon or the target's next blow and returns true only if it
// did. False also covers a blow that is not due yet, so the caller must keep asking frame by
// frame.
bool MatchstickPlayer::doDefensiveSkillIfNeeded() {
    if (defenceCD > 0.f) return false;
    decideIfCanChooseDefSkillIfNeeded();
    if (!defenceAllowed) return false;
    MatchstickPlayer* target = curTarget;
    if (!target) return false;
    const float t = delegate ? delegate->checkIfThereIsThrowingWeaponThreat(this, kThreatRange) : 0.f;
    // In manual mode the main fighter gets an automatic defence only while it is already guarding.
    if (isMainRole && GM::AtkMode == GM::HandleModeManual && !getDefending()) return false;
    if (target->allAttacksDone) return false;

    if (t > 0.f) {
        // The pick is kept in chosenDefence across frames until it is started, so the timing below
        // is measured against one fixed skill.
        if (!chosenDefence)
            chosenDefence = getOneRandomSkillInfoBelongsToSubTypes({"dodgeThrowingWeapon", "crouch"}, -1);
        if (!chosenDefence) return false;
        if (t > chosenDefence->defStartTime + kDefenceSlack) return false;
        prepareToUseSkill(chosenDefence->name, target, false);
        setActState(MotionExecutingSkill);
        executeAction(false);
        chosenDefence = nullptr;
        return true;
    }

    SkillInfo* s = currentSkillOf(target);
    if (!s || s->type != SkillTypeAttack || !s->isStarted) return false;
    if (s->isOfSubType("throwWeapon") && s->needPerform) return false;
    // The time is taken to the next attack event, so a skill with several blows can be answered
    // blow by blow.
    const float left = s->getTimeLeftForNextAtkEvent();
    AtkInfo* next = s->getNextAtkStartInfo();
    AtkInfo* end = s->getNextAtkEndInfo();
    if (!next) return false;
    // Called only when nothing is held over, because each successful choice outside the block
    // lesson moves defenceCount on to the next blow.
    if (!chosenDefence) chooseDefendingSkill(s, next);
    if (!chosenDefence) return false;

    const float distance = std::fabs(std::trunc(target->getPositionX()) - getPositionX());
    // A blow reaches as far as its start or, when it has one, its end phase reaches.
    bool inReach = false;
    // A defendJump uses a fixed reach of 210. For other defences the blow's own range counts,
    // regardless of sign: a range of -180 reaches 230 with the slack.
    if (chosenDefence->isOfSubType("defendJump"))
        inReach = distance <= kDefendJumpReach;
    else
        inReach = distance <= std::fabs(next->range) + kPhaseReachSlack ||
                  (end && distance <= std::fabs(end->range) + kPhaseReachSlack);
    if (!inReach) return false;
    if (chosenDefence->defStartTime + kDefenceSlack < left) return false;
    if (isMainRole) startSkillTrainLoggingIfPossible(s, chosenDefence);
    SkillInfo* prepared = prepareToUseSkill(chosenDefence->name, target, false);
    // Cleared so that the next blow gets a choice of its own; the prepared skill is the one
    // carried out.
    chosenDefence = nullptr;
    startDefence(this, prepared);
    return true;
}

// defenceSkillInfos holds the answers to successive blows and defenceCount is the index of the
// next one. A known solution fills the list first; once it is used up, the list grows by one skill
// per blow. chosenDefence stays null if nothing can be found.
void MatchstickPlayer::chooseDefendingSkill(SkillInfo* attackerSkill, AtkInfo* nextAttack) {
    chosenDefence = nullptr;
    if (!attackerSkill || !nextAttack) return;
    PlayerInfo* p = GM::profile();
    // The block lesson answers each of the partner's three blows with the block it teaches.
    if (isMainRole && p && !p->battleTutorialIsFinished() && p->curTutorialId == "useBlock") {
        // A blow outside the lesson's table leaves chosenDefence null, so the fighter does not
        // defend against it.
        defenceCount = 0;
        for (const auto& [blow, block] : kLessonBlocks)
            if (attackerSkill->name == blow) chosenDefence = getOneSkillInfoWithSkillId(block);
        return;
    }
    Json::Value* doc = roleInfo ? roleInfo->solutionJson : nullptr;
    if (defenceSkillInfos.empty()) {
        MatchstickPlayer* target = curTarget;
        // Remembered for the whole sequence; getCurDefendingRoleAttackAngle() looks the attacker
        // up by this id, not through curTarget.
        defenceAttackerId = target ? target->uniqueId : std::string();
        defenceCount = 0;
        if (p && doc) {
            const Json::Value solutions = p->getSolutionJsonData(doc, attackerSkill);
            std::vector<std::string> list;
            if (solutions.isObject()) {
                // jsoncpp lists an object's members in the order of their names.
                for (const std::string& member : solutions.getMemberNames()) {
                    const Json::Value& entry = solutions[member];
                    GM::GameManager::mySetStringArrayWithJsonData(list, entry, "skillSeq");
                    // An empty skillSeq ends the search altogether, whereas a solution naming a
                    // skill this fighter lacks only passes on to the next one. The first solution
                    // it can perform in full is taken.
                    if (list.empty()) break;
                    std::vector<SkillInfo*> skills;
                    for (const std::string& id : list)
                        if (SkillInfo* own = getOneSkillInfoWithSkillId(id)) skills.push_back(own);
                    if (skills.size() != list.size()) continue;
                    defenceSkillInfos = skills;
                    break;
                }
            }
        }
    }
    if (defenceCount >= static_cast<int>(defenceSkillInfos.size())) {
        // Sorts the blow into three height bands: a rangeY of 80 gives 1, 0 gives 2, and exactly
        // -30 already gives 3.
        const int height = nextAttack->rangeY > 60.f ? 1 : (nextAttack->rangeY > -30.f ? 2 : 3);
        std::vector<std::string> sequence;
        for (SkillInfo* skill : defenceSkillInfos)
            sequence.push_back(skill->name);
        std::vector<SkillInfo*> valid;
        for (const std::string& id : typeTwoSkillIds) {
            SkillInfo* skill = getOneSkillInfoWithSkillId(id);
            if (!skill) continue;
            const auto& parts = skill->getHitPartArray;
            // A skill with no listed parts, or with part 0, fits a blow at any height.
            const bool fits = parts.empty() || std::find(parts.begin(), parts.end(), 0) != parts.end() ||
                              std::find(parts.begin(), parts.end(), height) != parts.end();
            if (!fits) continue;
            std::vector<std::string> ids = sequence;
            ids.push_back(id);
            // The whole sequence so far is tested with this skill at its end, not the skill alone.
            // Without a profile or solution data, fitting the height is enough.
            if (!p || !doc || p->checkIfDefSkillIdArrayIsValid(doc, attackerSkill, ids))
                valid.push_back(skill);
        }
        SkillInfo* appended = nullptr;
        if (!valid.empty()) {
            appended = valid.size() == 1 ? valid.front() : valid[randomIndex(static_cast<int>(valid.size()))];
        } else if (!typeTwoSkillIds.empty()) {
            // When no skill passes, any listed one is taken regardless of height and sequence, so
            // an answer is still attempted.
            appended = getOneSkillInfoWithSkillId(
                typeTwoSkillIds[randomIndex(static_cast<int>(typeTwoSkillIds.size()))]);
        }
        if (!appended) return;
        defenceSkillInfos.push_back(appended);
    }
    // With two answers stored and defenceCount at 2, the skill just appended sits at index 2, so
    // the index is valid.
    chosenDefence = defenceSkillInfos[static_cast<std::size_t>(defenceCount)];
    ++defenceCount;
}

bool MatchstickPlayer::startSkillTrainLoggingIfPossible(SkillInfo* attackerSkill, SkillInfo* defence) {
    BattleLevelInfo* fought = currentLevel();
    // Only one entry can be open at a time; later defences return false here and do not count as
    // further tries.
    if (!fought || fought->skillTrainLog.isOpen) return false;
    auto& log = fought->skillTrainLog;
    log.isOpen = true;
    log.enemySkill = attackerSkill;
    log.selfSkill = defence;
    log.hitCount = 0;
    log.getHitCount = 0;
    MatchstickPlayer* target = curTarget;
    log.enemyRoleId = target ? target->uniqueId : std::string();
    log.selfRoleId = uniqueId;
    // Each opened entry is one more try of the skill in training; past the limit the training moves on.
    // The training position itself is the training loop's to move.
    if (PlayerInfo* p = GM::profile()) {
        p->trainSkillTimes += 1;
        // The limit is exceeded, not reached: a count of 50 stays on the skill and 51 moves on.
        if (p->trainSkillTimes > kTrainLimit) p->trainNextSkill();
        if (delegate) delegate->updateCurSkillPrecisionLabel();
    }
    return true;
}

// ---- Queries ----------------------------------------------------------------------------------------------

float MatchstickPlayer::getDistFromCurTargetRole(bool bySize) {
    // The plain result is signed, positive when the target stands at the larger x. Without a
    // target it is 0, the same as for two fighters at one spot.
    MatchstickPlayer* target = curTarget;
    if (!target) return 0.f;
    const float d = target->getPositionX() - getPositionX();
    return bySize ? std::fabs(d) : d;
}

bool MatchstickPlayer::isUsingSkillOfName(const std::string& name) const {
    // A replaced skill answers to both its present name and replacedSkillId, but only while
    // needPerform is set.
    return curSkillInfo->needPerform && (curSkillInfo->name == name || curSkillInfo->replacedSkillId == name);
}

float MatchstickPlayer::getCurDefendingRoleAttackAngle() {
    MatchstickPlayer* attacker = delegate ? delegate->getOneRoleOfId(defenceAttackerId) : nullptr;
    SkillInfo* s = currentSkillOf(attacker);
    if (!s) return 0.f;
    AtkInfo* start = s->getNextAtkStartInfo();
    AtkInfo* end = s->getNextAtkEndInfo();
    if (!start || !end) return 0.f;
    // The blow's direction runs from its start point to its end point. A level blow from range 50
    // to 150 gives about 360 degrees here, which normalises to about 0, or to about 180 when
    // facing left.
    const double a = std::atan2(end->rangeY - start->rangeY, -(end->range - start->range));
    double degrees = a / 3.14 * 180.0 + 180.0;
    if (getdirection() == DirectionLeft) degrees = 180.0 - degrees;
    // Brings the angle into the range above -180 up to and including 180.
    while (degrees > 180.0)
        degrees -= 360.0;
    while (degrees <= -180.0)
        degrees += 360.0;
    return static_cast<float>(degrees);
}

void MatchstickPlayer::updateApproachDelay(float dt) {
    if (!approachArmed) return;
    // Any skill that begins during the delay cancels the approach instead of postponing it.
    if (isBusyDoingCurSkill()) {
        approachArmed = false;
        return;
    }
    // The call that takes the delay to zero or below still returns, so movement starts one call
    // later: with dt 0.5, a delay of 0.8 goes to 0.3, then -0.2, and the third call moves.
    if (approachDelay > 0.f) {
        approachDelay -= dt;
        return;
    }
    approachArmed = false;
    moveForward();
}
