// The movement poses a fighter starts directly (crouch, jumps, backflip and its pillar bounce, crouching
// block, runs, fighting-stance walks, stair climbs, turning, the ready pose). The displacement of a run, walk
// or jump comes from the root motion of its animation.
#include <cmath>

#include "core/GameGlobals.h"
#include "core/SoundManager.h"
#include "fighter/FighterItem.h"
#include "fighter/FighterRolls.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/RoleTask.h"
#include "fighter/TouchGesture.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

using namespace fighter_rules;

namespace {

constexpr const char* kReadySkill = "readySkill";
// Compared with the length of the move gesture's offset; only a longer one doubles the backflip.
constexpr float kLongSwipe = 220.f;
constexpr int kBackflipSoundChance = 34; // a roll at most this plays the sound
constexpr float kRunRadiusShare = 0.8f;
constexpr int kClimbZ = 7;
constexpr int kClimbItemZ = 8;
constexpr float kPillarSearch = 1000.f;
// How much closer to the pillar than the bounce skill's range the fighter stands before jumping.
constexpr float kPillarStandOff = 50.f;

} // namespace

// ---- One-shot poses ---------------------------------------------------------------------------------------

// The rule every one-shot pose shares: refused while a skill under way has handled a timeline event (or a
// hurt plays), or while the pose is already the motion; otherwise the fighter is busy with the pose.
bool MatchstickPlayer::startOneShotPose(MotionType motion) {
    // A hurt counts whether it is the current action or a hurt skill still waiting to be
    // performed.
    const bool hurtPlaying = getActionType() == SkillTypeHurt ||
                             (curSkillInfo->type == SkillTypeHurt && curSkillInfo->needPerform);
    // Being busy is not enough to refuse. While lastEventIndex is still below 0, a skill that is
    // not a hurt gives way to the pose; from index 0 on it is protected. A refusal returns before
    // any state changes, so callers can simply leave.
    if (getBusying() && (lastEventIndex >= 0 || hurtPlaying)) return false;
    if (actState == motion) return false;
    setBusying(true);
    setComboing(false);
    setGoding(false);
    setActState(motion);
    return true;
}

// What ends a one-shot pose (`clearChosen` also drops the chosen skill), and the ready pose queued behind.
void MatchstickPlayer::finishOneShotPose(skeleton::TrackEntry* entry, bool clearChosen) {
    if (entry) {
        // The state is released when the animation ends or is replaced, not when the pose is
        // started, so the fighter stays busy for as long as the pose plays.
        setTrackEndListener(entry, [this, clearChosen](skeleton::TrackEntry*) {
            curSkillFinished();
            setBusying(false);
            setActState(MotionNone);
            if (clearChosen) setNextSkillInfoNeedPerform(false);
        });
    }
    // Queued rather than set, so the pose plays out before the looping ready animation takes over.
    addSkillAnimOfSubType(kReadySkill, true, false);
}

// Crouch attaches its own end listener instead of using finishOneShotPose: it frees the busy flag
// before it reports the skill as finished, and it leaves the chosen skill alone.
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
    addSkillAnimOfSubType(kReadySkill, true, false);
}

void MatchstickPlayer::playJump() {
    if (!startOneShotPose(MotionJump)) return;
    skeleton::TrackEntry* entry = showSkillAnimOfSubType("jump", false, -1);
    SoundManager::sharedManager()->playEventEffect("sound_0004");
    finishOneShotPose(entry, false);
}

// Plays a fixed skill id rather than one looked up by subtype. If the skeleton lacks that
// animation, setAnimation falls back to the default skill. It also restores the motion and busy
// flag set just before, which the replaced animation's end listener could otherwise clear.
void MatchstickPlayer::playBackBow() {
    if (!startOneShotPose(MotionBackBow)) return;
    finishOneShotPose(setAnimation(0, "skill_0082", false, 0.f, nullptr), false);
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

// Tries the pillar bounce first and does the plain backflip only if that is not possible. The
// guard is dropped before any test, so even a refused backflip ends it.
void MatchstickPlayer::playBackflip() {
    guardKind = 0;
    setDefending(false);
    const bool hurtPlaying = getActionType() == SkillTypeHurt ||
                             (curSkillInfo->type == SkillTypeHurt && curSkillInfo->needPerform);
    // The same test as in startOneShotPose, needed here because the bounce below queues tasks and
    // returns without going through that method.
    if (getBusying() && (lastEventIndex >= 0 || hurtPlaying)) return;
    if (actState == MotionBackflip) return;
    // The bounce is considered only with an empty task queue, so it does not pile up behind other
    // moves. When it is taken, the cooldown and the chosen skill below stay as they are.
    if (taskQueue.empty() && addBackFlipOnPillarTaskIfPossible()) return;
    setCDInterval(0.f);
    setWaitCD(false);
    setNextSkillInfoNeedPerform(false);
    // The result is not checked because the same conditions were tested at the top of this method.
    startOneShotPose(MotionBackflip);
    PlayerInfo* p = GM::profile();
    // The tutorial step waits for this very move, so performing it completes the step and resumes
    // the scene.
    if (isMainRole && p && p->curTutorialId == "useBackflip") {
        p->curTutorialOpFinished();
        if (delegate) delegate->resumeScene(true);
    }
    const TouchGesture* stick = delegate ? delegate->getMoveGesture() : nullptr;
    // A swipe of (180, 140) is about 228 long and gives the double flip; exactly 220 still gives
    // the single one. With no gesture it is single too.
    const bool twice = stick && stick->getLastOffset().length() > kLongSwipe;
    skeleton::TrackEntry* entry = showSkillAnimOfSubType(twice ? "backFlipTwice" : "backFlip", false, -1);
    if (percentRoll() <= kBackflipSoundChance) SoundManager::sharedManager()->playEventEffect("sound_0003");
    finishOneShotPose(entry, true);
}

// Returns true only if it stopped a crouch or crouching block, and then also puts the time scale
// back to 1.
bool MatchstickPlayer::stopBlockDownIfNeeded() {
    if (actState != MotionCrouch && actState != MotionBlockDown) return false;
    stopRoleAllActions();
    setTimeScale(1.f);
    return true;
}

// ---- Turning ----------------------------------------------------------------------------------------------

void MatchstickPlayer::fixDirection(bool toRight) {
    if (keepDirection) return;
    if (isBusyDoingCurSkill() && actState != MotionBlockDown) return;
    facingRight = toRight;
    const DirectionType wanted = toRight ? DirectionRight : DirectionLeft;
    if (direction == wanted) return;
    setdirection(wanted);
    if (heldItem) heldItem->direction = wanted;
    if (SpinePlayer) SpinePlayer->setFlipX(!toRight);
    if (skillOpGrid) skillOpGrid->setScaleX(toRight ? 1.f : -1.f);
}

// Flips only the picture and the grid. The fighter's logical direction stays as it is, and the
// held item is set to that direction, not to the flip.
void MatchstickPlayer::setRoleFlipX(bool flipped, bool apply) {
    if (!apply) return;
    if (SpinePlayer) SpinePlayer->setFlipX(flipped);
    if (heldItem) heldItem->direction = direction;
    if (skillOpGrid) skillOpGrid->setScaleX(flipped ? -1.f : 1.f);
}

// ---- Runs and walks ---------------------------------------------------------------------------------------

namespace {

// A looping move whose end clears the walk-back gesture.
void playLoopingMove(MatchstickPlayer* role, const char* subType) {
    // A loop does not end by itself; its end listener runs when another animation replaces it.
    // That is the moment the gesture flag is cleared.
    skeleton::TrackEntry* entry = role->showSkillAnimOfSubType(subType, true, -1);
    if (!entry) return;
    role->setTrackEndListener(entry, [role](skeleton::TrackEntry*) { role->walkBackByGesture = false; });
}

} // namespace

// The walk-step gate of the computer's moves (the player's fighter in manual mode moves at once).
bool MatchstickPlayer::walkStepDue() {
    if (isMainRole && GM::AtkMode == GM::HandleModeManual) return true;
    // Passing the gate uses it up, since the counter goes back to 0. Ask only when the step will
    // be taken, because a second call straight after the first is refused.
    if (walkPaceLeft < walkPace) return false;
    walkPaceLeft = 0.f;
    return true;
}

static void startRun(MatchstickPlayer* role, bool right) {
    const auto side = right ? MatchstickPlayer::DirectionRight : MatchstickPlayer::DirectionLeft;
    // Running again to the same side is ignored, so the loop does not restart on every call;
    // running to the other side goes through.
    if (role->getActState() == MatchstickPlayer::MotionRun && role->getdirection() == side) return;
    if (!(right ? role->rightRunAllowed : role->leftRunAllowed)) return;
    role->fixDirection(right);
    playLoopingMove(role, "run");
    role->setActState(MatchstickPlayer::MotionRun);
    // Taken from the base radius, so repeated runs do not shrink the body further: a base of 50
    // always gives 40.
    role->bodyRadius = role->baseBodyRadius * kRunRadiusShare;
}

void MatchstickPlayer::runLeft(float) {
    startRun(this, false);
}

void MatchstickPlayer::runRight(float) {
    startRun(this, true);
}

// Covers runs and ground walks only; jumps and stair climbing do not count.
bool MatchstickPlayer::isMoving() const {
    return actState == MotionRun || actState == MotionWalkForward || actState == MotionWalkBack;
}

// Forward is the side the fighter already faces. The pace gate comes before the motion check, so a
// call during a run can also use up a step. Any defence is ended before the run starts.
void MatchstickPlayer::moveForward() {
    if (!walkStepDue()) return;
    if (actState == MotionRun || actState == MotionWalkForward) return;
    playDefenseEnd(false);
    if (getdirection() == DirectionRight)
        runRight(1.f);
    else
        runLeft(1.f);
}

// Has no pace gate of its own. The motion is set before the loop starts, and a repeated call
// leaves the running loop alone.
void MatchstickPlayer::forwardFTGWalk() {
    if (actState == MotionWalkForward) return;
    setNewMoveCD();
    setActState(MotionWalkForward);
    playLoopingMove(this, "walk");
}

// `force` skips the pace gate but not the busy check: a fighter in the middle of a skill does not
// step back even when forced.
void MatchstickPlayer::backFTGWalk(bool force) {
    if (isBusyDoingCurSkill()) return;
    if (!force && !walkStepDue()) return;
    if (actState == MotionWalkBack) return;
    setNewMoveCD();
    setActState(MotionWalkBack);
    playLoopingMove(this, "moveBack");
}

// ---- Stairs -----------------------------------------------------------------------------------------------

void MatchstickPlayer::climbStair(bool up) {
    if (actState == MotionClimbStair) return;
    setLocalZOrder(kClimbZ);
    if (heldItem) heldItem->setLocalZOrder(kClimbItemZ);
    // Both flags are raised before the climb animation starts. The end listener below does not
    // touch them; it clears only the gesture flag.
    rootJumpFilter = true;
    collisionIgnored = true;
    skeleton::TrackEntry* entry = setAnimation(0, up ? "skill_0147" : "skill_0148", true, 0.f, nullptr);
    if (entry) setTrackEndListener(entry, [this](skeleton::TrackEntry*) { walkBackByGesture = false; });
    setActState(MotionClimbStair);
}

// Start and end are both the present position, and the task gets the current ground to work with.
// Mode and callback are filled in before the task is queued. If no task can be made, `done` is not
// called.
void MatchstickPlayer::jumpStair(int mode, std::function<void()> done) {
    RoleTaskJumpStair* task = RoleTaskJumpStair::create(getPosition(), getPosition(), curGround);
    if (!task) return;
    task->mode = mode;
    task->doneCallback = std::move(done);
    addOneRoleTask(task);
}

// ---- Ready pose -------------------------------------------------------------------------------------------

void MatchstickPlayer::setReadyState() {
    if (actState == MotionReady) return;
    stopRoleAllActions();
    showReadySkillAnim();
    setActState(MotionReady);
    setNextSkillInfoNeedPerform(false);
}

// The milder counterpart of setReadyState: it does not stop running actions and keeps the chosen
// skill. The argument has no effect.
void MatchstickPlayer::prepareForFTG(bool) {
    if (actState == MotionReady) return;
    setActState(MotionReady);
    showReadySkillAnim();
}

// ---- The pillar bounce ------------------------------------------------------------------------------------

bool MatchstickPlayer::addBackFlipOnPillarTaskIfPossible() {
    // The unlock applies to the main role only; without a profile it counts as locked.
    if (isMainRole && (!GM::profile() || GM::profile()->getFeatureUnlockValue("bounceOnWall") < 1))
        return false;
    SkillInfo* bounce = getOneRandomSkillInfoWithSubType("bounceJump", false, -1);
    if (!bounce || !delegate) return false;
    // The battle's first listed prop within reach that carries all the bounce skill's tags.
    // A stage with no battle layer names its one pillar.
    FighterItem* pillar =
        delegate->getBattleLayer()
            ? delegate->getNearestItemWithTags(getPosition(), bounce->tagsArray, kPillarSearch)
            : delegate->getNearestPillar();
    if (!pillar) return false;
    const float x = getPositionX();
    const float px = pillar->getPositionX();
    if (std::fabs(px - x) >= kPillarSearch) return false;
    // The pillar has to be at the fighter's back: at or left of x when facing right, at or right
    // of it when facing left.
    const bool behind = getdirection() == DirectionRight ? px <= x : px >= x;
    if (!behind) return false;
    const float d = std::fabs(px - x);
    const float r = bounce->range;
    // A pillar closer than the skill's range is refused, so the walk always has ground to cover
    // towards it.
    if (d >= kPillarSearch || d < r) return false;

    const bool pillarRight = px > x;
    // With a range of 150 the fighter stops 100 from the pillar, on the side it came from: a
    // pillar at 200 and a fighter at 600 give 300, a pillar at 900 gives 800.
    const float standX = pillarRight ? px - (r - kPillarStandOff) : px + (r - kPillarStandOff);
    const float groundLine = curGround ? groundY : getPositionY();
    RoleTaskMoveToPos* walk = addOneMoveTask(engine::Vec2(standX, groundLine), true, false, 5.f, 0.f, false);
    if (!walk) return false;
    walk->stopWhenTurning = true;
    // On arrival the fighter faces the pillar, which must happen before the queued bounce begins.
    walk->doneCallback = [this, pillarRight] { fixDirection(pillarRight); };
    if (RoleTaskDoSkill* jump = addOneDoSkillTask(bounce->name)) jump->doneCallback = [] {};
    return true;
}
