// Whether the fight is decided and what follows: the result rules in their order, the lose sequence and its
// view, a revive or more time, the win sequence up to the floor climb, the streak statistics and the PvP HP
// record.
#include "BattleFixture.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "fighter/SkillEffect.h"
#include "records/BattleRoleInfo.h"

namespace battle_test {
namespace {

// A tower floor that counts its climbs (the climb itself belongs to the floor).
class ClimbCountingFloor : public BaseGameScene {
public:
    int climbs = 0;
    // Replaces the climb altogether, so a won battle stays on this floor and can still be examined
    // after the win sequence.
    void willGoUPStairs() override { ++climbs; }
};

// The tests write the level's counts by hand and let checkBattleResult, called directly or by a
// frame's step, turn them into battleResult: 0 open, 1 won, 2 lost. The time limit and the streak
// live on the profile and the counts on the level record. Both outlast a battle, so the fixture
// and the tests put them back themselves.
class BattleResultTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        savedTimeLimit = profile->battleTimeLimit;
        enter();
    }
    void TearDown() override {
        // Put back before the base TearDown, which still steps frames while it leaves the battle.
        profile->battleTimeLimit = savedTimeLimit;
        profile->timeLimitLeftTime = 0.f;
        profile->isTimeOver = false;
        BattleFixture::TearDown();
    }
    // Floor 1 with the counting floor in place of the profile's own, no one spawned, and two fighters.
    void enter() {
        profile->curScene = 0;
        // Called for the level record it puts on the profile. The scene shown in the next frame is
        // the one built below.
        profile->enterGameScene();
        level = profile->curBattleLevelInfo;
        ASSERT_NE(level, nullptr);
        // Must be set before the first frame, because the battle's start runs in it.
        level->spawnEnemyMode = "none";
        Json::Value config;
        floor = new ClimbCountingFloor();
        ASSERT_TRUE(floor->initWithConfig(config));
        // Hands the first reference to the autorelease pool, so the scene's reference is what
        // keeps the floor alive. It has to be added to the scene before the next frame, and the
        // raw pointer is good only while that scene exists.
        floor->autorelease();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(floor);
        engine::Director::getInstance()->replaceScene(scene);
        game.step(2);
        ASSERT_EQ(layer(), floor);
        main = addFighter(floor, 1, 1000.f, true);
        enemy = addFighter(floor, 2, 1200.f);
        main->curTarget = enemy;
        enemy->curTarget = main;
    }
    // Waits for the old battle's slow-motion workers before building the new one. The floor, the
    // level and both fighters are assigned again, so pointers taken before this call must not be
    // used after it.
    void reenter() {
        leaveBattle();
        enter();
    }
    // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not lose
    // one: 1.1 s gives 66 frames. These are frames of the game loop, which slow motion turns into
    // less battle time.
    void seconds(float s) { game.step(static_cast<int>(s * 60.f + 0.5f)); }
    static int effectsOn(MatchstickPlayer* role) {
        int n = 0;
        for (engine::Node* child : role->getChildren())
            if (dynamic_cast<SkillEffect*>(child)) ++n;
        return n;
    }

    ClimbCountingFloor* floor = nullptr;
    BattleLevelInfo* level = nullptr;
    MatchstickPlayer* main = nullptr;
    MatchstickPlayer* enemy = nullptr;
    float savedTimeLimit = 0.f;
};

// The rows show which rule wins when several apply. In the first no enemy is left, yet the fallen
// main fighter makes it a loss. In the second the dodges win although 3 soldiers are still to come
// and 1 is on the field.
TEST_F(BattleResultTest, TheRulesInTheirOrder) {
    struct Case {
        const char* what;
        bool mainDown;
        bool dodgedEnough;
        bool timeOut;
        int toAdd;
        int onField;
        bool duelWaiting;
        int result; // 0 open, 1 won, 2 lost
    } cases[] = {
        {"the main fighter falls with the last enemy", true, false, false, 0, 0, false, 2},
        {"enough dodges win with enemies left", false, true, false, 3, 1, false, 1},
        {"the time runs out", false, false, true, 3, 1, false, 2},
        {"soldiers still to come", false, false, false, 2, 0, false, 0},
        {"one still on the field", false, false, false, 0, 1, false, 0},
        {"a duel opponent waits", false, false, false, 0, 0, true, 0},
        {"otherwise won", false, false, false, 0, 0, false, 1},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) reenter();
        first = false;
        if (c.mainDown) main->setCurHP(0.f);
        level->battleMode = "normal"; // the floor's level record outlives the battles
        if (c.dodgedEnough) {
            level->battleMode = "dodgeThrowingWeapon";
            level->needDodgeNum = 3;
            level->dodgedThrowingWeaponNum = 3;
        }
        // A limit above 0 with no time left counts as run out. The flag is cleared first so that
        // the check has to set it.
        if (c.timeOut) {
            profile->battleTimeLimit = 60.f;
            profile->timeLimitLeftTime = 0.f;
            profile->isTimeOver = false;
        }
        if (c.duelWaiting) {
            level->battleMode = "duel";
            // One of the two opponents has been sent, so one still waits and the fight stays open
            // although both counts below are 0.
            level->enemyRoleNum = 2;
            level->duelEnemiesSentNum = 1;
        }
        level->soldiersToAddNum = c.toAdd;
        level->enemiesOnFieldNum = c.onField;
        // The record still holds the result of the row before, which would hide a check that
        // decides nothing.
        level->battleResult = 0;
        floor->checkBattleResult(0.f);
        EXPECT_EQ(level->battleResult, c.result);
        EXPECT_EQ(floor->isRunning(), c.result == 0);
        if (c.timeOut) {
            EXPECT_TRUE(profile->isTimeOver);
        }
        // A limit of 0 means an untimed battle, which the rows after this one need.
        profile->battleTimeLimit = 0.f;
    }
}

TEST_F(BattleResultTest, ALossSlowsOnTheWinnerShowsTheLoseViewAfterFiveSecondsAndARevive) {
    profile->curWinningStreak = 4;
    level->soldiersToAddNum = 0;
    // One enemy stays on the field, so the loss can only come from the main fighter's fall.
    level->enemiesOnFieldNum = 1;
    main->setCurHP(0.f);
    game.step();
    EXPECT_EQ(level->battleResult, 2);
    EXPECT_EQ(profile->curWinningStreak, 0);
    EXPECT_TRUE(floor->getSlowMotion()) << "the KO slow motion on the winner";
    EXPECT_FALSE(floor->getPauseBtn() && floor->getPauseBtn()->isEnabled());
    floor->checkBattleResult(0.f); // a second loss is ignored
    // Stops just short of the five seconds. The view may come later than that in game frames,
    // hence the bounded wait of up to 600 frames below.
    seconds(4.9f);
    EXPECT_FALSE(floor->isLoseViewShown());
    seconds(0.2f); // the waits run in the battle's scaled time; slow motion stretches them
    ASSERT_TRUE(game.stepUntil([&] { return floor->isLoseViewShown(); }, 600));
    const auto& stats = floor->getLoseStats();
    for (const char* key :
         {"_totalLevel_", "_battleTime_", "_killNum_", "_boxNum_", "_goldNum_", "_weaponNum_", "_curHp_"})
        EXPECT_EQ(stats.count(key), 1u) << key;
    EXPECT_EQ(stats.at("_curHp_"), 0);

    // Continuing after paying: the fighter is back at 80 %, rises with the revive effect, and attacks have no
    // effect for 2.5 s.
    main->setMaxHP(250.f);
    const int effects = effectsOn(main);
    floor->onLoseViewChoice("btn_3");
    EXPECT_EQ(effectsOn(main), effects + 2) << "the glow below the fighter and the one above";
    EXPECT_FLOAT_EQ(main->getCurHP(), 200.f);
    EXPECT_FALSE(main->getDead());
    EXPECT_FALSE(main->getToBeDead());
    EXPECT_TRUE(floor->isRunning());
    EXPECT_FALSE(floor->isBattleDecided());
    EXPECT_TRUE(floor->ignoreAttackAction());
    EXPECT_TRUE(floor->getPauseBtn() == nullptr || floor->getPauseBtn()->isEnabled());
    // The effect-free time runs in the battle's time. At normal speed 2.4 s falls inside the 2.5 s
    // and 2.6 s just past it.
    floor->stopSlowMotion();
    seconds(2.4f);
    EXPECT_TRUE(floor->ignoreAttackAction());
    seconds(0.2f);
    EXPECT_FALSE(floor->ignoreAttackAction());
    EXPECT_EQ(level->battleResult, 2) << "the result stays until the next decision";
}

TEST_F(BattleResultTest, ATimedLevelRunOutGetsFourMinutesMoreWithoutARevive) {
    profile->battleTimeLimit = 60.f;
    profile->timeLimitLeftTime = 0.f;
    profile->isTimeOver = false;
    // The fighter is hurt but alive, so only the clock can lose this fight, and the 40 HP must
    // come through the continue unchanged.
    main->setCurHP(40.f);
    game.step();
    EXPECT_EQ(level->battleResult, 2);
    EXPECT_TRUE(profile->isTimeOver);
    const int effects = effectsOn(main);
    // This choice gives 240 s and clears the time-over flag. Without both, the next check would
    // decide the battle again.
    floor->onLoseViewChoice("btn_2");
    EXPECT_EQ(effectsOn(main), effects) << "no revive effect for more time";
    EXPECT_FLOAT_EQ(profile->timeLimitLeftTime, 240.f);
    EXPECT_FALSE(profile->isTimeOver);
    EXPECT_FLOAT_EQ(main->getCurHP(), 40.f);
    EXPECT_TRUE(floor->isRunning());
    floor->stopSlowMotion();
}

TEST_F(BattleResultTest, AWinZoomsCountsTheStreakAndClimbsOnceTheDropsAreReported) {
    struct Case {
        int storedBest;
        int streak;
        // The new streak is 3 in both rows. It leaves a stored best of 5 alone and replaces a
        // stored best of 1.
        int best;
    } cases[] = {{5, 2, 5}, {1, 2, 3}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedBest);
        if (!first) reenter();
        first = false;
        profile->getRecordData()["RD16"] = c.storedBest;
        profile->curWinningStreak = c.streak;
        profile->battleLoseTime = 2;
        level->soldiersToAddNum = 0;
        level->enemiesOnFieldNum = 0;
        game.step();
        EXPECT_EQ(level->battleResult, 1);
        EXPECT_EQ(floor->getCameraCenterType(), CameraCenterMainTarget);
        EXPECT_NE(floor->getContentNode()->getActionByTag(456), nullptr) << "the zoom";
        // Time alone does not move the win along. The sequence goes on only after
        // stopWinSlowlyAction is called, which this test does by hand.
        seconds(2.f);
        EXPECT_EQ(floor->climbs, 0) << "the win waits for the beaten fighter's drops";
        floor->stopWinSlowlyAction(false, false, false);
        // The view and the statistics come within this wait, and the climb follows only in the
        // next half second, so it is checked once before and once after.
        seconds(1.1f);
        EXPECT_TRUE(floor->isWinViewShown());
        EXPECT_EQ(profile->curWinningStreak, c.streak + 1);
        EXPECT_EQ(profile->getRecordData()["RD16"].asInt(), c.best);
        EXPECT_EQ(profile->battleLoseTime, 0);
        EXPECT_EQ(floor->climbs, 0);
        seconds(0.5f);
        EXPECT_EQ(floor->climbs, 1);
        // Showing the view a second time must not add another win to the streak.
        floor->showBattleWinView();
        EXPECT_EQ(profile->curWinningStreak, c.streak + 1) << "counted once";
    }
}

// A won floor that ends a time limit takes the clock off the HUD at once.
TEST_F(BattleResultTest, AWinEndingTheTimeLimitHidesTheClock) {
    profile->battleTimeLimit = 60.f;
    profile->timeLimitLeftTime = 30.f;
    // Naming this level as the one that finishes the limit is what makes its win set the limit
    // back to 0.
    profile->timeLimitFinishLevelId = level->id;
    level->soldiersToAddNum = 0;
    // Keeps the fight open while the clock runs for 61 frames, just over a second, so the label is
    // visible before the win. Setting the count to 0 afterwards lets the next step decide.
    level->enemiesOnFieldNum = 1;
    game.step(61);
    ASSERT_NE(floor->getTimeLabel(), nullptr);
    ASSERT_TRUE(floor->getTimeLabel()->isVisible());
    level->enemiesOnFieldNum = 0;
    game.step();
    EXPECT_EQ(level->battleResult, 1);
    EXPECT_FLOAT_EQ(profile->battleTimeLimit, 0.f);
    EXPECT_FALSE(floor->getTimeLabel()->isVisible());
    floor->stopSlowMotion();
}

TEST_F(BattleResultTest, OnlyAPvPFightKeepsItsHpRecord) {
    struct Case {
        const char* what;
        bool pvp;
        float cur;
        int left;
    } cases[] = {
        {"a PvP fight lost at 0 HP", true, 120.f, 1120},
        {"the same tower floor fought as a floor", false, -1.f, -1},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) reenter();
        first = false;
        level->battleMode = "pk";
        // Both rows use the same mode and differ only in this flag, so the flag decides whether
        // the HP record is kept.
        level->isPkLevel = c.pvp;
        // The values of -1 stand for no record, and the second row must leave them as they are.
        profile->pkCurHP = -1.f;
        profile->pkHPRecoverLeftTime = -1;
        profile->pkHPRecoverSpeed = 0.25f;
        const int losses = profile->pkLossTimes;
        // A maximum of 400 gives the expected numbers: the record restarts at 120, which is 30 %
        // of it, and the missing 280 at 0.25 per unit of time take 1120.
        main->setMaxHP(400.f);
        main->setCurHP(0.f);
        game.step();
        EXPECT_EQ(level->battleResult, 2);
        EXPECT_FLOAT_EQ(profile->pkCurHP, c.cur);
        EXPECT_EQ(profile->pkHPRecoverLeftTime, c.left);
        EXPECT_EQ(profile->pkLossTimes, losses + (c.pvp ? 1 : 0));
        // The level record is used again by later battles on this floor, so the flag is taken off
        // before the row ends.
        level->isPkLevel = false;
        floor->stopSlowMotion();
    }
}

} // namespace
} // namespace battle_test
