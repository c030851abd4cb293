// The movement poses the stick, the decisions and the tower start directly: crouch, jump, back bow,
// backflip, forward and backward jump, crouching block, runs and fighting-stance walks, and the ready pose.
// The one-shot poses play once on track 0 and return the fighter to its guard pose; the displacement of a
// run, walk or jump comes from the animation's root motion.
#include "battle/GameScene.h"
#include "battle/OpHandlerForMove.h"
#include "core/GameGlobals.h"
#include "core/SoundManager.h"
#include "fighter/FighterRolls.h"
#include "fighter/MatchstickPlayer.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {
// A backflip after a stick swipe longer than this turns twice.
constexpr float kTwiceBackflipSwipe = 220.f;
constexpr int kBackflipSoundChance = 34; // a roll of at most this plays the sound
} // namespace

bool MatchstickPlayer::startOneShotPose(MotionType motion) {
    if (getBusying() && (lastEventIndex >= 0 || getActionType() == SkillTypeHurt)) return false;
    if (actState == motion) return false;
    setBusying(true);
    setComboing(false);
    setGoding(false);
    setActState(motion);
    return true;
}

void MatchstickPlayer::finishOneShotPose(skeleton::TrackEntry* entry, bool clearChosen) {
    const auto done = [this, clearChosen](skeleton::TrackEntry*) {
        curSkillFinished();
        setBusying(false);
        setActState(MotionNone);
        if (clearChosen) setNextSkillInfoNeedPerform(false);
    };
    if (entry) setTrackEndListener(entry, done);
    addSkillAnimOfSubType("readySkill", true, false);
}

void MatchstickPlayer::playCrouch() {
    if (!startOneShotPose(MotionCrouch)) return;
    skeleton::TrackEntry* entry = showSkillAnimOfSubType("crouch", false, -1);
    SoundManager::sharedManager()->playEventEffect("sound_0003");
    if (entry)
        setTrackEndListener(entry, [this](skeleton::TrackEntry*) {
            setBusying(false);
            curSkillFinished();
            setActState(MotionNone);
        });
    addSkillAnimOfSubType("readySkill", true, false);
}

void MatchstickPlayer::playJump() {
    if (!startOneShotPose(MotionJump)) return;
    skeleton::TrackEntry* entry = showSkillAnimOfSubType("jump", false, -1);
    SoundManager::sharedManager()->playEventEffect("sound_0004");
    finishOneShotPose(entry, false);
}

void MatchstickPlayer::playBackBow() {
    if (!startOneShotPose(MotionBackBow)) return;
    finishOneShotPose(setAnimation(0, "skill_0082", false, 0.f, nullptr), false);
}

void MatchstickPlayer::playBackflip() {
    guardKind = 0;
    setDefending(false);
    if (getBusying() && (lastEventIndex >= 0 || getActionType() == SkillTypeHurt)) return;
    if (actState == MotionBackflip) return;
    if (taskQueue.empty() && addBackFlipOnPillarTaskIfPossible()) return;
    setCDInterval(0.f);
    setWaitCD(false);
    setNextSkillInfoNeedPerform(false);
    setBusying(true);
    setComboing(false);
    setGoding(false);
    setActState(MotionBackflip);
    PlayerInfo* p = fighter_rules::profile();
    if (isMainRole && p && p->curTutorialId == "useBackflip") {
        p->curTutorialOpFinished();
        if (scene) scene->resumeScene(true);
    }
    OpHandlerForMove* stick = scene ? scene->getMoveHandler() : nullptr;
    const bool twice = stick && stick->getLastOffset().length() > kTwiceBackflipSwipe;
    skeleton::TrackEntry* entry = showSkillAnimOfSubType(twice ? "backFlipTwice" : "backFlip", false, -1);
    if (fighter_rules::percentRoll() <= kBackflipSoundChance)
        SoundManager::sharedManager()->playEventEffect("sound_0003");
    finishOneShotPose(entry, true);
}

void MatchstickPlayer::playForwardJump() {
    if (!startOneShotPose(MotionForwardJump)) return;
    finishOneShotPose(showSkillAnimOfSubType("forwardJump", false, -1), true);
}

void MatchstickPlayer::playBackwardJump() {
    if (!startOneShotPose(MotionBackwardJump)) return;
    finishOneShotPose(showSkillAnimOfSubType("backforwardJump", false, -1), true);
}

void MatchstickPlayer::playBlockDown() {
    if (!startOneShotPose(MotionBlockDown)) return;
    finishOneShotPose(showSkillAnimOfSubType("blockDown", false, -1), true);
}

bool MatchstickPlayer::stopBlockDownIfNeeded() {
    if (actState != MotionCrouch && actState != MotionBlockDown) return false;
    stopRoleAllActions();
    setTimeScale(1.f);
    return true;
}

bool MatchstickPlayer::addBackFlipOnPillarTaskIfPossible() {
    // The bounce needs the "bounceOnWall" feature, which is never unlocked for the player's fighter; the
    // computer fighters' bounce comes with their task queue.
    PlayerInfo* p = fighter_rules::profile();
    if (isMainRole && (!p || p->getFeatureUnlockValue("bounceOnWall") < 1)) return false;
    return false;
}

void MatchstickPlayer::runLeft(float) {
    if (actState == MotionRun && getdirection() == DirectionLeft) return;
    if (!leftRunAllowed) return;
    fixDirection(false);
    showSkillAnimOfSubType("run", true, -1);
    setActState(MotionRun);
    bodyRadius = baseBodyRadius * 0.8f;
}

void MatchstickPlayer::runRight(float) {
    if (actState == MotionRun && getdirection() == DirectionRight) return;
    if (!rightRunAllowed) return;
    fixDirection(true);
    showSkillAnimOfSubType("run", true, -1);
    setActState(MotionRun);
    bodyRadius = baseBodyRadius * 0.8f;
}

bool MatchstickPlayer::walkStepDue() {
    if (isMainRole && GM::AtkMode == 2) return true;
    if (walkPaceLeft < walkPace) return false;
    walkPaceLeft = 0.f;
    return true;
}

void MatchstickPlayer::moveForward() {
    if (!walkStepDue()) return;
    if (actState == MotionRun || actState == MotionWalkForward) return;
    playDefenseEnd(false);
    if (getdirection() == DirectionRight)
        runRight(0.f);
    else
        runLeft(0.f);
}

void MatchstickPlayer::forwardFTGWalk() {
    if (actState == MotionWalkForward) return;
    moveCD = moveCDLeft = 1.f + static_cast<float>(fighter_rules::percentRoll()) * 2.f / 100.f;
    setActState(MotionWalkForward);
    showSkillAnimOfSubType("walk", true, -1);
}

void MatchstickPlayer::backFTGWalk(bool force) {
    if (isBusyDoingCurSkill()) return;
    if (!force && !walkStepDue()) return;
    if (actState == MotionWalkBack) return;
    moveCD = moveCDLeft = 1.f + static_cast<float>(fighter_rules::percentRoll()) * 2.f / 100.f;
    setActState(MotionWalkBack);
    showSkillAnimOfSubType("moveBack", true, -1);
}

void MatchstickPlayer::setReadyState() {
    if (actState == MotionReady) return;
    stopRoleAllActions();
    showReadySkillAnim();
    setActState(MotionReady);
    setNextSkillInfoNeedPerform(false);
}

void MatchstickPlayer::prepareForFTG(bool) {
    if (actState == MotionReady) return;
    setActState(MotionReady);
    showReadySkillAnim();
}

bool MatchstickPlayer::isMoving() const {
    return actState == MotionRun || actState == MotionWalkForward || actState == MotionWalkBack;
}
