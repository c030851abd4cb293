#pragma once
// One step of a fighter's task queue (walk somewhere, climb or jump a stair, do a skill, keep a distance).
// Reference counted: the fighter's queue retains each task while it is queued; the runner
// (`MatchstickPlayer::doTaskIfNeeded`) steps the tasks in order, runs each finished task's done or cancel
// callback once and drops finished tasks at the end of its call.
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/WeakRef.h"

class GroundInfo;
class MatchstickPlayer;

class RoleTask : public engine::Ref {
public:
    // 0 new, 1 running, 2 landing (the stair jump's skill has ended), 3 done, 4 cancelled.
    enum State : int { StateNew = 0, StateRunning = 1, StateLanding = 2, StateDone = 3, StateCancelled = 4 };

    ~RoleTask() override = default;

    bool init() { return true; }
    // The common start of every step: the cancel test may cancel the task. The kinds go on from there.
    virtual void myUpdate(float dt);
    bool isFinished() const { return state == StateDone || state == StateCancelled; }

    std::string taskType; // "MoveToPos", "ClimbStair", "JumpStair", "DoSkill", "Follow"
    int state = StateNew;
    bool blocking = true;              // the tasks behind an unfinished blocking task wait
    bool keepWhenRemovingAll = false;  // survives MatchstickPlayer::removeAllTasks (the flight from battle)
    MatchstickPlayer* owner = nullptr; // the fighter whose queue holds the task; not retained
    std::function<void()> doneCallback;
    std::function<void()> cancelCallback;
    std::function<bool()> cancelTest;
    // The runner has handled the task's finish (its callback ran); it leaves the queue at the end of the call.
    bool finishHandled = false;

protected:
    RoleTask() = default;
};

// Walks to a point: depth first, then height, then x by running.
class RoleTaskMoveToPos : public RoleTask {
public:
    static RoleTaskMoveToPos* create(engine::Vec2 target, bool ignoreCollision, bool adjustHeight,
                                     float tolerance, float depth, bool finishAtDepth);
    bool init(engine::Vec2 target, bool ignoreCollision, bool adjustHeight, float tolerance, float depth,
              bool finishAtDepth);
    void myUpdate(float dt) override;

    engine::Vec2 target;
    float targetDepth = 0.f;
    bool ignoreCollision = false;
    bool adjustHeight = false;
    bool finishAtDepth = false;
    float tolerance = 5.f;
    bool stopWhenTurning = false;
    int startDirection = 0;
    bool xReached = false, heightReached = false, depthReached = false;
};

// What the stair climb and the stair jump share: from where to where, onto which ground.
class RoleTaskStairMove : public RoleTask {
public:
    engine::Vec2 start, end;
    engine::WeakRef<GroundInfo> destination; // the battle's; null once the battle has gone
    bool up = false;

protected:
    bool initStair(const char* type, engine::Vec2 from, engine::Vec2 to, GroundInfo* ground);
};

// Climbs a stair from one ground to another in the climbing pose.
class RoleTaskClimbStair : public RoleTaskStairMove {
public:
    static RoleTaskClimbStair* create(engine::Vec2 start, engine::Vec2 end, GroundInfo* destination);
    bool init(engine::Vec2 start, engine::Vec2 end, GroundInfo* destination);
    void myUpdate(float dt) override;
};

// Jumps a stair with a skill of the subtype "jumpStair1" (mode 2) or "jumpStair2" (any other mode).
class RoleTaskJumpStair : public RoleTaskStairMove {
public:
    static RoleTaskJumpStair* create(engine::Vec2 start, engine::Vec2 end, GroundInfo* destination);
    bool init(engine::Vec2 start, engine::Vec2 end, GroundInfo* destination);
    void myUpdate(float dt) override;

    int mode = 2;
    std::string jumpSkillId; // the skill the jump runs
};

// Performs one skill and stays running until it finishes.
class RoleTaskDoSkill : public RoleTask {
public:
    static RoleTaskDoSkill* create(const std::string& skillId);
    bool init(const std::string& skillId);
    void myUpdate(float dt) override;

    std::string skillId;
    bool immediate = false;
};

// Keeps the owner at a distance from a node.
class RoleTaskFollow : public RoleTask {
public:
    static RoleTaskFollow* create(MatchstickPlayer* owner, engine::Node* followed, float distance,
                                  bool keepFollowing, float tolerance, bool noBackingOff);
    bool init(MatchstickPlayer* owner, engine::Node* followed, float distance, bool keepFollowing,
              float tolerance, bool noBackingOff);
    void myUpdate(float dt) override;

    engine::WeakRef<engine::Node> followed; // null once the node is gone
    float distance = 0.f;
    float tolerance = 0.f;
    bool keepFollowing = false;
    bool noBackingOff = false;
    engine::Vec2 smoothedFollowed, smoothedOwner;
};
