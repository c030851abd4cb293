// The kinds of fighter task and their per-frame steps.
#include "fighter/RoleTask.h"

#include <algorithm>
#include <cmath>

#include "fighter/FighterItem.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "records/SkillInfo.h"

namespace {

constexpr float kDepthSpeed = 200.f;  // units per second
constexpr float kHeightSpeed = 200.f; // units per second
constexpr float kDepthEpsilon = 0.0001f;
constexpr int kLandedZ = 113;
constexpr float kStairLandingSettle = 0.3f; // seconds: longer than the blend into the next pose
constexpr int kLandedItemZ = 111;
constexpr float kFollowKeep = 0.7f;
constexpr float kFollowSettle = 20.f;

float stepToward(float from, float to, float maxStep) {
    const float d = to - from;
    if (std::fabs(d) <= maxStep) return to;
    return from + std::copysign(maxStep, d);
}

// The end of a climb or a jump: the owner stands on the destination ground in the ready pose.
void landOnDestination(MatchstickPlayer* o, GroundInfo* destination, bool reorderItem) {
    o->onGround = true;
    o->collisionIgnored = false;
    o->setReadyState();
    o->setLocalZOrder(kLandedZ);
    if (reorderItem && o->heldItem) o->heldItem->setLocalZOrder(kLandedItemZ);
    o->shadowVisible = true;
    o->curGround = destination;
    o->targetGroundId.clear();
}

// The skill is still chosen or still running: its finish callback will come.
bool skillStillComing(const MatchstickPlayer* o, const std::string& id) {
    const bool chosen = o->nextSkillInfo->needPerform && o->nextSkillInfo->name == id;
    const bool running = o->curSkillInfo->needPerform && o->curSkillInfo->name == id;
    return chosen || running;
}

} // namespace

void RoleTask::myUpdate(float) {
    if (cancelTest && cancelTest()) state = StateCancelled;
}

// ---- Walking to a point ------------------------------------------------------------------------------------

RoleTaskMoveToPos* RoleTaskMoveToPos::create(engine::Vec2 target, bool ignoreCollision, bool adjustHeight,
                                             float tolerance, float depth, bool finishAtDepth) {
    return engine::createObject<RoleTaskMoveToPos>(target, ignoreCollision, adjustHeight, tolerance, depth,
                                                   finishAtDepth);
}

bool RoleTaskMoveToPos::init(engine::Vec2 aim, bool ignore, bool adjust, float tol, float depth,
                             bool atDepth) {
    taskType = "MoveToPos";
    target = aim;
    ignoreCollision = ignore;
    adjustHeight = adjust;
    tolerance = tol;
    targetDepth = depth;
    finishAtDepth = atDepth;
    return RoleTask::init();
}

void RoleTaskMoveToPos::myUpdate(float dt) {
    RoleTask::myUpdate(dt);
    MatchstickPlayer* o = owner;
    if (!o || o->isBusyDoingCurSkill()) return;
    if (state == StateNew) state = StateRunning;
    if (ignoreCollision) o->collisionIgnored = true;

    const float heightGap = target.y - (o->getPositionY() - o->standFootOffset);
    bool depthMoving = false;
    if (!depthReached) {
        if (std::fabs(targetDepth - o->depthZ) <= kDepthEpsilon) {
            depthReached = true;
        } else {
            o->depthZ = stepToward(o->depthZ, targetDepth, kDepthSpeed * dt);
            depthMoving = true;
        }
    }
    if (depthReached && !depthMoving && !heightReached) {
        if (!adjustHeight || std::fabs(heightGap) <= 1.f) {
            heightReached = true;
        } else {
            const float y = o->getPositionY();
            const float next = stepToward(y, y + heightGap, kHeightSpeed * dt);
            o->setPositionY(next);
            o->basePos.y += next - y; // the step places the node from the logical position
        }
    }

    const float dx = target.x - o->getPositionX();
    if (std::fabs(dx) <= tolerance) {
        xReached = true;
        o->taskRunFlag = false;
    } else {
        o->taskRunFlag = true;
    }
    if (finishAtDepth && depthReached) xReached = true;
    if (!xReached) {
        const int wanted = dx > 0.f ? MatchstickPlayer::DirectionRight : MatchstickPlayer::DirectionLeft;
        if (startDirection == 0) startDirection = wanted;
        if (stopWhenTurning && wanted != startDirection)
            xReached = true;
        else if (wanted == MatchstickPlayer::DirectionRight)
            o->runRight(1.f);
        else
            o->runLeft(1.f);
    }

    if (!(xReached && heightReached && depthReached)) return;
    state = StateDone;
    o->collisionIgnored = false;
    o->taskRunFlag = true;
    engine::Vec2 point = o->getPosition();
    if (!finishAtDepth) point.x += dx;
    if (adjustHeight) point.y += target.y - (o->getPositionY() - o->standFootOffset);
    o->mySetRoleDisPos(point, targetDepth, adjustHeight);
}

// ---- Climbing a stair --------------------------------------------------------------------------------------

RoleTaskClimbStair* RoleTaskClimbStair::create(engine::Vec2 start, engine::Vec2 end,
                                               GroundInfo* destination) {
    return engine::createObject<RoleTaskClimbStair>(start, end, destination);
}

bool RoleTaskStairMove::initStair(const char* type, engine::Vec2 from, engine::Vec2 to, GroundInfo* ground) {
    taskType = type;
    start = from;
    end = to;
    destination = ground;
    up = end.y > start.y;
    return RoleTask::init();
}

bool RoleTaskClimbStair::init(engine::Vec2 from, engine::Vec2 to, GroundInfo* ground) {
    return initStair("ClimbStair", from, to, ground);
}

void RoleTaskClimbStair::myUpdate(float dt) {
    RoleTask::myUpdate(dt);
    MatchstickPlayer* o = owner;
    if (!o) return;
    if (state == StateNew) {
        if (o->isBusyDoingCurSkill() || o->isShowGetHitAnim()) return;
        state = StateRunning;
        o->fixDirection(end.x > start.x);
        o->shadowVisible = false;
        o->climbStair(up);
    }
    if (state != StateRunning) return;
    const float footY = o->getPositionY() - o->standFootOffset;
    if (up ? footY < end.y : footY > end.y) return;
    state = StateDone;
    landOnDestination(o, destination, true);
}

// ---- Jumping a stair ---------------------------------------------------------------------------------------

RoleTaskJumpStair* RoleTaskJumpStair::create(engine::Vec2 start, engine::Vec2 end, GroundInfo* destination) {
    return engine::createObject<RoleTaskJumpStair>(start, end, destination);
}

bool RoleTaskJumpStair::init(engine::Vec2 from, engine::Vec2 to, GroundInfo* ground) {
    return initStair("JumpStair", from, to, ground);
}

void RoleTaskJumpStair::myUpdate(float dt) {
    RoleTask::myUpdate(dt);
    MatchstickPlayer* o = owner;
    if (!o) return;
    if (state == StateNew) {
        if (o->isBusyDoingCurSkill() || o->isShowGetHitAnim()) return;
        state = StateRunning;
        o->jumpFlag = true;
        o->collisionIgnored = true;
        SkillInfo* jump =
            o->getOneRandomSkillInfoWithSubType(mode == 2 ? "jumpStair1" : "jumpStair2", false, -1);
        if (!jump) {
            // Nothing to jump with: land at once so the climb completes.
            state = StateLanding;
        } else {
            SkillInfo* chosen = o->prepareToUseSkill(jump->name, nullptr, false);
            engine::RefPtr<RoleTask> self(this);
            chosen->finishCallback = [self] {
                if (self->state == StateRunning) self->state = StateLanding;
            };
            jumpSkillId = jump->name;
            o->doNextSkillIfPossible(dt);
        }
    } else if (state == StateRunning && !skillStillComing(o, jumpSkillId)) {
        // The jump skill was dropped before it ran: the fighter lands rather than hang on the stair.
        state = StateLanding;
    }
    if (state != StateLanding) return;
    state = StateDone;
    landOnDestination(o, destination, false);
    o->jumpingStair = false;
    o->rootHeightHeldFor = kStairLandingSettle;
}

// ---- Performing a skill ------------------------------------------------------------------------------------

RoleTaskDoSkill* RoleTaskDoSkill::create(const std::string& skillId) {
    return engine::createObject<RoleTaskDoSkill>(skillId);
}

bool RoleTaskDoSkill::init(const std::string& id) {
    taskType = "DoSkill";
    skillId = id;
    return RoleTask::init();
}

void RoleTaskDoSkill::myUpdate(float dt) {
    RoleTask::myUpdate(dt);
    MatchstickPlayer* o = owner;
    if (!o) return;
    if (state == StateNew) {
        if (o->isBusyDoingCurSkill() || o->isShowGetHitAnim()) return;
        if (skillId.empty() || !o->getOneSkillInfoWithSkillId(skillId)) {
            // A skill the fighter lacks would never finish: the task gives up instead of blocking the queue.
            state = StateCancelled;
            return;
        }
        state = StateRunning;
        SkillInfo* chosen = o->prepareToUseSkill(skillId, nullptr, false);
        chosen->immediate = immediate;
        engine::RefPtr<RoleTask> self(this);
        chosen->finishCallback = [self] {
            if (self->state == StateRunning) self->state = StateDone;
        };
        o->doNextSkillIfPossible(dt);
        return;
    }
    if (state != StateRunning) return;
    // The skill was dropped before it ran (a defence too late, a back-off, a ready pose): it will never
    // finish, so the task ends rather than hold the queue.
    if (!skillStillComing(o, skillId)) {
        state = StateCancelled;
        if (!o->nextSkillInfo->needPerform) o->nextSkillInfo->finishCallback = nullptr;
    }
}

// ---- Keeping a distance ------------------------------------------------------------------------------------

RoleTaskFollow* RoleTaskFollow::create(MatchstickPlayer* owner, engine::Node* followed, float distance,
                                       bool keepFollowing, float tolerance, bool noBackingOff) {
    return engine::createObject<RoleTaskFollow>(owner, followed, distance, keepFollowing, tolerance,
                                                noBackingOff);
}

bool RoleTaskFollow::init(MatchstickPlayer* role, engine::Node* node, float dist, bool keep, float tol,
                          bool noBack) {
    taskType = "Follow";
    owner = role;
    followed = node;
    distance = dist;
    keepFollowing = keep;
    tolerance = tol;
    noBackingOff = noBack;
    if (node) smoothedFollowed = node->getPosition();
    if (role) smoothedOwner = role->getPosition();
    return RoleTask::init();
}

void RoleTaskFollow::myUpdate(float dt) {
    RoleTask::myUpdate(dt);
    MatchstickPlayer* o = owner;
    if (state == StateNew) state = StateRunning;
    engine::Node* node = followed;
    if (!node || !o) {
        state = StateDone;
        return;
    }
    smoothedFollowed = smoothedFollowed * kFollowKeep + node->getPosition() * (1.f - kFollowKeep);
    smoothedOwner = smoothedOwner * kFollowKeep + o->getPosition() * (1.f - kFollowKeep);
    if (o->isBusyDoingCurSkill()) return;

    const float d = std::fabs(smoothedFollowed.x - smoothedOwner.x);
    if (d > distance + tolerance) {
        o->moveForward();
    } else if (d < distance - tolerance) {
        if (!noBackingOff) {
            o->backFTGWalk(false);
        } else {
            o->setReadyState();
            if (!keepFollowing) state = StateDone;
        }
    } else if (!o->isMoving()) {
        state = StateDone;
    } else if (std::fabs(d - distance) <= kFollowSettle) {
        o->setReadyState();
        if (!keepFollowing) state = StateDone;
    }
}
