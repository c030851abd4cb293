// The battle's touches through the touch dispatcher on the virtual clock: zones, the attack side's taps,
// long presses and slides, the movement stick's record and arrows, and the moves the stick starts.
#include <cmath>
#include <functional>

#include "BattleFixture.h"
#include "battle/LoserViewLayer.h"
#include "battle/OpHandlerForAtk.h"
#include "battle/OpHandlerForMove.h"
#include "core/GameGlobals.h"
#include "engine/Clock.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "fighter/BoneInfo.h"

namespace battle_test {
namespace {

class TouchControlTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GM::AtkMode = GM::HandleModeManual;
        battle = enterTower();
        ASSERT_NE(battle, nullptr);
        me = addFighter(battle, 1, 1000.f, true);
        stick = battle->getMoveHandler();
        atk = battle->getAtkHandler();
        ASSERT_NE(stick, nullptr);
        ASSERT_NE(atk, nullptr);
        centre = stick->getCentre();
    }
    // A touch of the attack side from `start` by `offset`, held `frames` frames before it ends.
    void atkGesture(engine::Vec2 start, engine::Vec2 offset, int frames = 1) {
        game.touchBegin(1, start.x, start.y);
        game.step(frames);
        game.touchEnd(1, start.x + offset.x, start.y + offset.y);
        game.step();
    }
    void face(MatchstickPlayer::DirectionType d) { me->setdirection(d); }
    int litArrow() const {
        int lit = -1;
        for (std::size_t i = 0; i < stick->getHintArrows().size(); ++i)
            if (stick->getHintArrows()[i]->getOpacity() == OpHandlerForMove::kArrowLit) {
                EXPECT_EQ(lit, -1) << "two arrows lit";
                lit = static_cast<int>(i);
            }
        return lit;
    }

    BaseGameScene* battle = nullptr;
    MatchstickPlayer* me = nullptr;
    OpHandlerForMove* stick = nullptr;
    OpHandlerForAtk* atk = nullptr;
    engine::Vec2 centre;
};

TEST_F(TouchControlTest, TouchesGoToTheHandlerOfTheirZone) {
    EXPECT_FLOAT_EQ(battle->getTouchLeftBound(), 662.4f);
    EXPECT_FLOAT_EQ(battle->getTouchRightBound(), 1104.f);
    struct Case {
        float x;
        bool stickTouched, atkTouched;
    } cases[] = {{662.4f, true, false},   {662.5f, false, false}, {900.f, false, false},
                 {1103.9f, false, false}, {1104.f, false, true},  {2100.f, false, true}};
    for (const Case& c : cases) {
        game.touchBegin(1, c.x, 400.f);
        EXPECT_EQ(stick->isTouching(), c.stickTouched) << c.x;
        EXPECT_EQ(atk->isTouching(), c.atkTouched) << c.x;
        game.touchEnd(1, c.x, 400.f);
        EXPECT_FALSE(stick->isTouching() || atk->isTouching()) << c.x;
    }
}

TEST_F(TouchControlTest, AttackSideGestures) {
    face(MatchstickPlayer::DirectionRight);
    const engine::Vec2 at(1500.f, 600.f);
    struct Case {
        const char* what;
        engine::Vec2 offset;
        int kind, direction;
    } slides[] = {
        {"tap at 50 units", {50.f, 0.f}, OpInfoStruct::kOpTap, -1},
        {"slide right", {51.f, 0.f}, OpInfoStruct::kOpSlide, OpInfoStruct::kDirRight},
        {"slide left", {-60.f, 10.f}, OpInfoStruct::kOpSlide, OpInfoStruct::kDirLeft},
        {"slide up", {0.f, 60.f}, OpInfoStruct::kOpSlide, OpInfoStruct::kDirUp},
        {"slide down", {0.005f, -60.f}, OpInfoStruct::kOpSlide, OpInfoStruct::kDirDown},
        {"up and slightly left is up", {-20.f, 120.f}, OpInfoStruct::kOpSlide, OpInfoStruct::kDirUp},
        {"at the vertical ratio", {100.f, 274.717f}, OpInfoStruct::kOpSlide, OpInfoStruct::kDirUp},
        {"below the vertical ratio", {100.f, 274.7f}, OpInfoStruct::kOpSlide, OpInfoStruct::kDirRight},
    };
    for (const Case& c : slides) {
        atkGesture(at, c.offset);
        EXPECT_EQ(atk->getOpInfo().opType, c.kind) << c.what;
        if (c.direction > 0) {
            EXPECT_EQ(atk->getOpInfo().direction, c.direction) << c.what;
            EXPECT_EQ(atk->getOpInfo().relativeDirection, c.direction) << c.what;
        }
        EXPECT_NEAR(atk->getLastOffset().x, c.offset.x, 0.01f) << c.what;
        EXPECT_NEAR(atk->getLastOffset().y, c.offset.y, 0.01f) << c.what;
    }

    // Seen from a fighter facing left, left is forward.
    face(MatchstickPlayer::DirectionLeft);
    atkGesture(at, {-80.f, 0.f});
    EXPECT_EQ(atk->getOpInfo().direction, OpInfoStruct::kDirLeft);
    EXPECT_EQ(atk->getOpInfo().relativeDirection, OpInfoStruct::kDirRight);

    // The end classification replaces the early horizontal mark.
    game.touchBegin(1, at.x, at.y);
    game.touchMove(1, at.x - 60.f, at.y);
    EXPECT_EQ(atk->getPressType(), 1);
    EXPECT_EQ(atk->getOpInfo().direction, OpInfoStruct::kDirLeft);
    game.touchEnd(1, at.x - 60.f, at.y + 200.f);
    EXPECT_EQ(atk->getOpInfo().direction, OpInfoStruct::kDirUp);
    EXPECT_EQ(atk->getPressType(), 0);
}

TEST_F(TouchControlTest, TapsEndBy149MillisecondsLongerPressesKeepTheKind) {
    const engine::Vec2 at(1500.f, 600.f);
    atkGesture(at, {0.f, 80.f}); // a slide first
    ASSERT_EQ(atk->getOpInfo().opType, OpInfoStruct::kOpSlide);
    // Held until just 149 ms, then until 150 ms.
    for (int64_t held : {int64_t{149}, int64_t{150}}) {
        atkGesture(at, {0.f, 80.f});
        game.touchBegin(1, at.x, at.y);
        const int64_t start = engine::Clock::currentMillis();
        while (engine::Clock::currentMillis() - start < held)
            engine::Clock::advance(0.001);
        game.touchEnd(1, at.x + 10.f, at.y);
        EXPECT_EQ(atk->getOpInfo().opType, held <= 149 ? OpInfoStruct::kOpTap : OpInfoStruct::kOpSlide)
            << held;
    }
}

TEST_F(TouchControlTest, AMovedEventWithoutAStickTouchReleasesTheStick) {
    game.touchBegin(1, centre.x, centre.y + 100.f);
    game.touchBegin(2, 1500.f, 600.f);
    ASSERT_TRUE(stick->isTouching());
    ASSERT_EQ(stick->getOpInfo().opType, OpInfoStruct::kOpSlide);
    game.touchesMove({{1, {centre.x, centre.y + 120.f}}, {2, {1550.f, 600.f}}});
    EXPECT_TRUE(stick->isTouching());
    game.touchesMove({{2, {1600.f, 600.f}}});
    EXPECT_FALSE(stick->isTouching());
    EXPECT_EQ(stick->getOpInfo().opType, OpInfoStruct::kOpNone);
    EXPECT_EQ(stick->getKnob()->getPosition(), centre);
    EXPECT_TRUE(atk->isTouching());
}

TEST_F(TouchControlTest, TheStickRecordAndItsArrows) {
    // Held so that no move comes in between: the first update alone describes the push.
    struct Case {
        const char* what;
        bool facingLeft;
        engine::Vec2 offset;
        int kind, sector, relative, arrow;
        float length;
    } cases[] = {
        {"60 right is a slide at once", false, {60.f, 0.f}, 1, 2, 1, 2, 60.f},
        {"straight up", false, {0.f, 100.f}, 1, 0, 3, 0, 100.f},
        {"clamped to the rim", false, {0.f, -400.f}, 1, 4, 4, 4, 170.f},
        {"22.5 degrees is up-forward",
         false,
         {100.f * std::tan(22.5f * 3.14f / 180.f), 100.f},
         1,
         1,
         1,
         1,
         -1.f},
        {"just under 22.5 is up", false, {100.f * std::tan(22.4f * 3.14f / 180.f), 100.f}, 1, 0, 1, 0, -1.f},
        {"facing left, -x is forward", true, {-100.f, 0.f}, 1, 2, 1, 6, 100.f},
        {"facing left, up-left is up-forward", true, {-80.f, 80.f}, 1, 1, 1, 7, -1.f},
        {"a touch within 50 is a tap", false, {30.f, 0.f}, 0, 2, 0, 2, 30.f},
        {"3 units lights nothing", false, {3.f, 0.f}, 0, 2, 0, -1, 3.f},
    };
    for (const Case& c : cases) {
        face(c.facingLeft ? MatchstickPlayer::DirectionLeft : MatchstickPlayer::DirectionRight);
        game.touchBegin(1, centre.x + c.offset.x, centre.y + c.offset.y);
        const OpInfoStruct& op = stick->getOpInfo();
        EXPECT_EQ(op.opType, c.kind) << c.what;
        EXPECT_EQ(op.stickSector, c.sector) << c.what;
        if (c.kind == 1) {
            EXPECT_EQ(op.relativeDirection, c.relative) << c.what;
        }
        if (c.length > 0.f) {
            EXPECT_NEAR(op.stickLength, c.length, 0.01f) << c.what;
        }
        EXPECT_EQ(litArrow(), c.arrow) << c.what;
        EXPECT_LE((stick->getKnob()->getPosition() - centre).length(), OpHandlerForMove::kRadius + 0.01f);
        game.touchEnd(1, centre.x + c.offset.x, centre.y + c.offset.y);
        EXPECT_EQ(stick->getOpInfo().opType, OpInfoStruct::kOpNone) << c.what;
        EXPECT_EQ(litArrow(), -1) << c.what;
        EXPECT_EQ(stick->getKnob()->getPosition(), centre) << c.what;
    }
    face(MatchstickPlayer::DirectionLeft);
    game.touchBegin(1, centre.x - 100.f, centre.y);
    EXPECT_NEAR(stick->getOpInfo().stickAngle, 90.f * 3.14159265f / 3.14f, 0.01f);
    EXPECT_TRUE(stick->getOpInfo().facingLeft);
    game.touchEnd(1, centre.x - 100.f, centre.y);

    // A tap held still stays a tap; pushed out it becomes a slide and stays one back within 50.
    face(MatchstickPlayer::DirectionRight);
    game.touchBegin(1, centre.x + 10.f, centre.y);
    game.step(20);
    game.touchMove(1, centre.x + 12.f, centre.y);
    EXPECT_EQ(stick->getOpInfo().opType, OpInfoStruct::kOpTap);
    game.touchMove(1, centre.x + 12.f, centre.y + 120.f);
    EXPECT_EQ(stick->getOpInfo().opType, OpInfoStruct::kOpSlide);
    game.touchMove(1, centre.x + 12.f, centre.y + 20.f);
    EXPECT_EQ(stick->getOpInfo().opType, OpInfoStruct::kOpSlide);
    game.touchEnd(1, centre.x + 12.f, centre.y + 20.f);
}

// The release alone lets go of the stick but leaves the arrows as they were.
TEST_F(TouchControlTest, TheBareReleaseLeavesTheArrows) {
    face(MatchstickPlayer::DirectionRight);
    game.touchBegin(1, centre.x, centre.y + 100.f);
    ASSERT_EQ(litArrow(), 0);
    stick->dealWithTouchEnd1(engine::Vec2(centre.x, centre.y + 100.f));
    EXPECT_FALSE(stick->isTouching());
    EXPECT_EQ(stick->getOpInfo().opType, OpInfoStruct::kOpNone);
    EXPECT_EQ(stick->getKnob()->getPosition(), centre);
    EXPECT_EQ(litArrow(), 0);
    game.touchEnd(1, centre.x, centre.y + 100.f);
    EXPECT_EQ(litArrow(), -1);
}

TEST_F(TouchControlTest, StickCentreFollowsThePhone) {
    EXPECT_EQ(centre, engine::Vec2(300.f, 295.f)); // the stand-in device is a phone
    EXPECT_EQ(stick->getBackground()->getPosition(), centre);
    EXPECT_TRUE(stick->getFixed());
}

// A view over the battle takes the stick out of play: a drag begun under it moves nothing, and a stick held
// when the view opens lets go at its first move.
TEST_F(TouchControlTest, APauseOrLoseViewOverTheBattleTakesTheStickOutOfPlay) {
    const struct {
        const char* what;
        std::function<void()> open, close;
    } views[] = {
        {"pause view", [&] { battle->showPauseView(); }, [&] { battle->onPauseViewChoice("Continue"); }},
        {"lose view", [&] { battle->LoseViewShow(); },
         [&] {
             battle->getLoseView()->removeFromParent();
             game.step();
         }},
    };
    const engine::Vec2 push(centre.x + 100.f, centre.y), drag(centre.x + 120.f, centre.y + 40.f);
    for (const auto& v : views) {
        v.open();
        game.touchBegin(1, push.x, push.y);
        game.touchMove(1, drag.x, drag.y);
        EXPECT_EQ(stick->getKnob()->getPosition(), centre) << v.what;
        EXPECT_FALSE(stick->isTouching()) << v.what;
        EXPECT_EQ(stick->getOpInfo().opType, OpInfoStruct::kOpNone) << v.what;
        game.touchEnd(1, drag.x, drag.y);
        EXPECT_EQ(stick->getKnob()->getPosition(), centre) << v.what;
        v.close();

        game.touchBegin(1, push.x, push.y);
        ASSERT_TRUE(stick->isTouching()) << v.what;
        v.open();
        game.touchMove(1, drag.x, drag.y);
        EXPECT_EQ(stick->getKnob()->getPosition(), centre) << v.what;
        EXPECT_FALSE(stick->isTouching()) << v.what;
        game.touchMove(1, push.x, push.y);
        EXPECT_EQ(stick->getKnob()->getPosition(), centre) << v.what;
        game.touchEnd(1, push.x, push.y);
        v.close();
    }
    // With the views gone the stick follows the finger again.
    game.touchBegin(1, push.x, push.y);
    EXPECT_EQ(stick->getKnob()->getPosition(), push);
    game.touchEnd(1, push.x, push.y);
}

class StickMovesTest : public TouchControlTest {
protected:
    // Pushes the stick by `offset` for a few frames and answers the fighter's motion then.
    MatchstickPlayer::MotionType push(engine::Vec2 offset, int frames = 3) {
        me->setActState(MatchstickPlayer::MotionNone);
        me->setBusying(false);
        game.touchBegin(1, centre.x + offset.x, centre.y + offset.y);
        game.step(frames);
        return me->getActState();
    }
    void release() {
        game.touchEnd(1, centre.x, centre.y);
        game.step();
    }
};

TEST_F(StickMovesTest, LongPushesStartTheMovesByOctant) {
    face(MatchstickPlayer::DirectionRight);
    const float s = 160.f / std::sqrt(2.f) + 0.01f;
    struct Case {
        const char* what;
        engine::Vec2 offset;
        MatchstickPlayer::MotionType motion;
    } cases[] = {
        {"up 159: nothing", {0.f, 159.f}, MatchstickPlayer::MotionNone},
        {"up 160: jump", {0.f, 160.f}, MatchstickPlayer::MotionJump},
        {"up-forward", {s, s}, MatchstickPlayer::MotionForwardJump},
        {"up-back", {-s, s}, MatchstickPlayer::MotionBackflip},
        {"down", {0.f, -160.f}, MatchstickPlayer::MotionCrouch},
        {"down-back", {-s, -s}, MatchstickPlayer::MotionBlockDown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(push(c.offset), c.motion) << c.what;
        release();
    }
}

TEST_F(StickMovesTest, HorizontalPushesRunOrWalkBackAndReleasingStops) {
    face(MatchstickPlayer::DirectionRight);
    EXPECT_EQ(push({60.f, 0.f}), MatchstickPlayer::MotionRun);
    EXPECT_FLOAT_EQ(me->bodyRadius, me->baseBodyRadius * 0.8f);
    release();
    EXPECT_EQ(me->getActState(), MatchstickPlayer::MotionReady);
    // Back: the guard goes up while the push points straight back.
    EXPECT_EQ(push({-120.f, 0.f}), MatchstickPlayer::MotionWalkBack);
    EXPECT_TRUE(me->getDefending());
    release();
    EXPECT_FALSE(me->getDefending());
    EXPECT_EQ(me->getActState(), MatchstickPlayer::MotionReady);
    // Facing left, -x is forward: the fighter runs toward its facing.
    face(MatchstickPlayer::DirectionLeft);
    EXPECT_EQ(push({-60.f, 0.f}), MatchstickPlayer::MotionRun);
    EXPECT_EQ(me->getdirection(), MatchstickPlayer::DirectionLeft);
    release();
}

TEST_F(StickMovesTest, NothingMovesOutsideManualModeOrUnderTheInputLock) {
    GM::AtkMode = GM::HandleModeAuto;
    // In automatic mode the fighter decides for itself; the stick's push starts no jump.
    EXPECT_NE(push({0.f, 170.f}), MatchstickPlayer::MotionJump);
    release();
    GM::AtkMode = GM::HandleModeManual;
    profile->inputLocked = true;
    EXPECT_EQ(push({0.f, 170.f}), MatchstickPlayer::MotionNone);
    EXPECT_FALSE(stick->isTouching());
    profile->inputLocked = false;
    release();
}

// The battle's own fighter, with its book's block: a crouching block pushed down-back is left once the stick
// moves straight up or down, short of a new move, and no guard of the block stays up after it, also when a
// skill button's move cut the block short before it lowered its guard itself.
TEST_F(BattleFixture, ACrouchingBlockIsLeftWhenTheStickMovesUpOrDown) {
    GM::AtkMode = GM::HandleModeManual;
    BaseGameScene* battle = enterBareTower();
    ASSERT_NE(battle, nullptr);
    battle->checkAndSpawnMainRoleForNormalMode();
    battle->getAtkHandler()->updateSkillBtns(); // as a floor that spawns its fighter builds them
    game.stepSeconds(3.0);                      // past the entrance
    MatchstickPlayer* me = battle->getMainRole();
    ASSERT_NE(me, nullptr);
    // A target that stands and takes the blows.
    MatchstickPlayer* foe = addFighter(battle, 2, me->getPositionX() + 150.f);
    foe->setMaxHP(1e6f);
    foe->setCurHP(1e6f);
    OpHandlerForMove* stick = battle->getMoveHandler();
    engine::ui::Button* button = battle->getAtkHandler()->getSkillButton(0);
    ASSERT_NE(button, nullptr);
    const engine::Vec2 buttonAt = button->getParent()->convertToWorldSpace(button->getPosition());
    const engine::Vec2 centre = stick->getCentre();
    const float s = 170.f / std::sqrt(2.f);
    const struct {
        const char* what;
        float up;
        bool pressButton;
    } cases[] = {{"up", 100.f, false}, {"down", -100.f, false}, {"up after a move", 100.f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const float back = me->getdirection() == MatchstickPlayer::DirectionRight ? -1.f : 1.f;
        game.touchBegin(1, centre.x + back * s, centre.y - s);
        ASSERT_TRUE(
            game.stepUntil([&] { return me->getActState() == MatchstickPlayer::MotionBlockDown; }, 10));
        // Moved once the block's guard is up.
        ASSERT_TRUE(game.stepUntil([&] { return me->defendingByEvent; }, 60));
        if (c.pressButton) {
            game.touchBegin(5, buttonAt.x, buttonAt.y);
            game.touchEnd(5, buttonAt.x, buttonAt.y);
        }
        game.touchMove(1, centre.x, centre.y + c.up);
        // The block's own length is about 20 frames.
        game.stepSeconds(10.0);
        EXPECT_NE(me->getActState(), MatchstickPlayer::MotionBlockDown);
        int guardingBones = 0;
        for (const auto& [part, bones] : me->bonesByPart)
            for (const BoneInfo* bone : bones)
                guardingBones += bone->guarding;
        EXPECT_EQ(guardingBones, 0);
        EXPECT_FALSE(me->defendingByEvent);
        game.touchEnd(1, centre.x, centre.y);
        game.stepSeconds(1.0);
    }
}

} // namespace
} // namespace battle_test
