// Slow-motion phases on the frame loop: the easing worker ticks once a frame and the timeout worker ends the
// phase after its duration.
#include <cmath>

#include "BattleFixture.h"

namespace battle_test {
namespace {

// Tests count frames exactly, at 60 to a second, and read the speed through timeScale(). A phase
// is over when its callback has raised the test's counter.
class SlowMotionTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle = enterTower();
        ASSERT_NE(battle, nullptr);
    }
    // Begins a phase whose end counts into `ended`.
    void begin(bool rateLimited, float duration, float step, float target, int* ended) {
        std::function<void()> callback = [ended] { ++*ended; };
        battle->beginSlowMotion(rateLimited, duration, step, target, 1.f, 1.f, callback);
    }
    BaseGameScene* battle = nullptr;
};

TEST_F(SlowMotionTest, EachPhaseEasesTowardItsTargetAndEndsAfterItsDuration) {
    struct Phase {
        const char* moment;
        bool rateLimited;
        float duration, step, target;
    } phases[] = {
        {"thrown weapon threatens the player", false, 1.0f, 0.5f, 0.03f},
        {"skill event under threat", true, 1.0f, 0.05f, 0.2f},
        {"computer fighter under threat", true, 1.0f, 0.05f, 0.2f},
        {"combo step", false, 0.3f, 10.5f, 0.03f},
        {"skill button shown", false, 0.5f, 0.5f, 0.01f},
        {"knock-out trade", false, 0.6f, 0.0016666667f, 0.3f},
        {"duel newcomer", false, 2.f, 0.0016666667f, 0.3f},
        {"battle lost", false, 2.f, 0.0016666667f, 0.3f},
        {"victory", false, 2.f, 0.6f, 0.1f},
        {"win pose", false, 0.8f, 0.05f, 1.f},
    };
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.moment);
        // The speed is still easing back when the previous phase has ended, and the one-tick check
        // below assumes a start from 1.
        ASSERT_TRUE(game.stepUntil([] { return timeScale() == 1.f; }, 60)) << "back at normal speed";
        // &p - phases is the index of the row, which works because p is a reference into the
        // array. The clock reads 1000, 1100, 1200 and so on, so earlier phases cannot use up the
        // rate limit.
        man->resetCurrentTime(1000 + 100 * (&p - phases)); // rate-limited phases far apart
        int ended = 0;
        begin(p.rateLimited, p.duration, p.step, p.target, &ended);
        EXPECT_TRUE(battle->getSlowMotion());
        game.step();
        // One tick lowers the speed by the step but not below the target: a step of 0.05 gives
        // 0.95, and a step of 10.5 stops at 0.03. A target of 1 leaves the speed alone.
        const float expected = p.target < 1.f ? std::max(p.target, 1.f - p.step) : 1.f;
        EXPECT_NEAR(timeScale(), expected, 1e-5f) << "one tick";
        // Rounded rather than cut off, as 0.3f * 60 may fall just below 18. With the tick already
        // taken, ticks - 2 more stop one short of the end: for one second, 1 + 58 + 1 = 60.
        const int ticks = static_cast<int>(std::lround(p.duration * 60));
        game.step(ticks - 2);
        EXPECT_EQ(ended, 0);
        game.step();
        EXPECT_EQ(ended, 1) << "after " << ticks << " ticks";
        EXPECT_FALSE(battle->getSlowMotion());
        game.step(ticks);
        EXPECT_EQ(ended, 1) << "the callback runs once";
    }
}

// In practice, a combo step of the player's fighter in manual mode slows the battle to a near stop at once
// and shows the use-combo hint over the fighter.
TEST_F(SlowMotionTest, APracticedComboStepSlowsTheBattleAndShowsTheComboHint) {
    MatchstickPlayer* hero = battle->getMainRole();
    ASSERT_NE(hero, nullptr);
    GM::AtkMode = GM::HandleModeManual;
    // Practice mode must be on before the call below, which starts the slow motion and shows the
    // hint itself.
    hero->comboPracticeMode = true;
    hero->setNeedCheckOpForCombo(true);
    EXPECT_TRUE(hero->needCheckOpForCombo);
    EXPECT_TRUE(battle->getSlowMotion());
    EXPECT_NE(hero->comboLabel, nullptr) << "the use-combo hint";
    game.step();
    EXPECT_NEAR(timeScale(), 0.03f, 1e-5f) << "the step of 10.5 reaches the target in one tick";
}

TEST_F(SlowMotionTest, RateLimitedPhasesAreRefusedWhenTwoWereAcceptedWithinTenSeconds) {
    int ended = 0;
    // The start at 110 finds 100 and 105 within ten seconds and is refused. At 111 the one at 100
    // is too old and the refused one does not count, so only 105 remains.
    struct Start {
        long second;
        bool accepted;
    } starts[] = {{100, true}, {105, true}, {110, false}, {111, true}};
    for (const Start& s : starts) {
        // Clears the previous phase, so that getSlowMotion() speaks for this start alone.
        battle->stopSlowMotion();
        man->resetCurrentTime(s.second);
        begin(true, 1.f, 0.05f, 0.2f, &ended);
        EXPECT_EQ(battle->getSlowMotion(), s.accepted) << s.second;
    }
}

TEST_F(SlowMotionTest, ANewerPhaseRunsTheOldCallbackAtOnceAndOutlivesTheOldTimeout) {
    int first = 0, second = 0;
    // This phase would end at tick 18. It is replaced after 5, so the 30 ticks further down pass
    // its old end, while the new phase lasts 60 ticks of its own.
    begin(false, 0.3f, 0.5f, 0.1f, &first);
    game.step(5);
    begin(false, 1.f, 0.5f, 0.1f, &second);
    EXPECT_EQ(first, 1);
    game.step(30);
    EXPECT_TRUE(battle->getSlowMotion()) << "the older timeout ended without effect";
    EXPECT_EQ(second, 0);
    game.step(30);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);
}

TEST_F(SlowMotionTest, TheKnockOutPhaseRisesFromANearFreeze) {
    int ended = 0;
    battle->showKORoleEffect(0.6f, [&] { ++ended; });
    EXPECT_NEAR(timeScale(), 0.05f, 1e-6f) << "at once";
    game.step(35);
    EXPECT_EQ(ended, 0);
    game.step();
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(timeScale(), 0.11f, 1e-4f) << "0.05 + 36 × 0.0016666667";
    // From 0.11, five ticks of 0.2 would reach 1.11, and the speed is held at 1; six ticks leave
    // one to spare.
    game.step(6);
    EXPECT_FLOAT_EQ(timeScale(), 1.f) << "then back by 0.2 a tick";
}

TEST_F(SlowMotionTest, GameSpeedScalesTheTargetAndStoppingOnlyClearsTheState) {
    battle->setGameSpeed(2.f);
    int ended = 0;
    begin(false, 2.f, 10.f, 0.1f, &ended);
    game.step(2);
    // The target of 0.1 is multiplied by the game speed of 2, and the step of 10 gets there in one
    // tick.
    EXPECT_NEAR(timeScale(), 0.2f, 1e-6f);
    battle->stopSlowMotion();
    EXPECT_EQ(ended, 1);
    battle->stopSlowMotion();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(battle->getSlowMotion());
}

TEST_F(SlowMotionTest, AnOpenPauseViewKeepsTheBattleAtNormalSpeed) {
    int ended = 0;
    begin(false, 1.f, 0.5f, 0.03f, &ended);
    game.step(3);
    ASSERT_LT(timeScale(), 1.f);
    battle->showPauseView();
    EXPECT_EQ(timeScale(), 1.f);
    // The phase lasts 60 ticks and is still running during these ten, so its easing worker could
    // pull the speed down if the open view did not prevent it.
    game.step(10);
    EXPECT_EQ(timeScale(), 1.f) << "the running phase does not drag it back down";
}

TEST_F(SlowMotionTest, TheSpeedEasesBackWhileTheStepIsStopped) {
    int ended = 0;
    begin(false, 1.f, 0.5f, 0.03f, &ended);
    game.step(3);
    ASSERT_LT(timeScale(), 0.1f);
    battle->stopSlowMotion();
    battle->pauseScene(false, false); // a chest view or a waiting hint stops the step
    // 0.03 + 5 × 0.2 passes 1, so six frames suffice, provided the easing goes on while the scene
    // is paused.
    game.step(6);
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
}

TEST_F(SlowMotionTest, DestroyingTheLayerMidPhaseResetsTheSpeedAndEndsTheWaitingWorkers) {
    int ended = 0;
    begin(false, 2.f, 0.5f, 0.03f, &ended);
    game.step(3);
    ASSERT_LT(timeScale(), 1.f);
    // One worker eases the speed and the other waits for the timeout.
    ASSERT_EQ(SlowMotionState::liveWorkers(), 2);
    // A weak pointer does not keep the state alive, so it expires when the last owner lets go:
    // first the layer, then the workers on their next frame.
    std::weak_ptr<SlowMotionState> state = battle->getSlowMotionState();
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    game.step();
    // The layer is destroyed with the replaced scene, so the pointer must not be used any more.
    battle = nullptr;
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_FALSE(state.expired()) << "the waiting workers still hold the state";
    game.step();
    EXPECT_EQ(SlowMotionState::liveWorkers(), 0);
    EXPECT_TRUE(state.expired());
    EXPECT_EQ(timeScale(), 1.f);
}

} // namespace
} // namespace battle_test
