// The fighter's task queue: the per-frame runner, the operations that build task sequences (walk to a
// point, use a passage, jump to the upper ground, attack with an item or off a pillar) and the ground
// queries they rely on.
#include <cmath>
#include <map>
#include <vector>

#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "fighter/FighterItem.h"
#include "fighter/FighterRolls.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/PassageInfo.h"
#include "fighter/RoleTask.h"
#include "records/PlayerInfo.h"
#include "records/SkillInfo.h"
#include "records/TutorialInfo.h"

using namespace fighter_rules;

namespace {

// Horizontal distance walked beyond a passage's exit, so the fighter does not stop right on it.
constexpr float kStepOffPassage = 200.f;
constexpr float kCentreStep = 10.f;
constexpr float kStairStep = 10.f;

} // namespace

// ---- The runner -------------------------------------------------------------------------------------------

bool MatchstickPlayer::doTaskIfNeeded(float dt) {
    // False means that no task ran in this call. The result is true whenever the queue held
    // something, even if the sweep below has just emptied it.
    if (taskQueue.empty()) return false;
    // Callbacks may remove the fighter from the battle: it stays alive for the whole run.
    engine::RefGuard selfGuard(this);
    taskQueue.run(dt);
    // The sweep comes after the run, so a task that finished in this call is gone before the next
    // one starts.
    removeNeedsRemovingTasksIfNeeded();
    return true;
}

void MatchstickPlayer::removeNeedsRemovingTasksIfNeeded() {
    taskQueue.removeFinished();
}

void MatchstickPlayer::cancelAllUndoneTasks() {
    taskQueue.cancelAllUndone();
}

bool MatchstickPlayer::isDoingOneTaskOfType(const std::string& type) const {
    return taskQueue.isDoingOneOfType(type);
}

RoleTask* MatchstickPlayer::getOneRoleTaskOfType(const std::string& type) const {
    return taskQueue.getOneOfType(type);
}

// ---- Builders ---------------------------------------------------------------------------------------------

RoleTaskMoveToPos* MatchstickPlayer::addOneMoveTask(engine::Vec2 target, bool ignoreCollision,
                                                    bool adjustHeight, float tolerance, float depth,
                                                    bool finishAtDepth) {
    RoleTaskMoveToPos* task =
        RoleTaskMoveToPos::create(target, ignoreCollision, adjustHeight, tolerance, depth, finishAtDepth);
    // The task is queued first and returned afterwards, so callers attach their callbacks to a
    // task that is already in the queue.
    addOneRoleTask(task);
    return task;
}

RoleTaskDoSkill* MatchstickPlayer::addOneDoSkillTask(const std::string& skillId) {
    RoleTaskDoSkill* task = RoleTaskDoSkill::create(skillId);
    addOneRoleTask(task);
    return task;
}

// Queues three tasks in order: walk to the entry, climb, step off past the exit. Nothing is queued
// or changed when the passage, its node, the delegate or the destination ground is absent.
void MatchstickPlayer::addUsePassageTask(PassageInfo* passage) {
    if (!passage || !passage->node || !delegate) return;
    const engine::Vec2 base = passage->node->getPosition();
    // Both offsets are relative to the passage's node: a node at x 400 with an entry offset of -50
    // is entered at x 350.
    const engine::Vec2 entry = base + passage->entryOffset;
    const engine::Vec2 exit = base + passage->exitOffset;
    GroundInfo* ground = delegate->getGroundInfo(passage->toGroundId);
    // A passage leads to one of the battle's grounds; one that does not is not taken.
    if (!ground) return;
    // Set before the climb begins, because checkIfNeedGoToAnotherGroundForCurTarget of a pursuing
    // fighter reads it to learn where this one is heading.
    targetGroundId = ground->groundId;

    RoleTaskMoveToPos* walk = addOneMoveTask(entry, true, false, 5.f, passage->entryDepth, false);
    if (walk) {
        // The player's fighter in manual mode gets no cancel test, so its walk is not given up
        // because of where its target stands. Other fighters drop the passage once their target no
        // longer calls for another ground.
        if (!(isMainRole && GM::AtkMode == GM::HandleModeManual))
            walk->cancelTest = [this] { return checkIfShouldCancelUsePassageTask(); };
        // The order matters: the climb and the step-off are cancelled first, and only then is the
        // short closing move added, since it would otherwise be cancelled with them. Clearing the
        // target ground stops announcing a change that will not happen.
        walk->cancelCallback = [this] {
            cancelAllUndoneTasks();
            targetGroundId.clear();
            addMoveToCenterOfCurGroundTask();
        };
    }
    addOneRoleTask(RoleTaskClimbStair::create(entry, exit, ground));
    // The step-off continues in the direction of the climb: entry 300 and exit 500 give 700, entry
    // 500 and exit 300 give 100. Equal positions count as going right.
    const float offX = exit.x < entry.x ? exit.x - kStepOffPassage : exit.x + kStepOffPassage;
    RoleTaskMoveToPos* stepOff =
        addOneMoveTask(engine::Vec2(offX, ground->rect.origin.y), true, false, 5.f, 0.f, true);
    if (stepOff) stepOff->doneCallback = [this] { showReadySkillAnim(); };
}

bool MatchstickPlayer::checkIfShouldCancelUsePassageTask() {
    // An empty answer covers a missing target, a target on this ground, and a target heading here,
    // so each of them ends the walk to the passage.
    return checkIfNeedGoToAnotherGroundForCurTarget().empty();
}

bool MatchstickPlayer::addJumpStairTaskIfPossible() {
    // Only the player's fighter has to have the feature unlocked; without a profile it counts as
    // locked.
    if (isMainRole && (!GM::profile() || GM::profile()->getFeatureUnlockValue("jumpStair") < 1)) return false;
    GroundInfo* upper = delegate ? delegate->getGroundInfo("floor2") : nullptr;
    // Checked before any state is written, so a refused jump leaves targetGroundId and
    // jumpingStair as they were.
    if (!upper || upper == curGround) return false;
    targetGroundId = upper->groundId;
    jumpingStair = true;
    // The sign carries the facing. From x 100 the jump runs from 110 to 120 when facing right, and
    // from 90 to 80 when facing left.
    const float h = getdirection() == DirectionLeft ? -kStairStep : kStairStep;
    const float x = getPositionX();
    const float fromY = curGround ? curGround->rect.origin.y : getPositionY();
    addOneRoleTask(RoleTaskJumpStair::create(engine::Vec2(x + h, fromY),
                                             engine::Vec2(x + 2 * h, upper->rect.origin.y), upper));
    // The move aims at the very point where the jump ends, on the upper ground's base line.
    addOneMoveTask(engine::Vec2(x + 2 * h, upper->rect.origin.y), true, false, 5.f, 0.f, true);
    return true;
}

void MatchstickPlayer::addMoveToCenterOfCurGroundTask() {
    // The target is a short step ahead in the facing direction, not a point worked out from the
    // ground's width: from x 100 it is 110 facing right, or 90 facing left.
    const float x = getPositionX() + (getdirection() == DirectionLeft ? -kCentreStep : kCentreStep);
    const float y = curGround ? curGround->rect.origin.y : getPositionY();
    RoleTaskMoveToPos* task = addOneMoveTask(engine::Vec2(x, y), true, false, 5.f, 0.f, true);
    if (task) task->doneCallback = [this] { showReadySkillAnim(); };
}

bool MatchstickPlayer::addBackFlipAttackOnPillarTaskIfPossible() {
    if (isMainRole && (!GM::profile() || GM::profile()->getFeatureUnlockValue("bounceAttack") < 1))
        return false;
    // The queue must be empty, so the walk is followed directly by the attack with no older task
    // in between.
    if (!taskQueue.empty() || isBusyDoingCurSkill() || !delegate) return false;
    SkillInfo* skill = getOneRandomSkillInfoWithSubType("bounceAttack", false, -1);
    if (!skill) return false;
    const UsableItemInfoStruct use = delegate->getUsableItemInfoForSkill(this, skill);
    if (!use.found) return false;
    const engine::Vec2 point(use.x, use.y);
    // The side is taken before the walk. On arrival the fighter stands about at the point, and
    // comparing positions then would no longer tell which way to face.
    const bool pointRight = point.x > getPositionX();
    RoleTaskMoveToPos* walk = addOneMoveTask(point, true, false, 5.f, 0.f, false);
    if (walk) {
        walk->stopWhenTurning = true;
        walk->doneCallback = [this, pointRight] { fixDirection(pointRight); };
    }
    if (RoleTaskDoSkill* attack = addOneDoSkillTask(skill->name)) attack->doneCallback = [] {};
    return true;
}

bool MatchstickPlayer::addUseItemAttackTaskIfPossible(FighterItem* item) {
    if (!item || !delegate || !taskQueue.empty() || isBusyDoingCurSkill()) return false;
    const float x = getPositionX(), itemX = item->getPositionX();
    const bool itemRight = itemX > x;
    // An item between the fighter and its target is struck on the way; one behind it is bounced off.
    bool between = true;
    if (MatchstickPlayer* target = curTarget) {
        const float targetX = target->getPositionX();
        // With the fighter at 100 and the target at 300, an item at 200 is between and one at 50
        // is not. The comparisons are strict, so an item level with either fighter is not between.
        // Without a target the item counts as between.
        between = (targetX < itemX && itemX < x) || (x < itemX && itemX < targetX);
    }
    std::vector<SkillInfo*> candidates, noMove;
    std::map<SkillInfo*, float> moves;
    for (const std::string& id : attackSkillIds) {
        SkillInfo* skill = getOneSkillInfoWithSkillId(id);
        // Equality rejects: when the item is between, bounce attacks are skipped, and when it is
        // not, everything except bounce attacks is skipped.
        if (!skill || skill->isOfSubType("bounceAttack") == between) continue;
        if (!item->checkIfIsValidForTagRequirement(skill->requiredItemTagArray)) continue;
        if (!item->checkIfIsValidForSkillUseRange(skill)) continue;
        const float m = delegate->getNeedMoveDistToUseItemForSkill(this, skill, item);
        // A skill that would need a step away from the item is dropped, such as a move of -30 for
        // an item on the right. A move of 0 passes on both sides.
        if ((m < 0.f && itemRight) || (m > 0.f && !itemRight)) continue;
        moves[skill] = m;
        candidates.push_back(skill);
        if (m == 0.f) noMove.push_back(skill);
    }
    SkillInfo* chosen = nullptr;
    // Skills usable from the present spot take precedence; the others are drawn from only when
    // there are none.
    if (!noMove.empty())
        chosen = noMove[randomIndex(static_cast<int>(noMove.size()))];
    else if (!candidates.empty())
        chosen = candidates[randomIndex(static_cast<int>(candidates.size()))];
    PlayerInfo* p = GM::profile();
    // The tutorial's skill replaces the draw without passing the filters above. If its id yields
    // no skill, the null check below ends the attempt.
    if (isMainRole && p && !p->battleTutorialIsFinished() && p->curTutorialId == "useItemForAttack" &&
        p->curTutorialInfo)
        chosen = getOneSkillInfoWithSkillId(p->curTutorialInfo->skillId);
    // Comes last, so test mode also overrides the tutorial's choice. The modulo wraps the index:
    // index 7 with 5 skills picks entry 2.
    if (isMainRole && GM::GameManager::sharedManager()->m_bTestMode && !attackSkillIds.empty())
        chosen = getOneSkillInfoWithSkillId(
            attackSkillIds[static_cast<std::size_t>(testSkillIndex) % attackSkillIds.size()]);
    if (!chosen) return false;

    // An overriding skill may never have been measured in the loop, so its distance is then asked
    // for here.
    auto known = moves.find(chosen);
    const float m =
        known != moves.end() ? known->second : delegate->getNeedMoveDistToUseItemForSkill(this, chosen, item);
    RoleTaskMoveToPos* walk =
        addOneMoveTask(engine::Vec2(x + m, getPositionY()), true, false, 5.f, 0.f, false);
    if (walk) {
        walk->stopWhenTurning = true;
        walk->doneCallback = [this, itemRight] { fixDirection(itemRight); };
    }
    if (RoleTaskDoSkill* attack = addOneDoSkillTask(chosen->name)) attack->doneCallback = [] {};
    return true;
}

// ---- Grounds ----------------------------------------------------------------------------------------------

void MatchstickPlayer::setGroundYAccordingToFoot() {
    // Removes the foot offset and the vertical shift caused by depth: a node at y 300 with an
    // offset of 50 and a shift of 20 gives a ground height of 230.
    groundY = getPositionY() - standFootOffset - GM::GameManager::getDeltaYFromDeltaZ(depthZ);
}

bool MatchstickPlayer::checkIfIsOnTheSameGroundWithCurTarget() const {
    return curTarget && checkIfIsOnTheSameGroundWithRole(curTarget);
}

std::string MatchstickPlayer::checkIfNeedGoToAnotherGroundForCurTarget() const {
    MatchstickPlayer* t = curTarget;
    if (!t) return {};
    const std::string mine = curGround ? curGround->groundId : std::string();
    // A target bound for another ground is followed only while it has a climb task. If it is
    // coming to this fighter's ground, or is not climbing, the answer is to stay.
    if (!t->targetGroundId.empty()) {
        if (t->targetGroundId == mine) return {};
        if (!t->isDoingOneTaskOfType("ClimbStair")) return {};
        return t->targetGroundId;
    }
    const std::string theirs = t->curGround ? t->curGround->groundId : std::string();
    // Grounds that match, including two missing ones, give an empty string, and so does a target
    // without a ground. Callers read empty as no need to move.
    return theirs == mine ? std::string() : theirs;
}

void MatchstickPlayer::mySetRoleDisPos(engine::Vec2 position, float z, bool correct) {
    depthZ = z;
    setPosition(position);
    // The step places the node from the logical position each frame: it moves along.
    basePos = position;
    // The node gets the position as given, while the logical position has the depth shift taken
    // out when asked: y 300 with a shift of 20 is stored as 280.
    if (correct) basePos.y -= GM::GameManager::getDeltaYFromDeltaZ(z);
    basePosTaken = true;
}
