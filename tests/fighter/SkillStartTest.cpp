// Choosing and executing skills: stamina and its easy floors, the repeat penalty, cooldowns, the ready pose
// that follows a skill, a skill that ends down, a skill without an animation, freezes, shows and entrances.
#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "fighter/RoleTask.h"
#include "records/BattleRoleInfo.h"

namespace {

using fighter_test::ActionGame;

constexpr const char* kSkill = "skill_0301";

// Prepares the skill without a target and performs it in the same call. No frame passes in
// between, so calls in a row count as immediate repeats of the skill.
void execute(MatchstickPlayer* role, const char* id = kSkill, bool noReadyFollow = false) {
    role->prepareToUseSkill(id, nullptr, false);
    role->executeAction(noReadyFollow);
}

// Each use is charged with the factor that earlier uses have left and then raises it: 20 × 1 = 20,
// 20 × 1.3 = 26, 20 × 1.82 = 36.4, where 1.82 is 1.3 × 1.4. A boss pays half. The early floors of
// a normal level also halve the cost and drop the penalty, so a boss there pays 20 / 2 / 2 = 5
// each time.
TEST(SkillStart, StaminaCostTheRepeatPenaltyAndTheEasyFloors) {
    struct Case {
        const char* name;
        const char* mode;
        int floorOfScene0;
        bool boss;
        bool inBattle;
        float costs[3];
    };
    // The last row has an easy floor and still pays the full 20 three times: a fighter outside a
    // battle gets neither the discount nor the penalty.
    const Case cases[] = {
        {"duel level", "duel", 1, false, true, {20.f, 26.f, 36.4f}},
        {"normal level, early floor", "normal", 3, false, true, {10.f, 10.f, 10.f}},
        {"normal level, floor 4", "normal", 4, false, true, {20.f, 26.f, 36.4f}},
        {"boss", "duel", 1, true, true, {10.f, 13.f, 18.2f}},
        {"boss on an early floor", "normal", 1, true, true, {5.f, 5.f, 5.f}},
        {"outside a battle", "normal", 1, false, false, {20.f, 20.f, 20.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionGame g;
        g.fightLevel(c.mode);
        g.game.profile->unlockedSceneMap[0] = c.floorOfScene0;
        MatchstickPlayer* role = g.addRole(900.f, 1, c.inBattle);
        role->setisBoss(c.boss);
        role->getOneSkillInfoWithSkillId(kSkill)->staminaCostValue = 20.f;
        BattleRoleInfo* record = role->getRoleInfo();
        // The three uses follow each other without a frame, so the penalty cannot lapse between
        // them. Stamina is refilled before each one, so that only this use's cost shows and the
        // stop at zero stays out of reach. The timer starts at 4 to make its reset visible.
        for (float cost : c.costs) {
            record->stamina = 1000.f;
            record->staminaRegTimer = 4.f;
            execute(role);
            EXPECT_NEAR(record->stamina, 1000.f - cost, 1e-3);
            EXPECT_FLOAT_EQ(record->staminaRegTimer, 0.f) << "an attack restarts the stamina recovery wait";
        }
    }
}

TEST(SkillStart, ThePenaltyLapsesAfterFiveSecondsAndStaminaStopsAtZero) {
    ActionGame g;
    g.fightLevel("duel");
    MatchstickPlayer* role = g.addRole(900.f, 1);
    SkillInfo* own = role->getOneSkillInfoWithSkillId(kSkill);
    own->staminaCostValue = 20.f;
    own->cdTime = 2.f;
    execute(role);
    execute(role);
    EXPECT_NEAR(own->staminaFactor, 1.82f, 1e-4);
    EXPECT_EQ(own->useCount, 2);
    EXPECT_FLOAT_EQ(own->cdTimeLeft, 2.f);
    EXPECT_FLOAT_EQ(role->curSkillInfo->cdTimeLeft, 2.f);
    // The fighter's clock runs at 1.5 × the frame's: 1 s of frames is 1.5 s of cooldown.
    g.game.harness.stepSeconds(1.0);
    EXPECT_NEAR(own->cdTimeLeft, 0.5f, 0.03f);
    // By now 3.5 s of frames have passed, which is 5.25 s on the fighter's clock: just over the
    // five seconds after which the factor and the count go back to their start.
    g.game.harness.stepSeconds(2.5);
    EXPECT_FLOAT_EQ(own->staminaFactor, 1.f);
    EXPECT_EQ(own->useCount, 0);

    // With the penalty gone this use costs 20 again, more than the 15 left. The result is 0, not
    // −5, and the skill runs all the same.
    role->getRoleInfo()->stamina = 15.f;
    execute(role);
    EXPECT_FLOAT_EQ(role->getRoleInfo()->stamina, 0.f);
    EXPECT_TRUE(role->getBusying()) << "stamina never blocks a skill";
}

// Follows one skill from being chosen to the pose after it, then covers three cases in which no
// new ready pose is started or queued: one is already running, the caller forbids it, or the skill
// ends lying.
TEST(SkillStart, ASkillIsFollowedByTheReadyPoseUnlessItEndsDown) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1);
    role->curTarget =
        g.addRole(1300.f, 2); // beyond the get-up's reach of 300, however far the skill carries it
    role->prepareToUseSkill(kSkill, role->curTarget, true);
    EXPECT_TRUE(role->nextSkillInfo->needPerform);
    EXPECT_TRUE(role->nextSkillInfo->preparedWith);
    EXPECT_EQ(role->nextSkillInfo->target, role->curTarget);
    SkillInfo* chosen = role->nextSkillInfo.get();
    role->attackAction(false);
    EXPECT_EQ(role->curSkillInfo.get(), chosen) << "the chosen object itself becomes current";
    EXPECT_EQ(role->getActState(), MatchstickPlayer::MotionAttackStarted);
    EXPECT_EQ(g.delegate.attacksBegun, 1);
    EXPECT_TRUE(role->getBusying());
    EXPECT_TRUE(role->curSkillInfo->isRunning);
    EXPECT_FALSE(role->nextSkillInfo->needPerform);
    skeleton::TrackEntry* track = role->getSpinePlayer()->getCurrent(0);
    ASSERT_NE(track->getNext(), nullptr);
    EXPECT_TRUE(
        role->getOneSkillInfoWithSkillId(track->getNext()->getAnimationName()) == nullptr ||
        role->getOneSkillInfoWithSkillId(track->getNext()->getAnimationName())->isOfSubType("readySkill"));

    ASSERT_TRUE(g.game.harness.stepUntil([&] { return !role->getBusying(); }, 120));
    EXPECT_EQ(role->getActState(), MatchstickPlayer::MotionReady) << "the queued ready pose took over";
    EXPECT_TRUE(role->curSkillInfo->isOfSubType("readySkill"));
    EXPECT_EQ(role->hurtState, 0);

    // A ready pose is not restarted over a running one.
    role->prepareToUseSkill(role->curSkillInfo->name, nullptr, false);
    // Taken before the second execution, so that comparing pointers shows the very same entry
    // still playing. The request is used up nevertheless: needPerform is cleared although nothing
    // was started.
    skeleton::TrackEntry* ready = role->getSpinePlayer()->getCurrent(0);
    role->executeAction(false);
    EXPECT_EQ(role->getSpinePlayer()->getCurrent(0), ready);
    EXPECT_FALSE(role->nextSkillInfo->needPerform);

    // executeAction(true) queues nothing.
    execute(role, kSkill, true);
    EXPECT_EQ(role->getSpinePlayer()->getCurrent(0)->getNext(), nullptr);

    // A skill that ends lying queues no ready pose; the fighter gets up 0.2 s (fighter time) after its end.
    SkillInfo* down = role->addOneSkillInfoWithSkillIdIfNeeded("skill_0194");
    // With the timeline emptied, no changePoseState entry can interfere, so the poseState of 1
    // seen below comes from the way the skill ends.
    down->changesPose = false;
    down->eventArrayInfo.clear();
    execute(role, "skill_0194");
    EXPECT_EQ(role->getSpinePlayer()->getCurrent(0)->getNext(), nullptr);
    // Jumps to the end of the animation instead of playing it through. The tiny update and the
    // clearing then take the entry off the track, and the ended skill leaves the fighter lying
    // (poseState 1, hurtState 2) with its get-up delay set.
    role->getSpinePlayer()->getCurrent(0)->setTrackTime(role->getSpinePlayer()->getCurrent(0)->getDuration());
    role->getSpinePlayer()->update(0.001f);
    role->getSpinePlayer()->clearTrack(0);
    EXPECT_EQ(role->poseState, 1);
    EXPECT_EQ(role->hurtState, 2);
    EXPECT_FLOAT_EQ(role->getUpDelay, 0.2f);
    g.game.harness.step(7); // 7 frames × 1.5 < 0.2 s
    EXPECT_EQ(role->hurtState, 2);
    // Nine frames make 9 × 1.5 / 60 = 0.225 s, past the delay; seven made only 0.175 s. hurtState
    // then goes from 2, lying, to 3, getting up.
    g.game.harness.step(2);
    EXPECT_EQ(role->hurtState, 3);
    EXPECT_TRUE(role->curSkillInfo->isOfSubType("recover")) << role->curSkillInfo->name;
}

// This body has no skeleton, so no animation end could ever finish its skill. The skill has to
// finish inside the call, or the body would stay busy for good. It is still recorded as the
// current skill.
TEST(SkillStart, ASkillWithoutAnAnimationFinishesAtOnce) {
    ActionGame g;
    MatchstickPlayer* body = MatchstickPlayer::createPlayerForData("role_soldier_0002", 1);
    ASSERT_EQ(body->getSpinePlayer(), nullptr);
    body->setDelegate(&g.delegate);
    execute(body);
    EXPECT_FALSE(body->getBusying());
    EXPECT_EQ(body->getActState(), MatchstickPlayer::MotionNone);
    EXPECT_TRUE(body->curSkillInfo->getFinished());
    EXPECT_EQ(body->curSkillInfo->name, kSkill);
    // Nothing to show and nothing to divide by.
    body->poseSkillIds.clear();
    body->attackSkillIds.clear();
    body->TakePerformShows(1);
    body->TakePerformShows(3);
    EXPECT_TRUE(body->performing);
}

// A hurt without any animation ends at once too: a living body gets up later, a dead one is reported dead.
TEST(SkillStart, AHurtWithoutAnAnimationEndsAtOnce) {
    // Both bodies in this test report to the same delegate, so its counters run on: the first
    // death brings willDie and didDie to 1, the guarding body's death to 2.
    ActionGame g;
    MatchstickPlayer* body = MatchstickPlayer::createPlayerForData("role_soldier_0002", 1);
    body->setDelegate(&g.delegate);
    body->setCurHP(1.f);
    body->playNormalhurt(nullptr, nullptr, false);
    EXPECT_FALSE(body->getBusying());
    EXPECT_FALSE(body->getHurting());
    EXPECT_EQ(body->hurtState, 2);
    EXPECT_EQ(g.delegate.roundCodes, std::vector<int>{0});

    body->setCurHP(0.f);
    body->lastPhaseHit = true;
    body->playNormalhurt(nullptr, nullptr, false);
    EXPECT_TRUE(body->getDead());
    EXPECT_FALSE(body->getBusying());
    EXPECT_EQ(g.delegate.willDie, 1);
    EXPECT_EQ(g.delegate.didDie, 1);
    EXPECT_EQ(g.delegate.roundCodes.size(), 1u);

    // A guarded blow that leaves a standing body without HP: dying, then dead at once.
    MatchstickPlayer* guard = MatchstickPlayer::createPlayerForData("role_soldier_0002", 1);
    guard->setDelegate(&g.delegate);
    guard->setCurHP(0.f);
    guard->playDefendingHurt();
    EXPECT_TRUE(guard->getToBeDead());
    EXPECT_EQ(g.delegate.willDie, 2);
    EXPECT_EQ(g.delegate.didDie, 2);
}

// A time of zero freezes nothing. A negative time stands for a default freeze of about 3 s: it
// still holds after 2.95 s and is over after 3.05 s, counted in frame time and not on the
// fighter's faster clock.
TEST(SkillStart, FreezingAndSlowingOneFighter) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1);
    role->pauseForTime(0.f);
    EXPECT_FLOAT_EQ(role->getTimeScale(), 1.f);
    role->pauseForTime(-1.f);
    EXPECT_FLOAT_EQ(role->getSpinePlayer()->getTimeScale(), 0.f);
    g.game.harness.stepSeconds(2.95);
    EXPECT_FLOAT_EQ(role->getTimeScale(), 0.f);
    g.game.harness.stepSeconds(0.1);
    EXPECT_FLOAT_EQ(role->getTimeScale(), 1.f);
    // The skeleton returns to baseTimeScale, not to 1. Its speed is the fighter's time scale
    // multiplied by that base, as the half speed below shows too.
    EXPECT_FLOAT_EQ(role->getSpinePlayer()->getTimeScale(), role->baseTimeScale);
    role->slowlyActionForTime(0.5f, 1.f);
    EXPECT_FLOAT_EQ(role->getSpinePlayer()->getTimeScale(), role->baseTimeScale * 0.5f);
    g.game.harness.stepSeconds(1.05);
    EXPECT_FLOAT_EQ(role->getSpinePlayer()->getTimeScale(), role->baseTimeScale);
}

TEST(SkillStart, PerformShowsPlayPosesOrAttacksBackToBack) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1);
    ASSERT_FALSE(role->poseSkillIds.empty());
    role->TakePerformShows(1);
    EXPECT_TRUE(role->getShowMode());
    EXPECT_FLOAT_EQ(role->getSpinePlayer()->getDefaultMix(), 0.f);
    const std::string first = role->getSpinePlayer()->getCurrent(0)->getAnimationName();
    bool isPose = false;
    for (const std::string& id : role->poseSkillIds)
        isPose = isPose || GM::GameManager::sharedManager()->chName(id) == first;
    EXPECT_TRUE(isPose) << first;

    role->TakePerformShows(3);
    // Walks the chain from the playing entry. Exactly 3 also shows that the pose from the first
    // call was replaced: a chain appended to it would count 4.
    int queued = 0;
    for (skeleton::TrackEntry* e = role->getSpinePlayer()->getCurrent(0); e; e = e->getNext())
        ++queued;
    EXPECT_EQ(queued, 3);
}

TEST(SkillStart, RandomSkillsOfASubtypeAndTheReadyPoseHonourTheBook) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1);
    std::vector<SkillInfo*> ready = role->getSkillInfoArrayWithSubType("readySkill");
    ASSERT_GE(ready.size(), 2u);
    // The pose now asks for a book category the fighter does not have, so no roll may pick it. At
    // least two ready poses are needed, or nothing would be left to choose.
    ready.front()->requiredSkillBookCategoryArray = {"not_this_book"};
    for (uint32_t roll = 0; roll < 4; ++roll) {
        engine::Random::script({roll});
        EXPECT_NE(role->getOneRandomSkillInfoWithSubType("readySkill", false, -1), ready.front());
    }
    EXPECT_EQ(role->getOneRandomSkillInfoWithSubType("recover", false, 0), nullptr) << "recover starts lying";
    EXPECT_NE(role->getOneRandomSkillInfoWithSubType("recover", false, 1), nullptr);
    EXPECT_EQ(role->showSkillAnimOfSubType("noSuchSubtype", false, -1), nullptr);

    // Leftovers of a guard and a fall are set by hand to show that the ready pose starts the
    // fighter afresh: guard, pose and hurt state must all be cleared by it.
    role->defendingParts[MatchstickPlayer::HitPartBody] = 1;
    role->defendingByEvent = true;
    role->poseState = 2;
    role->hurtState = 3;
    role->showReadySkillAnim();
    EXPECT_TRUE(role->defendingParts.empty());
    EXPECT_FALSE(role->defendingByEvent);
    EXPECT_EQ(role->poseState, 0);
    EXPECT_EQ(role->hurtState, 0);
    EXPECT_EQ(role->getActState(), MatchstickPlayer::MotionReady);
    EXPECT_TRUE(role->curSkillInfo->isOfSubType("readySkill"));
}

// The scripted roll sends each case down a fixed branch. The player's fighter holds a start pose
// even on a roll of 99; the others go by the roll, 5 for a held start pose and 70 for the entrance
// pose.
TEST(SkillStart, EntrancesByRule) {
    struct Case {
        const char* name;
        bool mainRole;
        uint32_t roll;
        const char* subtype; // what plays
        bool frozen;
    };
    const Case cases[] = {
        {"the player's fighter holds a start pose", true, 99, "startPose", true},
        {"a low roll holds a start pose for 1 s", false, 5, "startPose", true},
        {"otherwise the entrance pose", false, 70, "entrancePose", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionGame g;
        g.fightLevel("normal");
        MatchstickPlayer* role = g.addRole(900.f, 1, true, c.mainRole);
        engine::Random::script({c.roll});
        role->showEnterBattleAnim();
        const std::string playing = role->getSpinePlayer()->getCurrent(0)->getAnimationName();
        SkillInfo* skill = role->getOneSkillInfoWithSkillId(playing);
        ASSERT_NE(skill, nullptr) << playing;
        EXPECT_TRUE(skill->isOfSubType(c.subtype));
        // A held pose is a time scale of 0, and the entrance is not done until the hold is over.
        // An entrance pose counts as done at once, while its animation is still on the track.
        EXPECT_EQ(role->getTimeScale() == 0.f, c.frozen);
        EXPECT_EQ(role->entranceDone, !c.frozen) << playing;
        ASSERT_TRUE(g.frameUntil([&] { return role->entranceDone; }, 300));
    }
}

// A middle roll runs the fighter up to its opponent by a follow task and stops it there; without an opponent
// it plays its entrance pose instead.
TEST(SkillStart, AnEntranceRunsUpToTheOpponentAndStops) {
    ActionGame g;
    g.fightLevel("normal");
    MatchstickPlayer* enemy = g.addRole(1000.f, 2);
    MatchstickPlayer* role = g.addRole(900.f, 1);
    role->curTarget = enemy;
    engine::Random::script({25, 150}); // the rule's roll, then the follow distance 800 + 150
    role->showEnterBattleAnim();
    ASSERT_EQ(role->taskQueue.size(), 1u);
    auto* run = dynamic_cast<RoleTaskFollow*>(role->taskQueue.at(0));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(static_cast<engine::Node*>(run->followed), enemy);
    EXPECT_FLOAT_EQ(run->distance, 950.f);
    EXPECT_FLOAT_EQ(run->tolerance, 55.f);
    // The fighter stands only 100 from its opponent while the task asks for 950. noBackingOff
    // keeps it from retreating to that distance, and without keepFollowing the task ends once the
    // distance is met.
    EXPECT_FALSE(run->keepFollowing);
    EXPECT_TRUE(run->noBackingOff);
    EXPECT_FALSE(role->entranceDone);

    role->doTaskIfNeeded(1.f / 60.f); // already within the distance: it stops at once
    EXPECT_TRUE(role->entranceDone);
    EXPECT_TRUE(role->taskQueue.empty());
    const std::string playing = role->getSpinePlayer()->getCurrent(0)->getAnimationName();
    SkillInfo* stop = role->getOneSkillInfoWithSkillId(playing);
    ASSERT_NE(stop, nullptr) << playing;
    EXPECT_TRUE(stop->isOfSubType("runStop"));

    MatchstickPlayer* alone = g.addRole(900.f, 1);
    engine::Random::script({25});
    alone->showEnterBattleAnim();
    EXPECT_TRUE(alone->taskQueue.empty());
    EXPECT_TRUE(alone->entranceDone) << "no opponent: the entrance pose";
}

TEST(SkillStart, TheHitPositionMarkerPulsesUntilHidden) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1);
    role->showHitPosHint(engine::Vec2(10.f, 120.f));
    EXPECT_TRUE(role->hitPosHint->isVisible());
    EXPECT_EQ(role->hitPosHint->getPosition(), engine::Vec2(10.f, 120.f));
    g.game.harness.stepSeconds(0.5);
    EXPECT_NEAR(role->hitPosHint->getScale(), 1.5f, 0.05f);
    // Hiding must also stop the pulse, which would otherwise go on running on the invisible
    // marker.
    role->hideHitPosHint();
    EXPECT_FALSE(role->hitPosHint->isVisible());
    EXPECT_EQ(role->hitPosHint->getNumberOfRunningActions(), 0u);
}

} // namespace
