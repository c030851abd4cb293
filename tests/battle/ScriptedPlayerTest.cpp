// A player wins a tower floor through touches alone: in manual mode the fighter does nothing by itself, so
// the script walks it up with the movement stick and attacks with taps, slides and the first skill button.
#include "BattleFixture.h"
#include "battle/OpHandlerForAtk.h"
#include "battle/OpHandlerForMove.h"
#include "core/GameGlobals.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "records/BattleLevelInfo.h"

namespace battle_test {
namespace {

class ScriptedPlayerTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GM::AtkMode = GM::HandleModeManual;
    }
};

TEST_F(ScriptedPlayerTest, TheStickTapsSlidesAndASkillButtonWinAFloor) {
    engine::Random::seed(11);
    BaseGameScene* battle = enterTower();
    ASSERT_NE(battle, nullptr);
    BattleLevelInfo* level = profile->curBattleLevelInfo;
    MatchstickPlayer* me = battle->getMainRole();
    ASSERT_NE(me, nullptr);
    // Hardy enough to learn on: the script plays well enough to win, not to survive a floor's soldiers.
    me->setMaxHP(100000.f);
    me->setCurHP(100000.f);
    const engine::Vec2 stick = battle->getMoveHandler()->getCentre();
    const float w = engine::Director::getInstance()->getWinSize().width;
    int frame = 0, stickHeld = 0, taps = 0, slides = 0, buttons = 0, walks = 0;
    const bool won = game.stepUntil(
        [&] {
            ++frame;
            if (level->battleResult != 0) return true;
            MatchstickPlayer* target = me->curTarget;
            const float gap = target ? std::fabs(target->getPositionX() - me->getPositionX()) : 0.f;
            if (target && gap > 150.f) {
                // Walk toward the opponent: the stick pushed forward, on the side the fighter faces.
                const float dx = target->getPositionX() > me->getPositionX() ? 100.f : -100.f;
                if (stickHeld == 0) {
                    game.touchBegin(1, stick.x, stick.y);
                    ++walks;
                }
                game.touchMove(1, stick.x + dx, stick.y);
                stickHeld = static_cast<int>(dx);
                return false;
            }
            if (stickHeld != 0) {
                game.touchEnd(1, stick.x + static_cast<float>(stickHeld), stick.y);
                stickHeld = 0;
            }
            if (!target || frame % 20 != 0) return false;
            switch ((frame / 20) % 4) {
            case 0:
            case 1:
                game.touchBegin(2, w - 500.f, 300.f);
                game.touchEnd(2, w - 500.f, 300.f);
                ++taps;
                break;
            case 2:
                game.touchBegin(2, w - 700.f, 300.f);
                game.touchMove(2, w - 600.f, 310.f);
                game.touchEnd(2, w - 450.f, 320.f);
                ++slides;
                break;
            default:
                if (engine::ui::Button* first = battle->getAtkHandler()->getSkillButton(0)) {
                    const engine::Vec2 at = first->getParent()->convertToWorldSpace(first->getPosition());
                    game.touchBegin(3, at.x, at.y);
                    game.touchEnd(3, at.x, at.y);
                    ++buttons;
                }
                break;
            }
            return false;
        },
        900 * 60);
    ASSERT_TRUE(won) << "taps " << taps << " slides " << slides << " buttons " << buttons;
    EXPECT_EQ(level->battleResult, 1);
    EXPECT_GT(walks, 0);
    EXPECT_GT(taps, 0);
    EXPECT_GT(slides, 0);
    EXPECT_GT(buttons, 0);
    EXPECT_GT(battle->getKillCount(), 0);
}

} // namespace
} // namespace battle_test
