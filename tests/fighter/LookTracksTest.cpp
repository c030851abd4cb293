// The fighter's look (skin textures, colour and weapon through its shader), HP by level in a tower, and the
// animation layer: fallback and replacement, the run state a started skill gets, queued ready poses.
#include <variant>

#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "engine/DelayTime.h"
#include "engine/GLProgramState.h"
#include "engine/Scene.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "records/SkinInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

using skeleton_test::SkeletonGame;

// The tests below rest on this book's data: 100 HP growing by 10 a level, "skill_0030" as the
// fallback pose, and "skill_0013" replaced by "skill_0008".
MatchstickPlayer* bookFighter() {
    return MatchstickPlayer::createWithBookId("whole_book_0001", 1, nullptr);
}

// A null state, a missing uniform or one of another type gives T{}, that is 0 or an empty string.
// std::get on the wrong alternative would throw and end the test before its remaining checks.
template <class T> T uniform(engine::GLProgramState* state, const char* name) {
    const engine::GLProgramState::Uniform* u = state ? state->getUniform(name) : nullptr;
    if (!u || !std::holds_alternative<T>(*u)) return T{};
    return std::get<T>(*u);
}

// The arguments go body, leg, arm. The colour keeps its default, so a test that looks at it sets
// startColor afterwards.
SkinInfo skinOf(const char* body, const char* leg, const char* arm) {
    SkinInfo skin;
    skin.body = body;
    skin.leg = leg;
    skin.arm = arm;
    return skin;
}

TEST(FighterLook, SkinSetsTheTexturesColourAndWeaponOfANewShader) {
    SkeletonGame game;
    MatchstickPlayer* role = bookFighter();
    // Three different numbers, so that swapped parts would show. The leg's "8" turns isMuay on,
    // and "99" has no image, which sends the arm to "10.png".
    SkinInfo skin = skinOf("3", "8", "99");
    skin.startColor = {0.25f, 0.5f, 0.75f};
    role->setSkin(skin, true);

    // The pointer is kept for the second half of the test, where setSkin with false has to leave
    // this same object in place.
    engine::GLProgramState* state = role->getSpinePlayer()->getGLProgramState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getVertexFile(), "shader/normal.vsh");
    EXPECT_EQ(state->getFragmentFile(), "shader/mix.fsh");
    EXPECT_EQ(uniform<std::string>(state, "bodyTex"), "3.png");
    EXPECT_EQ(uniform<std::string>(state, "legTex"), "8.png");
    EXPECT_EQ(uniform<std::string>(state, "armTex"), "10.png") << "a part without an image falls back";
    EXPECT_EQ(uniform<int>(state, "isMuay"), 1);
    EXPECT_EQ(uniform<std::string>(state, "weaponTex"), "items/weapon/weaponStaff5.png");
    EXPECT_FLOAT_EQ(uniform<float>(state, "weaponTexWidth"), 300.f);
    EXPECT_EQ(uniform<engine::GLProgramState::Vec3>(state, "sColor"),
              (engine::GLProgramState::Vec3{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(role->getRoleInfo()->skinInfo.body, "3");
    // Painting with the book's weapon does not put it among the player's items.
    EXPECT_EQ(game.profile->getOneOwnedGameItemInfoWithId("item_staff_0005"), nullptr);

    // Without a new shader the present one changes; a weapon image that cannot be loaded shows the staff.
    role->getSkillBook()->defaultWeaponItemId = "item_sword_0009";
    // The body goes from "3" to "2", so the bodyTex check below proves that the kept state was
    // really repainted.
    SkinInfo plain = skinOf("2", "2", "2");
    role->setSkin(plain, false);
    EXPECT_EQ(role->getSpinePlayer()->getGLProgramState(), state);
    EXPECT_EQ(uniform<std::string>(state, "weaponTex"), "items/weapon/weaponStaff1.png");
    EXPECT_EQ(uniform<std::string>(state, "bodyTex"), "2.png");
    // An empty weapon id has to end at the same staff picture as an id whose image fails to load.
    role->getSkillBook()->defaultWeaponItemId.clear();
    role->setSkin(plain, false);
    EXPECT_EQ(uniform<std::string>(state, "weaponTex"), "items/weapon/weaponStaff1.png");
}

TEST(FighterLook, MuayIsAnExactEightOnTheLegOrTheArm) {
    SkeletonGame game;
    MatchstickPlayer* role = bookFighter();
    // The part is compared as a whole string. "18", "08" and "80" all contain an 8 and still give
    // 0, and "08" also rules out a comparison by numeric value.
    struct Case {
        const char* leg;
        const char* arm;
        int muay;
    };
    for (const Case& c : {Case{"8", "2", 1}, Case{"8", "8", 1}, Case{"2", "8", 1}, Case{"18", "2", 0},
                          Case{"08", "3", 0}, Case{"2", "80", 0}}) {
        // One operand has to be a std::string, because two char pointers cannot be joined with +.
        SCOPED_TRACE(std::string(c.leg) + "/" + c.arm);
        SkinInfo skin = skinOf("2", c.leg, c.arm);
        // A new shader for each case, so isMuay cannot be left over from the case before.
        role->setSkin(skin, true);
        EXPECT_EQ(uniform<int>(role->getSpinePlayer()->getGLProgramState(), "isMuay"), c.muay);
    }
}

TEST(FighterLook, LevelUpInATowerKeepsTheHpAlreadyLost) {
    SkeletonGame game;
    MatchstickPlayer* role = bookFighter(); // hp 100, growth 10, level 1
    ASSERT_FLOAT_EQ(role->getMaxHP(), 100.f);

    // Level 3 is two steps above level 1: 100 + 2 × 10 = 120. The current HP rises by the same 20,
    // so a full bar stays full.
    role->setLevel(3);
    role->updateDataForLevelUpInTower();
    EXPECT_FLOAT_EQ(role->getMaxHP(), 120.f);
    EXPECT_FLOAT_EQ(role->getCurHP(), 120.f) << "full stays full";

    // This leaves the fighter 30 below its maximum, the gap that has to survive the next two
    // updates. The maximum is worked out from the level, not added to, so calling the update twice
    // at one level gives 120 both times.
    role->setCurHP(90.f);
    role->updateDataForLevelUpInTower(); // same level again: no growth on top of growth
    EXPECT_FLOAT_EQ(role->getMaxHP(), 120.f);
    EXPECT_FLOAT_EQ(role->getCurHP(), 90.f);

    // The maximum becomes 100 + 3 × 10 = 130, and keeping the loss of 30 gives 130 - 30 = 100.
    role->setLevel(4);
    role->updateDataForLevelUpInTower();
    EXPECT_FLOAT_EQ(role->getMaxHP(), 130.f);
    EXPECT_FLOAT_EQ(role->getCurHP(), 100.f) << "still 30 short";
}

TEST(FighterTracks, UnknownAnimationFallsBackToTheReadyPoseAndKeepsTheAskedId) {
    SkeletonGame game;
    MatchstickPlayer* role = bookFighter();

    // "skill_0001" has no animation of its own in this book. The entry, getSkillName and
    // curSkillInfo report what really plays, while showSkillName keeps what was asked for. Code
    // that needs the running skill must not read showSkillName.
    skeleton::TrackEntry* entry = role->setAnimation(0, "skill_0001", false, 0.f, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getAnimationName(), "skill_0030");
    EXPECT_EQ(role->getSkillName(), "skill_0030");
    EXPECT_EQ(role->curSkillInfo->name, "skill_0030");
    EXPECT_EQ(role->showSkillName, "skill_0001");
    EXPECT_EQ(role->getSkillNameWithConfig("skill_0001"), "skill_0030");

    // With a replacement for the fallback, the replacement plays.
    role->replacedSkillMap["skill_0030"] = "skill_0083";
    // The replacement map is applied to the result of the fallback: "skill_0001" becomes
    // "skill_0030", which becomes "skill_0083". The skill record follows to the end of that chain.
    entry = role->setAnimation(0, "skill_0001", false, 0.f, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getAnimationName(), "skill_0083");
    EXPECT_EQ(role->curSkillInfo->name, "skill_0083");

    // A replaced skill plays its replacement: "skill_0013" is "skill_0008" in this book.
    entry = role->setAnimation(0, "skill_0013", false, 0.f, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getAnimationName(), "skill_0008");
}

TEST(FighterTracks, StartedSkillResetsItsRunStateAndStartTime) {
    SkeletonGame game;
    MatchstickPlayer* role = bookFighter();
    // Values such as an earlier skill could leave behind. With them set, the checks below show a
    // reset and not just the initial state of a new fighter.
    role->lastEventIndex = 3;
    role->curAttackIndex = 2;
    role->canSkipAnim = true;

    skeleton::TrackEntry* entry = role->setAnimation(0, "skill_0008", true, 0.25f, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->getLoop());
    EXPECT_FLOAT_EQ(entry->getTrackTime(), 0.25f);
    EXPECT_FLOAT_EQ(role->lastAnimationStartTime, 0.25f);
    EXPECT_EQ(role->lastEventIndex, -1);
    EXPECT_EQ(role->curAttackIndex, -1);
    EXPECT_FALSE(role->canSkipAnim);
    // These counts come from the book's data for "skill_0008": four events, two of which raise
    // atkStartCount. Changing that record changes the numbers here.
    EXPECT_EQ(role->eventCount, 4);
    EXPECT_EQ(role->atkStartCount, 2);
    EXPECT_EQ(role->curEventInfos.size(), 4u);

    // The animation does start at 0.0005, but lastAnimationStartTime keeps the 0.25 of the call
    // before.
    role->setAnimation(0, "skill_0008", false, 0.0005f, nullptr);
    EXPECT_FLOAT_EQ(role->lastAnimationStartTime, 0.25f) << "a start near 0 is not remembered";

    // The skill given is the one that runs.
    SkillInfo* own = role->getOneSkillInfoWithSkillId("skill_0017");
    // The position is set before the skill starts, because the start copies the fighter's x into
    // startPosX.
    role->setPosition(77.f, 0.f);
    role->setAnimation(0, "skill_0017", false, 0.f, own);
    EXPECT_EQ(role->curSkillInfo->name, "skill_0017");
    EXPECT_FLOAT_EQ(role->curSkillInfo->startPosX, 77.f);

    // This call poses calcSkeleton, a skeleton separate from the visible one, so a pose can be
    // measured in the middle of a skill without disturbing curSkillInfo.
    role->setAnimationForCalc(0, "skill_0008", false, 0.4f);
    ASSERT_NE(role->calcSkeleton->getCurrent(0), nullptr);
    EXPECT_EQ(role->calcSkeleton->getCurrent(0)->getAnimationName(), "skill_0008");
    EXPECT_EQ(role->curSkillInfo->name, "skill_0017") << "measuring changes nothing else";
}

TEST(FighterTracks, QueuedReadyPoseSetsTheMotionWhenItStarts) {
    SkeletonGame game;
    // A queued entry starts only as frames pass, so the fighter has to be in a running scene.
    engine::Scene* scene = game.harness.runScene();
    MatchstickPlayer* role = bookFighter();
    scene->addChild(role);

    role->setAnimation(0, "skill_0008", false, 0.f, nullptr);
    // The tag "readySkill" ties the motion change to the start of the entry. Until then the state
    // stays MotionNone and the kick remains the current skill.
    skeleton::TrackEntry* queued = role->addAnimation(0, "skill_0030", false, "readySkill", 0.f);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(role->getActState(), MatchstickPlayer::MotionNone) << "not when queued";
    EXPECT_EQ(role->curSkillInfo->name, "skill_0008");

    // The limit of 120 frames is two seconds at 60 frames per second. It turns a pose that does
    // not start into a failed check instead of an endless loop.
    EXPECT_TRUE(
        game.harness.stepUntil([&] { return role->getActState() == MatchstickPlayer::MotionReady; }, 120));
    EXPECT_EQ(role->curSkillInfo->name, "skill_0030");
    EXPECT_EQ(role->getSpinePlayer()->getCurrent(0)->getAnimationName(), "skill_0030");

    // Another tag queues without the ready motion.
    role->setActState(MatchstickPlayer::MotionRun);
    // With an empty tag the start of the entry still changes curSkillInfo but leaves the motion
    // alone. MotionRun was set by hand so that a switch to MotionReady would be seen.
    role->addAnimation(0, "skill_0008", false, "", 0.f);
    game.harness.stepSeconds(1.0);
    EXPECT_EQ(role->getActState(), MatchstickPlayer::MotionRun);
    EXPECT_EQ(role->curSkillInfo->name, "skill_0008");
}

TEST(FighterTracks, ListenersAndSmallOperations) {
    SkeletonGame game;
    engine::Scene* scene = game.harness.runScene();
    MatchstickPlayer* role = bookFighter();
    scene->addChild(role);

    skeleton::TrackEntry* entry = role->setAnimation(0, "skill_0008", false, 0.f, nullptr);
    int firstEnds = 0, secondEnds = 0, events = 0;
    // An entry holds one end listener. The two counters tell a replaced listener from one that was
    // merely added beside the first.
    role->setTrackEndListener(entry, [&](skeleton::TrackEntry*) { ++firstEnds; });
    role->setTrackEndListener(entry, [&](skeleton::TrackEntry*) { ++secondEnds; }); // replaces the first
    role->setEventListener([&](skeleton::TrackEntry*, const skeleton::Event&) { ++events; });
    const skeleton::AnimationData* kick = role->getSpinePlayer()->findAnimation("skill_0008");
    ASSERT_NE(kick, nullptr);
    // The skeleton runs at 1.5 times normal speed, so the kick lasts duration / 1.5 seconds of
    // frame time. The extra 0.1 carries the track past its last event.
    game.harness.stepSeconds(kick->duration / 1.5 + 0.1);
    EXPECT_EQ(events, static_cast<int>(kick->events.size()));
    // The end counts are read after another animation has taken the track: the replaced listener
    // is still at 0 and the second has fired once.
    role->setAnimation(0, "skill_0009", false, 0.f, nullptr);
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(secondEnds, 1);

    // Both values are tried, since a single one could match the flag's value before the call.
    role->setNextSkillInfoNeedPerform(false);
    EXPECT_FALSE(role->nextSkillInfo->needPerform);
    role->setNextSkillInfoNeedPerform(true);
    EXPECT_TRUE(role->nextSkillInfo->needPerform);

    // A delay has no effect of its own and just keeps an action running. The assertion after it
    // makes sure that there is something to stop.
    role->runAction(engine::DelayTime::create(5.f));
    ASSERT_EQ(role->getNumberOfRunningActions(), 1u);
    role->stopRoleAllActions();
    EXPECT_EQ(role->getNumberOfRunningActions(), 0u);
}

} // namespace
