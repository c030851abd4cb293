// The fighter's own skill copies and the lists every decision reads: what is filed where, the sorted orders,
// the reach, the time levels, the target score, and the book's move set in and out of PvP.
#include <algorithm>

#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "core/GameGlobals.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "skeleton/SkeletonNode.h"

namespace {

using skeleton_test::SkeletonGame;

std::vector<std::string> idsOf(const std::vector<SkillInfo*>& skills) {
    std::vector<std::string> out;
    for (const SkillInfo* s : skills)
        out.push_back(s->name);
    return out;
}

MatchstickPlayer* bookFighter() {
    return MatchstickPlayer::createWithBookId("whole_book_0001", 1, nullptr);
}

TEST(FighterSkillLists, BookSkillsAreFiledAndSorted) {
    SkeletonGame game;
    MatchstickPlayer* role = bookFighter();
    ASSERT_NE(role, nullptr);

    // The included book comes first; the book that includes it back is not walked again.
    ASSERT_FALSE(role->skillIds.empty());
    EXPECT_EQ(role->skillIds.front(), "skill_0060");
    EXPECT_EQ(role->skillIds.size(), role->skillsById.size());
    for (const char* id :
         {"skill_0236", "skill_0022", "skill_0042", "skill_0043", "skill_0030", "skill_0024"})
        EXPECT_TRUE(role->skillsById.count(id)) << id;
    // Every copy is the fighter's own, not the book's shared record.
    SkillBookInfo* book = role->getSkillBook();
    EXPECT_NE(role->getOneSkillInfoWithSkillId("skill_0008"), book->getOneSkillInfoWithId("skill_0008"));

    // By reach, shortest first; the excluded and the special attack skills are not among them.
    EXPECT_EQ(role->attackSkillIds,
              (std::vector<std::string>{"skill_0013", "skill_0001", "skill_0008", "skill_0049", "skill_0060",
                                        "skill_0017", "skill_0143"}));
    // The longest, "skill_0143", is passed over for the reach the fighter keeps to.
    EXPECT_FLOAT_EQ(role->maxAttackReach, static_cast<float>(0.95 * 500.0));
    EXPECT_FLOAT_EQ(role->minAttackReach, 150.f);
    EXPECT_EQ(role->hitBothSidesSkillIds, std::vector<std::string>{"skill_0017"});
    EXPECT_EQ(role->typeTwoSkillIds, std::vector<std::string>{"skill_0024"})
        << "category 7 is not the book's";
    EXPECT_EQ(idsOf(role->hurtSkillInfos), std::vector<std::string>{"skill_0042"});
    EXPECT_EQ(idsOf(role->getReadySkillInfos), (std::vector<std::string>{"skill_0030", "skill_0083"}));
    EXPECT_EQ(idsOf(role->practiceSkillInfos),
              (std::vector<std::string>{"skill_0013", "skill_0008", "skill_0017"}));
    EXPECT_TRUE(std::is_sorted(role->practiceSkillInfos.begin(), role->practiceSkillInfos.end(),
                               MatchstickPlayer::skillPracticeOrderComp));
    EXPECT_EQ(idsOf(role->skillsBySubType["readySkill"]),
              (std::vector<std::string>{"skill_0030", "skill_0083"}));

    EXPECT_EQ(role->replacedSkillMap["skill_0009"], "skill_0049") << "a skill that replaces another";
    EXPECT_EQ(role->replacedSkillMap["skill_0013"], "skill_0008") << "the book's replacement";
    EXPECT_EQ(role->poseSkillIds, std::vector<std::string>{"skill_0117"});
    EXPECT_EQ(role->bookSkillIds, idsOf(book->basicSkillInfoArray));
    EXPECT_FLOAT_EQ(role->standHeight, static_cast<float>(role->displayScale * 137.49999795109036));

    // The time levels: all fewer than twenty, so each keeps its configured level.
    EXPECT_EQ(role->getOneSkillInfoWithSkillId("skill_0013")->opTimeLevel, 2);
    EXPECT_EQ(role->getOneSkillInfoWithSkillId("skill_0008")->opTimeLevel, 0);
}

TEST(FighterSkillLists, TimeLevelsStepUpForEveryTwentyLongerSkills) {
    SkeletonGame game;
    MatchstickPlayer* role = bookFighter();
    // 25 attack skills filed longest first: sorted by skillModifyOrderComp the five longest get one level
    // more.
    role->attackSkillIds.clear();
    for (int i = 0; i < 25; ++i) {
        auto s = std::make_unique<SkillInfo>();
        s->name = "test_skill_" + std::to_string(i);
        s->type = 1;
        s->castTime = 2.f - 0.05f * static_cast<float>(i);
        s->opDeltaTimeLevel = 1;
        role->addOneSkillInfoIfNeeded(std::move(s));
    }
    role->modifySkillTimeLevelAndOpPos();
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(role->getOneSkillInfoWithSkillId("test_skill_" + std::to_string(i))->opTimeLevel,
                  i < 5 ? 2 : 1);
    }
}

TEST(FighterSkillLists, ADuplicateSkillLeavesEveryListAsItWas) {
    SkeletonGame game;
    MatchstickPlayer* role = bookFighter();
    const auto ids = role->skillIds;
    const auto attack = role->attackSkillIds;
    const auto practice = role->practiceSkillInfos;
    SkillInfo* own = role->getOneSkillInfoWithSkillId("skill_0008");

    auto copy = std::make_unique<SkillInfo>();
    copy->initWithSkillId("skill_0008");
    role->addOneSkillInfoIfNeeded(std::move(copy)); // taken over and dropped

    EXPECT_EQ(role->skillIds, ids);
    EXPECT_EQ(role->attackSkillIds, attack);
    EXPECT_EQ(role->practiceSkillInfos, practice);
    EXPECT_EQ(role->getOneSkillInfoWithSkillId("skill_0008"), own);
    EXPECT_EQ(role->addOneSkillInfoWithSkillIdIfNeeded("skill_0008"), own);
}

TEST(FighterSkillLists, SkillFilledByIdIsScaledAndTakesTheManualChoiceOnce) {
    SkeletonGame game;
    MatchstickPlayer* role = bookFighter();
    role->roleScale = 2.f;
    role->setPosition(120.f, 0.f);

    SkillInfo skill;
    role->setSkillInfoWithSkillName(&skill, "skill_0008");
    EXPECT_EQ(skill.name, "skill_0008");
    EXPECT_FLOAT_EQ(skill.range, 600.f);
    EXPECT_FLOAT_EQ(skill.startPosX, 120.f);

    // A manual choice wins once, whatever the id.
    role->manualSkillSource = role->getOneSkillInfoWithSkillId("skill_0017");
    role->setSkillInfoWithSkillName(&skill, "skill_0008");
    EXPECT_EQ(skill.name, "skill_0017");
    EXPECT_EQ(role->manualSkillSource, nullptr);

    // Not the fighter's and not the book's: the table's.
    role->setSkillInfoWithSkillName(&skill, "skill_0297");
    EXPECT_EQ(skill.name, "skill_0297");
    EXPECT_FLOAT_EQ(skill.range, 760.f);

    skill.name = "kept";
    role->setSkillInfoWithSkillName(&skill, "");
    EXPECT_EQ(skill.name, "kept");
}

TEST(FighterSkillLists, TargetScoreCountsTargetsOnEachSide) {
    SkeletonGame game;
    MatchstickPlayer* role = bookFighter();
    MatchstickPlayer* ahead = bookFighter();
    MatchstickPlayer* behind = bookFighter();
    role->setPosition(0.f, 0.f);
    role->setdirection(MatchstickPlayer::DirectionRight);
    ahead->setPosition(200.f, 0.f);
    behind->setPosition(-150.f, 0.f);

    SkillInfo* forward = role->getOneSkillInfoWithSkillId("skill_0008");
    SkillInfo* bothWays = role->getOneSkillInfoWithSkillId("skill_0017");

    struct Case {
        SkillInfo* skill;
        std::vector<MatchstickPlayer*> targets;
        float score;
        int left, right;
    };
    const Case cases[] = {
        {forward, {ahead, behind}, -1.f, 0, 1},
        {bothWays, {ahead, behind}, -20.f, 1, 1},
        {bothWays, {behind}, 1000.f, 1, 0},
        {bothWays, {ahead, ahead}, -1.f, 0, 1}, // one fighter counts once per side
        {forward, {}, 0.f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill->name + " " + std::to_string(c.targets.size()));
        EXPECT_FLOAT_EQ(role->getTargetScoreForSkill(c.targets, c.skill), c.score);
        EXPECT_EQ(c.skill->leftTargetNum, c.left);
        EXPECT_EQ(c.skill->rightTargetNum, c.right);
        EXPECT_EQ(c.skill->hitsBothSidesLeft, c.left > 0 && c.right > 0);
    }
    EXPECT_TRUE(bothWays->reachesRight && bothWays->reachesLeft && bothWays->reachesBothWays);
    EXPECT_TRUE(forward->reachesRight);
    EXPECT_FALSE(forward->reachesLeft);
}

TEST(FighterSkillLists, PvpFightTakesTheWholeBooksCustomMoveSet) {
    SkeletonGame game;
    SkillBookInfo* configured = game.profile->getOneSkillBookConstInfoWithConstId("whole_book_0001");
    ASSERT_NE(configured, nullptr);
    configured->isComplete = 1; // a whole book, as an assembled one is
    configured->customSkillInfoArray = {configured->getOneSkillInfoWithId("skill_0017"),
                                        configured->getOneSkillInfoWithId("skill_0008")};

    MatchstickPlayer* tower = MatchstickPlayer::createRoleWithConfig(nullptr, true, "whole_book_0001",
                                                                     "role_main_0001", 1, 2, false, false);
    EXPECT_EQ(tower->bookSkillIds, idsOf(configured->basicSkillInfoArray));

    BattleLevelInfo pvp;
    pvp.isPkLevel = true;
    game.profile->curBattleLevelInfo = &pvp;
    MatchstickPlayer* opponent = MatchstickPlayer::createRoleWithConfig(nullptr, true, "whole_book_0001",
                                                                        "role_main_0001", 1, 2, false, false);
    game.profile->curBattleLevelInfo = nullptr;
    EXPECT_EQ(opponent->bookSkillIds, (std::vector<std::string>{"skill_0017", "skill_0008"}));
}

TEST(FighterSkillLists, DefaultSkeletonAndRoleDescribedFighters) {
    SkeletonGame game;
    // The default initialiser: the common skeleton and only the common skills (none, in this game).
    MatchstickPlayer* plain = MatchstickPlayer::create();
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->getSpinePlayer(), nullptr);
    EXPECT_EQ(plain->calcSkeleton, nullptr);
    EXPECT_EQ(plain->bonesByName.size(), 23u);
    EXPECT_FLOAT_EQ(plain->getSpinePlayer()->getTimeScale(), 1.5f);

    // A role whose entry names its skeleton and skills itself.
    auto* role = new MatchstickPlayer(true);
    ASSERT_TRUE(role->initWithRoleId(false, "role_described_0001", 1.f));
    role->autorelease();
    ASSERT_NE(role->getSpinePlayer(), nullptr);
    EXPECT_EQ(role->skillIds,
              (std::vector<std::string>{"skill_0276", "skill_0297", "skill_0008", "skill_0030"}));
    EXPECT_EQ(role->attackSkillIds, (std::vector<std::string>{"skill_0276", "skill_0008", "skill_0297"}));
    EXPECT_EQ(role->poseSkillIds, std::vector<std::string>{"skill_0117"});
    EXPECT_EQ(role->replacedSkillMap["skill_0276"], "skill_0297");
    EXPECT_EQ(role->bonesByName.size(), 23u);

    // A role with a book takes the book's skeleton and skills; another scale sets the display scale.
    auto* shown = new MatchstickPlayer(true);
    ASSERT_TRUE(shown->initWithRoleId(false, "role_show_0001", 0.5f));
    shown->autorelease();
    EXPECT_FLOAT_EQ(shown->displayScale, GM::RoleScaleVar * 0.8f * 0.5f);
    EXPECT_NE(shown->calcSkeleton, nullptr);
    EXPECT_EQ(shown->attackSkillIds.size(), 7u);
}

} // namespace
