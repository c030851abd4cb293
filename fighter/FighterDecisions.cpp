// How a fighter that is not steered by touches decides, frame by frame, what to do against its target:
// choose a skill by weighted scores, close in, wait in a taunting stance, back off, counter, guard or dodge a
// coming blow or a thrown weapon, and carry the chosen skill out.
#include "fighter/FighterDecisions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/AtkInfo.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "engine/ActionScale.h"
#include "engine/Sequence.h"
#include "fighter/FighterRolls.h"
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
constexpr float kAimErrorSpan = 200.f;
constexpr float kApproachDelay = 0.8f;
// Seconds by which a defence may start ahead of its ideal moment; a defence that needs 0.2 s to
// take effect may start once the blow is 0.23 s away.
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
// Stands in for the time left when no blow has started yet: larger than any realistic start time,
// so a prepared guard neither counts as late nor starts.
constexpr float kNoBlowComing = 999.f;
constexpr int kZoomTag = 123;
constexpr float kZoomBackTime = 0.5f;
constexpr std::size_t kRebaseRank = 10;
constexpr int kMotionPoseSkill = 43;
constexpr int kTrainLimit = 50;
constexpr float kUsableItemBonus = 10.f;
// Off its target's ground the fighter turns at most twice a second.
constexpr float kOffGroundTurnInterval = 0.5f;
// The block lesson's partner blows and the block that answers each.
constexpr std::pair<const char*, const char*> kLessonBlocks[] = {
    {"skill_0201", "skill_0022"}, {"skill_0232", "skill_0017"}, {"skill_0268", "skill_0049"}};

// A missing target, a missing current skill and a current skill without a name all give null. The
// pointer is borrowed from the target's own slot, so use it within the call and do not keep it.
SkillInfo* currentSkillOf(const MatchstickPlayer* target) {
    if (!target || !target->curSkillInfo || target->curSkillInfo->name.empty()) return nullptr;
    return target->curSkillInfo.get();
}

// Accepts a null target. It sees an attack the target has picked but not yet carried out, which
// currentSkillOf cannot show.
bool hasChosenAttack(const MatchstickPlayer* target) {
    return target && target->nextSkillInfo &&
           target->nextSkillInfo->type == MatchstickPlayer::SkillTypeAttack &&
           target->nextSkillInfo->needPerform;
}

// A skill is chosen while its slot is pending; the slot of a new fighter is pending but names no skill.
bool hasChosenSkill(const MatchstickPlayer& role) {
    return role.nextSkillInfo->needPerform && !role.nextSkillInfo->name.empty();
}

bool manualMainRole(const MatchstickPlayer& role) {
    return role.isMainRole && GM::AtkMode == GM::HandleModeManual;
}

// A guard starts standing; a dodge moves; anything else simply runs.
void startDefence(MatchstickPlayer& role, SkillInfo* chosen) {
    // The motion state and the guard marks are set before executeAction runs, so the action starts
    // with the fighter already in its new state.
    if (chosen->type == kSkillTypeGuard) {
        role.setDefending(true);
        role.guardKind = 1;
        role.setActState(MatchstickPlayer::MotionDefensiveMove);
        role.executeAction(true);
    } else if (chosen->type == kSkillTypeDodge) {
        role.setActState(MatchstickPlayer::MotionDodge);
        role.executeAction(false);
    } else {
        role.setActState(MatchstickPlayer::MotionExecutingSkill);
        role.executeAction(false);
    }
}

} // namespace

FighterDecisions::FighterDecisions(MatchstickPlayer& owner) : role(owner) {}

// ---- Choosing ---------------------------------------------------------------------------------------------

void FighterDecisions::chooseNextSkillIfNeeded() {
    // While a guard is up this branch returns whether the guard stays or ends, so no new skill is
    // chosen in the same call.
    if (role.curSkillInfo->type == kSkillTypeGuard && role.getDefending()) {
        MatchstickPlayer* target = role.curTarget;
        SkillInfo* s = currentSkillOf(target);
        // No target means no blow is coming: the guard ends.
        bool keep = false;
        // A non-null skill implies a non-null target, so the target can be read here; the other
        // branch relies on hasChosenAttack accepting null.
        if (s && s->type == MatchstickPlayer::SkillTypeAttack)
            keep = !target->allAttacksDone;
        else
            keep = hasChosenAttack(target);
        if (!keep) role.playDefenseEnd(false);
        return;
    }
    if (role.isBusyDoingCurSkill() || hasChosenSkill(role)) return;
    getRandomSkill();
    const int r = percentRoll();
    // With precision 0.75 and a roll of 40 the error is 0.25 * 200 * 0.4 = 20 units; at precision
    // 1 it is 0 whatever the roll. It is rolled again even when no skill was found.
    aimError = (1.f - role.skillPrecision) * kAimErrorSpan * static_cast<float>(r) / 100.f;
}

// With an empty id nothing is prepared and the next-skill slot is left alone here, though the
// search itself may have started the taunting wait.
std::string FighterDecisions::getRandomSkill() {
    MatchstickPlayer* target = role.curTarget;
    std::string id = getRandomSkillForTarget(target, MatchstickPlayer::SkillTypeAny);
    if (!id.empty()) role.prepareToUseSkill(id, target, false);
    return id;
}

// The first source that yields a skill wins: ready pose without a living target, throw, tutorial
// step, counter, then attack. The order is the priority, so moving a block changes behaviour.
std::string FighterDecisions::getRandomSkillForTarget(MatchstickPlayer* target, int type) {
    if (!target || target->getDead()) {
        if (SkillInfo* ready = role.getOneRandomSkillInfoWithSubType("readySkill", false, -1))
            return ready->name;
        // Fixed id used when the fighter has no ready skill of its own, so a fighter without a
        // target still gets an answer.
        return "skill_box_0022";
    }
    // With weapons left and the throw allowed, a free fighter takes the default throwing weapon in hand.
    BattleRoleInfo* info = role.roleInfo;
    // Equipping comes before the held item is tested, so a weapon taken here can be thrown by this
    // same choice. The exact comparison with 0 counts on the cooldown being clamped to 0 when it
    // runs out.
    if (info && info->throwingWeaponNum >= 1 && info->throwWeaponCD == 0.f && !role.isBusyDoingCurSkill())
        role.equipOneWeapon("");
    if (role.heldItem) {
        if (SkillInfo* thrower = role.getOneRandomSkillInfoWithSubType("throwWeapon", false, -1))
            return thrower->name;
    }
    // A tutorial step names the skill it teaches; choosing it counts as the step's operation, except in the
    // combo lesson, which ends on the combo input.
    if (PlayerInfo* p = GM::profile(); role.isMainRole && p && !p->battleTutorialIsFinished() &&
                                       p->curTutorialInfo && !p->curTutorialInfo->skillId.empty()) {
        // The id is copied before the step is reported finished, so the answer does not depend on
        // what that report does to the current tutorial step.
        const std::string stepSkill = p->curTutorialInfo->skillId;
        if (p->curTutorialId != "comboAttack") p->curTutorialOpFinished();
        return stepSkill;
    }
    std::string id;
    // A probability of 0.25 lets rolls below 25 try for a counter; a failed roll or an empty
    // counter id falls through to an ordinary attack.
    if (role.useCounterSkillProb * 100.f > static_cast<float>(percentRoll()))
        id = role.getCounterSkillForTarget(target, type);
    if (!id.empty()) {
        // The flag has to be settled before getRandomSkill prepares the id, because preparing
        // copies it into the skill.
        counterNext = true;
    } else {
        counterNext = false;
        id = getOffensiveSkillForTarget(role.curTarget);
    }
    // Test mode replaces the id found above, even an empty one. The index wraps around the list:
    // with 5 attacks, index 7 picks entry 2.
    const std::vector<std::string>& attacks = role.attackSkillIds;
    if (GM::GameManager::sharedManager()->m_bTestMode && role.isMainRole && !attacks.empty())
        id = attacks[static_cast<std::size_t>(role.testSkillIndex) % attacks.size()];
    return id;
}

// An empty answer means no attack now. It can come with a side effect: when the fighter has to
// wait, the taunting wait is started from here.
std::string FighterDecisions::getOffensiveSkillForTarget(MatchstickPlayer* target) {
    if (role.isMainRole) {
        BattleLevelInfo* fought = currentBattleLevel();
        if (fought && fought->disableMainRoleAttack) return {};
    }
    if (checkIfNeedWaitToAttack()) {
        doWaitAttackAction();
        return {};
    }
    if (manualMainRole(role) && !role.getisCPU()) {
        if (role.staminaState != 2) return {};
        return role.getValidSkillIdForManualMode(role.attackSkillIds, target,
                                                 MatchstickPlayer::SkillTypeAttack);
    }
    // For a fighter not in manual mode, stamina state 1 has already led to the wait above, so this
    // stops the remaining states other than 2 without starting a wait.
    if (role.staminaState != 2) return {};
    // A boss facing a target that repeats one skill draws from its attack list; other cases draw
    // from the book skills.
    if (!neverChallenge && role.getisBoss() && target && target->isAlwaysUseTheSameSkill())
        return getValidAtkSkillIdForAIControl(role.attackSkillIds, target);
    return getValidAtkSkillIdForAIControl(role.bookSkillIds, target);
}

// Filters the ids down to usable skills, scores them by distance and preference, shifts the scores
// to be non-negative weights and draws one in proportion to its weight.
std::string FighterDecisions::getValidAtkSkillIdForAIControl(const std::vector<std::string>& ids,
                                                             MatchstickPlayer* target) {
    // The scores live on the fighter's skill objects and are added to below, so without this reset
    // the item bonus would pile up from one choice to the next.
    for (const std::string& id : ids) {
        if (SkillInfo* skill = role.getOneSkillInfoWithSkillId(id)) {
            skill->selectScore = 0.f;
            skill->preferScore = 0.f;
            skill->distScore = 0.f;
        }
    }
    // Has to follow the reset above, which would otherwise wipe the prefer scores, and precede the
    // loop below, which adds them in.
    if (usePreferScores) role.setSkillPreferScoreForSkills();

    const float stamina = role.roleInfo ? role.roleInfo->stamina : 0.f;
    const std::string targetPrepared = target ? target->chosenSkillId : std::string();
    std::vector<SkillInfo*> candidates;
    candidates.reserve(ids.size());
    for (const std::string& id : ids) {
        SkillInfo* skill = role.getOneSkillInfoWithSkillId(id);
        if (!skill || skill->getStaminaCost() > stamina) continue;
        if (skill->isOfSubType("throwWeapon") && !role.heldItem) continue;
        // Skips the skill the target has itself chosen, and skills still cooling down.
        if (id == targetPrepared || skill->cdTimeLeft > 0.f) continue;
        if (!skill->requiredItemTagArray.empty()) {
            PlayerDelegate* battle = role.delegate;
            // A skill that needs an item is no candidate without a battle to search or without a
            // usable item near the fighter; with one it gains a bonus of 10.
            if (!battle ||
                battle->getUsableItemForSkillNearRole(skill, &role, true, 99999.f, 0, false).empty())
                continue;
            skill->selectScore += kUsableItemBonus;
        }
        // The squared term costs the same for too near and too far: a suit score of 150 or -150
        // gives a penalty of 2.25, so an item skill at that distance scores 10 - 2.25 = 7.75
        // before any preference.
        const float d = role.getDistSuitScoreToUseSkill(skill) / 100.f;
        skill->distScore = -d * d;
        skill->selectScore = skill->selectScore - d * d + (usePreferScores ? skill->preferScore : 0.f);
        candidates.push_back(skill);
    }
    if (candidates.empty()) return {};
    // Equal scores keep the list order, so the same random sequence always gives the same choice.
    std::stable_sort(candidates.begin(), candidates.end(),
                     MatchstickPlayer::skillSelectScoreCompReverseOrder);
    // The tenth best score, or the last one in a shorter list, becomes the new zero when it is
    // negative. Scores of 0, -1 and -4 become 4, 3 and 0; candidates ranked below the reference
    // are clamped to 0 so that no weight is negative.
    const float reference = candidates[std::min(candidates.size(), kRebaseRank) - 1]->selectScore;
    if (reference < 0.f)
        for (SkillInfo* skill : candidates)
            skill->selectScore = std::max(0.f, skill->selectScore - reference);

    float sum = 0.f;
    for (const SkillInfo* skill : candidates)
        sum += skill->selectScore;
    // Weights 4, 3 and 0 sum to 7. A draw of 5 passes the first running total, 4, and stops at the
    // second, 7. A sum below 1 truncates to 0 and draws 0, which the first candidate already
    // meets, so a lone candidate shifted to weight 0 is still picked.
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

bool FighterDecisions::checkIfNeedWaitToAttack() {
    // The player's fighter in manual mode is never held back here, so its attacks skip the
    // taunting wait in both callers.
    if (manualMainRole(role)) return false;
    MatchstickPlayer* target = role.curTarget;
    if (target && !role.checkIfIsOnTheSameGroundWithRole(target)) return true;
    const bool sameSkillBoss = role.getisBoss() && target && target->isAlwaysUseTheSameSkill();
    // A boss against a target that repeats one skill ignores the wait cooldown, but the other
    // reasons to wait still apply to it.
    if (role.getWaitCD() && !sameSkillBoss) return true;
    if (target && target->poseState != 0) return true;
    // A target still being hit counts as posed already when its skill will leave it in a nonzero
    // pose.
    if (target && target->isShowGetHitAnim() && target->curSkillInfo->poseWhenSkillEnd != 0) return true;
    return role.staminaState == 1;
}

// True means a move-back animation was requested in this call, and the caller then drops its
// chosen attack. A fighter already moving back gets false, so the animation is not restarted each
// frame.
bool FighterDecisions::moveAwayFromTargetIfNeeded() {
    if (manualMainRole(role)) return false;
    const MatchstickPlayer::MotionType motion = role.getActState();
    if (motion == MatchstickPlayer::MotionWalkBack || motion == MatchstickPlayer::MotionBackflip)
        return false;
    role.showSkillAnimOfSubType("moveBack", false, -1);
    return true;
}

void FighterDecisions::doWaitAttackAction() {
    // This is reached again on later frames while the reason to wait lasts; leaving early for a
    // fighter already waiting keeps the sequence from starting over.
    if (role.isBusyDoingCurSkill() || role.getActState() == MatchstickPlayer::MotionWaitToAttack) return;
    if (GM::profile() && !GM::profile()->battleTutorialIsFinished()) return;
    role.endDefendingOfAllParts();
    role.endDodgingOfAllParts();
    role.setActState(MatchstickPlayer::MotionWaitToAttack);
    role.poseState = 0;
    role.hurtState = 0;

    // Both variants hold three backward moves and one waitMove; the coin toss decides whether
    // waitMove comes third or second.
    std::vector<const char*> sequence =
        engine::Random::rand() % 2 == 0
            ? std::vector<const char*>{"waitMoveBack", "waitMoveBack", "waitMove", "waitMoveBack"}
            : std::vector<const char*>{"waitMoveBack", "waitMove", "waitMoveBack", "waitMoveBack"};
    MatchstickPlayer* target = role.curTarget;
    const float x = role.getPositionX();
    // Without a target the fighter's own position is used, which makes the distance 0 and rules
    // out the challenge pose.
    const float targetX = target ? target->getPositionX() : x;
    // The roll stands after the distance test, so a fighter closer than 400 units draws no random
    // number here.
    if (!neverChallenge && std::fabs(targetX - x) >= kChallengeDistance &&
        percentRoll() <= kChallengeChance && !role.getSkillInfoArrayWithSubType("challengePose").empty()) {
        sequence.insert(sequence.begin(), "challengePose");
        role.pauseForTime(1.f);
    }
    // Tracks the latest entry that really exists. When an animation is missing, the end listener
    // lands on the one before it, and the wait can still finish.
    skeleton::TrackEntry* last = role.showSkillAnimOfSubType(sequence.front(), false, -1);
    for (std::size_t i = 1; i < sequence.size(); ++i)
        if (skeleton::TrackEntry* queued = role.addSkillAnimOfSubType(sequence[i], false, false))
            last = queued;
    if (last) {
        // The listener captures a bare fighter pointer, so it must not outlive the fighter. When
        // the track ends it frees the fighter and clears its motion and its pending skill, which
        // lets the next choice happen.
        MatchstickPlayer* self = &role;
        role.setTrackEndListener(last, [self](skeleton::TrackEntry*) {
            self->curSkillFinished();
            self->setBusying(false);
            self->setActState(MatchstickPlayer::MotionNone);
            self->setNextSkillInfoNeedPerform(false);
        });
    } else {
        // No wait animation at all: the wait is over at once rather than holding motion 21 for good.
        role.setActState(MatchstickPlayer::MotionNone);
        role.setNextSkillInfoNeedPerform(false);
    }
    // Queued without updating the tracked entry, so the ready animation comes after the wait and
    // does not delay its end.
    role.addSkillAnimOfSubType("readySkill", true, false);
}

// ---- Carrying out -----------------------------------------------------------------------------------------

void FighterDecisions::doNextSkillIfPossible() {
    if (role.isShowGetHitAnim()) return;
    const bool manualMain = manualMainRole(role);
    SkillInfo* chosen = role.nextSkillInfo.get();
    const bool free = !role.isBusyDoingCurSkill();
    // A busy fighter gets past this in two cases: the manual fighter when it can take a command,
    // and a pending skill that has preparedWith set.
    if (!free && !(manualMain && role.canAcceptManualCommand()) &&
        !(hasChosenSkill(role) && chosen->preparedWith))
        return;
    if (!hasChosenSkill(role)) {
        // The cooldown is set for a defence started with nothing chosen; one that interrupts a
        // chosen skill further down leaves it unchanged.
        if (doDefensiveSkillIfNeeded()) defenceCooldown = defenceCooldownInterval;
        return;
    }
    if (chosen->immediate) {
        role.setActState(MatchstickPlayer::MotionExecutingSkill);
        role.executeAction(false);
        return;
    }
    // A skill that uses an item runs without the distance and timing checks below, with collisions
    // ignored from before the action starts.
    if (!chosen->requiredItemTagArray.empty()) {
        role.collisionIgnored = true;
        role.setActState(MatchstickPlayer::MotionExecutingSkill);
        role.executeAction(false);
        return;
    }

    MatchstickPlayer* target = role.curTarget;
    // Without a target this measures from x 0, but the value then goes unused: the counter, attack
    // and guard branches all leave before reading it. The target's position is truncated: 350.9
    // against 100 gives 250.
    const float distance =
        std::fabs((target ? std::trunc(target->getPositionX()) : 0.f) - role.getPositionX());
    if (chosen->isCounter) {
        SkillInfo* s = currentSkillOf(target);
        if (!s) {
            // The blow it answered is gone with its fighter: the counter is dropped.
            role.setNextSkillInfoNeedPerform(false);
            return;
        }
        // Too far away, the counter stays pending and is tried again on the next call.
        if (distance > s->range + kCounterReachSlack) return;
        // A counter with a start time of 0.3 waits while the blow is more than 0.36 s away: with
        // the blow due at 0.8 it holds at time 0.4 and goes at 0.45.
        if (chosen->defStartTime + kCounterSlack < s->atkStartTime - s->curTime) return;
        if (PlayerDelegate* delegate = role.delegate) {
            std::function<void()> none;
            delegate->beginSlowMotion(true, 1.f, 0.05f, 0.2f, 1.f, 1.f, none);
        }
        PlayerDelegate* battle = role.delegate;
        // Asked after the slow motion was requested, so the zoom runs when the battle really is in
        // slow motion.
        if (battle && battle->getSlowMotion()) {
            if (engine::Node* content = battle->getContentNode()) {
                // Stops a zoom still running from an earlier counter; two scale actions on the
                // same node would fight over its scale. The new one reaches twice the content
                // scale by the counter's start time and returns in half a second.
                content->stopActionByTag(kZoomTag);
                engine::Action* zoom = content->runAction(engine::Sequence::create(
                    engine::ScaleTo::create(chosen->defStartTime, 2.f * battle->getContentScale()),
                    engine::ScaleTo::create(kZoomBackTime, battle->getContentScale())));
                if (zoom) zoom->setTag(kZoomTag);
            }
        }
        role.setActState(MatchstickPlayer::MotionExecutingSkill);
        role.executeAction(false);
        return;
    }
    // A coming blow goes before the chosen skill. The defence prepares a skill of its own only
    // when it returns true, so past this line the chosen skill is still the pending one.
    if (doDefensiveSkillIfNeeded()) return;

    switch (chosen->type) {
    case MatchstickPlayer::SkillTypeAttack: {
        if (!target) return;
        // The manual fighter strikes from where it stands, with no wait or distance test, unless
        // it was asked to approach first.
        if (manualMain && !role.approachBeforeAttack) {
            role.attackAction(false);
            return;
        }
        if (checkIfNeedWaitToAttack()) {
            // While waiting, below 100 units the fighter backs off, above 600 it runs in, and from
            // 100 to 600 it taunts. The attack is dropped here only if the backward move really
            // started.
            if (distance < kBackOffWithin) {
                if (moveAwayFromTargetIfNeeded()) role.setNextSkillInfoNeedPerform(false);
            } else if (distance > kRunInBeyond) {
                role.moveForward();
            } else {
                doWaitAttackAction();
            }
            return;
        }
        // Zero means the distance suits the skill, a positive score means too far and a negative
        // one too near.
        const float q = role.getDistSuitScoreToUseSkill(chosen);
        const MatchstickPlayer::MotionType motion = role.getActState();
        if (q == 0.f) {
            role.attackAction(false);
        } else if (q > 0.f) {
            // The armed check keeps later frames from refilling the delay, which would then never
            // run out; stepApproachDelay counts it down and starts the run.
            if (motion != MatchstickPlayer::MotionRun && motion != MatchstickPlayer::MotionWalkForward &&
                !approachArmed) {
                approachArmed = true;
                approachDelay = kApproachDelay;
            }
        } else if (motion != MatchstickPlayer::MotionWalkBack) {
            // Too near for this attack, so another is tried first. The fighter walks back only if
            // the new choice is too near as well, which is why the skill is read again from the
            // slot and not from the earlier pointer.
            getRandomSkill();
            if (role.curTarget && role.nextSkillInfo->needPerform &&
                role.getDistSuitScoreToUseSkill(role.nextSkillInfo.get()) < 0.f)
                role.backFTGWalk(false);
        }
        return;
    }
    case kSkillTypeDodge:
    case kSkillTypeGuard: {
        if (chosen->isOfSubType("dodgeThrowingWeapon")) {
            PlayerDelegate* delegate = role.delegate;
            const float t =
                delegate ? delegate->checkIfThereIsThrowingWeaponThreat(&role, kThreatRange) : 0.f;
            // A threat time of 0 means no weapon is coming; the dodge then stays pending. With a
            // start time of 0.2 it begins once the weapon is 0.23 s away or less.
            if (t > 0.f && chosen->defStartTime + kDefenceSlack >= t) {
                role.setActState(MatchstickPlayer::MotionExecutingSkill);
                role.executeAction(false);
            }
            return;
        }
        SkillInfo* s = currentSkillOf(target);
        float left = kNoBlowComing;
        if (s && s->type == MatchstickPlayer::SkillTypeAttack) {
            // An attack that has not started keeps the placeholder time, so the guard stays
            // pending. So does a target whose current skill is no attack but whose next one is.
            left = s->isStarted ? s->atkStartTime - s->curTime : kNoBlowComing;
        } else if (!s || !hasChosenAttack(target)) {
            // No blow is coming: the guard or dodge is dropped.
            role.setNextSkillInfoNeedPerform(false);
            return;
        }
        // The skill is non-null here, since the null case returned above. A blow with a range of
        // 200 counts as in reach up to 240 units.
        const bool inReach = distance <= s->range * kBlowReachShare;
        // Too little time remains for the guard to take effect, so it is dropped. With a start
        // time of 0.2, 0.18 s left drops it, 0.2 to 0.23 starts it when in reach, and 0.25 keeps
        // waiting.
        if (left < chosen->defStartTime) {
            role.setNextSkillInfoNeedPerform(false);
            return;
        }
        if (!inReach || chosen->defStartTime + kDefenceSlack < left) {
            if (distance > kCloseInBeyond) role.moveForward();
            return;
        }
        startDefence(role, chosen);
        return;
    }
    case kSkillTypeCounter:
        role.setActState(MatchstickPlayer::MotionExecutingSkill);
        role.executeAction(false);
        return;
    case 0:
        if (chosen->isOfSubType("readySkill")) {
            // The ready animation starts only on entering the motion; the pending mark is cleared
            // either way, so the next choice can follow.
            if (role.getActState() != MatchstickPlayer::MotionReady) {
                role.setActState(MatchstickPlayer::MotionReady);
                role.showReadySkillAnim();
            }
            role.setNextSkillInfoNeedPerform(false);
            return;
        }
        role.setActState(static_cast<MatchstickPlayer::MotionType>(kMotionPoseSkill));
        role.executeAction(false);
        return;
    default:
        return;
    }
}

// ---- Defence ----------------------------------------------------------------------------------------------

void FighterDecisions::decideIfCanChooseDefSkillIfNeeded() {
    // One roll holds until the decision is armed again. Rolling on every frame would make a small
    // chance nearly certain: at 0.25, ten frames would leave only about 6 in 100 cases without a
    // defence.
    if (!defenceDecisionPending) return;
    defenceDecisionPending = false;
    defenceAllowed =
        role.isMainRole || role.useDefensiveSkillProb * 100.f > static_cast<float>(percentRoll());
}

bool FighterDecisions::doDefensiveSkillIfNeeded() {
    // Tested before the decision is taken, so a pending decision is not used up during the
    // cooldown.
    if (defenceCooldown > 0.f) return false;
    decideIfCanChooseDefSkillIfNeeded();
    if (!defenceAllowed) return false;
    MatchstickPlayer* target = role.curTarget;
    if (!target) return false;
    PlayerDelegate* delegate = role.delegate;
    const float t = delegate ? delegate->checkIfThereIsThrowingWeaponThreat(&role, kThreatRange) : 0.f;
    // In manual mode the player's fighter gets an automatic defence only while it is already
    // defending.
    if (manualMainRole(role) && !role.getDefending()) return false;
    if (target->allAttacksDone) return false;

    if (t > 0.f) {
        // The pick is kept across frames until it starts, so the timing test below always measures
        // the same skill and no new random draw is made each frame.
        if (!chosenDefence)
            chosenDefence =
                role.getOneRandomSkillInfoBelongsToSubTypes({"dodgeThrowingWeapon", "crouch"}, -1);
        if (!chosenDefence) return false;
        if (t > chosenDefence->defStartTime + kDefenceSlack) return false;
        role.prepareToUseSkill(chosenDefence->name, target, false);
        role.setActState(MatchstickPlayer::MotionExecutingSkill);
        role.executeAction(false);
        chosenDefence = nullptr;
        return true;
    }

    SkillInfo* s = currentSkillOf(target);
    if (!s || s->type != MatchstickPlayer::SkillTypeAttack || !s->isStarted) return false;
    // A throw that still waits to be performed is not answered here; the weapon in flight is
    // handled by the threat branch above.
    if (s->isOfSubType("throwWeapon") && s->needPerform) return false;
    const float left = s->getTimeLeftForNextAtkEvent();
    AtkInfo* next = s->getNextAtkStartInfo();
    AtkInfo* end = s->getNextAtkEndInfo();
    if (!next) return false;
    // Each call of chooseDefendingSkill uses up one entry of the defence sequence, so it must run
    // once per answered blow and not once per frame.
    if (!chosenDefence) chooseDefendingSkill(s, next);
    if (!chosenDefence) return false;

    const float distance = std::fabs(std::trunc(target->getPositionX()) - role.getPositionX());
    // A blow reaches as far as its start or, when it has one, its end phase reaches.
    bool inReach = false;
    // A defensive jump is judged by a fixed 210 units; other defences by the reach of the blow
    // plus 50, so a phase range of -150 reaches 200 units.
    if (chosenDefence->isOfSubType("defendJump"))
        inReach = distance <= kDefendJumpReach;
    else
        inReach = distance <= std::fabs(next->range) + kPhaseReachSlack ||
                  (end && distance <= std::fabs(end->range) + kPhaseReachSlack);
    if (!inReach) return false;
    // Too early: the chosen defence is kept for the next call. Unlike a guard prepared beforehand,
    // a late one is not dropped.
    if (chosenDefence->defStartTime + kDefenceSlack < left) return false;
    if (role.isMainRole) startSkillTrainLoggingIfPossible(s, chosenDefence);
    SkillInfo* prepared = role.prepareToUseSkill(chosenDefence->name, target, false);
    // Cleared once prepared, so the next blow takes the next entry of the sequence.
    chosenDefence = nullptr;
    startDefence(role, prepared);
    return true;
}

void FighterDecisions::chooseDefendingSkill(SkillInfo* attackerSkill, AtkInfo* nextAttack) {
    chosenDefence = nullptr;
    if (!attackerSkill || !nextAttack) return;
    PlayerInfo* p = GM::profile();
    // The block lesson answers each of the partner's three blows with the block it teaches.
    if (role.isMainRole && p && !p->battleTutorialIsFinished() && p->curTutorialId == "useBlock") {
        defenceCount = 0;
        // A blow outside the table leaves the chosen defence null, and the caller then starts no
        // defence.
        for (const auto& [blow, block] : kLessonBlocks)
            if (attackerSkill->name == blow) chosenDefence = role.getOneSkillInfoWithSkillId(block);
        return;
    }
    Json::Value* doc = role.roleInfo ? role.roleInfo->solutionJson : nullptr;
    // An empty sequence marks the first blow of a new exchange, so the attacker is recorded here;
    // stepDefence later uses that id to tell when the exchange is over.
    if (defenceSequence.empty()) {
        MatchstickPlayer* target = role.curTarget;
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
                    if (list.empty()) break;
                    std::vector<SkillInfo*> skills;
                    for (const std::string& id : list)
                        if (SkillInfo* own = role.getOneSkillInfoWithSkillId(id)) skills.push_back(own);
                    // A stored solution is taken only if the fighter owns all its skills. With one
                    // missing, the later entries would answer the wrong blows.
                    if (skills.size() != list.size()) continue;
                    defenceSequence = skills;
                    break;
                }
            }
        }
    }
    // The count never exceeds the size, so appending one entry is enough to make the index at the
    // end valid.
    if (defenceCount >= static_cast<int>(defenceSequence.size())) {
        // Sorts the blow by height: a rangeY of 80 gives 1, 0 gives 2 and -30 gives 3, since both
        // limits belong to the lower band.
        const int height = nextAttack->rangeY > 60.f ? 1 : (nextAttack->rangeY > -30.f ? 2 : 3);
        std::vector<std::string> sequence;
        for (SkillInfo* skill : defenceSequence)
            sequence.push_back(skill->name);
        const std::vector<std::string>& defences = role.typeTwoSkillIds;
        std::vector<SkillInfo*> valid;
        for (const std::string& id : defences) {
            SkillInfo* skill = role.getOneSkillInfoWithSkillId(id);
            if (!skill) continue;
            const auto& parts = skill->getHitPartArray;
            // An empty part list or a part 0 in it fits every height.
            const bool fits = parts.empty() || std::find(parts.begin(), parts.end(), 0) != parts.end() ||
                              std::find(parts.begin(), parts.end(), height) != parts.end();
            if (!fits) continue;
            // The candidate is checked as the end of the whole sequence so far, not alone. Without
            // a profile or solution data each fitting skill is accepted.
            std::vector<std::string> ids = sequence;
            ids.push_back(id);
            if (!p || !doc || p->checkIfDefSkillIdArrayIsValid(doc, attackerSkill, ids))
                valid.push_back(skill);
        }
        SkillInfo* appended = nullptr;
        if (!valid.empty()) {
            appended = valid.size() == 1 ? valid.front() : valid[randomIndex(static_cast<int>(valid.size()))];
        } else if (!defences.empty()) {
            // When nothing is valid, any defence of the fighter is drawn, whatever its height, so
            // a blow still gets an answer.
            appended =
                role.getOneSkillInfoWithSkillId(defences[randomIndex(static_cast<int>(defences.size()))]);
        }
        if (!appended) return;
        defenceSequence.push_back(appended);
    }
    chosenDefence = defenceSequence[static_cast<std::size_t>(defenceCount)];
    ++defenceCount;
}

// The id, the sequence and the count are reset together; a count left over from an old sequence
// would point past the end of a new one.
void FighterDecisions::clearDefenceSequence() {
    defenceAttackerId.clear();
    defenceSequence.clear();
    defenceCount = 0;
}

bool FighterDecisions::startSkillTrainLoggingIfPossible(SkillInfo* attackerSkill, SkillInfo* defence) {
    BattleLevelInfo* fought = currentBattleLevel();
    if (!fought || fought->skillTrainLog.isOpen) return false;
    auto& log = fought->skillTrainLog;
    log.isOpen = true;
    log.enemySkill = attackerSkill;
    log.selfSkill = defence;
    log.hitCount = 0;
    log.getHitCount = 0;
    MatchstickPlayer* target = role.curTarget;
    log.enemyRoleId = target ? target->uniqueId : std::string();
    log.selfRoleId = role.uniqueId;
    // Each opened entry is one more try of the skill in training; past the limit the training moves on.
    // The training position itself is the training loop's to move.
    if (PlayerInfo* p = GM::profile()) {
        // The fiftieth try still belongs to the current skill; the fifty-first moves training on.
        p->trainSkillTimes += 1;
        if (p->trainSkillTimes > kTrainLimit) p->trainNextSkill();
        if (role.delegate) role.delegate->updateCurSkillPrecisionLabel();
    }
    return true;
}

float FighterDecisions::getCurDefendingRoleAttackAngle() const {
    PlayerDelegate* battle = role.delegate;
    MatchstickPlayer* attacker = battle ? battle->getOneRoleOfId(defenceAttackerId) : nullptr;
    SkillInfo* s = currentSkillOf(attacker);
    if (!s) return 0.f;
    AtkInfo* start = s->getNextAtkStartInfo();
    AtkInfo* end = s->getNextAtkEndInfo();
    if (!start || !end) return 0.f;
    // For a fighter not facing left, a thrust whose range grows from 0 to 100 at one height gives
    // about 0 degrees, and one whose rangeY rises at a fixed range about -90. Facing left mirrors
    // the angle, so the same thrust gives about 180.
    const double a = std::atan2(end->rangeY - start->rangeY, -(end->range - start->range));
    double degrees = a / 3.14 * 180.0 + 180.0;
    if (role.getdirection() == MatchstickPlayer::DirectionLeft) degrees = 180.0 - degrees;
    // Brings the angle into the range above -180 up to and including 180; 270 becomes -90.
    while (degrees > 180.0)
        degrees -= 360.0;
    while (degrees <= -180.0)
        degrees += 360.0;
    return static_cast<float>(degrees);
}

// ---- Timers the fighter's step runs -----------------------------------------------------------------------

void FighterDecisions::stepApproachDelay(float dt) {
    if (!approachArmed) return;
    // A fighter that has become busy loses the planned run, so it does not set off late once the
    // other skill ends.
    if (role.isBusyDoingCurSkill()) {
        approachArmed = false;
        return;
    }
    // The run starts on the call after the delay reaches zero: steps of 0.25 s take 0.8 to -0.2 in
    // four calls, and the fifth moves.
    if (approachDelay > 0.f) {
        approachDelay -= dt;
        return;
    }
    approachArmed = false;
    role.moveForward();
}

void FighterDecisions::stepDefence(float dt) {
    PlayerDelegate* battle = role.delegate;
    if (!defenceAttackerId.empty() && battle) {
        MatchstickPlayer* attacker = battle->getOneRoleOfId(defenceAttackerId);
        // A missing attacker is tested first, since the other conditions read it. The sequence
        // survives while an attack phase is active, even if all attacks are marked done.
        if (!attacker || (!attacker->attackPhaseActive && attacker->allAttacksDone)) clearDefenceSequence();
    }
    // The cooldown stands still during a guard, so the full interval passes after the guard has
    // ended.
    if (defenceCooldown > 0.f && !role.getDefending()) defenceCooldown = std::max(0.f, defenceCooldown - dt);
}

void FighterDecisions::turnTowardTargetIfDue() {
    MatchstickPlayer* target = role.curTarget;
    if (!target) return;
    const float interval =
        role.checkIfIsOnTheSameGroundWithRole(target) ? turnInterval : kOffGroundTurnInterval;
    // An interval of 0 passes on every call. Without a target the timer is not reset, so time
    // gathered meanwhile can let the fighter turn to a new target at once.
    if (turnTimer < interval) return;
    turnTimer = 0.f;
    role.fixDirection(role.getPositionX() < target->getPositionX());
}
