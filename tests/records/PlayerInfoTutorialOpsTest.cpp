// What the profile keeps of learning: the battle-tutorial entries, the tutorial battle's entry, the guide
// steps, the skill-training document (defence paths, solutions, timing rings) and its enciphered copy, and
// the skill-usage statistics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProfileOpsFixture.h"
#include "battle/GameScene.h"
#include "core/GameGlobals.h"
#include "hub/MainScene.h"
#include "records/BattleLevelInfo.h"
#include "records/SkillInfo.h"
#include "records/TutorialInfo.h"

namespace {

// Drives the profile's teaching records through its own calls and reads the results back from its
// fields, its JSON documents and the files in the harness's writable directory. Each test starts
// from a profile restored from an empty save document, with skill records that the test class
// creates and owns. Saves are detected by looking for the save file and removing it at each check,
// so the place of a check among the calls matters: two writes between checks count as one.
class TutorialOpsTest : public records_test::ProfileOpsFixture {
protected:
    SkillInfo* skill(const std::string& id, const std::string& displayName = "") {
        // Growing the vector moves the unique_ptrs and not the records they own, so pointers
        // handed out earlier stay valid until the fixture is destroyed.
        m_skills.push_back(std::make_unique<SkillInfo>());
        m_skills.back()->name = id;
        m_skills.back()->chName = displayName.empty() ? id : displayName;
        return m_skills.back().get();
    }
    std::string trainingCopyPath() const { return game.writableDir() + "skillTrainingData.json"; }

private:
    std::vector<std::unique_ptr<SkillInfo>> m_skills;
};

TEST_F(TutorialOpsTest, GuideStepsAreRecordedAndSavedWithTheNextSavePoint) {
    // Asked before anything is recorded, so these answers for steps 0 to 6 do not depend on an
    // entry in noviceGuideDoc.
    for (int step = 0; step <= 6; ++step)
        EXPECT_TRUE(profile->hasFinishedNovice(step));
    profile->addNovice(4);
    EXPECT_EQ(profile->noviceGuideDoc["noviceStep_4"].asInt(), 1);
    // addNovice changes the document in memory without writing the file; the step reaches the disk
    // with the saveJsonData call that follows.
    EXPECT_EQ(savesSinceLastCheck(), 0);
    profile->saveJsonData();
    EXPECT_EQ(savedDocument()["noviceGuideDoc"]["noviceStep_4"].asInt(), 1);
}

TEST_F(TutorialOpsTest, TrainingStepsLoopAndWriteTheDocumentEncipheredThenTheProfile) {
    profile->skillTrainingDoc = parse(R"({"skill_0001": {"solutions": {}}})");
    profile->trainSkillTimes = 4;
    profile->trainNextSkill(); // a loop of length 0: back to the start at once
    EXPECT_EQ(profile->curTrainSkillIndex, 0);
    EXPECT_EQ(profile->trainSkillLoopTime, 1);
    // The count went in as 4, so the 0 shows that moving on clears it.
    EXPECT_EQ(profile->trainSkillTimes, 0);
    EXPECT_EQ(savesSinceLastCheck(), 1);

    ASSERT_TRUE(std::filesystem::exists(trainingCopyPath()));
    std::ifstream in(trainingCopyPath(), std::ios::binary);
    std::stringstream raw;
    raw << in.rdbuf();
    // The id is known to be in the document, so a copy stored as plain JSON would contain it in
    // its raw bytes.
    EXPECT_EQ(raw.str().find("skill_0001"), std::string::npos) << "the copy is enciphered";
    Json::Value copy;
    // Reading through the manager undoes the enciphering, so equality with the document in memory
    // shows that the round trip lost nothing.
    ASSERT_TRUE(man->loadJsonDataFromFile("skillTrainingData.json", &copy));
    EXPECT_EQ(copy, profile->skillTrainingDoc);

    // With three skills the index goes 0, 1, 2 and back to 0. The loop counter rises with the wrap
    // and not with each step, hence 2 after three more calls.
    profile->trainSkillNum = 3;
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        profile->trainNextSkill();
        seen.push_back(profile->curTrainSkillIndex);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(profile->trainSkillLoopTime, 2);
}

TEST_F(TutorialOpsTest, DefenceSequencesBuildPathsAndSolutionsThatWearOut) {
    SkillInfo* attack = skill("atk");
    SkillInfo* b = skill("b");
    SkillInfo* c = skill("c");
    SkillInfo* d = skill("d");
    Json::Value* doc = &profile->skillTrainingDoc; // the player's fighter holds the profile's own document
    *doc = Json::Value(Json::objectValue);

    // A success stores true at the end of the path atk, b, c and files a solution under the ids
    // joined together: "b" and "c" give the key "bc".
    profile->addOneSkillTrainingLogWithSkillInfoArray(doc, attack, {b, c}, 2, true);
    EXPECT_TRUE((*doc)["atk"]["b"]["c"].asBool());
    const Json::Value solution = profile->getSolutionJsonData(doc, attack)["bc"];
    EXPECT_EQ(solution["skillSeq"], parse(R"(["b", "c"])"));
    EXPECT_EQ(solution["solutionValidTime"].asInt(), 3);

    // Each failure takes one from the solution's count and turns the leaf to false: 3 becomes 2,
    // then 1, and the third failure below removes the solution.
    for (int left : {2, 1}) {
        profile->addOneSkillTrainingLogWithSkillInfoArray(doc, attack, {b, c}, 2, false);
        EXPECT_EQ(profile->getSolutionJsonData(doc, attack)["bc"]["solutionValidTime"].asInt(), left);
        EXPECT_FALSE((*doc)["atk"]["b"]["c"].asBool());
    }
    profile->addOneSkillTrainingLogWithSkillInfoArray(doc, attack, {b, c}, 2, false);
    // isMember looks without touching the object, whereas operator[] on a mutable jsoncpp value
    // would add a null member under the key.
    EXPECT_FALSE(profile->getSolutionJsonData(doc, attack).isMember("bc"));

    // Leaves a false directly under the attack, for the checks below and for the last step, which
    // builds a path through it.
    profile->addOneSkillTrainingLogWithSkillInfoArray(doc, attack, {d}, 1, false);
    // Too short a list, no document or no count: nothing.
    const Json::Value before = *doc;
    // The count 2 is larger than the list of one, so the call has to give up before it stores part
    // of a path.
    profile->addOneSkillTrainingLogWithSkillInfoArray(doc, attack, {b}, 2, true);
    profile->addOneSkillTrainingLogWithSkillInfoArray(doc, attack, {b}, 0, true);
    profile->addOneSkillTrainingLogWithSkillInfoArray(nullptr, attack, {b}, 1, true);
    EXPECT_EQ(*doc, before);

    // A sequence is refused when it ends on a stored false, as d does here and c below b does
    // next. The false outlives the removed solution.
    EXPECT_FALSE(profile->checkIfDefSkillIdArrayIsValid(doc, attack, {"d"}));
    EXPECT_FALSE(profile->checkIfDefSkillIdArrayIsValid(doc, attack, {"b", "c"}));
    EXPECT_TRUE(profile->checkIfDefSkillIdArrayIsValid(doc, attack, {"b"}));      // ends on a branch
    EXPECT_TRUE(profile->checkIfDefSkillIdArrayIsValid(doc, attack, {"x", "d"})); // unknown path
    EXPECT_TRUE(profile->checkIfDefSkillIdArrayIsValid(doc, attack, {}));
    EXPECT_TRUE(profile->checkIfDefSkillIdArrayIsValid(doc, skill("other"), {"d"}));
    EXPECT_TRUE(profile->checkIfDefSkillIdArrayIsValid(nullptr, attack, {"d"}));
    EXPECT_TRUE(profile->getSolutionJsonData(nullptr, attack).isNull());

    // A path stored over a leaf turns the leaf into a branch.
    profile->addOneSkillTrainingLogWithSkillInfoArray(doc, attack, {d, c}, 2, true);
    // d held false until now, and a jsoncpp boolean cannot have members, so it had to be replaced
    // by an object before c could go below it.
    EXPECT_TRUE((*doc)["atk"]["d"]["c"].asBool());
}

TEST_F(TutorialOpsTest, TimingRingsKeepTheLastFiveSamplesAndScoreFromThree) {
    SkillInfo* self = skill("s1");
    SkillInfo* other = skill("s2");
    float score = -1.f;
    // A sample is the second time minus the first, so these two calls store 1 and 2.
    profile->addOneSkillTrainingLogWithSkillInfo(self, other, 10.0, 11.0);
    profile->addOneSkillTrainingLogWithSkillInfo(self, other, 10.0, 12.0);
    EXPECT_FALSE(profile->getSkillTrainingLogScore(self, other, score));
    // The output started at -1, so the 0 shows that a refused score still overwrites the caller's
    // variable.
    EXPECT_EQ(score, 0.f);
    for (double sample : {3.0, 4.0, 5.0})
        profile->addOneSkillTrainingLogWithSkillInfo(self, other, 0.0, sample);
    ASSERT_TRUE(profile->getSkillTrainingLogScore(self, other, score));
    // The samples are now 1 to 5. Their mean is 3 and the score is ten times the mean.
    EXPECT_FLOAT_EQ(score, 30.f);

    for (double sample : {6.0, 7.0})
        profile->addOneSkillTrainingLogWithSkillInfo(self, other, 0.0, sample);
    const Json::Value& ring = profile->skillTrainingDoc["s1"]["s2"];
    // The sixth and seventh samples overwrite the oldest two in slots 0 and 1, and curIndex points
    // at slot 2, the next to be replaced. The mean becomes 25 / 5 = 5, so the score below is 50.
    EXPECT_EQ(ring["data"], parse("[6.0, 7.0, 3.0, 4.0, 5.0]"));
    EXPECT_EQ(ring["curIndex"].asInt(), 2);
    EXPECT_EQ(ring["curLogNum"].asInt(), 5);
    ASSERT_TRUE(profile->getSkillTrainingLogScore(self, other, score));
    EXPECT_FLOAT_EQ(score, 50.f);

    SkillInfo* quick = skill("s3");
    for (int i = 0; i < 3; ++i)
        profile->addOneSkillTrainingLogWithSkillInfo(self, quick, 2.0, 2.0);
    ASSERT_TRUE(profile->getSkillTrainingLogScore(self, quick, score));
    EXPECT_FLOAT_EQ(score, 10.f); // a mean of 0 scores 10
    // Rings are filed under the first skill and then the second, so the reversed pair has no
    // samples of its own.
    EXPECT_FALSE(profile->getSkillTrainingLogScore(quick, self, score));
}

TEST_F(TutorialOpsTest, UsageStatisticsCountCandidatesAndUsesPerRoleAndDisplayName) {
    SkillInfo* kick = skill("skill_0042", "Kick");
    profile->initOneSkillLogWithSkillInfoIfNeeded(kick, "role_main_0001");
    // The key is the display name "Kick" and not the id. Being a reference into the document,
    // counters shows later changes without another lookup.
    const Json::Value& counters = profile->skillUsageLogDoc["技能使用记录"]["role_main_0001"]["Kick"];
    EXPECT_EQ(counters["候选次数"].asUInt64(), 0u);
    EXPECT_EQ(counters["使用次数"].asUInt64(), 0u);
    profile->addOneSkillCandidateLogWithSkillInfo(kick, "role_main_0001");
    profile->addOneSkillCandidateLogWithSkillInfo(kick, "role_main_0001");
    profile->addOneSkillUsedLogWithSkillInfo(kick, "role_main_0001");
    profile->initOneSkillLogWithSkillInfoIfNeeded(kick, "role_main_0001"); // keeps the counts
    EXPECT_EQ(counters["候选次数"].asUInt64(), 2u);
    EXPECT_EQ(counters["使用次数"].asUInt64(), 1u);
}

TEST_F(TutorialOpsTest, TutorialEntriesRunInOrderAndBlockingTurnsItemHitsBackOn) {
    profile->initTutorialInfoArray("tutorialPack1", "whole_book_0001");
    TutorialInfo* first = profile->addOneTutorialInfoWithId("move", "tutorialPack1", "走", false);
    profile->addOneTutorialInfoWithId("useBlock", "tutorialPack1", "", true);
    profile->addOneTutorialInfoWithId("last", "tutorialPack1", "", false);
    EXPECT_EQ(first->textArray, std::vector<std::string>{"走"});
    // Both the mode and the two flags are set to the opposite of what the reset should leave, so
    // that each change is visible.
    GM::AtkMode = GM::HandleModeAuto;
    profile->tutorialStepShown = profile->tutorialGestureRequired = true;
    profile->resetTutorialData();
    EXPECT_EQ(profile->curTutorialInfo, first);
    EXPECT_EQ(profile->curTutorialId, "move");
    EXPECT_EQ(GM::AtkMode, GM::HandleModeManual);
    EXPECT_FALSE(profile->tutorialStepShown || profile->tutorialGestureRequired);

    profile->itemCanHitRoles = false; // the battle clears it for a lesson
    profile->curTutorialFinished();
    EXPECT_EQ(profile->curTutorialId, "useBlock");
    // Leaving the "move" entry does not touch the flag; it comes back when the "useBlock" entry is
    // finished.
    EXPECT_FALSE(profile->itemCanHitRoles);
    profile->curTutorialOpFinished();
    EXPECT_TRUE(profile->tutorialOpDone);
    profile->curTutorialFinished();
    EXPECT_TRUE(profile->itemCanHitRoles);
    EXPECT_EQ(profile->curTutorialId, "last");
    profile->curTutorialFinished(); // past the last entry: the fight goes on as a normal battle
    // The index runs one past the three entries while curTutorialId keeps the last id, so the id
    // alone does not tell that the tutorial is over.
    EXPECT_EQ(profile->curTutorialIndex, 3);
    EXPECT_EQ(profile->curTutorialId, "last");

    profile->initTutorialInfoArray("", "");
    profile->resetTutorialData();
    EXPECT_EQ(profile->curTutorialInfo, nullptr);
    EXPECT_EQ(profile->curTutorialId, "");
    // With no entries and a null current entry, the call has to return without reading either.
    profile->curTutorialFinished();
}

TEST_F(TutorialOpsTest, FinishingEveryTutorialMarksTheLevelSavesAndPausesTheAIOnlyAfterPackFive) {
    useBattleLevels();
    // Pack five comes first on purpose: it leaves the AI paused, and the second pass must end with
    // the flag false again.
    for (const char* pack : {"tutorialPack5", "tutorialPack2"}) {
        BattleLevelInfo* level =
            profile->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_tutorial_0001");
        ASSERT_NE(level, nullptr);
        // Cleared in each pass, because the second load may hand back the level already marked by
        // the first.
        level->hasFinishedTutorial = false;
        profile->curTutorialPackId = pack;
        profile->curTutorialId = "x";
        profile->tutorialOpDone = true;
        profile->itemCanHitRoles = false;
        profile->allBattleTutorialFinished();
        EXPECT_TRUE(level->hasFinishedTutorial);
        EXPECT_EQ(man->m_bAIPaused, std::string(pack) == "tutorialPack5") << pack;
        EXPECT_EQ(profile->curTutorialId, "");
        EXPECT_EQ(profile->curTutorialInfo, nullptr);
        EXPECT_FALSE(profile->tutorialOpDone);
        EXPECT_TRUE(profile->itemCanHitRoles);
        EXPECT_EQ(savesSinceLastCheck(), 1);
    }
}

TEST_F(TutorialOpsTest, TheTutorialBattleSlidesInOverTheHub) {
    useBattleLevels();
    game.runScene(MainScene::createScene());
    game.step();
    // A leftover entry, to show that entering the battle empties the list before the new lesson
    // begins.
    profile->addOneTutorialInfoWithId("stale", "p", "", false);
    profile->enterBattleAndShowTutorialWithSkillBookId("whole_book_0001", "tutorialPack1");
    ASSERT_NE(profile->curBattleLevelInfo, nullptr);
    EXPECT_EQ(profile->curBattleLevelInfo->id, "mapLevel_tutorial_0001");
    EXPECT_TRUE(profile->tutorialInfoArray.empty());
    // A quarter of a second is still within the slide and the further half second is past its end,
    // so the two groups of checks see the scenes before and after the change.
    game.stepSeconds(0.25);
    EXPECT_NE(MainScene::currentScene(), nullptr) << "the hub stays while the battle slides in";
    EXPECT_EQ(GameScene::getCurrent(), nullptr) << "the battle starts once it is in";
    game.stepSeconds(0.5);
    EXPECT_EQ(MainScene::currentScene(), nullptr);
    EXPECT_NE(GameScene::getCurrent(), nullptr);
}

} // namespace
