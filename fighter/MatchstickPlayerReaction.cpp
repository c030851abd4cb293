// The fighter's reaction to a blow the battle resolved: the contest of priorities, the guarded hurt without
// an animation, the hurt animation that fits the blow best, balance and knock-ups, lying and getting up (with
// a dodge, guard or strike while getting up), surrender and flight, the win pose, death and blinking out, and
// raising and lowering the guard.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/GameGlobals.h"
#include "engine/ActionInstants.h"
#include "engine/DelayTime.h"
#include "engine/Sequence.h"
#include "fighter/FighterItem.h"
#include "fighter/FighterRolls.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/RoleTask.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

using namespace fighter_rules;

namespace {

// Played when neither the blow nor the scoring of hurt skills names another hurt.
constexpr const char* kDefaultHurt = "skill_0042";
constexpr const char* kDyingLoop = "skill_0196";
constexpr const char* kDyingGuardHurt = "skill_0043";
constexpr const char* kDefaultWinPose = "skill_0117";
constexpr float kGetUpDelay = 0.2f;
// The bonuses are ranked by size. Being unstoppable adds 10000, which a counter hit's 20000 or an
// item's base of 30000 outweighs unless the skill's own priority makes up the rest.
constexpr float kUnstoppableBonus = 10000.f;
constexpr float kItemBlowPriority = 30000.f;
constexpr float kCounterBonus = 20000.f;
constexpr float kContestMargin = 300.f;
constexpr int kLyingHitLimit = 2;
constexpr float kItemBalanceLoss = 300.f;
// Equal to a struck part two numbers off, since each step of part distance costs 100 in the same
// score.
constexpr float kBonusTermMismatch = 200.f;
constexpr float kBlinkExpDelay = 0.7f;

bool isKnockBonus(const std::string& bonus) {
    return bonus == "knockUp" || bonus == "falldown";
}

} // namespace

// ---- Small queries ----------------------------------------------------------------------------------------

bool MatchstickPlayer::isShowGetHitAnim() const {
    // Reads curSkillInfo without a null test, as do the two queries below, so a current skill must
    // exist.
    return curSkillInfo->type == SkillTypeHurt && actState == MotionHurt;
}

bool MatchstickPlayer::isStandState() const {
    // poseState changes when a hurt ends, not when it starts. A fighter still falling therefore
    // has pose 0, and the second test keeps him from counting as standing.
    return poseState == 0 && !(isShowGetHitAnim() && curSkillInfo->poseWhenSkillEnd != 0);
}

bool MatchstickPlayer::isUsingSkillOfType(int type) const {
    return curSkillInfo->needPerform && curSkillInfo->type == type;
}

// Adds 5 per level, except for type 0 and hurt skills: priority 100 at level 10 gives 150, while a
// hurt skill of the same priority stays at 100. A null skill counts as 0.
float MatchstickPlayer::getSkillPriorityValue(SkillInfo* skill) const {
    if (!skill) return 0.f;
    float value = skill->priority;
    if (skill->type != 0 && skill->type != SkillTypeHurt) value += 5.f * static_cast<float>(level);
    return value;
}

// ---- Reacting to a blow -------------------------------------------------------------------------------

void MatchstickPlayer::playNormalhurt(SkillInfo* attackerSkill, MatchstickPlayer* attacker, bool fromBehind) {
    decisions.armDefenceDecision();
    const std::string attackerId = attacker ? attacker->uniqueId : std::string();
    // A reference to the fighter's own record of the blow, so lastHitInfo must be filled in before
    // this method is called.
    const HitInfoStruct& hit = lastHitInfo;

    BattleLevelInfo* fought = currentBattleLevel();
    if (fought && fought->skillTrainLog.isOpen) {
        auto& log = fought->skillTrainLog;
        // A blow between one of the two logged fighters and an outsider closes the log without
        // recording it. An item blow without an attacker has an empty id and counts as an outsider
        // too.
        if ((uniqueId == log.selfRoleId && attackerId != log.enemyRoleId) ||
            (uniqueId == log.enemyRoleId && attackerId != log.selfRoleId)) {
            endSkillTrainLoggingIfNeeded(false);
        } else if (!hit.isGuarded && uniqueId == log.selfRoleId) {
            // Set before the call, which passes this value on to the profile.
            log.succeeded = false;
            endSkillTrainLoggingIfNeeded(true);
        }
    }
    // An unguarded blow from someone other than the attacker being defended against makes the
    // chosen skills pointless, so they are dropped.
    if (attackerId != decisions.getDefenceAttackerId() && !hit.isGuarded) clearChosenSkillInfoArray();

    // These resets come before every early return, so they also apply to blows that are guarded or
    // shrugged off.
    dyingTime = 0.f;
    setInterrupt(false);
    collisionIgnored = false;
    keepDirection = false;

    if (curSkillInfo->unstoppable && curSkillInfo->type == SkillTypeHurt) return playDefendingHurt();
    // This method reads curHP but does not subtract the damage, so the caller must have done that
    // already. With no HP left, the guard, weapon and counter exits below are skipped.
    const bool alive = curHP > 0.f;
    if (alive) {
        if (hit.isGuarded && !hit.isGuardBroken && attackerSkill) return playDefendingHurt();
        if (hit.hitPart == HitPartWeapon) return playDefendingHurt();
        if (attacker && curSkillInfo->isCounter && curSkillInfo->target == attacker)
            return playDefendingHurt();
    }

    // The contest of priorities: a strong enough skill of the fighter shrugs the blow off.
    float own = getSkillPriorityValue(curSkillInfo.get());
    // An unstoppable skill gets its bonus only until it has finished. The attacker's skill is
    // treated the same way below.
    if (curSkillInfo->unstoppable && !curSkillInfo->getFinished()) own += kUnstoppableBonus;
    float blow = kItemBlowPriority;
    if (attackerSkill) {
        // Without an attacker to ask, the skill's bare priority is used, with no share for level.
        blow = attacker ? attacker->getSkillPriorityValue(attackerSkill) : attackerSkill->priority;
        if (attackerSkill->unstoppable && !attackerSkill->getFinished()) blow += kUnstoppableBonus;
    }
    if (hit.isCounterHit) blow += kCounterBonus;

    // Both ways of resisting below take the value of alive, so a fighter without HP cannot shrug
    // the blow off.
    bool resists = false;
    // Once a fighter has shrugged this attack off, the mark on the attacker lets the next living
    // target resist without a contest or a roll while it stands.
    if (attacker && attacker->attackOverpowered) {
        resists = alive;
    } else if (own - blow > kContestMargin && !attackOverpowered) {
        const int r = percentRoll();
        // The chance grows with the lead in priority: a lead of 400 gives 0.18 * 400 + 10 = 82,
        // and from 500 upwards it is held at 100. A lead of 300 or less never reaches the roll.
        const float chance = std::min(0.18f * (own - blow) + 10.f, 100.f);
        if (chance > static_cast<float>(r)) {
            if (attacker) attacker->attackOverpowered = true;
            resists = alive;
        }
    }
    if (resists) {
        const bool committedAttack =
            curSkillInfo->needPerform && curSkillInfo->type == SkillTypeAttack && attackPhaseFrames > 5;
        if (!committedAttack) return playDefendingHurt();
    }

    // Being hurt.
    if (speedFactor == 0.f) setTimeScale(1.f);
    if (curSkillInfo->needPerform && curSkillInfo->type == SkillTypeHurt &&
        curSkillInfo->poseWhenSkillEnd != 0) {
        // Lying hurt: only a couple of blows in a life knock a lying fighter about again.
        if (!attacker && alive) return playDefendingHurt();
        // The count rises below for each blow let through, so with a limit of 2 the third one on a
        // living, lying fighter is taken without an animation. A killing blow is not held back.
        if (alive && lyingHitCount >= kLyingHitLimit) return playDefendingHurt();
        ++lyingHitCount;
    }
    hitTest.clearStruck();
    removeAllTasks();
    // This returns at once when the guard is down, so the two calls after it are still needed to
    // end dodging and defending parts in that case.
    playDefenseEnd(false);
    endDodgingOfAllParts();
    endDefendingOfAllParts();
    hitWindowOpen = false;
    setBusying(true);
    needCheckOpForCombo = false;
    setActState(MotionHurt);

    std::string hurtId = kDefaultHurt;
    if (curHP <= 0.f) {
        // A fighter out of HP dies on the last hit of the attack. Earlier hits only mark him as
        // about to die, and hurtAction picks its path by these two marks.
        if (lastPhaseHit)
            setDead(true);
        else
            setToBeDead(true);
    }
    if (delegate) delegate->currentHPDidChanged(this);
    if (!fromBehind) setHurtFlag(getdirection() == DirectionLeft ? 1 : -1);

    std::string bonus = hit.bonusEffect;
    // The blow's own value wins. Without one, a knock-up costs 150 balance and any other effect,
    // or none, costs 100.
    float loss = hit.bonusEffectValue != 0.f ? hit.bonusEffectValue : (bonus == "knockUp" ? 150.f : 100.f);
    balance -= loss;
    if (!attackerSkill) balance -= kItemBalanceLoss;
    balance -= 10.f * hit.damage;
    // A knock effect needs balance to run out. With 300 balance, a valueless knockUp and 12
    // damage, 300 - 150 - 120 leaves 30 and the effect is dropped; with 20 damage the sum is -50,
    // so balance stops at 0 and the effect stays.
    if (balance <= 0.f)
        balance = 0.f;
    else if (isKnockBonus(bonus))
        bonus.clear();
    // Must follow the clearing above, so that a dead fighter is knocked up even with balance left.
    if (getDead()) bonus = "knockUp";

    // curSkillInfo is still the skill that was running when the blow landed, because hurtAction
    // comes last. This asks whether that skill was a hurt that ends lying.
    const bool lyingReaction = isShowGetHitAnim() && curSkillInfo->poseWhenSkillEnd != 0;
    // The hurts named by the blow itself are used only on a standing fighter struck from the
    // front, with the one for kills first. In other cases the choice is left to the scoring.
    if (!fromBehind && poseState == 0 && !lyingReaction) {
        if (curHP <= 0.f && !hit.hitEffectForKill.empty())
            hurtId = hit.hitEffectForKill;
        else if (!hit.hitEffect.empty())
            hurtId = hit.hitEffect;
        else if (SkillInfo* pick = getCandidateSkillInfoForHitEffect(hurtSkillInfos, hit, bonus))
            hurtId = pick->name;
    } else if (SkillInfo* pick = getCandidateSkillInfoForHitEffect(hurtSkillInfos, hit, bonus)) {
        hurtId = pick->name;
    }
    hurtAction(hurtId);
}

// Scores each hurt skill by how badly it fits and picks at random among the lowest. The scores are
// written into the shared SkillInfo records, so they hold for this call alone and the next one
// overwrites them.
SkillInfo* MatchstickPlayer::getCandidateSkillInfoForHitEffect(const std::vector<SkillInfo*>& hurtSkills,
                                                               HitInfoStruct hit, const std::string& bonus) {
    std::vector<SkillInfo*> scored;
    for (SkillInfo* skill : hurtSkills) {
        if (!skill) continue;
        skill->selectScore = 0.f;
        // A dead fighter must not end on his feet, so hurts that end standing are out.
        if (getDead() && skill->poseWhenSkillEnd == 0) continue;
        skill->selectScore += getSkelAnimDiffScore(skill, 10);
        int partTerm = 0;
        if (!skill->getHitPartArray.empty()) {
            // A starting value above any expected distance, which the first listed part lowers.
            // For parts {2, 5} and a blow on part 4 the result is 1, adding 100 to the score; a
            // listed 0 accepts every part.
            partTerm = 1 << 20;
            for (int32_t part : skill->getHitPartArray) {
                if (part == 0 || part == hit.hitPart) {
                    partTerm = 0;
                    break;
                }
                partTerm = std::min(partTerm, std::abs(part - hit.hitPart));
            }
        }
        skill->selectScore += 100.f * static_cast<float>(partTerm);
        skill->selectScore += 2.f * getHitAngleDiffScore(skill, hit.atkAngle);
        float bonusTerm;
        // With no effect, or "stand", the fitting skills are those without a bonus effect of their
        // own. Otherwise the names must match exactly.
        if (bonus.empty() || bonus == "stand")
            bonusTerm = skill->getHitBonusEffect.empty() ? 0.f : kBonusTermMismatch;
        else
            bonusTerm = skill->getHitBonusEffect == bonus ? 0.f : kBonusTermMismatch;
        skill->selectScore += bonusTerm;
        scored.push_back(skill);
    }
    // Null tells playNormalhurt to keep the hurt it already has, and it keeps randomIndex below
    // from being asked for one of none.
    if (scored.empty()) return nullptr;
    std::stable_sort(scored.begin(), scored.end(), skillSelectScoreComp);
    // Relies on the comparison putting the lowest score first, so that the equal best ones form a
    // run at the front.
    const float lowest = scored.front()->selectScore;
    size_t ties = 0;
    while (ties < scored.size() && scored[ties]->selectScore == lowest)
        ++ties;
    return scored[randomIndex(static_cast<int>(ties))];
}

// Starts the hurt and decides how it will end: a dead fighter's own ending, a timed ending for one
// book, or the end of the animation track. Exactly one of these is set up per call.
void MatchstickPlayer::hurtAction(const std::string& hurtSkillId) {
    setCurExcuteSkillID("");
    setHurting(true);
    setTrackVisible(false);
    skeleton::TrackEntry* entry = setAnimation(0, hurtSkillId, false, 0.f, nullptr);
    const int poseAtEnd = GM::GameManager::sharedManager()->stateAtEnd(hurtSkillId);

    if (getDead()) {
        if (delegate) delegate->playerWillDeaded(this);
        // Copied into the listener and bound to this fighter. It sets poseState first because
        // showRoleDieAnimIfNeeded chooses its skill by pose, and it tells the delegate of the
        // death last.
        auto endDeadHurt = [this, poseAtEnd] {
            poseState = poseAtEnd;
            hurtState = 2;
            curSkillFinished();
            setHurting(false);
            setActState(MotionNone);
            setBusying(false);
            showRoleDieAnimIfNeeded();
            if (delegate) delegate->playerDidDeaded(this);
        };
        // Without any animation to end, the death would never be told: it ends at once.
        if (entry)
            setTrackEndListener(entry, [endDeadHurt](skeleton::TrackEntry*) { endDeadHurt(); });
        else
            endDeadHurt();
        return;
    }

    // hurtState runs 1 while the hurt plays, 2 once it has ended, 3 while getting up and back to 0
    // when that animation ends.
    hurtState = 1;
    if (getToBeDead()) {
        // A dying fighter whose hurt ends standing goes on into a loop. One who ends lying gets
        // nothing queued.
        if (poseAtEnd == 0) addAnimation(0, kDyingLoop, true, "", 0.f);
        setWaitHurt(0.f);
    } else if (isMainRole && skillBook &&
               std::string_view(skillBook->id).substr(0, 15) == "whole_book_0008") {
        // This book's hurts end by time: the per-frame step finishes them.
        setWaitHurt(GM::GameManager::sharedManager()->getAttackDuration(hurtSkillId));
        // Stored along with the waiting time, since no listener is there to carry the final pose.
        setWaitHurtState(poseAtEnd);
        // Leaving before the listener is set keeps the hurt from being ended twice, once by time
        // and once by the track.
        return;
    } else {
        setWaitHurt(0.f);
    }
    // A hurt with no animation at all (not even the fallback) ends at once rather than keep the fighter busy.
    if (!entry) return endHurtReaction(poseAtEnd);
    setTrackEndListener(entry, [this, poseAtEnd](skeleton::TrackEntry*) { endHurtReaction(poseAtEnd); });
}

void MatchstickPlayer::endHurtReaction(int poseAtEnd) {
    curSkillFinished();
    setNextSkillInfoNeedPerform(false);
    hurtState = 2;
    poseState = poseAtEnd;
    // Only a hurt that ends off the feet delays getting up.
    if (poseAtEnd != 0) getUpDelay = kGetUpDelay;
    setHurting(false);
    setBusying(false);
    setGoding(false);
    setActState(MotionNone);
    // hurtAction sends fighters already dead down another path, so this catches one who died while
    // the hurt was playing.
    if (getDead()) {
        showRoleDieAnimIfNeeded();
        if (delegate) delegate->playerDidDeaded(this);
    } else if (delegate) {
        delegate->currentRoundCompleted(this, 0);
    }
}

void MatchstickPlayer::playHurtWithNoAnim() {
    // Also clears the mark when HP is above zero, so it follows the current HP.
    setToBeDead(curHP <= 0.f);
    if (delegate) delegate->currentHPDidChanged(this);
}

// While HP remains, this only updates the marks and tells the delegate, and the running skill goes
// on. Without HP it starts the dying sequence.
void MatchstickPlayer::playDefendingHurt() {
    playHurtWithNoAnim();
    if (!getToBeDead()) return;
    // The dying guard hurt is meant for a skill that ends standing. For one that ends in another
    // pose, the delegate just gets the warning at the end.
    if (GM::GameManager::sharedManager()->stateAtEnd(curSkillInfo->name) == 0) {
        auto endGuardHurt = [this] {
            curSkillFinished();
            setActState(MotionNone);
            setBusying(false);
            showRoleDieAnimIfNeeded();
            if (delegate) delegate->playerDidDeaded(this);
        };
        skeleton::TrackEntry* entry = setAnimation(0, kDyingGuardHurt, false, 0.f, nullptr);
        if (delegate) delegate->playerWillDeaded(this);
        // Without the animation the death is told at once, after the warning.
        if (entry)
            setTrackEndListener(entry, [endGuardHurt](skeleton::TrackEntry*) { endGuardHurt(); });
        else
            endGuardHurt();
        return;
    }
    if (delegate) delegate->playerWillDeaded(this);
}

// ---- Getting up ---------------------------------------------------------------------------------------

void MatchstickPlayer::recoverFromHit(bool forcePlain) {
    if (bodyItem) bodyItem->smashedRoleIds.clear();
    const int p = poseState;
    auto onGetUpEnd = [this](skeleton::TrackEntry*) {
        poseState = 0;
        hurtState = 0;
        curSkillFinished();
    };

    // Already on his feet: the ready animation replaces getting up, and its end resets the same
    // state.
    if (p == 0) {
        if (skeleton::TrackEntry* entry = showReadySkillAnim()) setTrackEndListener(entry, onGetUpEnd);
        hurtState = 3;
        return;
    }
    // Fleeing comes before any other way of getting up. It has stored its skill in
    // pendingStateSkill, so no animation is started here.
    if (surrenderAndFleeIfNeeded()) {
        hurtState = 3;
        return;
    }

    PlayerInfo* player = GM::profile();
    bool mayAttack = true, mayDefend = true, mayDodge = true;
    // Unlocked features limit the main role alone; other fighters may try all three.
    if (isMainRole && player) {
        mayAttack = player->getFeatureUnlockValue("attackWhenStandUp") > 0;
        mayDefend = player->getFeatureUnlockValue("defendWhenStandUp") > 0;
        mayDodge = player->getFeatureUnlockValue("dodgeWhenStandUp") > 0;
    }
    // This applies to every fighter, not just the main role, and leaves guarding allowed.
    if (player && (!player->battleTutorialIsFinished() || player->curTutorialPackId == "tutorialPack5")) {
        mayAttack = false;
        mayDodge = false;
    }

    // Dodge, guard and strike are tried in that order, each with its own roll and only if no
    // animation has been found yet. The later chances therefore count only for what the earlier
    // ones leave over.
    int lowHpChance = 15, dodgeChance = 50, defendChance = 30, attackChance = 10;
    float radius = 300.f;
    if (isMainRole && levelModeIs("lastStand")) attackChance = 20;
    if (getisBoss() && curTarget && curTarget->isAlwaysUseTheSameSkill()) {
        lowHpChance = dodgeChance = defendChance = attackChance = 100;
        radius = 600.f;
    }

    skeleton::TrackEntry* entry = nullptr;
    if (static_cast<double>(curHP) < static_cast<double>(getMaxHP()) * 0.25 && isShowGetHitAnim() &&
        percentRoll() < lowHpChance)
        entry = showSkillAnimOfSubType("recoverWithLowHp", false, p);

    if (!entry && delegate) {
        if (!getNearbyEnemies(radius).empty()) {
            if (!entry && mayDodge && percentRoll() < dodgeChance)
                entry = showSkillAnimOfSubType("recoverAndDodge", false, p);
            if (!entry && mayDefend && percentRoll() < defendChance)
                entry = showSkillAnimOfSubType("recoverAndDefend", false, p);
            if (!entry && mayAttack && percentRoll() < attackChance)
                entry = showSkillAnimOfSubType("recoverAndHit", false, p);
        }
    }
    // forcePlain replaces even a special get-up started above. Otherwise this is the fallback when
    // no chance came up or no fitting skill was found.
    if (!entry || forcePlain) {
        entry = showSkillAnimOfSubType("recover", false, p);
        addSkillAnimOfSubType("readySkill", true, false);
    }
    // Set once on the animation finally chosen. Until it ends, poseState still holds the lying
    // pose.
    if (entry) setTrackEndListener(entry, onGetUpEnd);
    hurtState = 3;
}

bool MatchstickPlayer::surrenderAndFleeIfNeeded() {
    BattleLevelInfo* fought = currentBattleLevel();
    // Fleeing is considered only while the level still has soldiers waiting to be added.
    if (!fought || fought->soldierToAddIndex >= static_cast<int>(fought->soldiersToAddArray.size()))
        return false;
    if (!canFlee || isMainRole) return false;
    const float maxHp = getMaxHP();
    // With 30 HP out of 200 this is 15, low enough to flee, while 50 out of 200 gives 25 and is
    // refused. A maximum of 0 counts as 0 percent instead of dividing by zero.
    const float percent = maxHp > 0.f ? curHP * 100.f / maxHp : 0.f;
    if (percent > 20.f) return false;
    if (percentRoll() > 30) return false;
    if (!isShowGetHitAnim()) return false;
    if (GM::profile() && !GM::profile()->battleTutorialIsFinished()) return false;
    SkillInfo* flee = getOneRandomSkillInfoWithSubType("getUpAndFlee", false, poseState);
    if (!flee) return false;
    // Only stores the skill. A true result tells recoverFromHit to leave the get-up animations
    // alone.
    pendingStateSkill = flee;
    return true;
}

bool MatchstickPlayer::isAlwaysUseTheSameSkill() {
    const std::string executed = getCurExcuteSkillID();
    if (executed.empty() || !getisBoss() || getCurPressedSkillID() != executed) return false;
    // The roll makes the answer vary between calls with the same state, so a caller should ask
    // once and keep the result.
    return unitRoll() < 0.5;
}

// ---- Winning and dying ------------------------------------------------------------------------------------

void MatchstickPlayer::showWinPose() {
    // Getting up is started first because the pose is queued on the same track and must come after
    // it.
    recoverFromHit(false);
    std::string poseId = kDefaultWinPose;
    if (!poseSkillIds.empty()) poseId = poseSkillIds[randomIndex(static_cast<int>(poseSkillIds.size()))];
    skeleton::TrackEntry* entry = addAnimation(0, poseId, false, "", 0.f);
    if (!entry || getDead()) return;
    entry->setStartListener([this, poseId](skeleton::TrackEntry* started) {
        // Done when the pose really starts. Setting it while queueing would label the get-up still
        // playing with the pose's skill.
        setCurSkillInfoData(started, poseId, nullptr);
        if (!delegate) return;
        delegate->setCameraCenterType(isMainRole ? CameraCenterAheadOfMain : CameraCenterMainTarget);
        std::function<void()> none = [] {};
        delegate->beginSlowMotion(false, 0.8f, 0.05f, 1.f, 1.f, 1.f, none);
    });
}

bool MatchstickPlayer::showRoleDieAnimIfNeeded() {
    // About three times in ten a death skill fitting the pose is stored to be played, and true is
    // returned. Otherwise, or if no such skill exists, the body blinks out after 2 seconds.
    if (unitRoll() * 100.0 < 30.0) {
        if (SkillInfo* die = getOneRandomSkillInfoWithSubType("roleDie", false, poseState)) {
            pendingStateSkill = die;
            pendingStateSkillTimer = 0.f;
            return true;
        }
    }
    blinkDismissWithDelay(2.f);
    return false;
}

void MatchstickPlayer::blinkDismissWithDelay(float seconds) {
    if (dismissScheduled) return;
    // Set before the keepBody test, so a body that stays also counts as handled and later calls do
    // nothing.
    dismissScheduled = true;
    if (keepBody) return;
    setActState(MotionBlinkOut);
    // For 2 seconds, the experience drops at 0.7 and the rest waits 1.3. A shorter time such as
    // 0.5 leaves no second wait, so the dismissal comes right after the drop at 0.7.
    runAction(engine::Sequence::create(engine::DelayTime::create(kBlinkExpDelay),
                                       engine::CallFunc::create([this] { dropCarriedExp(); }),
                                       engine::DelayTime::create(std::max(seconds - kBlinkExpDelay, 0.f)),
                                       engine::CallFunc::create([this] { blinkDismiss(); })));
}

void MatchstickPlayer::willDead() {
    if (delegate) delegate->playerWillDeaded(this);
}

// ---- Guarding ---------------------------------------------------------------------------------------------

void MatchstickPlayer::playDefenseAccordingToTouchPos() {
    setDefending(true);
    guardKind = 1;
}

void MatchstickPlayer::playDefenseBegin(int kind) {
    setDefending(true);
    // Asking again for the guard already held keeps defending on without restarting the lowering
    // animation.
    if (kind == guardKind) return;
    guardKind = kind;
    if (kind == 2) showSkillAnimOfSubType("blockDown", false, -1);
}

void MatchstickPlayer::playDefenseEnd(bool) {
    if (!getDefending()) return;
    // Back to 0 so that the next playDefenseBegin of the same kind is not taken for a repeat.
    guardKind = 0;
    endDefendingOfAllParts();
    endDodgingOfAllParts();
    setDefending(false);
}

// ---- Training log, defence record, tasks ------------------------------------------------------------------

void MatchstickPlayer::endSkillTrainLoggingIfNeeded(bool record) {
    BattleLevelInfo* fought = currentBattleLevel();
    if (!delegate || !fought || !fought->skillTrainLog.isOpen) return;
    auto& log = fought->skillTrainLog;
    // Closed before the checks below, so a log that cannot or should not be recorded is closed as
    // well, and a second call does nothing.
    log.isOpen = false;
    // The blow may have landed on either logged fighter, but the record is about the one named by
    // selfRoleId, so his defence decisions are the ones read below.
    MatchstickPlayer* logged = uniqueId == log.selfRoleId ? this : findRoleOfId(log.selfRoleId);
    if (!record || !logged || !GM::profile()) return;
    Json::Value* doc = logged->roleInfo ? logged->roleInfo->solutionJson : nullptr;
    if (!doc) return;
    const std::vector<SkillInfo*> chosen = logged->decisions.getDefenceSequence();
    GM::profile()->addOneSkillTrainingLogWithSkillInfoArray(
        doc, log.enemySkill, chosen, logged->decisions.getDefenceCount(), log.succeeded);
}

std::vector<MatchstickPlayer*> MatchstickPlayer::getNearbyEnemies(float range) {
    std::vector<MatchstickPlayer*> near;
    if (!delegate) return near;
    if (delegate->getBattleLayer()) return delegate->getNearbyPlayers(this, getPosition(), range, false);
    // A stage with no battle layer keeps no nearby list: the other side's fighters within range.
    for (MatchstickPlayer* other : delegate->getPlayersOfDifferentTeam(this))
        if (other && other != this && other->teamId != teamId && !other->getDead() &&
            std::fabs(other->getPositionX() - getPositionX()) < range)
            near.push_back(other);
    return near;
}

MatchstickPlayer* MatchstickPlayer::findRoleOfId(const std::string& roleId) {
    if (!delegate) return nullptr;
    if (delegate->getBattleLayer()) return delegate->getOneRoleOfId(roleId);
    // Without a battle layer only the other side is searched, so the fighter himself is not found
    // here. endSkillTrainLoggingIfNeeded therefore checks its own id first.
    for (MatchstickPlayer* other : delegate->getPlayersOfDifferentTeam(this))
        if (other && other->uniqueId == roleId) return other;
    return nullptr;
}

void MatchstickPlayer::removeAllTasks() {
    taskQueue.removeAll();
}
