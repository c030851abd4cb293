// A fighter's reaction to a resolved blow: the contest of priorities, guarded blows without an animation,
// balance and knock-ups, the lying limit, the hurt animation that fits the blow, getting up, guarding,
// death by the death animation or by blinking out, and the win pose.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "engine/Random.h"
#include "fighter/BoneInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillBookInfo.h"

namespace {

using fighter_test::ActionGame;
using Part = MatchstickPlayer::HitPart;

// Two fighters 100 units apart on opposing sides, with the hit result written into the victim by
// hand. The defaults let a blow through, so each test switches on only the condition that it wants
// to see resist.
struct Exchange {
    ActionGame g;
    MatchstickPlayer* attacker;
    MatchstickPlayer* victim;
    std::unique_ptr<SkillInfo> blowSkill = std::make_unique<SkillInfo>();

    explicit Exchange(bool victimIsMain = false) {
        attacker = g.addRole(900.f, 1);
        victim = g.addRole(1000.f, 2, true, victimIsMain);
        blowSkill->initWithSkillId("skill_0301");
        // The blow takes its part, damage and flags from the victim's lastHitInfo and not from
        // arguments, so a test edits this struct before calling blow().
        victim->lastHitInfo.hitPart = Part::HitPartBody;
        victim->lastHitInfo.damage = 1.f;
        // A current skill with no priority and no unstoppable flag has nothing to set against the
        // blow. Without these resets the outcome would depend on whatever skill the fighter was
        // created with.
        victim->curSkillInfo->priority = 0.f;
        victim->curSkillInfo->type = 0;
        victim->curSkillInfo->unstoppable = false;
        victim->curSkillInfo->needPerform = false;
        // hurt() reads only the action state, so it must start as something other than MotionHurt
        // for a true result to mean that this blow caused it.
        victim->setActState(MatchstickPlayer::MotionNone);
    }
    // Without a skill both pointers go in as null, which is the form the tests call an item's
    // blow.
    void blow(bool withSkill = true) {
        victim->playNormalhurt(withSkill ? blowSkill.get() : nullptr, withSkill ? attacker : nullptr, false);
    }
    bool hurt() const { return victim->getActState() == MatchstickPlayer::MotionHurt; }
};

TEST(HurtReaction, TheContestOfPriorities) {
    struct Case {
        const char* name;
        float own;
        bool ownUnstoppable;
        float blowPriority; // of a pose-type skill: no level bonus
        bool itemBlow, counterHit, attackerOverpowered, ownOverpowered;
        // The scripted answer to the chance draw. The plain unstoppable case uses 99 to show that
        // no luck is involved there, while an excess of 400 already fails from 82 up.
        uint32_t roll;
        bool hurt;
    };
    const Case cases[] = {
        {"equal skills", 0.f, false, 0.f, false, false, false, false, 0, true},
        {"an unstoppable skill shrugs off a plain blow", 0.f, true, 0.f, false, false, false, false, 99,
         false},
        {"an item's blow beats it", 0.f, true, 0.f, true, false, false, false, 0, true},
        {"a counter hit beats it", 0.f, true, 0.f, false, true, false, false, 0, true},
        {"excess 400: a roll of 81 is within 82 %", 400.f, false, 0.f, false, false, false, false, 81, false},
        {"excess 400: a roll of 82 is not", 400.f, false, 0.f, false, false, false, false, 82, true},
        {"an excess of 300 is not enough", 300.f, false, 0.f, false, false, false, false, 0, true},
        {"an attack that already lost is resisted", 0.f, false, 5000.f, false, false, true, false, 0, false},
        {"a fighter whose own attack lost has no contest", 0.f, true, 0.f, false, false, false, true, 0,
         true},
    };
    for (const Case& c : cases) {
        // The trace names the table row in a failure message, since all rows share the same
        // assertions.
        SCOPED_TRACE(c.name);
        Exchange x;
        x.victim->curSkillInfo->priority = c.own;
        x.victim->curSkillInfo->unstoppable = c.ownUnstoppable;
        x.victim->curSkillInfo->setFinished(false);
        x.victim->attackOverpowered = c.ownOverpowered;
        // Type 0 keeps the level bonus out, so the excess is simply own minus blowPriority: 400 -
        // 0 = 400 in the two rows around the 82 % limit.
        x.blowSkill->type = 0;
        x.blowSkill->priority = c.blowPriority;
        x.victim->lastHitInfo.isCounterHit = c.counterHit;
        x.attacker->attackOverpowered = c.attackerOverpowered;
        // Scripted right before the blow, so that draws made while the fighters are being built
        // cannot use up the roll.
        engine::Random::script({c.roll});
        x.blow(!c.itemBlow);
        EXPECT_EQ(x.hurt(), c.hurt);
        // Resisting spares the fighter the hurt animation but not the damage: one HP change is
        // reported whichever side wins.
        EXPECT_EQ(x.g.delegate.hpChanges, 1);
        // Winning the contest marks the attacker's own attack as overpowered. The row that sets
        // this flag beforehand is left out, because the check would pass there without proving
        // anything.
        if (!c.hurt && !c.attackerOverpowered) {
            EXPECT_TRUE(x.attacker->attackOverpowered);
        }
    }
}

TEST(HurtReaction, GuardedWeaponAndCounteredBlowsPlayNoHurt) {
    struct Case {
        const char* name;
        // Runs on a fresh Exchange just before the blow, so each row changes only what it needs
        // from the defaults.
        std::function<void(Exchange&)> setup;
        bool hurt;
    };
    const Case cases[] = {
        {"guarded", [](Exchange& x) { x.victim->lastHitInfo.isGuarded = true; }, false},
        {"guard broken",
         [](Exchange& x) { x.victim->lastHitInfo.isGuarded = x.victim->lastHitInfo.isGuardBroken = true; },
         true},
        {"on the weapon", [](Exchange& x) { x.victim->lastHitInfo.hitPart = Part::HitPartWeapon; }, false},
        {"countering this attacker",
         [](Exchange& x) {
             // The row sets both the counter flag and the target, because the counter it describes
             // is one aimed at the very fighter who strikes.
             x.victim->curSkillInfo->isCounter = true;
             x.victim->curSkillInfo->target = x.attacker;
         },
         false},
        {"committed to an attack, the resisting fighter is hurt after all",
         [](Exchange& x) {
             // Unstoppable alone would shrug off this plain blow, as the contest test shows with a
             // type 0 skill. Here the type, needPerform and the attack phase frames turn the
             // result round.
             x.victim->curSkillInfo->unstoppable = true;
             x.victim->curSkillInfo->type = 1;
             x.victim->curSkillInfo->needPerform = true;
             x.victim->attackPhaseFrames = 6;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exchange x;
        c.setup(x);
        x.blow();
        EXPECT_EQ(x.hurt(), c.hurt);
        EXPECT_EQ(x.g.delegate.hpChanges, 1);
        EXPECT_EQ(x.g.delegate.willDie, 0);
    }
    // A blow during an unstoppable hurt that takes the last HP: the guard hurt of a dying fighter.
    Exchange x;
    // Makes a hurt the current skill, so that the blow arrives while the victim is already being
    // hurt.
    x.victim->curSkillInfo->initWithSkillId("skill_0042");
    x.victim->curSkillInfo->unstoppable = true;
    // HP is emptied by hand, so the blow finds a fighter with nothing left, however small its
    // damage of 1.
    x.victim->setCurHP(0.f);
    x.blow();
    // The fighter is only marked as about to die here. willDie is reported within the blow itself,
    // didDie some frames later, once the guard hurt has had time to play.
    EXPECT_TRUE(x.victim->getToBeDead());
    EXPECT_EQ(x.g.delegate.willDie, 1);
    EXPECT_EQ(x.victim->getSpinePlayer()->getCurrent(0)->getAnimationName(),
              GM::GameManager::sharedManager()->chName("skill_0043"));
    ASSERT_TRUE(x.g.frameUntil([&] { return x.g.delegate.didDie == 1; }, 120));
}

TEST(HurtReaction, OneBookEndsThePlayersHurtsByTime) {
    Exchange x(true);
    // The rule hangs on the id of the fighter's skill book, so it is put in place before the hurt
    // begins.
    x.victim->getSkillBook()->id = "whole_book_0008_2";
    x.victim->hurtAction("skill_0042");
    // The hurt's cast time (0.5 s) on the fighter's clock, which runs at 1.5 × the frame's.
    EXPECT_FLOAT_EQ(x.victim->getWaitHurt(), 0.5f);
    EXPECT_EQ(x.victim->hurtState, 1);
    // The wait of 0.5 s lasts 0.5 / 1.5 = 0.33 s of frames, or 20 frames at 60 a second. After 19
    // steps 0.475 s have passed, after two more 0.525 s.
    x.g.game.harness.step(19);
    EXPECT_TRUE(x.g.delegate.roundCodes.empty());
    x.g.game.harness.step(2);
    EXPECT_EQ(x.g.delegate.roundCodes, std::vector<int>{0});
    // hurtState is 1 during the hurt and 3 while getting up; it returns to 0 when the recovery is
    // over.
    EXPECT_EQ(x.victim->hurtState, 3) << "standing, it gets up in the same step";
    EXPECT_FALSE(x.victim->getHurting());
}

TEST(HurtReaction, BalanceResistsKnockUpsUntilItIsGone) {
    Exchange x;
    // Two hurts alike but for their bonus effect; the bonus decides between them.
    SkillInfo* plain = x.victim->getOneSkillInfoWithSkillId("skill_0042");
    SkillInfo* knock = x.victim->getOneSkillInfoWithSkillId("skill_0103");
    for (SkillInfo* s : {plain, knock}) {
        // No listed part and both a front and a back angle leave part and angle without a say
        // between the two hurts.
        s->getHitPartArray.clear();
        s->getHitAngleArray = {0.f, 180.f};
    }
    knock->getHitBonusEffect = "knockUp";
    // Replaces the fighter's own list, so that no third hurt can win the choice.
    x.victim->hurtSkillInfos = {plain, knock};
    // A precondition of the test: if the starting poses differed by 200 or more, the pose term
    // could outweigh the bonus and the animation would no longer tell whether the knock-up was
    // resisted.
    ASSERT_LT(
        std::fabs(x.victim->getSkelAnimDiffScore(plain, 10) - x.victim->getSkelAnimDiffScore(knock, 10)),
        200.f);
    auto playing = [&] { return x.victim->getSpinePlayer()->getCurrent(0)->getAnimationName(); };

    // A reference and not a copy, so the edits below reach the next blow.
    HitInfoStruct& hit = x.victim->lastHitInfo;
    hit.bonusEffect = "knockUp";
    hit.damage = 5.f;
    x.victim->balance = 250.f;
    x.blow();
    // A knock-up takes 150 and the blow itself another 50: 250 - 150 - 50 = 50. Balance is left
    // over, so the plain hurt plays.
    EXPECT_FLOAT_EQ(x.victim->balance, 50.f);
    EXPECT_EQ(playing(), GM::GameManager::sharedManager()->chName("skill_0042"))
        << "the knock-up was resisted";
    x.blow();
    // The same blow would take 200 from the remaining 50. Balance stops at 0 instead of going
    // negative, and the knock-up now gets through.
    EXPECT_FLOAT_EQ(x.victim->balance, 0.f);
    EXPECT_EQ(playing(), GM::GameManager::sharedManager()->chName("skill_0103"));

    // An item's blow takes 300 more; a value of its own replaces the bonus's 150 / 100.
    x.victim->balance = 1000.f;
    // Without a bonus effect the loss falls from 150 to 100.
    hit.bonusEffect.clear();
    x.blow(false);
    EXPECT_FLOAT_EQ(x.victim->balance, 1000.f - 100.f - 300.f - 50.f);
    hit.bonusEffectValue = 20.f;
    x.blow();
    // Starts from the 550 left by the item's blow: the value of 20 stands in for the 100, which
    // leaves 480.
    EXPECT_FLOAT_EQ(x.victim->balance, 550.f - 20.f - 50.f);
}

TEST(HurtReaction, ALyingFighterTakesANewHurtFromTwoBlowsInItsLife) {
    Exchange x;
    // Lying is expressed through the current skill: a hurt that ends in pose 1. A blow can replace
    // both skill and state, so this has to be set up again before each one.
    auto lie = [&] {
        x.victim->curSkillInfo->type = MatchstickPlayer::SkillTypeHurt;
        x.victim->curSkillInfo->poseWhenSkillEnd = 1;
        x.victim->curSkillInfo->needPerform = true;
        x.victim->curSkillInfo->unstoppable = false;
        // Clears the MotionHurt of the previous round, which would otherwise make hurt() true even
        // when the new blow was refused.
        x.victim->setActState(MatchstickPlayer::MotionNone);
    };
    lie();
    x.blow(false);
    EXPECT_FALSE(x.hurt()) << "an item's blow on a lying fighter is taken as a guard hurt";
    for (int i = 1; i <= 3; ++i) {
        lie();
        x.blow();
        // The item's blow above did not use up the limit: the first two blows with a skill still
        // hurt, and the third is refused.
        EXPECT_EQ(x.hurt(), i <= 2) << i;
    }
    // The refused blow is not counted, so the counter stays at 2. Lying down again does not reset
    // it.
    EXPECT_EQ(x.victim->lyingHitCount, 2);
}

TEST(HurtReaction, TheHurtAnimationFitsPartAngleAndBonus) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1);
    auto skill = [](std::vector<int32_t> parts, std::vector<float> angles, const char* bonus,
                    int poseEnd = 0) {
        auto s = std::make_unique<SkillInfo>();
        // All candidates carry the same skill id, so their pose terms are equal and only part,
        // angle, bonus and end pose can decide.
        s->initWithSkillId("skill_0042");
        s->getHitPartArray = std::move(parts);
        s->getHitAngleArray = std::move(angles);
        s->getHitBonusEffect = bonus;
        s->poseWhenSkillEnd = poseEnd;
        return s;
    };
    struct Case {
        const char* name;
        std::unique_ptr<SkillInfo> first, second;
        int hitPart;
        float angle;
        const char* bonus;
        bool dead;
        // Index into the list of first and second.
        int winner;
    };
    // In the first row part 2 is 1 away from the hit part and part 5 is 4 away. From behind, 180
    // is 10 away from 170, while 90 is 80 away. In the last row the second hurt fits the angle
    // worse but wins, being the one that ends lying.
    Case cases[] = {
        {"nearer part", skill({2}, {0.f}, ""), skill({5}, {0.f}, ""), 1, 0.f, "", false, 0},
        {"part 0 matches any part", skill({2}, {0.f}, ""), skill({0}, {0.f}, ""), 1, 0.f, "", false, 1},
        {"a blow from behind wants a back angle", skill({}, {30.f, 90.f}, ""), skill({}, {120.f, 180.f}, ""),
         1, 170.f, "", false, 1},
        {"\"stand\" prefers no bonus", skill({}, {0.f}, ""), skill({}, {0.f}, "knockUp"), 1, 0.f, "stand",
         false, 0},
        {"a matching bonus", skill({}, {0.f}, ""), skill({}, {0.f}, "knockUp"), 1, 0.f, "knockUp", false, 1},
        {"the dead only fall", skill({}, {0.f}, ""), skill({}, {90.f}, "", 1), 1, 0.f, "", true, 1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fighter serves all rows, so the flag is set for each, false included.
        role->setDead(c.dead);
        HitInfoStruct hit;
        hit.hitPart = c.hitPart;
        hit.atkAngle = c.angle;
        std::vector<SkillInfo*> list = {c.first.get(), c.second.get()};
        EXPECT_EQ(role->getCandidateSkillInfoForHitEffect(list, hit, c.bonus), list[c.winner]);
    }
    // The last row left the fighter dead, and the checks below are about a living one.
    role->setDead(false);
    // Equal scores: a random one of them.
    auto a = skill({}, {0.f}, ""), b = skill({}, {0.f}, "");
    std::vector<SkillInfo*> tied = {a.get(), b.get()};
    for (uint32_t roll : {0u, 1u, 2u, 3u}) {
        engine::Random::script({roll});
        // The draw picks by remainder: with two tied hurts a roll of 3 gives index 1.
        EXPECT_EQ(role->getCandidateSkillInfoForHitEffect(tied, HitInfoStruct{}, ""), tied[roll % 2]);
    }
    // An empty list yields null and not a default hurt, so a caller must be ready for it.
    EXPECT_EQ(role->getCandidateSkillInfoForHitEffect({}, HitInfoStruct{}, ""), nullptr);

    // The pose term: from the ready pose, a hurt that starts standing fits better than one that starts lying.
    role->showReadySkillAnim();
    // A step of zero time brings the skeleton into the ready pose without moving the animation on;
    // the score is measured against that pose.
    role->getSpinePlayer()->update(0.f);
    auto standing = skill({}, {0.f}, "");
    auto lying = skill({}, {0.f}, "");
    lying->name = "skill_0196";
    EXPECT_LT(role->getSkelAnimDiffScore(standing.get(), 10) + 100.f,
              role->getSkelAnimDiffScore(lying.get(), 10));
    // The worse fit comes first, so simply taking the head of the list would fail here.
    std::vector<SkillInfo*> byPose = {lying.get(), standing.get()};
    EXPECT_EQ(role->getCandidateSkillInfoForHitEffect(byPose, HitInfoStruct{}, ""), standing.get());
}

TEST(HurtReaction, GettingUpWithADodgeAGuardOrAStrikeByChance) {
    struct Case {
        std::vector<uint32_t> rolls;
        const char* subtype;
    };
    // Each option has its own draw, in the order dodge, guard, strike, and the first success ends
    // the drawing. With 60, 40, 5 the dodge and the guard fail and the strike succeeds; if all
    // three fail, the plain recovery is left.
    const Case cases[] = {
        {{10}, "recoverAndDodge"},
        {{60, 20}, "recoverAndDefend"},
        {{60, 40, 5}, "recoverAndHit"},
        {{60, 40, 50}, "recover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtype);
        ActionGame g;
        MatchstickPlayer* role = g.addRole(900.f, 1);
        g.addRole(1150.f, 2);
        // Pose 1 is lying. Left at standing, the fighter would take the ready pose, as the end of
        // this test shows.
        role->poseState = 1;
        engine::Random::script(c.rolls);
        role->recoverFromHit(false);
        EXPECT_EQ(role->hurtState, 3);
        EXPECT_TRUE(role->curSkillInfo->isOfSubType(c.subtype)) << role->curSkillInfo->name;
        // The recovery has to run to its end: only then is hurtState back at 0 and the pose at
        // standing.
        ASSERT_TRUE(g.frameUntil([&] { return role->hurtState == 0; }, 120));
        EXPECT_EQ(role->poseState, 0);
    }
    // Standing up from standing is the ready pose.
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1);
    role->recoverFromHit(false);
    EXPECT_EQ(role->hurtState, 3);
    EXPECT_EQ(role->getActState(), MatchstickPlayer::MotionReady);
}

TEST(HurtReaction, GuardingStartsAndEndsOnce) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1);
    role->playDefenseBegin(2);
    EXPECT_TRUE(role->getDefending());
    EXPECT_EQ(role->guardKind, 2);
    // Kept to compare by identity: starting the block animation again would put a different entry
    // on the track.
    skeleton::TrackEntry* block = role->getSpinePlayer()->getCurrent(0);
    ASSERT_TRUE(role->curSkillInfo->isOfSubType("blockDown"));
    role->playDefenseBegin(2);
    EXPECT_EQ(role->getSpinePlayer()->getCurrent(0), block) << "no second block down";
    // Gives the end of the guard a defended part to clear, so the empty check below means
    // something.
    role->startDefendingOfPart(Part::HitPartBody, nullptr);
    role->playDefenseEnd(false);
    EXPECT_FALSE(role->getDefending());
    EXPECT_EQ(role->guardKind, 0);
    EXPECT_TRUE(role->defendingParts.empty());
    // Ending a guard that is already over must do no harm: the next one still has to start
    // normally.
    role->playDefenseEnd(false);
    role->playDefenseAccordingToTouchPos();
    EXPECT_EQ(role->guardKind, 1);
}

TEST(HurtReaction, DeathByTheDeathAnimationOrByBlinkingOut) {
    struct Case {
        const char* name;
        // 0 gives 0, below 30; 0x7fffffff gives just under 100, so the fighter blinks out.
        uint32_t roll; // rand() / 2^31 × 100 below 30 plays the death animation
        bool keepBody;
    };
    const Case cases[] = {
        {"death animation", 0u, false},
        {"blink out", 0x7fffffffu, false},
        {"the player's fighter stays", 0x7fffffffu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exchange x;
        MatchstickPlayer* v = x.victim;
        v->keepBody = c.keepBody;
        v->setCurHP(0.f);
        v->lastPhaseHit = true;
        x.blow();
        // Unlike the guard hurt of a dying fighter, this blow makes the victim dead at once;
        // didDie still waits for the hurt.
        EXPECT_TRUE(v->getDead());
        EXPECT_EQ(x.g.delegate.willDie, 1);
        // The hurt's sounds draw too: every draw until the end answers the roll.
        engine::Random::script(std::vector<uint32_t>(8, c.roll));
        ASSERT_TRUE(x.g.frameUntil([&] { return x.g.delegate.didDie == 1; }, 240));
        EXPECT_TRUE(x.g.delegate.roundCodes.empty()) << "a dead fighter's hurt ends no round";
        const bool deathAnim = c.roll == 0u;
        if (deathAnim) {
            // The death skill waits 0.6 s of the fighter's clock: 0.4 s of frames at 1.5 ×.
            ASSERT_NE(v->pendingStateSkill, nullptr);
            // 0.35 s of frames are 0.525 s on the fighter's clock, short of 0.6. The next 0.1 s
            // bring it to 0.675 and the waiting skill starts.
            x.g.frames(0.35);
            EXPECT_NE(v->pendingStateSkill, nullptr);
            x.g.frames(0.1);
            EXPECT_EQ(v->pendingStateSkill, nullptr);
            EXPECT_TRUE(v->curSkillInfo->isOfSubType("roleDie"));
            ASSERT_TRUE(x.g.frameUntil([&] { return v->dismissScheduled; }, 120));
        }
        // Set for the fighter that stays as well, so this flag alone does not mean that the body
        // will leave.
        EXPECT_TRUE(v->dismissScheduled);
        // The death animation ends in the blink-out too; only keepBody prevents it.
        EXPECT_EQ(v->getActState() == MatchstickPlayer::MotionBlinkOut, !c.keepBody);
        // The blink-out runs on the frame's clock: 2 s, then 1.5 s of blinking, then the fighter leaves.
        x.g.frames(3.4);
        // The two phases add up to 3.5 s, so the checks at 3.4 and 3.6 s enclose the moment of
        // leaving.
        EXPECT_NE(v->getParent(), nullptr);
        x.g.frames(0.2);
        EXPECT_EQ(v->getParent() == nullptr, !c.keepBody);
    }
}

TEST(HurtReaction, TheWinPoseTurnsTheCameraAndSlowsTheBattle) {
    for (bool mainRole : {true, false}) {
        SCOPED_TRACE(mainRole ? "player's fighter" : "another fighter");
        ActionGame g;
        MatchstickPlayer* role = g.addRole(900.f, 1, true, mainRole);
        role->showWinPose();
        EXPECT_TRUE(g.delegate.cameraTypes.empty()) << "the pose waits for the ready pose's loop";
        ASSERT_TRUE(g.frameUntil([&] { return !g.delegate.cameraTypes.empty(); }, 120));
        EXPECT_EQ(g.delegate.cameraTypes.front(),
                  mainRole ? CameraCenterAheadOfMain : CameraCenterMainTarget);
        // Exactly one slow motion per win pose; a second request would change the battle's speed
        // again.
        ASSERT_EQ(g.delegate.slowMotions.size(), 1u);
        const auto& s = g.delegate.slowMotions.front();
        EXPECT_FALSE(s.rateLimited);
        EXPECT_EQ((std::vector<float>{s.a, s.b, s.c, s.d, s.e}),
                  (std::vector<float>{0.8f, 0.05f, 1.f, 1.f, 1.f}));
        bool isPose = false;
        // Any of the fighter's pose skills is accepted, so the test does not depend on which one
        // was picked.
        for (const std::string& id : role->poseSkillIds)
            isPose = isPose || role->curSkillInfo->name == id;
        EXPECT_TRUE(isPose) << role->curSkillInfo->name;
    }
}

} // namespace
