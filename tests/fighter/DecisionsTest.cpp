// A computer fighter's decisions and the skill lookups under them: the aim error, the weighted attack choice,
// when a counter, guard or dodge starts, an exhausted fighter, manual mode, and how distance, counter timing,
// time levels and the skill panel's cells rank skills.
#include <gtest/gtest.h>

#include <cmath>

#include "ActionFixture.h"
#include "core/AtkInfo.h"
#include "core/GameGlobals.h"
#include "engine/Random.h"
#include "records/BattleRoleInfo.h"

using fighter_test::ActionGame;

namespace {

// A skill the fighter owns, made up for the case.
SkillInfo* ownSkill(MatchstickPlayer* role, const std::string& id, int type, float range) {
    // The fighter takes over the record, so the pointer is fetched back by id and is borrowed: a
    // case may edit it but must not delete it. Fields not set here keep their defaults, so a case
    // that turns on timing sets defStartTime or castTime itself.
    auto skill = std::make_unique<SkillInfo>();
    skill->name = id;
    skill->type = type;
    skill->range = range;
    role->addOneSkillInfoIfNeeded(std::move(skill));
    return role->getOneSkillInfoWithSkillId(id);
}

// Two fighters of opposite teams stand 300 apart and target each other, so a case changes just
// what it is about. Writes straight into curSkillInfo and nextSkillInfo replace frames that would
// otherwise have to be played; apart from the approach-delay case no frames run, so no fight time
// passes between calls.
class Decisions : public ::testing::Test {
protected:
    void SetUp() override {
        // AtkMode is global and the manual-mode case leaves it on manual, so it is put back before
        // any fighter is created.
        GM::AtkMode = GM::HandleModeAuto;
        me = g.addRole(0.f, 1);
        foe = g.addRole(300.f, 2);
        me->curTarget = foe;
        foe->curTarget = me;
        // Distance scoring looks ahead along the target's motion, so a foe with some speed left
        // might not be scored at its 300.
        me->velocityX = foe->velocityX = 0.f;
        me->decisions.setAimError(0.f);
    }

    // The foe's current skill becomes an attack that has started, due to strike in `left` seconds.
    SkillInfo* foeAttacks(float left, float range) {
        // The foe's own record is rewritten in place as if the attack were already running. The
        // timing fields are all written anew, so a loop can call this again for a fresh blow, and
        // a case can extend the returned record with tags or a later phase.
        SkillInfo* s = foe->curSkillInfo.get();
        s->name = "skill_0300";
        s->type = MatchstickPlayer::SkillTypeAttack;
        s->isStarted = true;
        s->needPerform = true;
        s->atkStartTime = 0.5f;
        // The time left is atkStartTime minus curTime, so curTime is counted back from the strike:
        // left = 0.2 gives 0.5 - 0.2 = 0.3 s already played.
        s->curTime = 0.5f - left;
        s->range = range;
        foe->allAttacksDone = false;
        auto phase = std::make_shared<AtkInfo>();
        phase->range = range;
        phase->castTime = 0.5f;
        // Assigning replaces the start phase of an earlier call instead of adding to it.
        // atkInfoArray stays as it was, so a case that cares about the later phase sets it itself.
        s->atkStartInfoArray = {phase};
        return s;
    }

    // ActionGame keeps a reference to both fighters and releases them in its destructor, so me and
    // foe need no release here.
    ActionGame g;
    MatchstickPlayer* me = nullptr;
    MatchstickPlayer* foe = nullptr;
};

TEST_F(Decisions, AimErrorGrowsAsPrecisionFalls) {
    struct Case {
        float precision;
        float most; // (1 - precision) × 198
    } cases[] = {{1.f, 0.f}, {0.5f, 99.f}, {0.f, 198.f}};
    // Without a target the choice is a ready pose (one draw among the ready poses); the next draw is the
    // aim roll.
    me->curTarget = nullptr;
    // At precision 0.5 a roll of 42 gives 0.5 × 2 × 42 = 42, and the largest roll, 99, gives the
    // table's bound of 99. Precision 1 cancels any roll.
    for (const Case& c : cases) {
        for (uint32_t r : {0u, 42u, 99u}) {
            me->skillPrecision = c.precision;
            // A skill still waiting to be performed would count as a choice already made, so the
            // flag is cleared to make the fighter draw again.
            me->nextSkillInfo->needPerform = false;
            engine::Random::script({r, r});
            me->chooseNextSkillIfNeeded(0.f);
            EXPECT_FLOAT_EQ(me->decisions.getAimError(), (1.f - c.precision) * 2.f * static_cast<float>(r))
                << "precision " << c.precision << " roll " << r;
            EXPECT_LE(me->decisions.getAimError(), c.most);
        }
    }
}

TEST_F(Decisions, WeightedChoiceRebasesOnTheTenthAndTakesTheFirstOfEqualScores) {
    // Twelve skills whose far limit falls short of the foe 300 away by 20, 40, ... 240: select scores
    // -(miss / 100)², the tenth best -(200 / 100)² = -4, so every score rises by 4 and none stays below 0.
    std::vector<std::string> ids;
    // The far limit lies 20 inside the range: range 300 reaches 280 and misses the foe by 20, and
    // the last skill, with range 80, reaches 60 and misses by 240.
    for (int i = 0; i < 12; ++i) {
        ids.push_back("test_skill_" + std::to_string(i));
        ownSkill(me, ids.back(), MatchstickPlayer::SkillTypeAttack, 300.f - 20.f * static_cast<float>(i));
    }
    // The returned id hangs on a weighted draw and is ignored; the call is made for the
    // selectScore it leaves in the fighter's records.
    me->getValidAtkSkillIdForAIControl(ids, foe);
    for (int i = 0; i < 12; ++i) {
        // Index 0 ends at -0.04 + 4 = 3.96 and index 9 at exactly the tenth's 0. Indexes 10 and 11
        // would fall below 0 and are held there.
        const float miss = 20.f * static_cast<float>(i + 1) / 100.f;
        const float tenth = 2.f;
        const float expected = std::max(0.f, -miss * miss + tenth * tenth);
        EXPECT_NEAR(me->getOneSkillInfoWithSkillId(ids[static_cast<std::size_t>(i)])->selectScore, expected,
                    1e-4)
            << ids[static_cast<std::size_t>(i)];
    }

    // All suitable: every score 0, the draw 0, the first in list order.
    foe->setPositionX(100.f); // within 125: close enough for every short reach
    std::vector<std::string> shortOnes;
    for (int i = 0; i < 4; ++i) {
        shortOnes.push_back("test_short_" + std::to_string(i));
        ownSkill(me, shortOnes.back(), MatchstickPlayer::SkillTypeAttack, 60.f);
    }
    // The draw is not scripted, so repeating the choice shows that the first id comes from the
    // equal scores and not from a lucky roll.
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(me->getValidAtkSkillIdForAIControl(shortOnes, foe), "test_short_0");
}

TEST_F(Decisions, AThrownWeaponIsDodgedOnlyOnceItIsDueWithinTheDefenceStart) {
    // Skills of both sub-types get the same defence start, so the limits below hold whichever of
    // them the fighter picks.
    for (const char* subType : {"crouch", "dodgeThrowingWeapon"})
        for (SkillInfo* skill : me->getSkillInfoArrayWithSubType(subType))
            skill->defStartTime = 0.9f;
    foe->allAttacksDone = false;
    me->decisions.setDefenceDecision(true);
    // The dodge is accepted slightly ahead of its defence start of 0.9: 0.935 is too early, 0.925
    // is in time. Nothing is set up again between the calls, so a refusal must not keep a later
    // call from dodging.
    g.delegate.threat = 1.f;
    EXPECT_FALSE(me->doDefensiveSkillIfNeeded());
    g.delegate.threat = 0.935f;
    EXPECT_FALSE(me->doDefensiveSkillIfNeeded());
    g.delegate.threat = 0.925f;
    EXPECT_TRUE(me->doDefensiveSkillIfNeeded());
    EXPECT_FLOAT_EQ(me->curSkillInfo->defStartTime, 0.9f);
    EXPECT_EQ(me->decisions.getChosenDefence(), nullptr);
}

TEST_F(Decisions, ACounterWaitsUntilTheBlowIsWithinReach) {
    // The blow is due in 0.2 s, the same as the counter's defence start, so distance alone
    // separates the cases. The 140 in the check merely lies between 150 and 130; it is not the
    // limit itself.
    SkillInfo* counter = ownSkill(me, "test_counter", 4, 100.f);
    counter->defStartTime = 0.2f;
    for (float distance : {150.f, 130.f}) {
        foeAttacks(0.2f, 40.f);
        foe->setPositionX(distance);
        me->prepareToUseSkill("test_counter", foe, false);
        // The mark goes on after the preparation, which fills the next-skill record, and before
        // the attempt that reads it.
        me->nextSkillInfo->isCounter = true;
        me->doNextSkillIfPossible(0.f);
        if (distance > 140.f) {
            EXPECT_TRUE(me->nextSkillInfo->needPerform) << "out of reach: the counter waits";
            EXPECT_NE(me->curSkillInfo->name, "test_counter");
        } else {
            EXPECT_EQ(me->curSkillInfo->name, "test_counter");
        }
    }
}

TEST_F(Decisions, AGuardStartsInsideItsWindowAndIsDroppedWhenTooLate) {
    SkillInfo* guard = ownSkill(me, "test_guard", 6, 100.f);
    guard->defStartTime = 0.3f;
    // The window opens a little before the defence start of 0.3 and closes just under it. At 0.4 s
    // the guard stays chosen for a later try; at 0.29 s it is given up.
    struct Case {
        float left;
        const char* outcome; // "wait", "start", "drop"
    } cases[] = {{0.4f, "wait"}, {0.33f, "start"}, {0.3f, "start"}, {0.29f, "drop"}};
    for (const Case& c : cases) {
        // A guard started by the case before would leave the fighter defending in
        // MotionDefensiveMove, and the next outcome would read as a start.
        me->setDefending(false);
        me->curSkillInfo->needPerform = false;
        me->setActState(MatchstickPlayer::MotionReady);
        foeAttacks(c.left, 250.f);
        me->prepareToUseSkill("test_guard", foe, false);
        me->doNextSkillIfPossible(0.f);
        // The state is tested first; then needPerform tells the two refusals apart, still set for
        // a waiting guard and cleared for a dropped one.
        const std::string outcome = me->getActState() == MatchstickPlayer::MotionDefensiveMove ? "start"
                                    : me->nextSkillInfo->needPerform                           ? "wait"
                                                                                               : "drop";
        EXPECT_EQ(outcome, c.outcome) << "time left " << c.left;
    }
}

TEST_F(Decisions, AJumpDefenceNeedsTheFoeWithin210) {
    // The blow is 0.2 s away against a defence start of 1, and its range of 250 covers both
    // distances, so the jump's own limit of 210 is what decides.
    SkillInfo* jump = ownSkill(me, "test_jump_defence", 2, 100.f);
    jump->subTypes.insert("defendJump");
    jump->defStartTime = 1.f;
    // The refused distance comes first, because a jump that has started would change the fighter's
    // state for the other case.
    for (float distance : {211.f, 210.f}) {
        SkillInfo* s = foeAttacks(0.2f, 250.f);
        foe->setPositionX(distance);
        me->decisions.setDefenceDecision(true);
        me->decisions.setChosenDefence(jump);
        // Makes sure the foe still has a blow to come, so that the refusal at 211 cannot be due to
        // a missing one.
        ASSERT_NE(s->getNextAtkStartInfo(), nullptr);
        const bool started = me->doDefensiveSkillIfNeeded();
        EXPECT_EQ(started, distance <= 210.f) << distance;
    }
}

TEST_F(Decisions, AGuardAnswersABlowThatReachesWithEitherOfItsPhases) {
    SkillInfo* guard = ownSkill(me, "test_guard", 6, 100.f);
    guard->defStartTime = 1.f;
    // A long lunge that ends close in, and a short start that ends far out.
    struct Case {
        // A blow is answered up to 50 beyond its range, and the longer phase counts: 250 covers
        // 300 but not 301, whether it is the start or the end.
        float startRange, endRange, distance;
        bool starts;
    } cases[] = {{250.f, 40.f, 300.f, true},
                 {250.f, 40.f, 301.f, false},
                 {40.f, 250.f, 300.f, true},
                 {40.f, 250.f, 301.f, false}};
    for (const Case& c : cases) {
        SkillInfo* s = foeAttacks(0.2f, c.startRange);
        auto end = std::make_shared<AtkInfo>();
        end->range = c.endRange;
        end->castTime = 0.6f;
        s->atkInfoArray = {end};
        foe->setPositionX(c.distance);
        // A guard that started in the previous pass may have spent the decision and begun a
        // cooldown, so both are set afresh.
        me->decisions.setDefenceDecision(true);
        me->decisions.setDefenceCooldown(0.f);
        me->decisions.setChosenDefence(guard);
        me->nextSkillInfo->needPerform = false;
        EXPECT_EQ(me->doDefensiveSkillIfNeeded(), c.starts)
            << c.startRange << " then " << c.endRange << " at " << c.distance;
        me->setDefending(false);
    }
}

// A standing guard is held while the foe has an attack chosen, also before the foe has run any skill.
TEST_F(Decisions, AGuardIsHeldWhileTheFoeHasAnAttackChosen) {
    // The foe's next skill has the same name and type in both passes; needPerform alone tells a
    // chosen attack from a leftover record.
    for (bool chosen : {true, false}) {
        me->curSkillInfo->type = 6;
        me->setDefending(true);
        foe->curSkillInfo->name.clear();
        foe->nextSkillInfo->name = "skill_0300";
        foe->nextSkillInfo->type = MatchstickPlayer::SkillTypeAttack;
        foe->nextSkillInfo->needPerform = chosen;
        me->chooseNextSkillIfNeeded(0.f);
        EXPECT_EQ(me->getDefending(), chosen) << chosen;
    }
}

TEST_F(Decisions, AnExhaustedFighterWaitsAndChoosesNoAttack) {
    // The foe is still targeted and within the scene, so the empty id comes from the stamina state
    // and not from a missing target.
    me->staminaState = 1;
    EXPECT_TRUE(me->checkIfNeedWaitToAttack());
    EXPECT_EQ(me->getOffensiveSkillForTarget(foe), "");
}

TEST_F(Decisions, ManualModeAttacksAtOnceWhateverTheDistance) {
    // The fighter stands 2300 from the foe, where automatic mode would hold it back for an
    // approach. The mode is switched after creation and restored by the next SetUp.
    MatchstickPlayer* main = g.addRole(-2000.f, 1, true, true);
    main->curTarget = foe;
    GM::AtkMode = GM::HandleModeManual;
    const std::string attack = main->attackSkillIds.front();
    main->prepareToUseSkill(attack, foe, false);
    main->doNextSkillIfPossible(0.f);
    EXPECT_EQ(main->curSkillInfo->name, attack);
}

// A chosen attack whose target stands out of its reach arms the approach delay; the fighter's own step runs it
// down (0.8 s of the fighter's time, which runs 1.5 times the frame time) and then runs in.
TEST_F(Decisions, AnAttackOutOfReachRunsInOnceTheApproachDelayHasRunDown) {
    ownSkill(me, "test_short_reach", MatchstickPlayer::SkillTypeAttack, 100.f);
    foe->setPositionX(500.f);
    me->prepareToUseSkill("test_short_reach", foe, false);
    // A positive score means too far: the far limit of range 100 is 80, so the foe at 500 is 420
    // out of reach.
    ASSERT_GT(me->getDistSuitScoreToUseSkill(me->nextSkillInfo.get()), 0.f);
    me->doNextSkillIfPossible(0.f);
    EXPECT_NE(me->getActState(), MatchstickPlayer::MotionRun) << "the delay holds the fighter at first";
    // 24 frames are 0.4 s, or 0.6 s at 1.5 times speed, short of the 0.8 s delay. The 15 frames
    // after them bring the total to 0.975 s.
    g.frames(0.4);
    EXPECT_NE(me->getActState(), MatchstickPlayer::MotionRun) << "0.6 s of the fighter's time";
    g.frames(0.25);
    EXPECT_EQ(me->getActState(), MatchstickPlayer::MotionRun) << "the delay has run down";
}

// ---- Lookup and scoring ------------------------------------------------------------------------------------

TEST_F(Decisions, DistanceSuitsASkillByItsReach) {
    // The score is 0 when the distance suits, positive by the excess when too far and negative by
    // the shortfall when too near. Range 250 suits 200 to 230; a foe at 150 per second moves 150 ×
    // 0.4 = 60 during the cast, so 360 - 230 = 130.
    struct Case {
        float foeX;
        float foeSpeed;
        float range;
        float duration;
        float score;
    } cases[] = {
        {300.f, 0.f, 250.f, 0.4f, 70.f},    // too far by 70
        {120.f, 0.f, 250.f, 0.4f, -80.f},   // inside the near limit 200
        {124.f, 0.f, 100.f, 0.4f, 0.f},     // past the far limit, but close enough on the ground
        {300.f, 90.f, 250.f, 0.4f, 70.f},   // slower than 100: standing still
        {300.f, 150.f, 250.f, 0.4f, 130.f}, // 60 further along its motion
    };
    for (const Case& c : cases) {
        foe->setPositionX(c.foeX);
        foe->velocityX = c.foeSpeed;
        SkillInfo skill;
        skill.range = c.range;
        skill.castTime = c.duration;
        EXPECT_FLOAT_EQ(me->getDistSuitScoreToUseSkill(&skill), c.score) << c.foeX << " at " << c.foeSpeed;
    }
}

TEST_F(Decisions, ACounterIsKeptOnlyWhenItIsUpBeforeTheBlow) {
    SkillInfo* counter = ownSkill(me, "test_counter_timing", 4, 100.f);
    counter->defStartTime = 0.5f;
    // The counter answers by tag, so the foe's skill must carry the same one below, or the lookup
    // would find nothing at either time.
    counter->counteredSkillTagsArray = {"test_tag"};
    for (float left : {0.35f, 0.3f}) {
        SkillInfo* s = foeAttacks(left, 200.f);
        s->tagsArray = {"test_tag"};
        const std::string found = me->getCounterSkillForTarget(foe, -1);
        EXPECT_EQ(found, left > 0.3f ? "test_counter_timing" : "") << left;
    }
    foe->curSkillInfo->name.clear(); // a foe with no skill to answer
    EXPECT_EQ(me->getCounterSkillForTarget(foe, -1), "");
}

TEST_F(Decisions, TheLongestOfTwentyOneSkillsGetsTheNextTimeLevel) {
    MatchstickPlayer* role = g.addRole(500.f, 1);
    role->attackSkillIds.clear();
    for (int i = 0; i < 21; ++i) {
        SkillInfo* s =
            ownSkill(role, "test_level_" + std::to_string(i), MatchstickPlayer::SkillTypeAttack, 100.f);
        // Since 5 and 21 share no factor, the 21 cast times are all different, from 0.3 to 0.5,
        // and out of list order. The longest is index 4 (4 × 5 = 20), so position in the list
        // cannot give the right answer by chance.
        s->castTime = 0.3f + 0.01f * static_cast<float>((i * 5) % 21);
        s->opDeltaTimeLevel = 0;
    }
    role->modifySkillTimeLevelAndOpPos();
    int raised = 0;
    for (const std::string& id : role->attackSkillIds) {
        SkillInfo* s = role->getOneSkillInfoWithSkillId(id);
        raised += s->opTimeLevel;
        if (s->opTimeLevel == 1) {
            EXPECT_FLOAT_EQ(s->castTime, 0.5f);
        }
    }
    EXPECT_EQ(raised, 1);
}

TEST_F(Decisions, TwoSkillsOnOneCellShowOnlyTheEarlierIcon) {
    MatchstickPlayer* role = g.addRole(500.f, 1);
    role->attackSkillIds.clear();
    for (const char* id : {"test_cell_a", "test_cell_b", "test_cell_c"}) {
        SkillInfo* s = ownSkill(role, id, MatchstickPlayer::SkillTypeAttack, 100.f);
        s->opReqType = 0;
        s->opGridPos = engine::Vec2(1.f, 1.f);
    }
    // Moving the third skill to a cell of its own shows that an icon is dropped for sharing a
    // cell, not for coming later in the list.
    role->getOneSkillInfoWithSkillId("test_cell_c")->opGridPos = engine::Vec2(2.f, 1.f);
    EXPECT_EQ(role->getSkillIdArrayForShowIconInSkillPanel(0),
              (std::vector<std::string>{"test_cell_a", "test_cell_c"}));
}

} // namespace

namespace {

TEST_F(Decisions, TrainedDefencesAreTakenInMemberOrderSkippingUnknownSkills) {
    for (const char* id : {"test_def_1", "test_def_2", "test_def_3"})
        ownSkill(me, id, 2, 100.f);
    SkillInfo attacker;
    attacker.name = "test_attacker";
    AtkInfo next;
    Json::Value doc;
    // JsonCpp keeps members sorted by name, so a is visited before b although b is written first.
    Json::Value& solutions = doc["test_attacker"]["solutions"];
    solutions["b"]["skillSeq"].append("test_def_2");
    solutions["b"]["skillSeq"].append("test_def_3");
    solutions["a"]["skillSeq"].append("test_def_1");
    solutions["a"]["skillSeq"].append("skill_not_known"); // passed over
    ASSERT_NE(me->roleInfo, nullptr);
    me->roleInfo->solutionJson = &doc;

    // The two calls step through b's list, test_def_2 and then test_def_3. The skill listed beside
    // the unknown one in a is not given by either.
    me->chooseDefendingSkill(&attacker, &next);
    ASSERT_NE(me->decisions.getChosenDefence(), nullptr);
    EXPECT_EQ(me->decisions.getChosenDefence()->name, "test_def_2");
    me->chooseDefendingSkill(&attacker, &next);
    ASSERT_NE(me->decisions.getChosenDefence(), nullptr);
    EXPECT_EQ(me->decisions.getChosenDefence()->name, "test_def_3");

    // A member with an empty list ends the search: the fighter answers with one of its own defences.
    me->clearChosenSkillInfoArray();
    Json::Value stops;
    Json::Value& first = stops["test_attacker"]["solutions"];
    // The member is present but empty, which differs from a missing one: the search stops at a and
    // does not go on to b.
    first["a"]["skillSeq"] = Json::Value(Json::arrayValue);
    first["b"]["skillSeq"].append("test_def_2");
    me->roleInfo->solutionJson = &stops;
    me->chooseDefendingSkill(&attacker, &next);
    // Which of its own defences the fighter takes is left open, so the check asks just that the
    // choice is in its list, or that there is none when the list is empty.
    if (me->typeTwoSkillIds.empty()) {
        EXPECT_EQ(me->decisions.getChosenDefence(), nullptr);
    } else {
        ASSERT_NE(me->decisions.getChosenDefence(), nullptr);
        EXPECT_NE(std::find(me->typeTwoSkillIds.begin(), me->typeTwoSkillIds.end(),
                            me->decisions.getChosenDefence()->name),
                  me->typeTwoSkillIds.end());
    }
    // Both documents are locals and the fighter outlives them, so the borrowed pointer is cleared
    // before they go.
    me->roleInfo->solutionJson = nullptr;
}

} // namespace
