// A long run of battles: the computer fights floor after floor on the virtual clock while a seeded random
// touch script adds to the player's automatic fighter (taps, slides, stick moves, skill buttons), pauses and
// resumes the battle and sends the app to the background and back. Every living fighter stays on the field
// of its battle, every worker ends with its battle, and the profile saved at the end restores.
#include <random>

#include "BattleFixture.h"
#include "battle/GameScene.h"
#include "battle/OpHandlerForMove.h"
#include "battle/PauseViewLayer.h"
#include "core/GameApplication.h"
#include "core/GameGlobals.h"
#include "engine/Random.h"

namespace battle_test {
namespace {

constexpr int kFloors = 12;
constexpr int kMaxFloorFrames = 120 * 60;

class BattleSoakTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        savedMode = GM::AtkMode;
        GM::AtkMode = GM::HandleModeAuto;
        man = GM::GameManager::sharedManager();
        man->m_bDataReady = true;
    }
    void TearDown() override {
        GM::AtkMode = savedMode;
        BattleFixture::TearDown();
    }

    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }

    // One gesture of the script: a tap anywhere (the skill buttons and the pause button among the places it
    // lands), a slide across the field, or a push of the movement stick, each over a few frames.
    void gesture(BaseGameScene* battle) {
        const int kind = std::uniform_int_distribution<int>(0, 2)(rng);
        engine::Vec2 at(uniform(0.f, 2208.f), uniform(0.f, 1242.f));
        if (kind == 2) {
            auto* scene = dynamic_cast<GameScene*>(battle);
            if (OpHandlerForMove* stick = scene ? scene->getMoveHandler() : nullptr) at = stick->getCentre();
        }
        game.touchBegin(1, at.x, at.y);
        const int frames = kind == 0 ? 1 : std::uniform_int_distribution<int>(3, 40)(rng);
        for (int i = 0; i < frames; ++i) {
            game.step();
            if (kind != 0) game.touchMove(1, at.x + uniform(-300.f, 300.f), at.y + uniform(-300.f, 300.f));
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
    int savedMode = 0;
};

TEST_F(BattleSoakTest, FloorAfterFloorUnderARandomTouchScriptLeavesNothingBehindAndTheSaveRestores) {
    engine::Random::seed(4242);
    int decided = 0;
    for (int floor = 0; floor < kFloors; ++floor) {
        decided += playFloor(floor % 5) != 0;
        EXPECT_EQ(SlowMotionState::liveWorkers(), 0) << "floor " << floor;
    }
    EXPECT_GT(decided, 0);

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

} // namespace
} // namespace battle_test
