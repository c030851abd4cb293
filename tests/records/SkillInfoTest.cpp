// The skill record filled from the skill table, its run queries, save form and copies; the gesture
// description; the recorded skill exchange.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>

#include "RecordsFixture.h"
#include "core/OpInfoStruct.h"
#include "records/SkillInfo.h"
#include "records/SkillUsageInfo.h"

namespace {

using records_test::kSkillDoc;

// The table holds small entries, and many name just the keys one test reads, so a key left out is
// part of the case. Numbers appear both plain and as strings ("2", "0.1") because the readers must
// accept either form. s_phases, s_grid and s_full serve several tests, so changing a value there
// moves expectations in more than one place.
constexpr const char* kSkills = R"({
  "s_item": {"type": 1, "useItemStartRange": 0, "useItemEndRange": 120, "useItemStartRangeY": 30, "cdTime": 3},
  "s_item2": {"type": 1, "useItemStartRange": 80, "useItemEndRange": 200},
  "s_hurt": {"type": 3, "cdTime": 3},
  "s_two": {"type": 2, "cdTime": "2"},
  "s_grid": {"type": 1, "opGridPosArray": ["2", "3"], "opReqType": 0, "castTime": 1.9, "staminaCost": 3,
             "opDeltaX": 5, "opDeltaY": -4},
  "s_grid1": {"opGridPosArray": ["2", "3"], "opReqType": 1},
  "s_special": {"opGridPosArray": ["special"], "opReqType": 0},
  "s_zero": {"opGridPosArray": ["0", "3"]},
  "s_three": {"opGridPosArray": ["1", "2", "3"]},
  "s_events": {"eventArrayInfo": [{"name": "opEnd"}, {"name": "changePoseState", "customData": "1"},
                                  {"name": "opEnd"}]},
  "s_phases": {"type": 1, "castTime": 1.0,
               "atkStartInfoArray": [{"castTime": 0.2, "range": 100}, {"castTime": 0.5, "range": 140}],
               "atkInfoArray": [{"castTime": 0.3}, {"castTime": 0.6}]},
  "s_stamina9": {"staminaCost": 9},
  "s_stamina_neg": {"staminaCost": -2},
  "s_tag": {"type": 1, "requiredItemTagArray": ["stool"]},
  "s_throw": {"type": 1, "subTypeArray": ["throwWeapon"]},
  "s_spec": {"type": 1, "isSpecialSkill": true},
  "s_unlock": {"type": 1, "needUnlock": true},
  "s_cat": {"type": 1, "requiredSkillBookCategoryArray": ["wd"]},
  "s_full": {"type": 1, "chName": "full", "skillPack": "p", "replacedSkillId": "s_item", "range": 210, "rangeY": 70,
             "minRange": 40, "atkStartTime": 0.25, "defStartTime": "0.1", "bodyMoveDist": 60, "poseWhenSkillStart": 1,
             "poseWhenSkillEnd": 2, "unstoppable": 1, "targetDirection": 2, "priority": 3, "opDeltaTimeLevel": 1,
             "canBePracticed": true, "disableSlowMotion": true, "getHitPartArray": ["1", "2"],
             "getHitAngleArray": ["30.5", "-60"], "subTypeArray": ["readySkill", "recover"],
             "tagsArray": ["punch"], "counteredSkillTagsArray": ["kick"], "getHitBonusEffect": "knockUp"},
  "s_bare": {"type": 3, "unstoppable": 2}
})";

// Tests on this fixture read skills from kSkills. A test may load another document midway, as the
// copy test does, because SetUp runs again before the next test and puts kSkills back.
class SkillInfoTest : public records_test::RecordsFixture {
protected:
    void SetUp() override {
        RecordsFixture::SetUp();
        // This comes after the base SetUp so that kSkills is the skill document in force when the
        // test body starts.
        useDocument(kSkillDoc, kSkills);
    }
};

// s_full gives a non-default value to nearly every key, so a field wired to the wrong key shows up
// here. Fields that have no key in the entry, such as staminaFactor, must come out at their
// starting values.
TEST_F(SkillInfoTest, FillsEveryFieldFromItsEntry) {
    SkillInfo s;
    s.initWithSkillId("s_full");
    EXPECT_EQ(s.name, "s_full");
    EXPECT_EQ(s.chName, "full");
    EXPECT_EQ(s.skillPack, "p");
    EXPECT_EQ(s.replacedSkillId, "s_item");
    EXPECT_FLOAT_EQ(s.range, 210.f);
    EXPECT_FLOAT_EQ(s.rangeY, 70.f);
    EXPECT_FLOAT_EQ(s.minRange, 40.f);
    EXPECT_FLOAT_EQ(s.atkStartTime, 0.25f);
    // The entry holds this value as the string "0.1", so the reader has to convert text to a
    // float.
    EXPECT_FLOAT_EQ(s.defStartTime, 0.1f);
    EXPECT_FLOAT_EQ(s.bodyMoveDist, 60.f);
    EXPECT_EQ(s.poseWhenSkillStart, 1);
    EXPECT_EQ(s.poseWhenSkillEnd, 2);
    EXPECT_TRUE(s.unstoppable);
    EXPECT_EQ(s.targetDirection, 2);
    EXPECT_FLOAT_EQ(s.priority, 3.f);
    EXPECT_EQ(s.opDeltaTimeLevel, 1);
    EXPECT_TRUE(s.canBePracticed);
    EXPECT_TRUE(s.disableSlowMotion);
    // The entry lists the parts and angles as strings; they are converted element by element, with
    // order and sign kept.
    EXPECT_EQ(s.getHitPartArray, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(s.getHitAngleArray, (std::vector<float>{30.5f, -60.f}));
    EXPECT_TRUE(s.isOfSubType("readySkill"));
    EXPECT_TRUE(s.isOfSubType("recover"));
    EXPECT_FALSE(s.isOfSubType("roleDie"));
    EXPECT_EQ(s.tagsArray, (std::vector<std::string>{"punch"}));
    EXPECT_EQ(s.counteredSkillTagsArray, (std::vector<std::string>{"kick"}));
    EXPECT_EQ(s.getHitBonusEffect, "knockUp");
    EXPECT_TRUE(s.needPerform); // pending after loading
    EXPECT_FALSE(s.getFinished());
    EXPECT_FLOAT_EQ(s.staminaFactor, 1.f);
    EXPECT_EQ(s.mirror()["type"], 1); // the mirror is the whole entry

    SkillInfo bare;
    bare.initWithSkillId("s_bare");
    EXPECT_FALSE(bare.unstoppable); // only exactly 1 is unstoppable
    // s_bare has no chName, so the skill id stands in for it.
    EXPECT_EQ(bare.chName, "s_bare");
}

// An unknown id and an empty id behave differently. The unknown id is still taken as the name,
// with a null mirror and default fields. The empty id keeps the old name and grid type but still
// clears the values covered by the reset.
TEST_F(SkillInfoTest, AbsentOrEmptyIdGivesAnEmptyRecord) {
    SkillInfo s;
    s.initWithSkillId("skill_9999");
    EXPECT_EQ(s.name, "skill_9999");
    EXPECT_TRUE(s.mirror().isNull());
    EXPECT_EQ(s.type, 0);
    EXPECT_TRUE(s.eventArrayInfo.empty());
    EXPECT_TRUE(s.atkInfoArray.empty());
    EXPECT_EQ(s.opGridPosType, SkillInfo::kGridNone);
    // The stamina lookup must also work on a record that found no entry; its level stays 0, which
    // costs nothing.
    EXPECT_FLOAT_EQ(s.getStaminaCost(), 0.f);

    SkillInfo e;
    e.initWithSkillId("s_grid");
    e.initWithSkillId("");
    EXPECT_EQ(e.name, "s_grid"); // untouched apart from the reset
    EXPECT_EQ(e.opGridPosType, SkillInfo::kGridCell);
    // The first load set x to 2, so a 0 here shows that the reset ran even though no entry was
    // read.
    EXPECT_FLOAT_EQ(e.opGridPos.x, 0.f);
}

// Item reach in x is stored 50 lower than the table says and never below 0: s_item2 goes from
// 80..200 to 30..150, while s_item goes from 0..120 to 0..70. The span is taken after that step,
// so s_item gives 70 and not 120. A cdTime in the table survives for type 3 but becomes 0 for
// types 1 and 2.
TEST_F(SkillInfoTest, UseItemReachAndCoolDownRules) {
    struct Case {
        const char* id;
        float start, end, span, cd;
    };
    for (const Case& c : {Case{"s_item", 0.f, 70.f, 70.f, 0.f}, Case{"s_item2", 30.f, 150.f, 120.f, 0.f},
                          Case{"s_hurt", 0.f, 0.f, 0.f, 3.f}, Case{"s_two", 0.f, 0.f, 0.f, 0.f}}) {
        SkillInfo s;
        // The span and cool-down are already settled when this call returns; no further step is
        // needed before reading them.
        s.initWithSkillId(c.id);
        EXPECT_FLOAT_EQ(s.useItemStartRange, c.start) << c.id;
        EXPECT_FLOAT_EQ(s.useItemEndRange, c.end) << c.id;
        EXPECT_FLOAT_EQ(s.useItemRangeSpan, c.span) << c.id;
        EXPECT_FLOAT_EQ(s.cdTime, c.cd) << c.id;
    }
    SkillInfo s;
    s.initWithSkillId("s_item");
    EXPECT_FLOAT_EQ(s.useItemStartRangeY, 30.f); // the Y reach is not lowered
}

// A two-element array is a cell, the single word "special" is its own type, and three elements or
// no array give no grid position. The centre depends on opReqType as well: cell (2, 3) lies at
// (228, 380) for 0 and at (208.5, 347.5) for 1. A cell with a 0 coordinate keeps its position and
// type, but its centre stays at the origin.
TEST_F(SkillInfoTest, GridPositionCentreAndTimeLevel) {
    struct Case {
        const char* id;
        int32_t type;
        engine::Vec2 pos, centre;
    };
    for (const Case& c : {Case{"s_grid", SkillInfo::kGridCell, {2, 3}, {228, 380}},
                          Case{"s_grid1", SkillInfo::kGridCell, {2, 3}, {208.5f, 347.5f}},
                          Case{"s_special", SkillInfo::kGridSpecial, {0, 0}, {0, 0}},
                          Case{"s_zero", SkillInfo::kGridCell, {0, 3}, {0, 0}},
                          Case{"s_three", SkillInfo::kGridNone, {0, 0}, {0, 0}},
                          Case{"s_hurt", SkillInfo::kGridNone, {0, 0}, {0, 0}}}) {
        SkillInfo s;
        s.initWithSkillId(c.id);
        EXPECT_EQ(s.opGridPosType, c.type) << c.id;
        EXPECT_EQ(s.opGridPos, c.pos) << c.id;
        EXPECT_FLOAT_EQ(s.opGridCenter.x, c.centre.x) << c.id;
        EXPECT_FLOAT_EQ(s.opGridCenter.y, c.centre.y) << c.id;
    }

    SkillInfo s;
    s.initWithSkillId("s_grid");
    EXPECT_EQ(s.opTimeLevel, 1);
    // The standard gesture is built from the record: pressTime is the castTime of 1.9, and the
    // vector is the centre (228, 380) plus the offset (5, -4), giving (233, 376). The level value
    // is 1.5 for level 1, so it does not follow from pressTime.
    const OpInfoStruct op = s.getStandardOpInfo();
    EXPECT_EQ(op.opType, OpInfoStruct::kOpNone);
    EXPECT_EQ(op.timeLevel, 1);
    EXPECT_FLOAT_EQ(op.timeLevelValue, 1.5f);
    EXPECT_FLOAT_EQ(op.pressTime, 1.9f);
    EXPECT_FLOAT_EQ(op.angle, 30.f);
    EXPECT_EQ(op.vector, (engine::Vec2{233.f, 376.f})); // centre plus the configured offset
    EXPECT_FALSE(op.facingLeft);
}

// staminaCost in the table is a level, not an amount: level 3 costs 30. The factor counts while
// staminaFactorTime is above 0, so 30 * 1.4 gives 42, and once the time is 0 the cost is 30 again
// even though the factor is still 1.4.
TEST_F(SkillInfoTest, StaminaCostByLevelWithFactorAndClampedLevels) {
    SkillInfo s;
    s.initWithSkillId("s_grid");
    EXPECT_FLOAT_EQ(s.getStaminaCost(), 30.f);
    s.staminaFactor = 1.4f;
    s.staminaFactorTime = 2.f;
    EXPECT_FLOAT_EQ(s.getStaminaCost(), 42.f);
    s.staminaFactorTime = 0.f;
    EXPECT_FLOAT_EQ(s.getStaminaCost(), 30.f);

    // Levels outside 0..4 would read past the cost table; they take the nearest level's cost.
    SkillInfo high, low;
    high.initWithSkillId("s_stamina9");
    low.initWithSkillId("s_stamina_neg");
    EXPECT_FLOAT_EQ(high.getStaminaCost(), 40.f);
    EXPECT_FLOAT_EQ(low.getStaminaCost(), 0.f);
}

// Events are tallied while the entry is read: two opEnd events give a count of 2, and one
// changePoseState sets the flag. A refill must clear both first, or s_phases would inherit them.
TEST_F(SkillInfoTest, EventsCountOpEndsAndPoseChanges) {
    SkillInfo s;
    s.initWithSkillId("s_events");
    EXPECT_EQ(s.opEndCount, 2);
    EXPECT_TRUE(s.changesPose);
    // The size is asserted before indexing, so a short list ends the test here instead of reading
    // past its end.
    ASSERT_EQ(s.eventArrayInfo.size(), 3u);
    EXPECT_EQ(s.eventArrayInfo[1]->customData, "1");

    s.initWithSkillId("s_phases"); // a refill starts the counts again
    EXPECT_EQ(s.opEndCount, 0);
    EXPECT_FALSE(s.changesPose);
}

// Start phases lie at 0.2 and 0.5, end phases at 0.3 and 0.6. At 0.35 the next start is 0.5 and
// the next end is 0.6, and the time left is 0.15, so it is measured to the next start. Past the
// last phase the getters return null and the time left is 0, which callers cannot tell from a
// phase due right now.
TEST_F(SkillInfoTest, NextAttackPhaseIsTheFirstNotYetPassed) {
    SkillInfo s;
    s.initWithSkillId("s_phases");
    // 0.2f is the same float as the stored castTime, so this hits the boundary exactly.
    s.curTime = 0.2f;
    ASSERT_NE(s.getNextAtkStartInfo(), nullptr);
    EXPECT_FLOAT_EQ(s.getNextAtkStartInfo()->range, 100.f); // a phase exactly at curTime counts
    EXPECT_FLOAT_EQ(s.getTimeLeftForNextAtkEvent(), 0.f);
    s.curTime = 0.35f;
    EXPECT_FLOAT_EQ(s.getNextAtkStartInfo()->range, 140.f);
    EXPECT_NEAR(s.getTimeLeftForNextAtkEvent(), 0.15f, 1e-6f);
    EXPECT_FLOAT_EQ(s.getNextAtkEndInfo()->castTime, 0.6f);
    s.curTime = 0.61f;
    EXPECT_EQ(s.getNextAtkStartInfo(), nullptr);
    EXPECT_EQ(s.getNextAtkEndInfo(), nullptr);
    EXPECT_FLOAT_EQ(s.getTimeLeftForNextAtkEvent(), 0.f);
}

// s_phases is a type 1 skill with no special marks, so it needs learning until its status is
// kLearned. Each id in the loop differs from that in one respect: an item tag, the throwWeapon
// subtype, the special flag, the unlock flag, or a type other than 1.
TEST_F(SkillInfoTest, LearningIsNeededOnlyForPlainUnlearnedAttacks) {
    SkillInfo attack;
    attack.initWithSkillId("s_phases");
    EXPECT_TRUE(attack.checkIfNeedLearn());
    attack.learningStatus = SkillInfo::kLearned;
    EXPECT_FALSE(attack.checkIfNeedLearn());
    for (const char* id : {"s_tag", "s_throw", "s_spec", "s_unlock", "s_hurt"}) {
        SkillInfo s;
        s.initWithSkillId(id);
        EXPECT_FALSE(s.checkIfNeedLearn()) << id;
    }
}

// A skill that lists no category accepts any book. One that does needs the whole string to match,
// so "w" does not pass for "wd".
TEST_F(SkillInfoTest, BookCategoryRequirement) {
    SkillInfo any, taiji;
    any.initWithSkillId("s_phases");
    taiji.initWithSkillId("s_cat");
    EXPECT_TRUE(any.satisfySkillBookCategoryRequirement("sl"));
    EXPECT_TRUE(taiji.satisfySkillBookCategoryRequirement("wd"));
    EXPECT_FALSE(taiji.satisfySkillBookCategoryRequirement("sl"));
    EXPECT_FALSE(taiji.satisfySkillBookCategoryRequirement("w"));
}

// The save form stays at two keys, however much the table entry holds, because the rest can be
// read again by id. The mirror is the fuller view: it keeps table keys such as castTime and also
// shows the current learningStatus, which the entry itself does not have.
TEST_F(SkillInfoTest, SaveFormIsNameAndLearningStatusWhileTheMirrorKeepsTheEntry) {
    SkillInfo s;
    s.initWithSkillId("s_grid");
    s.learningStatus = SkillInfo::kLearned;
    const Json::Value saved = s.getJsonData();
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved["name"], "s_grid");
    EXPECT_EQ(saved["learningStatus"], 2);
    EXPECT_EQ(s.mirror()["castTime"].asFloat(), 1.9f);
    EXPECT_EQ(s.mirror()["learningStatus"], 2);

    SkillInfo restored;
    Json::Value form = saved;
    restored.updateWithJsonData(form);
    EXPECT_EQ(restored.name, "s_grid");
    EXPECT_EQ(restored.learningStatus, 2);
    EXPECT_EQ(restored.mirror()["name"], "s_grid");

    Json::Value empty(Json::objectValue);
    // Loading a save form without keys sets the name and status back to empty and 0. This is
    // unlike a refill from the table, where a missing key can leave the old value standing.
    restored.updateWithJsonData(empty);
    EXPECT_EQ(restored.name, "");
    EXPECT_EQ(restored.learningStatus, 0);
}

// A copy holds its own lists, but their elements are shared with the source. Refilling or
// destroying one record therefore must replace that record's lists and never change the shared
// phases in place.
TEST_F(SkillInfoTest, CopiesShareTimelinesAndSurviveRefillsOfEitherSide) {
    auto source = std::make_unique<SkillInfo>();
    source->initWithSkillId("s_phases");
    source->learningStatus = SkillInfo::kLearned;
    source->curTime = 0.4f;
    source->finishCallback = [] {};
    SkillInfo copy;
    bool ownCalled = false;
    copy.finishCallback = [&] { ownCalled = true; };
    // The target's own finishCallback is set before the copy, and the source has a different one,
    // so calling it afterwards shows which of the two survived.
    copy.initWithSkillInfo(*source);
    EXPECT_EQ(copy.name, "s_phases");
    EXPECT_EQ(copy.learningStatus, 2);
    EXPECT_FLOAT_EQ(copy.curTime, 0.4f);
    ASSERT_EQ(copy.atkStartInfoArray.size(), 2u);
    EXPECT_EQ(copy.atkStartInfoArray[0].get(), source->atkStartInfoArray[0].get()); // shared, not duplicated
    ASSERT_TRUE(copy.finishCallback);
    copy.finishCallback();
    EXPECT_TRUE(ownCalled); // the run's callback belongs to the record it was set on

    source->initWithSkillId("s_events");
    // The copy's curTime is 0.4, so the phase at 0.2 has passed and the one at 0.5, with range
    // 140, is next, although the source now holds s_events.
    EXPECT_FLOAT_EQ(copy.getNextAtkStartInfo()->range, 140.f);
    source.reset();
    EXPECT_FLOAT_EQ(copy.atkInfoArray[1]->castTime, 0.6f);

    SkillInfo again;
    again.initWithSkillInfo(copy);
    copy.initWithSkillId("s_grid");
    EXPECT_EQ(again.atkStartInfoArray.size(), 2u);
    // A copy that cleared its target before reading the source would wipe the record here.
    again.initWithSkillInfo(again); // a self copy keeps everything
    EXPECT_EQ(again.name, "s_phases");
    EXPECT_EQ(again.mirror()["name"], "s_phases"); // and a copy's mirror names the skill it holds
    EXPECT_EQ(again.atkStartInfoArray.size(), 2u);

    // The copies share the table's entry: a table loaded again leaves them the entry they were read from.
    useDocument(kSkillDoc, R"({"s_phases": {"type": 2, "castTime": 9}})");
    EXPECT_EQ(again.mirror()["castTime"].asFloat(), 1.f);
    SkillInfo late;
    late.initWithSkillInfo(again);
    EXPECT_EQ(late.mirror()["type"], 1);
    // The two copy calls part ways here: typed fields are read anew by name, so type becomes 2,
    // while the mirror still comes from the source and shows castTime 1 instead of the new 9.
    late.initWithSkillInfo2(again); // rebuilt from the table as it is now, with the source's mirror
    EXPECT_EQ(late.type, 2);
    EXPECT_EQ(late.mirror()["castTime"].asFloat(), 1.f);
    EXPECT_EQ(late.mirror()["name"], "s_phases");
}

// The run state (curTime, isRunning, learningStatus, opTimeLevel) is carried over after the table
// values are read, so opTimeLevel ends as 4 and not the 1 that s_grid yields. Range is not
// carried: s_grid has none, so the copy shows 0 and not 999.
TEST_F(SkillInfoTest, SecondCopyRebuildsFromTheTableAndCarriesTheRun) {
    SkillInfo running;
    running.initWithSkillId("s_grid");
    running.curTime = 0.7f;
    running.isRunning = true;
    running.learningStatus = SkillInfo::kLearned;
    running.opTimeLevel = 4;
    running.range = 999.f; // a fighter's scaled value, not carried over
    SkillInfo copy;
    copy.initWithSkillInfo2(running);
    EXPECT_EQ(copy.name, "s_grid");
    EXPECT_FLOAT_EQ(copy.curTime, 0.7f);
    EXPECT_TRUE(copy.isRunning);
    EXPECT_EQ(copy.learningStatus, 2);
    EXPECT_EQ(copy.opTimeLevel, 4);
    EXPECT_FLOAT_EQ(copy.range, 0.f);
    EXPECT_FLOAT_EQ(copy.opGridCenter.x, 228.f);
}

// s_bare names just type and unstoppable, which makes anything else still set a leftover from
// s_full. A record reused for another skill can thus carry tags and poses of the previous one.
TEST_F(SkillInfoTest, RefillKeepsValuesTheSecondEntryDoesNotName) {
    // The readers leave a value alone when its key is missing, and the reset does not clear every value.
    SkillInfo s;
    s.initWithSkillId("s_full");
    s.initWithSkillId("s_bare");
    EXPECT_EQ(s.tagsArray, (std::vector<std::string>{"punch"}));
    EXPECT_EQ(s.poseWhenSkillStart, 1);
    EXPECT_TRUE(s.getHitPartArray.empty()); // these are reset
    EXPECT_TRUE(s.subTypes.empty());
    EXPECT_EQ(s.type, 3);
}

// Angles are measured from straight up, as atan2(x, y), with x mirrored when facing left. The
// direction uses the raw vector, while the relative one swaps 1 and 2 when facing left: (10, 0) is
// direction 1 but relative direction 2.
TEST(OpInfoStructTest, GestureAnglesLevelsAndDirections) {
    struct Case {
        engine::Vec2 v;
        bool left;
        float angle;
        int32_t dir, rel;
    };
    // The expected angles must use the same 3.14 as the code; with a full pi, the straight-right
    // row would differ by about 0.05, far beyond the 1e-4 tolerance. The rows (10, 27.4) and (10,
    // 27.5) bracket the slope at which a sideways slide turns into an upward one, about 20 degrees
    // off vertical.
    const double k = 180.0 / 3.14;
    for (const Case& c : {Case{{0, 10}, false, 0.f, OpInfoStruct::kDirUp, OpInfoStruct::kDirUp},
                          Case{{10, 0}, false, static_cast<float>(std::atan2(10.0, 0.0) * k), 1, 1},
                          Case{{10, 0}, true, -static_cast<float>(std::atan2(10.0, 0.0) * k), 1, 2},
                          Case{{-10, 1}, true, static_cast<float>(std::atan2(10.0, 1.0) * k), 2, 1},
                          Case{{1, -3}, false, static_cast<float>(std::atan2(1.0, -3.0) * k), 4, 4},
                          Case{{10, 27.4f}, false, static_cast<float>(std::atan2(10.0, 27.4) * k), 1, 1},
                          Case{{10, 27.5f}, false, static_cast<float>(std::atan2(10.0, 27.5) * k), 3, 3},
                          Case{{0.005f, -2}, false, static_cast<float>(std::atan2(0.005, -2.0) * k), 4, 4}}) {
        OpInfoStruct op = OpInfoStruct::forTouch();
        // The type has to be set before setGesture, which gives a slide a direction but leaves a
        // tap at 0.
        op.opType = OpInfoStruct::kOpSlide;
        op.setGesture(c.v, 0.5f, c.left);
        EXPECT_NEAR(op.angle, c.angle, 1e-4f) << c.v.x << "," << c.v.y;
        EXPECT_EQ(op.direction, c.dir) << c.v.x << "," << c.v.y;
        EXPECT_EQ(op.relativeDirection, c.rel) << c.v.x << "," << c.v.y;
    }
    // Straight right is a little over 90 "degrees": the game divides by 3.14.
    EXPECT_GT(OpInfoStruct::angleOfVector({1, 0}, false), 90.f);

    OpInfoStruct tap = OpInfoStruct::forTouch();
    EXPECT_EQ(tap.opType, OpInfoStruct::kOpNone);
    // These are fixed starting values: the angle of 30 is not worked out from the vector (100,
    // 50), which would give about 63.
    EXPECT_EQ(tap.vector, (engine::Vec2{100, 50}));
    EXPECT_FLOAT_EQ(tap.pressTime, 0.5f);
    EXPECT_FLOAT_EQ(tap.angle, 30.f);
    tap.opType = OpInfoStruct::kOpTap;
    tap.setGesture({3, 4}, 0.59f, false);
    EXPECT_EQ(tap.timeLevel, 2);
    // The level value is the press time in steps of 0.2, so 0.59 gives 2.95, and the level is its
    // whole part, 2, not the rounded 3.
    EXPECT_NEAR(tap.timeLevelValue, 2.95f, 1e-5f);
    EXPECT_EQ(tap.direction, 0); // a tap has no direction

    EXPECT_EQ(OpInfoStruct::stickSectorOfAngle(0.f), 0);
    EXPECT_EQ(OpInfoStruct::stickSectorOfAngle(30.f), 1);
    EXPECT_EQ(OpInfoStruct::stickSectorOfAngle(-30.f), -1);
    EXPECT_EQ(OpInfoStruct::stickSectorOfAngle(-170.f), 4); // -4 counts as 4
    EXPECT_EQ(OpInfoStruct::stickSectorOfAngle(170.f), 4);
}

// The record goes through real JSON text, not just a Json::Value, so the floats must survive being
// printed and parsed. They are compared exactly, which holds because the writer prints enough
// digits to restore 0.1f.
TEST_F(SkillInfoTest, UsageRecordRoundTrip) {
    SkillUsageInfo usage;
    usage.selfSkillId = "skill_0301";
    usage.enemySkillId = "skill_0042";
    usage.enemyRelativePosX = -123.25f;
    usage.resultScore = 0.1f;
    Json::Value saved = usage.getJsonData();
    EXPECT_EQ(saved.size(), 4u);
    EXPECT_EQ(usage.jsonData, saved);
    Json::Value reread;
    Json::CharReaderBuilder b;
    std::string text = Json::writeString(Json::StreamWriterBuilder(), saved), errors;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &reread, &errors));
    SkillUsageInfo back;
    back.updateWithJsonData(reread);
    EXPECT_EQ(back.selfSkillId, "skill_0301");
    EXPECT_EQ(back.enemySkillId, "skill_0042");
    EXPECT_EQ(back.enemyRelativePosX, -123.25f);
    EXPECT_EQ(back.resultScore, 0.1f);

    // The record still holds the earlier values here, so the empty id and the zero score show that
    // missing keys overwrite old data.
    Json::Value partial(Json::objectValue);
    partial["selfSkillId"] = "x";
    back.updateWithJsonData(partial);
    EXPECT_EQ(back.enemySkillId, "");
    EXPECT_EQ(back.resultScore, 0.f);
}

} // namespace
