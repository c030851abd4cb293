// The pause view over a running tower floor: opening it, its three buttons and its two switches, and the
// PvP exit that costs gold and reports the loss to the game server; with it the PvP results, a win's view and
// a loss through the lose view.
#include "BattleFixture.h"

#include <chrono>
#include <thread>

#include "battle/LoserViewLayer.h"
#include "battle/PVPWinView.h"
#include "battle/PauseViewLayer.h"
#include "bridge/Settings.h"
#include "core/NetWork.h"
#include "core/SoundManager.h"
#include "engine/HttpClient.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MainScene.h"
#include "tools/gameserver/GameServerStandIn.h"

namespace battle_test {
namespace {

// Each test starts on a freshly entered, running tower floor. The helpers look the pause view up
// again at every call instead of keeping a pointer, so they answer null as soon as a button has
// closed it.
class PauseViewTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // These fatal checks let the test bodies use battle unchecked: GoogleTest skips the body
        // when SetUp() fails fatally. The running state matters too, since showPauseView() opens
        // nothing without it.
        battle = enterTower();
        ASSERT_NE(battle, nullptr);
        ASSERT_TRUE(battle->isRunning());
    }
    // Finds the view by name, then by type. The name alone is not enough, because the PvP win's
    // view carries kPauseViewName as well.
    PauseViewLayer* view() const {
        return dynamic_cast<PauseViewLayer*>(battle->getChildByName(GameScene::kPauseViewName));
    }
    // The path starts below the view's root node, with a slash for each level, as in
    // "layout/btn_3". The result is null when no view is open, so a caller that dereferences it
    // directly must have opened one.
    engine::Node* child(const char* path) const {
        PauseViewLayer* v = view();
        return v ? support::EngineHarness::find(path, v->getRootNode()) : nullptr;
    }
    // A tap on a widget of the view, once its buttons have faded in.
    void tapChild(const char* path) {
        engine::Node* node = child(path);
        // A fatal assertion leaves only this helper; the calling test goes on to its next
        // expectation.
        ASSERT_NE(node, nullptr) << path;
        const engine::Size s = node->getContentSize();
        // The middle is taken in the widget's own coordinates and then carried through its
        // parents' transforms, so position, anchor and scale need no extra sums. A widget of 100
        // by 40 is tapped at its local point (50, 20).
        const engine::Vec2 p = node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        game.tap(p.x, p.y);
        game.step();
    }
    BaseGameScene* battle = nullptr;
};

TEST_F(PauseViewTest, OpensOverThePausedBattleAndContinueResumesIt) {
    battle->showPauseView();
    PauseViewLayer* v = view();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getLocalZOrder(), GameScene::kHudZ);
    EXPECT_TRUE(battle->isShowingPauseView());
    EXPECT_TRUE(battle->isScenePaused());
    // The view counts as ready before a single frame has run, although its buttons reach full
    // opacity only during the 1.1 seconds stepped further down.
    EXPECT_TRUE(v->isReady());
    // A second opening (the app back in the foreground) adds no second view.
    battle->showPauseView();
    // Counting the children is needed here: a lookup by name returns one child and would hide a
    // duplicate.
    std::size_t views = 0;
    for (engine::Node* c : battle->getChildren())
        if (dynamic_cast<PauseViewLayer*>(c)) ++views;
    EXPECT_EQ(views, 1u);

    // The fade has to advance while the battle itself is paused; if the pause stopped the view
    // too, the button would not reach opacity 255.
    game.stepSeconds(1.1);
    EXPECT_EQ(child("layout/btn_3")->getOpacity(), 255);
    tapChild("layout/btn_3");
    EXPECT_FALSE(battle->isShowingPauseView());
    EXPECT_FALSE(battle->isScenePaused());
    EXPECT_EQ(view(), nullptr);
}

TEST_F(PauseViewTest, NothingOpensOnceTheBattleIsNoLongerRunning) {
    // SetUp() has checked that the battle was running, so this flag is the only thing that can
    // make the opening fail.
    battle->setRunning(false);
    battle->showPauseView();
    EXPECT_EQ(view(), nullptr);
    EXPECT_FALSE(battle->isShowingPauseView());
}

TEST_F(PauseViewTest, ACancelledTouchReportsNothing) {
    battle->showPauseView();
    game.stepSeconds(1.1);
    engine::Node* button = child("layout/btn_3");
    const engine::Size s = button->getContentSize();
    const engine::Vec2 p = button->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    // The touch is driven by hand because a tap includes the release. It begins on the continue
    // button, where a completed tap would close the view, so a view that is still open shows that
    // the cancel triggered nothing.
    game.touchBegin(1, p.x, p.y);
    game.step();
    game.touchCancel(1, p.x, p.y);
    game.step();
    EXPECT_TRUE(battle->isShowingPauseView());
}

TEST_F(PauseViewTest, RestartGoesToTheRestartFloorAndClearsTheDuelProgress) {
    // Starts from a value other than zero, so that the zero at the end must come from the restart.
    profile->duelSelfSpawnedNum = 2;
    battle->showPauseView();
    game.stepSeconds(1.1);
    tapChild("layout/btn_2");
    EXPECT_FALSE(battle->isShowingPauseView());
    EXPECT_EQ(view(), nullptr);
    // Hits still queued from the abandoned attempt must not carry over into the restarted floor.
    EXPECT_TRUE(battle->getQueuedHits().empty());
    EXPECT_EQ(profile->duelSelfSpawnedNum, 0);
}

TEST_F(PauseViewTest, ExitLeavesForTheHubAndEndsSlowMotion) {
    int ended = 0;
    std::function<void()> callback = [&ended] { ++ended; };
    // Five seconds of slow motion outlast the 1.1 seconds spent waiting for the buttons. The
    // single callback counted below therefore comes from the exit and not from the phase running
    // out.
    battle->beginSlowMotion(false, 5.f, 0.05f, 0.2f, 1.f, 1.f, callback);
    const int gold = profile->getGold();
    battle->showPauseView();
    game.stepSeconds(1.1);
    tapChild("layout/btn_1");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(battle->getSlowMotion());
    EXPECT_EQ(profile->getGold(), gold) << "leaving a tower costs nothing";
    EXPECT_TRUE(game.stepUntil([] { return MainScene::currentScene() != nullptr; }, 600));
}

// Music and sound: the look follows the setting at opening; a press flips and stores it, music switched on
// plays at the lowered volume.
TEST_F(PauseViewTest, TheSwitchesShowAndFlipTheSettings) {
    // The sound manager is shared, so both settings are forced instead of relying on what they
    // were before. Giving them opposite values lets one opening check both looks: music off shows
    // its "close" mark, sound on hides it.
    SoundManager* sound = SoundManager::sharedManager();
    sound->setBGMEnable(false);
    sound->setEffectEnable(true);
    battle->showPauseView();
    // The widgets are fetched once and used again after the presses, so a flip has to change the
    // picture on the same button and not replace the button.
    auto* music = dynamic_cast<engine::ui::Button*>(child("mic_back/btn_m"));
    auto* effects = dynamic_cast<engine::ui::Button*>(child("s_back/btn_s"));
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(music->getNormalFile(), "res/clickPage/setting/music_ed.png");
    EXPECT_TRUE(music->getChildByName("close")->isVisible());
    EXPECT_EQ(effects->getNormalFile(), "res/clickPage/setting/sound.png");
    EXPECT_FALSE(effects->getChildByName("close")->isVisible());

    game.stepSeconds(1.1);
    // The two presses cover both directions: music goes from off to on and loses its mark, sound
    // goes from on to off and gains one.
    tapChild("mic_back/btn_m");
    EXPECT_TRUE(sound->getBGMEnable());
    EXPECT_EQ(music->getNormalFile(), "res/clickPage/setting/music.png");
    EXPECT_FALSE(music->getChildByName("close")->isVisible());
    tapChild("s_back/btn_s");
    EXPECT_FALSE(sound->getEffectEnable());
    EXPECT_TRUE(effects->getChildByName("close")->isVisible());
}

// ---- PvP: the exit is a lost duel

class PvpPauseViewTest : public PauseViewTest {
protected:
    // The order matters. The network state is reset before a battle exists, the server runs before
    // its address is read, and the level is marked only after the base SetUp() has entered the
    // floor that curBattleLevelInfo describes.
    void SetUp() override {
        NetWork::resetForTests();
        PauseViewTest::SetUp();
        ASSERT_TRUE(server.start(0, game.writableDir() + "gameserver.sqlite"));
        // This is a copy of the current settings; the new address takes effect only when
        // setCurrent() stores it.
        bridge::Settings settings = bridge::Settings::current();
        settings.setServerBaseUrl(server.baseAddress());
        bridge::Settings::setCurrent(settings);
        // An ordinary tower floor is turned into a duel after entry. The "uid" given here comes
        // back as "tid" in the report sent to the server.
        profile->curBattleLevelInfo->isPkLevel = true;
        profile->curBattleLevelInfo->pkRoleData["uid"] = "rival";
    }
    // The battle is torn down first, then open requests are cancelled, and the server stops last,
    // so no request is left waiting on a server that has gone.
    void TearDown() override {
        PauseViewTest::TearDown();
        engine::HttpClient::getInstance()->cancelAll();
        NetWork::resetForTests();
        server.stop();
    }
    // Picks the bodies of the duel reports out of everything the server has received. The list is
    // built anew at each call, so a waiting loop has to call it again to see a new report.
    std::vector<std::string> pkResults() const {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            if (r.action == "pkResult") out.push_back(r.body);
        return out;
    }
    // GoogleTest builds a new fixture object for each test, so the requests counted belong to that
    // test alone.
    tools::GameServerStandIn server;
};

TEST_F(PvpPauseViewTest, ExitCostsAThousandGoldAndReportsOneLoss) {
    profile->gold = 1500;
    battle->showPauseView();
    game.stepSeconds(1.1);
    tapChild("layout/btn_1");
    // 1500 - 1000 = 500. The gold is gone right after the tap, before the test waits for the
    // report, so the charge does not depend on the server.
    EXPECT_EQ(profile->getGold(), 500);
    // The report travels in real time while the game advances by simulated frames. The loop
    // therefore steps frames and also sleeps, and a steady clock ends it after five seconds if
    // nothing arrives.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (pkResults().empty() && std::chrono::steady_clock::now() < end) {
        game.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::vector<std::string> sent = pkResults();
    // Fatal, because the lines below read the first element.
    ASSERT_EQ(sent.size(), 1u);
    // Searching for a part of the body keeps the check independent of the order of the other
    // fields; pkresult is 0 for a loss and 1 for a win.
    EXPECT_NE(sent[0].find("tid=rival"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("pkresult=0"), std::string::npos) << sent[0];
}

// The PvP win's view settles the win as it opens and leaves through its handler after one tap.
TEST_F(PvpPauseViewTest, AWinGrantsAThousandGoldReportsTheWinAndEndsOnItsButton) {
    profile->gold = 200;
    battle->showBattleWinView();
    PVPWinView* view = nullptr;
    // Searched by type, since the name is shared with the pause view.
    for (engine::Node* c : battle->getChildren())
        if (auto* v = dynamic_cast<PVPWinView*>(c)) view = v;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getName(), GameScene::kPauseViewName);
    // 200 + 1000 = 1200, checked before any frame is stepped: the grant belongs to the opening of
    // the view and not to its button.
    EXPECT_EQ(profile->getGold(), 1200);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (pkResults().empty() && std::chrono::steady_clock::now() < end) {
        game.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(pkResults().size(), 1u);
    EXPECT_NE(pkResults()[0].find("pkresult=1"), std::string::npos) << pkResults()[0];
    engine::Node* button = view->getRootNode()->getChildByName("btn");
    ASSERT_NE(button, nullptr);
    // Calls the handler directly with the button as sender, so the button's place on screen and
    // any fade play no part.
    view->clickButton(button);
    EXPECT_TRUE(game.stepUntil([] { return MainScene::currentScene() != nullptr; }, 200));
}

// A lost PvP duel: the lose view's PvP form shows the 1000 gold lost, takes them offline and reports the
// loss once; the battle's workers end as the scene is left, and "btn_pvp" asks for a rematch.
TEST_F(PvpPauseViewTest, ALossShowsTheThousandLostReportsItAndOffersARematch) {
    profile->gold = 1500;
    MatchstickPlayer* main = battle->getMainRole();
    ASSERT_NE(main, nullptr);
    // Emptying the health is enough to lose the duel, but the lose view appears only some frames
    // later, hence the wait.
    main->setCurHP(0.f);
    ASSERT_TRUE(game.stepUntil([&] { return battle->getLoseView() != nullptr; }, 600));
    auto* lose = dynamic_cast<LoserViewLayer*>(battle->getLoseView());
    ASSERT_NE(lose, nullptr);
    engine::Node* root = lose->getRootNode();
    ASSERT_TRUE(support::EngineHarness::find("rew_pvp", root)->isVisible());
    EXPECT_EQ(dynamic_cast<engine::ui::TextBMFont*>(support::EngineHarness::find("rew_pvp/numb", root))
                  ->getString(),
              "-1000");
    // The PvP form hides these two buttons and offers "btn_pvp" instead.
    for (const char* button : {"btn_2", "btn_3"})
        EXPECT_FALSE(support::EngineHarness::find(button, root)->isVisible()) << button;
    EXPECT_EQ(profile->getGold(), 500);
    // The slow-motion state is shared with its workers. Once this flag is set they are due to
    // finish, which the wait for zero live workers confirms further down.
    EXPECT_TRUE(battle->getSlowMotionState()->sceneEnding.load());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (pkResults().empty() && std::chrono::steady_clock::now() < end) {
        game.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(pkResults().size(), 1u);
    EXPECT_NE(pkResults()[0].find("pkresult=0"), std::string::npos) << pkResults()[0];
    EXPECT_NE(pkResults()[0].find("tid=rival"), std::string::npos) << pkResults()[0];
    EXPECT_TRUE(game.stepUntil([] { return SlowMotionState::liveWorkers() == 0; }, 600));

    engine::Node* rematch = support::EngineHarness::find("btn_pvp", root);
    ASSERT_TRUE(rematch->isVisible());
    // Keeps the lost battle alive until the comparison is over. Without it the new battle could be
    // allocated at the same address, and the two pointers would look equal.
    engine::RefPtr<BaseGameScene> lost(battle);
    lose->RestartClick(rematch);
    // layer() is tested for null first, as there may be no battle layer while the scenes change.
    ASSERT_TRUE(game.stepUntil([&] { return layer() && layer() != lost.get(); }, 600));
    EXPECT_EQ(profile->curBattleLevelInfo->id, "towerLevel_002_0001");
    EXPECT_TRUE(profile->curBattleLevelInfo->isPkLevel);
}

// A boss floor restarted from the pause view comes back as it was entered: once its soldiers are beaten the
// boss is sent again, its entrance plays and ends, and the player's input is free afterwards; whether the
// restart falls during the boss's entrance or after it. Entered through the starting-floor choice, as a
// returning player does.
class BossFloorRestartTest : public BattleFixture {
protected:
    // Enters a tower and picks floor 5 from the starting-floor choice. The highest floor reached
    // must be stored before the tower is entered; for tower 1 the key is "__twMaxScene1__".
    // Returns null when no battle starts or no button with tag 5 is found.
    BaseGameScene* enterFloorFive(int scene, int tower) {
        engine::UserDefault::getInstance()->setIntegerForKey(
            ("__twMaxScene" + std::to_string(tower) + "__").c_str(), 5);
        BaseGameScene* battle = enterTower(scene, 1);
        if (!battle) return nullptr;
        for (engine::Node* child : battle->getChildren())
            if (child->getLocalZOrder() == GameScene::kFloorChoiceZ)
                for (engine::Node* b : child->getChildren())
                    if (b->getTag() == 5) {
                        // The button's own position serves as the screen point, which holds only
                        // while its parent sits unscaled at the origin.
                        game.tap(b->getPositionX(), b->getPositionY());
                        game.step();
                        return battle;
                    }
        return nullptr;
    }
    // A beaten boss may still be listed among the players, so being a boss is not enough; it must
    // also be alive.
    static bool bossOnTheFloor(GameScene* battle) {
        for (MatchstickPlayer* role : battle->getPlayersArray())
            if (role->getisBoss() && !role->getDead()) return true;
        return false;
    }
    // The floor's soldiers fall, one wave after another, until the boss is on the floor.
    bool bossCame(GameScene* battle) {
        // The condition acts as well as tests: at each check it fells the soldiers then standing,
        // which brings on the next wave. Player and boss are spared. The boss counts only in the
        // last stage, and the limit of 3600 is a minute at 60 frames a second.
        return game.stepUntil(
            [battle] {
                for (MatchstickPlayer* role : battle->getPlayersArray())
                    if (role != battle->getMainRole() && !role->getisBoss() && role->getCurHP() > 0.f)
                        role->setCurHP(0.f);
                return battle->getLastStage() && bossOnTheFloor(battle);
            },
            3600);
    }
    void restartFromThePauseView(GameScene* battle) {
        battle->showPauseView();
        game.stepSeconds(1.1);
        auto* view = dynamic_cast<PauseViewLayer*>(battle->getChildByName(GameScene::kPauseViewName));
        ASSERT_NE(view, nullptr);
        engine::Node* restart = support::EngineHarness::find("layout/btn_2", view->getRootNode());
        ASSERT_NE(restart, nullptr);
        const engine::Size s = restart->getContentSize();
        const engine::Vec2 p = restart->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        game.tap(p.x, p.y);
        game.step();
        // A tap that missed the button would leave the view open, so this stops a false pass in
        // the caller.
        ASSERT_FALSE(battle->isShowingPauseView());
    }
};

TEST_F(BossFloorRestartTest, TheBossIsSentAgainAndTheInputIsFreed) {
    // Two towers, each restarted once during the boss's entrance and once after it.
    struct Case {
        int scene, tower;
        bool duringEntrance;
    } cases[] = {{0, 1, true}, {0, 1, false}, {15, 4, true}, {15, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "tower " << c.tower << (c.duringEntrance ? ", in the entrance" : ""));
        BaseGameScene* battle = enterFloorFive(c.scene, c.tower);
        ASSERT_NE(battle, nullptr);
        ASSERT_EQ(profile->curBattleLevelInfo->id, PlayerInfo::getTowerLevelIdForArgs(c.tower, 5));
        ASSERT_TRUE(bossCame(battle)) << "the boss follows the floor's soldiers";
        // The entrance is still running when bossCame() returns. The later restart has to wait it
        // out, and the check below confirms that either case begins in the state it names.
        if (!c.duringEntrance) {
            ASSERT_TRUE(game.stepUntil([battle] { return !battle->getBossAppearInterval(); }, 900));
        }
        ASSERT_EQ(battle->getBossAppearInterval(), c.duringEntrance);

        restartFromThePauseView(battle);
        game.stepSeconds(1.1);
        // The restart must return to floor 5 and not to the tower's first floor. It reuses the
        // same battle object, so the pointer stays valid here, unlike in the PvP rematch.
        EXPECT_EQ(profile->curBattleLevelInfo->id, PlayerInfo::getTowerLevelIdForArgs(c.tower, 5));
        EXPECT_TRUE(battle->isRunning());
        EXPECT_TRUE(bossCame(battle)) << "the boss comes again";
        EXPECT_TRUE(game.stepUntil(
            [this, battle] { return !battle->getBossAppearInterval() && !profile->inputLocked; }, 900))
            << "its entrance ends and frees the input";
        // The entrance must leave no zoom behind: the content is back at the battle's regular
        // scale.
        EXPECT_FLOAT_EQ(battle->getContentNode()->getScale(), battle->getContentScale());
        // Leaves the battle so that the next case enters its tower from the start.
        leaveBattle();
    }
}

} // namespace
} // namespace battle_test
