// Movement poses: the one-shot rule, the backflip's pillar bounce, runs refused on a blocked side, turning
// while the facing is kept.
#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "battle/GameItem.h"
#include "core/GameManager.h"
#include "fighter/RoleTask.h"

using fighter_test::ActionGame;

namespace {

TEST(MovementPoses, OneShotPoseIsRefusedWhileBusyPastAnEventOrAlreadyPlaying) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    role->setBusying(true);
    role->lastEventIndex = 0;
    role->playCrouch();
    EXPECT_NE(role->getActState(), MatchstickPlayer::MotionCrouch);

    role->setBusying(false);
    role->lastEventIndex = -1;
    role->playJump();
    ASSERT_EQ(role->getActState(), MatchstickPlayer::MotionJump);
    const std::string jump = role->curSkillInfo->name;
    EXPECT_EQ(jump, "skill_0121");
    role->setBusying(false);
    role->playJump(); // the same pose again: ignored, the jump goes on
    EXPECT_EQ(role->getSpinePlayer()->getCurrent(0)->getTrackTime(), 0.f);
    g.frames(0.1);
    const float t = role->getSpinePlayer()->getCurrent(0)->getTrackTime();
    role->playJump();
    EXPECT_EQ(role->getSpinePlayer()->getCurrent(0)->getTrackTime(), t);

    // The pose ends into the ready pose and frees the fighter.
    EXPECT_TRUE(g.frameUntil([&] { return role->getActState() != MatchstickPlayer::MotionJump; }, 120));
    EXPECT_FALSE(role->getBusying());
}

TEST(MovementPoses, BackflipBouncesOffAPillarBehindAComputerFighter) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(1000.f, 1);
    auto* pillar = new GameItem();
    g.scene->addChild(pillar);
    pillar->release();
    g.delegate.pillar = pillar;

    pillar->setPositionX(1400.f); // in front: a plain backflip
    role->playBackflip();
    EXPECT_EQ(role->getActState(), MatchstickPlayer::MotionBackflip);
    EXPECT_FALSE(role->hasTaskToDo());
    EXPECT_TRUE(g.frameUntil([&] { return !role->getBusying(); }, 240));
    g.frames(0.1);

    pillar->setPositionX(600.f); // 400 behind, beyond the bounce's reach
    role->setActState(MatchstickPlayer::MotionReady);
    role->playBackflip();
    EXPECT_NE(role->getActState(), MatchstickPlayer::MotionBackflip);
    ASSERT_EQ(role->taskQueue.size(), 2u);
    auto* walk = dynamic_cast<RoleTaskMoveToPos*>(role->taskQueue.at(0));
    ASSERT_NE(walk, nullptr);
    // The fighter walks to where the bounce, 20 short of the pillar, reaches it from.
    const float bounceRange = GM::GameManager::sharedManager()->getMaxAttackRange("skill_0013");
    ASSERT_LT(bounceRange, 380.f);
    EXPECT_FLOAT_EQ(walk->target.x, 620.f + bounceRange - 70.f);
    EXPECT_TRUE(walk->stopWhenTurning);
    auto* bounce = dynamic_cast<RoleTaskDoSkill*>(role->taskQueue.at(1));
    ASSERT_NE(bounce, nullptr);
    EXPECT_EQ(bounce->skillId, "skill_0013");

    // Walked there, the fighter turns to the pillar.
    role->setPositionX(walk->target.x + 1.f);
    role->doTaskIfNeeded(1.f / 60.f);
    EXPECT_EQ(walk->state, RoleTask::StateDone);
    EXPECT_EQ(role->getdirection(), MatchstickPlayer::DirectionLeft);
}

TEST(MovementPoses, RunIsRefusedOnABlockedSide) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    role->rightRunAllowed = false;
    role->runRight(1.f);
    EXPECT_NE(role->getActState(), MatchstickPlayer::MotionRun);
    role->runLeft(1.f);
    EXPECT_EQ(role->getActState(), MatchstickPlayer::MotionRun);
    EXPECT_EQ(role->getdirection(), MatchstickPlayer::DirectionLeft);
    EXPECT_FLOAT_EQ(role->bodyRadius, role->baseBodyRadius * 0.8f);
}

TEST(MovementPoses, TurningWaitsWhileTheFacingIsKept) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(0.f, 1);
    role->keepDirection = true;
    role->fixDirection(false);
    EXPECT_EQ(role->getdirection(), MatchstickPlayer::DirectionRight);
    role->keepDirection = false;
    role->fixDirection(false);
    EXPECT_EQ(role->getdirection(), MatchstickPlayer::DirectionLeft);
    EXPECT_TRUE(role->getSpinePlayer()->getFlipX());
}

} // namespace
