// The fighter's task queue: the runner's order, blocking and callbacks, the clearing of the queue, the walk,
// follow, stair and skill tasks, and callbacks that clear the queue or remove the fighter mid-run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "fighter/GroundInfo.h"
#include "fighter/RoleTask.h"

using fighter_test::ActionGame;

namespace {

constexpr float kFrame = 1.f / 60.f;

// A task whose step is a script; it counts its steps.
struct ScriptTask : RoleTask {
    std::function<void(ScriptTask*)> script;
    int steps = 0;
    void myUpdate(float dt) override {
        RoleTask::myUpdate(dt);
        ++steps;
        if (script) script(this);
    }
};

ScriptTask* queueScript(MatchstickPlayer* role, std::function<void(ScriptTask*)> script) {
    auto* task = new ScriptTask();
    task->taskType = "Script";
    task->script = std::move(script);
    role->addOneRoleTask(task);
    task->release(); // the queue holds it
    return task;
}

// The runner with the displacement a run's root motion would give: 7 units a frame in the facing direction.
void runTasks(MatchstickPlayer* role, int frames) {
    for (int i = 0; i < frames && role->hasTaskToDo(); ++i) {
        if (role->getActState() == MatchstickPlayer::MotionRun)
            role->setPositionX(role->getPositionX() +
                               (role->getdirection() == MatchstickPlayer::DirectionRight ? 7.f : -7.f));
        role->doTaskIfNeeded(kFrame);
    }
}

TEST(TaskQueue, BlockingTaskHoldsTheRestUntilItsDoneCallbackRunsInTheSameCall) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    std::vector<std::string> log;
    ScriptTask* first = queueScript(role, [](ScriptTask* t) {
        if (t->steps == 3) t->state = RoleTask::StateDone;
    });
    first->doneCallback = [&log] { log.push_back("first done"); };
    ScriptTask* second = queueScript(role, [&log](ScriptTask*) { log.push_back("second stepped"); });

    EXPECT_FALSE(role->doTaskIfNeeded(kFrame) && second->steps > 0);
    role->doTaskIfNeeded(kFrame);
    EXPECT_EQ(second->steps, 0);
    EXPECT_TRUE(role->doTaskIfNeeded(kFrame));
    EXPECT_EQ(log, (std::vector<std::string>{"first done", "second stepped"}));
    // The finished task left at the end of that call; the other stays while running.
    ASSERT_EQ(role->taskQueue.size(), 1u);
    EXPECT_EQ(role->taskQueue.at(0), second);
    role->taskQueue.clear();
    EXPECT_FALSE(role->doTaskIfNeeded(kFrame));
}

TEST(TaskQueue, CancelTestCancelsAndACallbackMayAppendATaskSteppedInTheSameCall) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    int cancels = 0;
    int appendedSteps = -1; // -1 until the callback appends its task
    // The test keeps its own reference on the cancelled task to read its state; the appended task is left to
    // the queue alone and counts its steps outside itself, so it is never read once released.
    engine::RefPtr<ScriptTask> first = queueScript(role, nullptr);
    first->cancelTest = [] { return true; };
    first->cancelCallback = [&] {
        ++cancels;
        appendedSteps = 0;
        queueScript(role, [&appendedSteps](ScriptTask* t) {
            ++appendedSteps;
            t->state = RoleTask::StateDone;
        });
    };
    role->doTaskIfNeeded(kFrame);
    EXPECT_EQ(first->state, RoleTask::StateCancelled);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(appendedSteps, 1);
    EXPECT_TRUE(role->taskQueue.empty());
}

TEST(TaskQueue, KeepFlagSurvivesRemovingAllTasks) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    queueScript(role, nullptr);
    ScriptTask* kept = queueScript(role, nullptr);
    kept->keepWhenRemovingAll = true;
    queueScript(role, nullptr);
    role->removeAllTasks();
    ASSERT_EQ(role->taskQueue.size(), 1u);
    EXPECT_EQ(role->taskQueue.at(0), kept);
}

// Callbacks that clear the queue, hurt the fighter or take it out of the scene touch no released task (the
// sanitizer build watches this) and leave a queue that still runs.
TEST(TaskQueue, CallbacksThatClearTheQueueOrRemoveTheFighterAreSafe) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    MatchstickPlayer* other = g.addRole(300.f, 2);
    struct Case {
        const char* name;
        std::function<void()> callback;
    };
    const std::vector<Case> cases = {
        {"clear", [role] { role->removeAllTasks(); }},
        {"hurt", [role, other] { role->playNormalhurt(other->curSkillInfo.get(), other, false); }},
        {"remove", [role] { role->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!role->getParent()) g.scene->addChild(role);
        ScriptTask* first = queueScript(role, [](ScriptTask* t) { t->state = RoleTask::StateDone; });
        first->doneCallback = c.callback;
        // The second task's steps are counted outside it: the callback may release it.
        int secondSteps = 0;
        queueScript(role, [&secondSteps](ScriptTask*) { ++secondSteps; });
        role->doTaskIfNeeded(kFrame);
        role->removeAllTasks();
        EXPECT_LE(secondSteps, 1);
        EXPECT_FALSE(role->doTaskIfNeeded(kFrame));
    }
}

TEST(TaskQueue, WalkConvergesWithinToleranceAndLandsOnTheTarget) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    role->addOneMoveTask(engine::Vec2(300.f, 300.f), true, false, 5.f, 0.f, false);
    runTasks(role, 200);
    EXPECT_FALSE(role->hasTaskToDo());
    EXPECT_FLOAT_EQ(role->getPositionX(), 300.f);
    EXPECT_FALSE(role->collisionIgnored);

    // Finish at depth with the depth already reached: done at once, not moved in x.
    role->addOneMoveTask(engine::Vec2(900.f, 300.f), true, false, 5.f, 0.f, true);
    role->doTaskIfNeeded(kFrame);
    EXPECT_FALSE(role->hasTaskToDo());
    EXPECT_FLOAT_EQ(role->getPositionX(), 300.f);

    // Stop when turning: the target falls behind the fighter after its first step.
    RoleTaskMoveToPos* walk =
        role->addOneMoveTask(engine::Vec2(301.f + 5.f + 3.f, 300.f), true, false, 5.f, 0.f, false);
    walk->stopWhenTurning = true;
    role->doTaskIfNeeded(kFrame);
    role->setPositionX(320.f); // overshot: the target now lies behind
    role->doTaskIfNeeded(kFrame);
    EXPECT_FALSE(role->hasTaskToDo());
    EXPECT_EQ(role->getdirection(), MatchstickPlayer::DirectionRight);
}

TEST(TaskQueue, WalkMovesTheDepthAt200PerSecondBeforeTheHeight) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    RoleTaskMoveToPos* walk = role->addOneMoveTask(engine::Vec2(0.f, 330.f), false, true, 5.f, 10.f, false);
    role->doTaskIfNeeded(0.025f);
    EXPECT_FLOAT_EQ(role->depthZ, 5.f);
    EXPECT_FLOAT_EQ(role->getPositionY(), 300.f);
    role->doTaskIfNeeded(0.025f);
    role->doTaskIfNeeded(0.025f);
    EXPECT_TRUE(walk->depthReached);
    EXPECT_FLOAT_EQ(role->getPositionY(), 305.f);
}

TEST(TaskQueue, FollowKeepsItsBand) {
    struct Case {
        float gap;
        bool noBackingOff;
        bool moving;
        MatchstickPlayer::MotionType motion; // what the owner does
        bool done;
    };
    const std::vector<Case> cases = {
        {250.f, false, false, MatchstickPlayer::MotionRun, false},        // beyond 230: closes in
        {150.f, false, false, MatchstickPlayer::MotionWalkBack, false},   // inside 170: walks back
        {150.f, true, false, MatchstickPlayer::MotionReady, true},        // ... unless it may not back off
        {225.f, false, false, MatchstickPlayer::MotionNone, true},        // in the band, standing: done
        {225.f, false, true, MatchstickPlayer::MotionWalkForward, false}, // in the band, moving, outside ±20
        {215.f, false, true, MatchstickPlayer::MotionReady, true},        // moving within 180..220: settles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        ActionGame g;
        MatchstickPlayer* role = g.addRole(0.f, 1);
        MatchstickPlayer* lead = g.addRole(c.gap, 2);
        role->walkPaceLeft = role->walkPace;
        if (c.moving) role->setActState(MatchstickPlayer::MotionWalkForward);
        RoleTaskFollow* follow = RoleTaskFollow::create(role, lead, 200.f, false, 30.f, c.noBackingOff);
        role->addOneRoleTask(follow);
        role->doTaskIfNeeded(kFrame);
        EXPECT_EQ(role->getActState(), c.motion);
        EXPECT_EQ(!role->hasTaskToDo(), c.done);
    }
}

TEST(TaskQueue, ClimbEndsOnceTheFeetPassTheEndAndLandsOnTheDestination) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    GroundInfo upper;
    upper.groundId = "upper";
    role->setPositionY(100.f);
    role->targetGroundId = "upper";
    role->addOneRoleTask(
        RoleTaskClimbStair::create(engine::Vec2(0.f, 100.f), engine::Vec2(50.f, 300.f), &upper));
    role->doTaskIfNeeded(kFrame);
    EXPECT_EQ(role->getActState(), MatchstickPlayer::MotionClimbStair);
    EXPECT_FALSE(role->shadowVisible);
    role->setPositionY(299.f);
    role->doTaskIfNeeded(kFrame);
    EXPECT_TRUE(role->hasTaskToDo());
    role->setPositionY(300.f);
    role->doTaskIfNeeded(kFrame);
    EXPECT_FALSE(role->hasTaskToDo());
    EXPECT_EQ(role->curGround.get(), &upper);
    EXPECT_TRUE(role->targetGroundId.empty());
    EXPECT_TRUE(role->shadowVisible);
    EXPECT_EQ(role->getLocalZOrder(), 113);
}

// A skill task or stair jump whose skill the fighter lacks must not hold the queue for good.
TEST(TaskQueue, TasksWithoutTheirSkillEndInsteadOfBlocking) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    int cancelled = 0;
    RoleTaskDoSkill* missing = role->addOneDoSkillTask("skill_9999");
    missing->cancelCallback = [&cancelled] { ++cancelled; };
    role->doTaskIfNeeded(kFrame);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(role->hasTaskToDo());
    EXPECT_TRUE(role->canAcceptManualCommand());

    // The jump skills gone: the jump lands at once and the climb completes.
    role->skillsBySubType.erase("jumpStair1");
    GroundInfo ground;
    role->jumpingStair = true;
    bool done = false;
    role->curGround = &ground;
    role->jumpStair(2, [&done] { done = true; });
    role->doTaskIfNeeded(kFrame);
    EXPECT_TRUE(done);
    EXPECT_FALSE(role->jumpingStair);
    EXPECT_FALSE(role->hasTaskToDo());
}

// A fighter follows its skeleton's root up and down from the first pose it shows. A soldier that enters the
// battle with the landing pose, its first animation, ends on the floor it was put on, not a jump's height
// below it, where no blow of a fighter on the floor reaches it; a jump comes back down where it left.
TEST(TaskQueue, EntrancesAndJumpsEndOnTheFloorTheyStartedOn) {
    for (const char* subType : {"entrancePose", "jump"}) {
        SCOPED_TRACE(subType);
        ActionGame g;
        MatchstickPlayer* role = g.addRole(0.f, 1);
        const float startY = role->getPositionY();
        ASSERT_NE(role->showSkillAnimOfSubType(subType, false, -1), nullptr);
        g.frames(2.0);
        EXPECT_NEAR(role->getPositionY(), startY, 6.f);
    }
}

TEST(TaskQueue, StairJumpRunsItsModesSkillAndLandsWhenItEnds) {
    struct Case {
        int mode;
        const char* skill;
        float rise;
    };
    // The jump carries the fighter up one stair (the first 754 high plus the 15 the landing takes off, every
    // later one 955), and the next pose keeps it up there.
    for (const Case& c : {Case{2, "skill_0124", 769.f}, Case{3, "skill_0125", 955.f}}) {
        SCOPED_TRACE(c.mode);
        ActionGame g;
        MatchstickPlayer* role = g.addRole(0.f, 1);
        g.frames(0.2);
        const float startY = role->getPositionY();
        bool done = false;
        role->jumpStair(c.mode, [&done] { done = true; });
        role->doTaskIfNeeded(kFrame);
        EXPECT_EQ(role->curSkillInfo->name, c.skill);
        EXPECT_TRUE(role->jumpFlag);
        EXPECT_TRUE(g.frameUntil(
            [&] {
                role->doTaskIfNeeded(kFrame);
                return done;
            },
            600));
        EXPECT_NEAR(role->getPositionY() - startY, c.rise, 20.f);
        g.frames(1.0);
        EXPECT_NEAR(role->getPositionY() - startY, c.rise, 20.f);
    }
}

} // namespace
