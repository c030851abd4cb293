// The game clock, the texts made from times and names, the part and pose tables and the small rules.
#include <gtest/gtest.h>

#include <ctime>

#include "bridge/JavaStandIn.h"
#include "core/GameManager.h"
#include "core/OpInfoStruct.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "records/SkillInfo.h"
#include "support/GameHarness.h"

namespace {

using GM::GameManager;

class ClockTest : public ::testing::Test {
protected:
    GameManager* man() { return GameManager::sharedManager(); }
    // Takes the current answers, changes the one flag and puts them back, so the other answers
    // keep their values.
    void setEnglish() {
        bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
        answers.isCN = false;
        bridge::JavaStandIn::instance().setAnswers(answers);
    }
    support::GameHarness game;
};

TEST_F(ClockTest, CountsFromZeroThenRunsWithTheWallClockAfterReset) {
    // Creates the manager before any time is stepped, since its clock counts from here. The 2.5 s
    // that follow read as 2: whole seconds, with the fraction dropped.
    man();
    EXPECT_EQ(man()->getCurrentTime(), 0);
    game.stepSeconds(2.5);
    EXPECT_EQ(man()->getCurrentTime(), 2);
    const long wall = static_cast<long>(engine::Clock::wallSeconds());
    man()->resetCurrentTime(wall);
    EXPECT_EQ(man()->getCurrentTime(), wall);
    game.stepSeconds(61);
    EXPECT_EQ(man()->getCurrentTime(), wall + 61);
    // The 2.5 s before the reset are not included, so the run duration counts from the reset.
    EXPECT_EQ(man()->getAppRunDuration(), 61);
    man()->setLaunchTime(100);
    // Current time is launch time plus run duration: 100 + 61 = 161.
    EXPECT_EQ(man()->getCurrentTime(), 161);
}

TEST_F(ClockTest, HowLongAgoAtEachBoundary) {
    const long now = 1767225600; // the harness's wall clock
    man()->resetCurrentTime(now);
    struct Case {
        long elapsed;
        const char* text;
    };
    // Each unit starts exactly at its boundary and divides downwards: 3599 s is 59 minutes, 3600 s
    // is one hour. 2678399 s is one second short of 31 days and so still reads as 30 days.
    const Case cases[] = {
        {59, "刚刚"},        {60, "1分钟前"},  {3599, "59分钟前"},  {3600, "1小时前"},
        {86399, "23小时前"}, {86400, "1天前"}, {2678399, "30天前"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(man()->localStringForTime(now - c.elapsed), c.text) << c.elapsed;
    // Stamps close to zero are not dated: 0 and 60 lie decades before now, yet both read as just
    // now.
    EXPECT_EQ(man()->localStringForTime(0), "刚刚");
    EXPECT_EQ(man()->localStringForTime(60), "刚刚");

    // Months count calendar months in local time.
    const long then = now - 2678400;
    std::time_t a = then, b = now;
    std::tm ta{}, tb{};
    localtime_r(&a, &ta);
    localtime_r(&b, &tb);
    // The year difference times 12 carries the count over New Year. In UTC the two dates are 1
    // January 2026 and 1 December 2025, so 12 * 1 + (0 - 11) = 1. The test computes the number
    // because the machine's time zone decides the dates.
    const int months = 12 * (tb.tm_year - ta.tm_year) + (tb.tm_mon - ta.tm_mon);
    EXPECT_EQ(man()->localStringForTime(then), std::to_string(months) + "月前");
}

TEST_F(ClockTest, EnglishTimeTextsPutTheNumberInWithoutFormatting) {
    setEnglish();
    const long now = 1767225600;
    man()->resetCurrentTime(now);
    EXPECT_EQ(man()->localStringForTime(now - 120), "2 minutes ago");
    EXPECT_EQ(man()->localStringForTime(now - 10), "just now");
    EXPECT_EQ(GameManager::getStringForBookLevel(3), "Level 3");
}

TEST_F(ClockTest, DurationTexts) {
    EXPECT_EQ(GameManager::getTimeString(3725, true), "01:02:05");
    // 3725 s is 1 h, 2 min and 5 s; without seconds the 5 is cut off, not rounded.
    EXPECT_EQ(GameManager::getTimeString(3725, false), "01:02");
    // 360000 s is 100 hours: hours neither wrap into days nor stop at two digits.
    EXPECT_EQ(GameManager::getTimeString(360000, false), "100:00");
    EXPECT_EQ(GameManager::getTimeString(0, true), "00:00:00");
}

TEST_F(ClockTest, BookNamesAndLevelsAndModes) {
    EXPECT_EQ(GameManager::getStringForBookName("太极拳"), "太\n极\n拳");
    EXPECT_EQ(GameManager::getStringForBookName("长拳"), "长\n\n拳");
    EXPECT_EQ(GameManager::getStringForBookName("拳"), "拳");
    // Characters, not bytes: ASCII and 4-byte characters stay whole.
    EXPECT_EQ(GameManager::getStringForBookName("Iron Palm"), "I\nr\no\nn\n \nP\na\nl\nm");
    // The number of newlines does not follow the character count: three Chinese characters get
    // one, four ASCII letters get two. The cases here fit the UTF-8 length instead: 4, 6 and 7
    // bytes take two newlines, 9 bytes take one.
    EXPECT_EQ(GameManager::getStringForBookName("Fist"), "F\n\ni\n\ns\n\nt");
    EXPECT_EQ(GameManager::getStringForBookName("拳\xF0\x9F\x91\x8A"), "拳\n\n\xF0\x9F\x91\x8A");

    man(); // the Chinese edition
    // Levels are held between 1 and 9, so 0 reads like 1, and 12 below reads like 9.
    EXPECT_EQ(GameManager::getStringForBookLevel(0), GameManager::getStringForBookLevel(1));
    EXPECT_EQ(GameManager::getStringForBookLevel(1), "第一级");
    EXPECT_EQ(GameManager::getStringForBookLevel(12), "第九级");
    EXPECT_EQ(GameManager::getStringForBattleControlMode(GM::HandleModeManual), "手动模式");
    EXPECT_EQ(GameManager::getStringForBattleControlMode(GM::HandleModeSemiAuto), "半自动模式");
    EXPECT_EQ(GameManager::getStringForBattleControlMode(GM::HandleModeAuto), "自动模式");
}

TEST_F(ClockTest, TablesGlobalsAndRules) {
    EXPECT_EQ(man()->getHitPartWithString("weapon"), 11);
    // The lookup is case-sensitive, and a name it does not find gives 0.
    EXPECT_EQ(man()->getHitPartWithString("Weapon"), 0);
    EXPECT_EQ(man()->getHitPartWithString("item"), 14);
    EXPECT_EQ(man()->getHitPartWithString("head"), 1);
    EXPECT_EQ(man()->getPoseStateWithString("stand"), 0);
    // For poses 0 is a real entry, stand, so an unknown name has to answer -1 instead.
    EXPECT_EQ(man()->getPoseStateWithString("sit"), -1);

    EXPECT_FLOAT_EQ(GameManager::getLevelUpExpNeededForRoleLevel(1), 0.f);
    EXPECT_FLOAT_EQ(GameManager::getLevelUpExpNeededForRoleLevel(6), 2400.f);
    EXPECT_FLOAT_EQ(GameManager::getLevelUpExpNeededForRoleLevel(7), 3000.f);
    EXPECT_FLOAT_EQ(GameManager::getLevelUpExpNeededForRoleLevel(10), 6000.f);

    EXPECT_FLOAT_EQ(GM::RolesPosY, 225.f);
    EXPECT_FLOAT_EQ(GM::defaultGroundY, 115.f);
    EXPECT_FLOAT_EQ(GM::MainRoleStartPosX, 900.f);
    EXPECT_FLOAT_EQ(GM::RoleScaleVar, 1.f);
    // The mode is a global that other code can set, so this also checks that the test starts from
    // the manual default.
    EXPECT_EQ(GM::AtkMode, GM::HandleModeManual);

    EXPECT_TRUE(man()->getNewFeatureIdArrayForRoleLevel(3).empty());
    EXPECT_TRUE(man()->getOneLevelUpInfo("3").isNull());
    EXPECT_EQ(man()->getIconFileNameForFeatureId("f1"), "");
    EXPECT_FALSE(man()->isFestival());
    EXPECT_EQ(man()->getDirectoryContentSize("/"), 3);
}

TEST_F(ClockTest, LoginStreakCountsConsecutiveDaysUpToSeven) {
    // Noon leaves hours of margin on both sides, so adding 86400 s moves to the next date even if
    // local time is some hours off UTC.
    const long day0 = 1767268800; // 2026-01-01 12:00 UTC
    EXPECT_EQ(man()->continuousLoginDays(day0), 1);
    EXPECT_EQ(man()->continuousLoginDays(day0), 1);         // same day: keeps the count
    EXPECT_EQ(man()->continuousLoginDays(day0 + 86400), 2); // next day
    EXPECT_EQ(man()->continuousLoginDays(day0 + 86400), 2);
    for (int d = 2; d <= 9; ++d)
        man()->continuousLoginDays(day0 + d * 86400L);
    // The count reaches 7 at d = 6 and stays there for d = 7 to 9. It is read from the user
    // defaults, where the streak is kept between calls.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("__LaunchDayCount__"), 7);
    EXPECT_EQ(man()->continuousLoginDays(day0 + 12 * 86400L), 1); // a day missed
    // Across the turn of the year.
    const long dec31 = 1798718400; // 2026-12-31 12:00 UTC
    man()->continuousLoginDays(dec31);
    // The day of the year falls from 365 to 1 here, so a rule that only compared those numbers
    // would lose the streak.
    EXPECT_EQ(man()->continuousLoginDays(dec31 + 86400), 2);
}

TEST_F(ClockTest, GestureScoreIsTheDistanceToTheExpectedGesture) {
    engine::FileUtils::getInstance()->addSearchPath("res");
    // Type 6 fills the skill table, which the skill lookup and initialisation below draw on.
    man()->loadConstData(6);
    SkillInfo skill;
    skill.initWithSkillId(man()->getAllSkillNamesWithTypeAndPack(1, "common").front());
    const OpInfoStruct standard = skill.getStandardOpInfo();
    OpInfoStruct op;
    op.opType = OpInfoStruct::kOpSlide;
    op.vector = standard.vector;
    EXPECT_FLOAT_EQ(man()->compareAndGetTheScoreForManualOpInfoAndSkillInfo(op, &skill), 0.f);
    op.vector = standard.vector + engine::Vec2(60.f, 80.f); // 100 units off
    // The offset (60, 80) has length 100, which gives 5. A lower score is better, and an exact
    // slide gives 0.
    EXPECT_FLOAT_EQ(man()->compareAndGetTheScoreForManualOpInfoAndSkillInfo(op, &skill), 5.f);
    op.opType = OpInfoStruct::kOpTap;
    // The vector is still 100 units off, but a tap is not measured by distance. A score of 0
    // therefore does not by itself mean an exact slide.
    EXPECT_FLOAT_EQ(man()->compareAndGetTheScoreForManualOpInfoAndSkillInfo(op, &skill), 0.f);
}

} // namespace
