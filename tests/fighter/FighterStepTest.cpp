// The fighter's own per-frame step: a frozen skeleton steps nothing, the root motion's jump filters, the push
// between two opponents, the stamina states and their marker, a velocity that never turns NaN, the dying
// countdown on the fighter's clock and what a beaten fighter drops.
#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "engine/Random.h"
#include "records/BattleRoleInfo.h"
#include "records/GameItemInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

using fighter_test::ActionGame;

TEST(FighterStep, AFrozenSkeletonAdvancesNoTimer) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(1000.f, 1);
    role->comboCount = 1;
    role->comboTimer = 0.f;
    role->setCDInterval(2.f);
    role->setTimeScale(0.f);
    g.frames(1.0);
    EXPECT_FLOAT_EQ(role->comboTimer, 0.f);
    EXPECT_FLOAT_EQ(role->getCDInterval(), 2.f);

    // At the base speed (1.5) a second of frames is 1.5 s of the fighter's clock.
    role->setTimeScale(1.f);
    g.frames(1.0);
    EXPECT_NEAR(role->comboTimer, 1.5f, 0.05f);
    EXPECT_NEAR(role->getCDInterval(), 0.5f, 0.05f);
}

TEST(FighterStep, ARootJumpOfMoreThan200InOneFrameIsIgnored) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(1000.f, 1);
    g.frame();
    const float scaleX = role->getSpinePlayer()->getScaleX();
    struct Case {
        float dx;
        bool followed;
    } cases[] = {{250.f, false}, {150.f, true}, {-210.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        role->lastRootX = role->getRoleRootPos().x - c.dx;
        const float before = role->getPositionX();
        g.frame();
        const float moved = role->getPositionX() - before;
        EXPECT_NEAR(moved, c.followed ? c.dx * scaleX : 0.f, 20.f);
    }
}

// While the stair jump's filter is on, a vertical root step faster than 5000 a second is dropped, up or down;
// a slower one is followed, and with the filter's one-shot flag it ends the filter.
TEST(FighterStep, TheStairFilterDropsFastVerticalRootStepsEitherWay) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(1000.f, 1);
    role->followRootX = false;
    g.frame();
    const float scaleY = role->getSpinePlayer()->getScaleY();
    struct Case {
        float dy; // in one step: a frame of 1/60 s at the fighter's base speed of 1.5 is 0.025 s
        bool followed;
    } cases[] = {{200.f, false}, {-200.f, false}, {-150.f, false}, {40.f, true}, {-40.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        role->rootJumpFilter = true;
        role->rootJumpFilterOnce = false;
        role->lastRootY = role->getRoleRootPos().y - c.dy;
        const float before = role->getPositionY();
        g.frame();
        EXPECT_NEAR(role->getPositionY() - before, c.followed ? c.dy * scaleY : 0.f, 20.f);
        EXPECT_TRUE(role->rootJumpFilter);
    }
    role->rootJumpFilterOnce = true;
    role->lastRootY = role->getRoleRootPos().y - 10.f;
    g.frame();
    EXPECT_FALSE(role->rootJumpFilter);
    EXPECT_FALSE(role->rootJumpFilterOnce);
}

TEST(FighterStep, RunsAndWalksTravelAndTheirLoopsNeverStepBack) {
    struct Case {
        const char* what;
        void (*start)(MatchstickPlayer*);
        float sign;
    } cases[] = {
        {"run", [](MatchstickPlayer* r) { r->runRight(0.f); }, 1.f},
        {"walk back", [](MatchstickPlayer* r) { r->backFTGWalk(true); }, -1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActionGame g;
        MatchstickPlayer* role = g.addRole(1000.f, 1);
        g.frame();
        c.start(role);
        float last = role->getPositionX();
        for (int f = 0; f < 60; ++f) {
            g.frame();
            const float now = role->getPositionX();
            EXPECT_GE((now - last) * c.sign, -0.01f) << "frame " << f;
            last = now;
        }
        EXPECT_GT((role->getPositionX() - 1000.f) * c.sign, 150.f);
    }
}

TEST(FighterStep, TwoFightersRunningAtEachOtherStopAtTheContactDistance) {
    ActionGame g;
    MatchstickPlayer* a = g.addRole(900.f, 1);
    MatchstickPlayer* b = g.addRole(1100.f, 2);
    a->curTarget = b;
    b->curTarget = a;
    g.frame();
    a->runRight(0.f);
    b->runLeft(0.f);
    ASSERT_EQ(a->getActState(), MatchstickPlayer::MotionRun);
    ASSERT_EQ(b->getActState(), MatchstickPlayer::MotionRun);
    // The root carries both toward each other by 10 a frame (b is mirrored: its root moves the other way).
    auto stride = [&] {
        a->lastRootX = a->getRoleRootPos().x - 10.f;
        b->lastRootX = b->getRoleRootPos().x + 10.f;
        g.frame();
    };
    for (int i = 0; i < 40; ++i)
        stride();
    // A blocked run turns into the guard, and the blocked side stays closed to running for a while.
    EXPECT_EQ(a->getActState(), MatchstickPlayer::MotionReady);
    EXPECT_EQ(b->getActState(), MatchstickPlayer::MotionReady);
    EXPECT_FALSE(a->rightRunAllowed);
    EXPECT_FALSE(b->leftRunAllowed);
    a->runRight(0.f);
    EXPECT_NE(a->getActState(), MatchstickPlayer::MotionRun) << "blocked within the last 30 frames";

    // They met running, each reaching max(0.7 × 60, its half width): the contact is that sum less 20. The
    // guard's larger radius does not push them apart, it only stops them closing in.
    const float met = b->getPositionX() - a->getPositionX();
    EXPECT_GE(met, 2.f * 42.f - 20.f - 1.f);
    EXPECT_LT(met, 2.f * 60.f - 20.f);
    for (int i = 0; i < 20; ++i)
        stride();
    EXPECT_NEAR(b->getPositionX() - a->getPositionX(), met, 1.f) << "pressing on does not close in";
    EXPECT_FALSE(a->rightRunAllowed) << "still touching";
}

TEST(FighterStep, StaminaStatesAndTheLowStaminaMarker) {
    struct Case {
        const char* what;
        float stamina;
        float targetDistance;
        const char* pose; // the low-stamina pose queued, or none
    } cases[] = {
        {"at the exhaustion threshold but above the low-pose one", 15.f, 100.f, nullptr},
        {"below both, target near", 5.f, 100.f, "lowStaminaShort"},
        {"below both, target far", 5.f, 700.f, "lowStamina"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActionGame g;
        MatchstickPlayer* role = g.addRole(1000.f, 1);
        MatchstickPlayer* target = g.addRole(1000.f + c.targetDistance, 2);
        role->curTarget = target;
        engine::Node* marker = engine::Node::create();
        marker->setVisible(false);
        role->addChild(marker);
        role->lowStaminaMarker = marker;
        BattleRoleInfo* info = role->roleInfo;
        info->offensiveStateStartStamina = 50.f;
        info->offensiveStateEndStamina = 20.f;
        info->tiredStamina = 10.f;
        info->staminaRegDelay = 1000.f; // no regeneration while the test looks
        info->staminaRegTimer = 0.f;
        info->stamina = c.stamina;
        role->chosenSkillId.clear();
        g.frame();
        EXPECT_EQ(role->staminaState, 1);
        EXPECT_EQ(marker->isVisible(), c.pose != nullptr);
        if (c.pose) {
            SkillInfo* queued = role->getOneSkillInfoWithSkillId(role->chosenSkillId);
            ASSERT_NE(queued, nullptr) << role->chosenSkillId;
            EXPECT_TRUE(queued->isOfSubType(c.pose)) << queued->name;
            EXPECT_GT(marker->getNumberOfRunningActions(), 0u) << "it blinks for good";
        }
        // Back at the recovery threshold the fighter is fresh again and the marker goes.
        info->stamina = 50.f;
        g.frame();
        EXPECT_EQ(role->staminaState, 2);
        EXPECT_FALSE(marker->isVisible());
        EXPECT_EQ(marker->getNumberOfRunningActions(), 0u);
    }
}

TEST(FighterStep, TheVelocityEstimateNeverBecomesNaN) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(1000.f, 1);
    g.frame();
    role->velocityX = std::numeric_limits<float>::quiet_NaN();
    role->lastPosY = std::numeric_limits<float>::quiet_NaN();
    g.frame();
    EXPECT_FALSE(std::isnan(role->velocityX));
    EXPECT_FALSE(std::isnan(role->velocityY));
    EXPECT_FLOAT_EQ(role->velocityX, 0.f);
}

TEST(FighterStep, DyingLastsThreeSecondsOfTheFightersClock) {
    struct Case {
        const char* what;
        int poseAtEnd; // the current skill's pose when it ends
        uint32_t bit;
        const char* lastReaction; // played when the fighter does not already lie
    } cases[] = {
        {"already lying: the death animation is set up", 1, 0u, nullptr},
        {"standing: a last reaction, first kind", 0, 0u, "skill_0194"},
        {"standing: a last reaction, second kind", 0, 1u, "skill_0195"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActionGame g;
        MatchstickPlayer* role = g.addRole(1000.f, 2);
        g.frame();
        role->curSkillInfo->poseWhenSkillEnd = c.poseAtEnd;
        role->setToBeDead(true);
        role->dyingTime = 0.f;
        // 3 s at the base speed of 1.5 is 2 s of frames.
        g.frames(1.95);
        EXPECT_FALSE(role->getDead());
        engine::Random::script(std::vector<uint32_t>(8, c.bit));
        g.frames(0.1);
        EXPECT_TRUE(role->getDead());
        EXPECT_FALSE(role->getToBeDead());
        if (c.lastReaction) {
            EXPECT_EQ(role->curSkillInfo->name, c.lastReaction);
            EXPECT_EQ(g.delegate.didDie, 0) << "the last reaction reports the death when it ends";
        } else {
            EXPECT_EQ(g.delegate.didDie, 1);
            // The death animation by its roll, or straight to the blink-out.
            EXPECT_TRUE(role->pendingStateSkill ? role->pendingStateSkill->isOfSubType("roleDie")
                                                : role->dismissScheduled);
        }
        engine::Random::script({});
    }
}

TEST(FighterStep, WhatABeatenFighterDrops) {
    struct Case {
        const char* what;
        bool boss;
        bool mainRole;
        uint32_t skinRoll; // random % 100 at most 19 drops the skin
        bool marked;       // the level notes a boss drop (the battle's camera turns to the body)
    } cases[] = {
        {"a boss, skin roll 19", true, false, 19u, true},
        {"a boss, skin roll 20", true, false, 20u, true},
        {"a soldier drops its weapon only", false, false, 0u, false},
        {"the player's fighter drops nothing", false, true, 0u, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActionGame g;
        BattleLevelInfo* level = g.fightLevel("normal");
        MatchstickPlayer* role = g.addRole(1000.f, 2, true, c.mainRole);
        role->setisBoss(c.boss);
        role->dropEquipment = true;
        // The book's own roll (its drop chance) comes first, then the skin's.
        engine::Random::script({99u, c.skinRoll, 99u});
        role->dropEquippedItems();
        engine::Random::script({});
        if (c.mainRole) {
            EXPECT_TRUE(g.delegate.winHolds.empty());
            continue;
        }
        ASSERT_EQ(g.delegate.winHolds.size(), 1u);
        const auto& hold = g.delegate.winHolds.front();
        const bool hasSkin = role->roleInfo->getPossibleDropSkinItemInfo() != nullptr;
        EXPECT_EQ(hold.skin, c.boss && c.skinRoll <= 19 && hasSkin);
        if (!c.boss) {
            EXPECT_FALSE(hold.book || hold.skin);
        } else {
            EXPECT_FALSE(hold.weapon);
        }
        EXPECT_EQ(level->hasDroppedEquippedItems, c.marked);
    }
}

} // namespace
