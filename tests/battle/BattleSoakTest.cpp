// A long run of battles: the computer fights floor after floor on the virtual clock while a seeded random
// touch script plays the player's fighter (taps, slides, stick moves, skill buttons), pauses and resumes the
// battle and sends the app to the background and back, in each control mode: in automatic mode the fighter
// fights by itself and the touches come on top; in semi-automatic and manual mode it attacks only when a
// skill button is pressed (the attack side's gestures choose a skill only for the single-touch scheme,
// which the battle does not install). Every living fighter stays on the field of its battle, every worker
// ends with its battle, and the profile saved at the end restores.
#include <ostream>
#include <random>

#include "BattleFixture.h"
#include "app/GameApplication.h"
#include "battle/GameScene.h"
#include "battle/OpHandlerForAtk.h"
#include "battle/OpHandlerForMove.h"
#include "battle/PauseViewLayer.h"
#include "core/GameGlobals.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"

namespace battle_test {
namespace {

constexpr int kMaxFloorFrames = 120 * 60;

struct SoakRun {
    GM::HandleMode mode;
    int floors;
    const char* name;
    friend void PrintTo(const SoakRun& run, std::ostream* out) { *out << run.name; }
};

class BattleSoakTest : public BattleFixture, public ::testing::WithParamInterface<SoakRun> {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GM::AtkMode = GetParam().mode;
        man = GM::GameManager::sharedManager();
        man->m_bDataReady = true;
    }

    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }

    // One gesture of the script: a tap anywhere (the pause button among the places it lands), a slide across
    // the field, a push of the movement stick (mostly toward the fighter's front, so that in manual mode it
    // closes in on its opponents), or a press of one of the skill buttons, each over a few frames.
    void gesture(BaseGameScene* battle) {
        const int kind = std::uniform_int_distribution<int>(0, 3)(rng);
        engine::Vec2 at(uniform(0.f, 2208.f), uniform(0.f, 1242.f));
        engine::Vec2 push(300.f, 300.f);
        float forward = 0.f;
        auto* scene = dynamic_cast<GameScene*>(battle);
        if (kind == 2) {
            if (OpHandlerForMove* stick = scene ? scene->getMoveHandler() : nullptr) at = stick->getCentre();
            MatchstickPlayer* role = scene ? scene->getMainRole() : nullptr;
            if (role && chance(0.7)) {
                forward = role->getdirection() == MatchstickPlayer::DirectionLeft ? -240.f : 240.f;
                push = engine::Vec2(60.f, 60.f);
            }
        } else if (kind == 3) {
            OpHandlerForAtk* attack = scene ? scene->getAtkHandler() : nullptr;
            const int index = std::uniform_int_distribution<int>(0, OpHandlerForAtk::kButtonCount - 1)(rng);
            engine::ui::Button* button = attack ? attack->getSkillButton(index) : nullptr;
            if (!button || !button->isVisible()) return;
            const engine::Size size = button->getContentSize();
            at = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        }
        game.touchBegin(1, at.x, at.y);
        const int frames = kind == 0 || kind == 3 ? 1 : std::uniform_int_distribution<int>(3, 40)(rng);
        for (int i = 0; i < frames; ++i) {
            game.step();
            if (kind == 1 || kind == 2)
                game.touchMove(1, at.x + forward + uniform(-push.x, push.x), at.y + uniform(-push.y, push.y));
        }
        game.touchEnd(1, at.x, at.y);
    }

    // Opens the pause view and, once its buttons have faded in, taps its continue button.
    void pauseAndResume(BaseGameScene* battle) {
        battle->showPauseView();
        game.stepSeconds(1.2);
        resumeIfPaused(battle);
    }
    void resumeIfPaused(BaseGameScene* battle) {
        auto* view = dynamic_cast<PauseViewLayer*>(battle->getChildByName(GameScene::kPauseViewName));
        if (!view) return;
        game.stepSeconds(1.2);
        engine::Node* button = support::EngineHarness::find("layout/btn_3", view->getRootNode());
        ASSERT_NE(button, nullptr);
        const engine::Size s = button->getContentSize();
        const engine::Vec2 p = button->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        game.tap(p.x, p.y);
        game.step();
    }

    void backgroundAndBack(BaseGameScene* battle) {
        app.applicationDidEnterBackground();
        game.step(std::uniform_int_distribution<int>(1, 30)(rng));
        app.applicationWillEnterForeground();
        game.step();
        resumeIfPaused(battle);
    }

    // Plays the floor until it is decided or its time is up; answers the battle's result (0 undecided).
    int playFloor(int scene) {
        profile->curScene = scene;
        profile->enterGameScene();
        game.step(2);
        int result = 0;
        for (int frame = 0; frame < kMaxFloorFrames; ++frame) {
            BaseGameScene* battle = layer();
            BattleLevelInfo* level = profile->curBattleLevelInfo;
            if (!battle || !level) {
                game.step();
                continue;
            }
            for (MatchstickPlayer* role : battle->getPlayersArray()) {
                if (!role->getDead()) {
                    EXPECT_NE(role->getParent(), nullptr) << "a living fighter is not on its field";
                }
            }
            if (level->battleResult != 0) {
                result = level->battleResult;
                break;
            }
            // A tap that landed on the pause button opened the view: the script goes on playing.
            if (battle->isShowingPauseView())
                resumeIfPaused(battle);
            else if (chance(0.02))
                gesture(battle);
            else if (chance(0.0015))
                pauseAndResume(battle);
            else if (chance(0.001))
                backgroundAndBack(battle);
            else
                game.step();
        }
        leaveBattle();
        return result;
    }

    std::mt19937 rng{20261229};
    GameApplication app;
};

TEST_P(BattleSoakTest, FloorAfterFloorUnderARandomTouchScriptLeavesNothingBehindAndTheSaveRestores) {
    engine::Random::seed(4242);
    int decided = 0;
    for (int floor = 0; floor < GetParam().floors; ++floor) {
        decided += playFloor(floor % 5) != 0;
        EXPECT_EQ(SlowMotionState::liveWorkers(), 0) << "floor " << floor;
    }
    // A fighter that fights by itself decides floors; under the random script alone most floors of the other
    // modes run out their time, which the soak allows.
    if (GetParam().mode == GM::HandleModeAuto) {
        EXPECT_GT(decided, 0);
    }

    profile->saveJsonData();
    const Json::Value saved = profile->getsrcData();
    const int gold = profile->gold, coin = profile->coin;
    game.simulateRestart();
    support::loadBootDocuments(GM::GameManager::sharedManager());
    GM::GameManager::sharedManager()->initPlayerInfo(nullptr);
    PlayerInfo* restored = GM::GameManager::sharedManager()->getPlayerInfo();
    ASSERT_NE(restored, nullptr);
    restored->loadJsonData();
    EXPECT_EQ(restored->gold, gold);
    EXPECT_EQ(restored->coin, coin);
    EXPECT_EQ(restored->getsrcData()["skillBookInfoMap"], saved["skillBookInfoMap"]);
}

INSTANTIATE_TEST_SUITE_P(ControlModes, BattleSoakTest,
                         ::testing::Values(SoakRun{GM::HandleModeAuto, 12, "Automatic"},
                                           SoakRun{GM::HandleModeSemiAuto, 5, "SemiAutomatic"},
                                           SoakRun{GM::HandleModeManual, 5, "Manual"}),
                         [](const ::testing::TestParamInfo<SoakRun>& run) { return run.param.name; });

} // namespace
} // namespace battle_test
