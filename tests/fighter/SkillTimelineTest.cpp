// A skill's timeline: skeleton events handled entry by entry, the attack window, guards and dodges by part,
// the miss sound, pose changes, the skill broken off when it hits nobody, and the thrown item.
#include <functional>

#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "core/GameGlobals.h"
#include "engine/AudioEngine.h"
#include "engine/GLProgramState.h"
#include "fighter/BoneInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/GameItemInfo.h"

namespace {

using fighter_test::ActionGame;
using fighter_test::entry;
using Part = MatchstickPlayer::HitPart;

constexpr const char* kSkill = "skill_0301";

// Guards and dodges both take their body parts from defParts; defense matters to the first and
// dodge to the second. The entry is taken by value, so the caller's own stays as it was.
EventInfo withParts(EventInfo e, std::vector<std::string> parts, float defense = 0.f, float dodge = 0.f) {
    e.defParts = std::move(parts);
    e.defense = defense;
    e.dodge = dodge;
    return e;
}

// The target is given to the skill and also set as the fighter's curTarget before the attack
// begins. After this call the timeline waits at its start, and a test moves it on with fire.
void run(MatchstickPlayer* role, MatchstickPlayer* target = nullptr) {
    role->prepareToUseSkill(kSkill, target, false);
    role->curTarget = target;
    role->attackAction(false);
}

// The audio engine is one shared instance, so a test compares this count with one taken
// beforehand.
size_t effectsPlayed() {
    return engine::AudioEngine::getInstance()->countOf(engine::AudioEvent::Action::PlayEffect);
}

// A skeleton event only moves the skill on to its next entry; the entry's name decides what
// happens. The steps run as one sequence on one fighter, so a check sees what earlier entries left
// behind: the attack window, for instance, stays open from atkStart until the atkEnd at the end of
// the list.
TEST(SkillTimeline, EachEventHandlesTheNextEntryByItsName) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1);
    MatchstickPlayer* foe = g.addRole(1100.f, 2);

    EventInfo atkStart = entry("atkStart");
    // Bones and parts each get one name that exists and one that does not. Unknown names are
    // skipped: the list holds righthand first and then the bones of the left arm, hence the
    // expected size of 1 plus their number.
    atkStart.atkSkels = {"righthand", "no_such_bone"};
    atkStart.usedParts = {"leftArm", "not_a_part"};
    atkStart.targetSkels = {"head2"};
    atkStart.targetParts = {"body"};
    atkStart.isSilentAtk = true;
    EventInfo pose = entry("changePoseState");
    // The pose is read from the leading number of customData, so "3x" gives 3. The two words below
    // have no number and end at pose 0; "stand" shows this best, as it comes right after the 3.
    pose.customData = "3x";
    EventInfo standPose = entry("changePoseState");
    standPose.customData = "stand";
    EventInfo noPose = entry("changePoseState");
    noPose.customData = "lying";

    // An entry together with what must hold right after it is handled. One list feeds both the
    // timeline and the checks, so they cannot drift apart, but a step inserted before noSuchEntry
    // shifts the index 19 expected there.
    struct Step {
        EventInfo event;
        std::function<void()> check;
    };
    std::vector<Step> steps = {
        {entry("opEnd"),
         [&] { EXPECT_EQ(role->hurtState, 0) << "no manual combo outside the player's fighter"; }},
        {atkStart,
         [&] {
             EXPECT_TRUE(role->hitWindowOpen);
             EXPECT_TRUE(role->attackPhaseActive);
             EXPECT_TRUE(role->silentAttack);
             EXPECT_EQ(role->curAttackIndex, 0);
             EXPECT_EQ(role->curEvent->name, "atkStart");
             ASSERT_FALSE(role->attackingBones.empty());
             EXPECT_EQ(role->attackingBones.front()->name, "righthand");
             EXPECT_EQ(role->attackingBones.size(), 1 + role->bonesByPart[Part::HitPartLeftArm].size());
             ASSERT_FALSE(role->targetBones.empty());
             EXPECT_EQ(role->targetBones.front()->name, "head2");
             EXPECT_EQ(role->targetBones.size(), 1 + foe->bonesByPart[Part::HitPartBody].size());
             EXPECT_TRUE(role->hitTest.noneStruck());
         }},
        {withParts(entry("defStart"), {"body", "head"}, 40.f),
         [&] {
             EXPECT_TRUE(role->defendingByEvent);
             EXPECT_EQ(role->defendingParts[Part::HitPartBody], 1);
             for (BoneInfo* bone : role->bonesByPart[Part::HitPartHead]) {
                 EXPECT_TRUE(bone->guarding);
                 EXPECT_FLOAT_EQ(bone->guardValue, 40.f);
             }
         }},
        {entry("defEnd"),
         [&] {
             // This defEnd names no parts and still drops the guard of body and head alike.
             EXPECT_FALSE(role->defendingByEvent);
             EXPECT_TRUE(role->defendingParts.empty());
             for (BoneInfo* bone : role->bonesByPart[Part::HitPartHead])
                 EXPECT_FALSE(bone->guarding);
         }},
        {withParts(entry("dodgeStart"), {"body"}, 0.f, 60.f),
         [&] {
             EXPECT_TRUE(role->dodgingByEvent);
             EXPECT_TRUE(g.delegate.slowMotions.empty()) << "only a dodge of thrown weapons slows the battle";
             for (BoneInfo* bone : role->bonesByPart[Part::HitPartBody])
                 EXPECT_FLOAT_EQ(bone->dodgeValue, 60.f);
         }},
        {withParts(entry("dodgeEnd"), {"body"}),
         [&] {
             EXPECT_FALSE(role->dodgingByEvent);
             EXPECT_EQ(role->dodgingParts[Part::HitPartBody], 0);
         }},
        {entry("throwStart"), [&] { EXPECT_EQ(role->curEvent->name, "throwStart"); }},
        {entry("throwEnd"), [&] { EXPECT_EQ(role->curEvent->name, "throwEnd"); }},
        {entry("canSkipAnim"), [&] { EXPECT_TRUE(role->canSkipAnim); }},
        {pose, [&] { EXPECT_EQ(role->poseState, 3); }},
        {standPose, [&] { EXPECT_EQ(role->poseState, 0); }},
        {noPose, [&] { EXPECT_EQ(role->poseState, 0) << "no leading number"; }},
        {entry("keepDirectionStart"), [&] { EXPECT_TRUE(role->keepDirection); }},
        {entry("keepDirectionEnd"), [&] { EXPECT_FALSE(role->keepDirection); }},
        {entry("ignoreCollisionStart"), [&] { EXPECT_TRUE(role->collisionIgnored); }},
        {entry("ignoreCollisionEnd"), [&] { EXPECT_FALSE(role->collisionIgnored); }},
        {entry("showWeaponTrackStart"), [&] { EXPECT_TRUE(role->getTrackVisible()); }},
        {entry("showWeaponTrackEnd"), [&] { EXPECT_FALSE(role->getTrackVisible()); }},
        {entry("pauseTime"),
         [&] { EXPECT_FLOAT_EQ(role->getTimeScale(), 1.f) << "only the player's fighter"; }},
        {entry("noSuchEntry"), [&] { EXPECT_EQ(role->lastEventIndex, 19); }},
        {entry("atkEnd"),
         [&] {
             EXPECT_FALSE(role->hitWindowOpen);
             EXPECT_TRUE(role->allAttacksDone) << "the skill's only attack ended";
             EXPECT_FALSE(role->attackPhaseActive);
         }},
    };
    std::vector<EventInfo> timeline;
    for (const Step& s : steps)
        timeline.push_back(s.event);
    ActionGame::setTimeline(role, kSkill, timeline);
    run(role, foe);
    ASSERT_EQ(role->eventCount, static_cast<int>(steps.size()));
    EXPECT_EQ(role->atkStartCount, 1);

    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].event.name + " at " + std::to_string(i));
        ActionGame::fire(role);
        EXPECT_EQ(role->lastEventIndex, static_cast<int>(i));
        steps[i].check();
    }
    // Events past the list change nothing.
    role->poseState = 7;
    ActionGame::fire(role, 3);
    EXPECT_EQ(role->poseState, 7);
}

TEST(SkillTimeline, ALoopReplaysTheTimelineAndAFighterOutsideABattleIgnoresEvents) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1);
    // The skeleton's animation carries one event per loop; the timeline has two entries.
    EventInfo pose = entry("changePoseState");
    pose.customData = "5";
    ActionGame::setTimeline(role, "skill_0316", {pose, entry("canSkipAnim")});
    role->prepareToUseSkill("skill_0316", nullptr, false);
    role->nextSkillInfo->isLooping = true;
    role->executeAction(true);
    ASSERT_TRUE(g.game.harness.stepUntil([&] { return role->poseState == 5; }, 60));
    EXPECT_EQ(role->lastEventIndex, 0);
    // Cleared so that the second wait can only be met by the entry being handled again in the next
    // loop.
    role->poseState = 0;
    // The next loop starts again at the first entry (a second entry would have set the skip flag instead).
    ASSERT_TRUE(g.game.harness.stepUntil([&] { return role->poseState == 5; }, 60));
    EXPECT_FALSE(role->canSkipAnim);

    // The last argument puts this fighter outside a battle. Its animation runs for a second with
    // the same event, but lastEventIndex keeps −1, the value from before the first entry.
    MatchstickPlayer* preview = g.addRole(1500.f, 1, false);
    ActionGame::setTimeline(preview, "skill_0316", {pose});
    preview->prepareToUseSkill("skill_0316", nullptr, false);
    preview->executeAction(true);
    g.game.harness.stepSeconds(1.0);
    EXPECT_EQ(preview->lastEventIndex, -1);
    EXPECT_EQ(preview->poseState, 0);
}

// The decision falls at atkEnd: if hitTest has noted nobody since atkStart, the skill is broken
// off. It then leads to the follow-up skill if the entry names one, and otherwise straight to a
// ready pose, with round code 2 sent to the delegate.
TEST(SkillTimeline, AnAttackThatMustHitBreaksOffWhenItHitsNobody) {
    struct Case {
        const char* name;
        bool grab;
        const char* fallback;
        bool hitSomeone;
    };
    const Case cases[] = {
        {"plain miss goes back to ready", false, "", false},
        {"grab miss refunds stamina", true, "", false},
        {"miss with a follow-up", false, "skill_0300", false},
        {"a hit goes on", false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionGame g;
        MatchstickPlayer* role = g.addRole(900.f, 1);
        EventInfo start = entry("atkStart");
        start.mustHitForContinue = true;
        start.isGrab = c.grab;
        start.skillToDoWhenNotHit = c.fallback;
        ActionGame::setTimeline(role, kSkill, {start, entry("atkEnd")});
        role->getOneSkillInfoWithSkillId(kSkill)->staminaCostValue = 20.f;
        role->getRoleInfo()->stamina = 100.f;
        run(role);
        EXPECT_FLOAT_EQ(role->getRoleInfo()->stamina, 80.f);
        ActionGame::fire(role);
        // The hit is noted by hand between the two entries, while the window is open, so the test
        // needs no target and no collision.
        if (c.hitSomeone) role->hitTest.noteStruck("role_x");
        ActionGame::fire(role);
        EXPECT_FALSE(role->hitWindowOpen);

        const bool brokenOff = !c.hitSomeone;
        // The cost of 20 is charged when the skill starts: 100 − 20 = 80. A missed grab gives back
        // 80 % of it, 80 + 16 = 96. The other cases, hit or miss, stay at 80.
        EXPECT_FLOAT_EQ(role->getRoleInfo()->stamina, c.grab ? 80.f + 0.8f * 20.f : 80.f);
        if (brokenOff && *c.fallback) {
            EXPECT_EQ(role->nextSkillInfo->name, c.fallback);
            EXPECT_TRUE(role->nextSkillInfo->needPerform);
            EXPECT_TRUE(g.delegate.roundCodes.empty());
        } else if (brokenOff) {
            EXPECT_EQ(role->getActState(), MatchstickPlayer::MotionReady);
            EXPECT_TRUE(role->curSkillInfo->isOfSubType("readySkill"));
            EXPECT_EQ(g.delegate.roundCodes, std::vector<int>{2});
        } else {
            EXPECT_EQ(role->curSkillInfo->name, kSkill);
            EXPECT_TRUE(g.delegate.roundCodes.empty());
        }
    }
}

TEST(SkillTimeline, TheMissSoundIsSilentAfterAHitAndPreviewsAreMuted) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1);
    EventInfo miss = entry("playSound");
    miss.soundName = "sound_0023";
    EventInfo other = entry("playSound");
    other.soundName = "sound_0005";
    // Four entries, one running count: the miss sound plays (+1); after the hit the second miss
    // sound is dropped and only the ordinary one plays (+2); the last is muted. So the hit affects
    // the miss sound alone, while muting stops the ordinary sound as well.
    ActionGame::setTimeline(role, kSkill, {miss, other, miss, other});
    run(role);
    const size_t before = effectsPlayed();
    ActionGame::fire(role);
    EXPECT_EQ(effectsPlayed(), before + 1) << "nothing was hit yet";
    EXPECT_NE(role->eventSoundId, 0u);
    role->hitTest.noteStruck("role_x");
    ActionGame::fire(role, 2);
    EXPECT_EQ(effectsPlayed(), before + 2) << "the miss sound stays silent once the attack has hit";
    role->muteEventSounds = true;
    ActionGame::fire(role);
    EXPECT_EQ(effectsPlayed(), before + 2);
}

TEST(SkillTimeline, TheMainFightersEndOfComboAndPause) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1, true, true);
    ASSERT_TRUE(role->isMainRole);
    GM::AtkMode = GM::HandleModeManual;
    role->tutorialHold = false;
    ActionGame::setTimeline(role, kSkill, {entry("opEnd"), entry("opEnd"), entry("pauseTime")});
    run(role);
    // One input is waiting, so the first opEnd uses it up and the skill goes on. The second opEnd
    // finds none: the combo is over, the rest of the skill is dropped, and the fighter moves to a
    // get-ready skill with hurtState 3.
    role->pendingComboInputs = 1;
    ActionGame::fire(role);
    EXPECT_EQ(role->pendingComboInputs, 0);
    EXPECT_EQ(role->hurtState, 0);
    ActionGame::fire(role);
    EXPECT_EQ(role->hurtState, 3);
    EXPECT_FALSE(role->needCheckOpForCombo);
    // A get-ready skill of the book follows (its skills hold one).
    EXPECT_EQ(role->curSkillInfo->type, MatchstickPlayer::SkillTypeGetReady);
    EXPECT_EQ(role->getActState(), MatchstickPlayer::MotionExecutingSkill);

    // The get-ready skill took over before the pauseTime entry of the first timeline was reached,
    // so the pause gets a timeline and a run of its own.
    ActionGame::setTimeline(role, kSkill, {entry("pauseTime")});
    run(role);
    ActionGame::fire(role);
    EXPECT_FLOAT_EQ(role->getTimeScale(), 0.f);
    // The freeze lasts about 3 s of frame time: it holds at 2.9 s and is over at 3.1 s, when the
    // skeleton is back at its base speed.
    g.game.harness.stepSeconds(2.9);
    EXPECT_FLOAT_EQ(role->getTimeScale(), 0.f);
    g.game.harness.stepSeconds(0.2);
    EXPECT_FLOAT_EQ(role->getTimeScale(), 1.f);
    EXPECT_FLOAT_EQ(role->getSpinePlayer()->getTimeScale(), role->baseTimeScale);
}

TEST(SkillTimeline, ADodgeOfThrownWeaponsSlowsTheBattleWhenOneThreatens) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1);
    ActionGame::setTimeline(role, kSkill, {entry("dodgeStart"), entry("dodgeStart")});
    run(role);
    // Added after the start, on the skill now being performed. Slow motion needs both this subtype
    // and a threat reported by the delegate: the first dodgeStart has only the subtype, the second
    // has both.
    role->curSkillInfo->subTypes.insert("dodgeThrowingWeapon");
    ActionGame::fire(role);
    EXPECT_TRUE(g.delegate.slowMotions.empty());
    g.delegate.threat = 0.4f;
    ActionGame::fire(role);
    ASSERT_EQ(g.delegate.slowMotions.size(), 1u);
    const auto& s = g.delegate.slowMotions.front();
    EXPECT_TRUE(s.rateLimited);
    EXPECT_EQ((std::vector<float>{s.a, s.b, s.c, s.d, s.e}),
              (std::vector<float>{1.f, 0.05f, 0.2f, 1.f, 1.f}));
}

TEST(SkillTimeline, AThrownItemLeavesFromItsHoldingBoneAndAPickUpHidesTheItem) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1);
    role->setScale(1.f);
    auto* knife = new GameItem();
    g.scene->addChild(knife);
    // The scene holds its own reference after addChild, so the one from new is given up here and
    // the item lives as long as the scene keeps it.
    knife->release();
    knife->holdingBone = role->getOneBoneInfoWithName("righthand");
    knife->angularSpeed = 720.f;
    knife->smashedRoleIds.insert("role_x");
    role->heldItem = knife;
    auto* sword = new GameItem();
    g.scene->addChild(sword);
    sword->release();
    sword->equipRequiredSkillBookConstId = "whole_book_0002_1";
    role->targetItem = sword;

    ActionGame::setTimeline(role, kSkill, {entry("throwEnd"), entry("pickUpItem")});
    run(role);
    // Read before the event, because the throw clears holdingBone. The knife has to appear where
    // the hand was, and its spin of 720 carries over into the flight.
    const engine::Vec2 hand = role->getPosOfBone(knife->holdingBone->bone);
    ActionGame::fire(role);
    EXPECT_EQ(role->heldItem, nullptr);
    EXPECT_EQ(knife->trigger, role);
    EXPECT_TRUE(knife->needCheck);
    EXPECT_EQ(knife->holdingBone, nullptr);
    EXPECT_FLOAT_EQ(knife->angularSpeed, 720.f);
    EXPECT_EQ(knife->getLocalZOrder(), 111);
    EXPECT_TRUE(knife->smashedRoleIds.empty());
    EXPECT_LT(knife->throwGroup, 5);
    EXPECT_FLOAT_EQ(knife->getPositionX(), hand.x);
    EXPECT_FLOAT_EQ(knife->getPositionY(), hand.y);

    // A computer-side fighter's pick-up only takes the item off the floor.
    ActionGame::fire(role);
    EXPECT_FALSE(sword->isVisible());
    EXPECT_TRUE(role->curSkillInfo->getFinished());
    EXPECT_EQ(role->equippedWeapon, nullptr);
}

TEST(SkillTimeline, ThePlayersFighterTakesUpAWeaponAndHoldsItInItsLook) {
    ActionGame g;
    MatchstickPlayer* role = g.addRole(900.f, 1, true, true);
    role->setColorAccordingToTeamId();
    auto* record = new GameItemInfo("item_staff_0005");
    auto* staff = new GameItem();
    g.scene->addChild(staff);
    staff->release();
    staff->itemInfo = record;
    staff->equipRequiredSkillBookConstId = record->equipRequiredSkillBookConstId;
    role->targetItem = staff;
    ActionGame::setTimeline(role, kSkill, {entry("pickUpItem")});
    run(role);
    ActionGame::fire(role);
    EXPECT_EQ(role->equippedWeapon, staff);
    EXPECT_FALSE(staff->isVisible());
    // The item in the scene is hidden, and the weapon is drawn through the skeleton's shader
    // instead: the weaponTex uniform has to name the texture that goes with the picked-up record.
    const engine::GLProgramState::Uniform* tex =
        role->getSpinePlayer()->getGLProgramState()->getUniform("weaponTex");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(std::get<std::string>(*tex), "items/weapon/weaponStaff5.png");
    // The record belongs to this test, while the item belongs to the scene and outlives it. The
    // pointers are cleared before the release; otherwise the item would still refer to a freed
    // record.
    role->equippedWeapon = nullptr;
    staff->itemInfo = nullptr;
    record->release();
}

} // namespace
