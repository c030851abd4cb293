// Entering, starting and leaving a battle through the profile and the frame loop.
#include <filesystem>

#include "BattleFixture.h"
#include "battle/GameitemMenuBar.h"
#include "battle/OverScene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextBMFont.h"
#include "fighter/GroundInfo.h"
#include "hub/MainScene.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "support/EngineHarness.h"

namespace battle_test {
namespace {

using BattleLayerTest = BattleFixture;

TEST_F(BattleLayerTest, AFloorOneBattleEnteredThroughTheProfileStartsAndRunsItsStep) {
    // Copied before the battle is entered, to show that one start raises the count by exactly one.
    // A record that does not exist yet reads as 0.
    const Json::Value battlesBefore = profile->getRecordData()["RD15"];
    man->m_bAIPaused = true; // left over from an earlier practice battle
    profile->enterGameScene();
    ASSERT_EQ(profile->curBattleLevelInfo->battleMode, "normal");
    EXPECT_TRUE(profile->isEnteringBattle);
    // This frame only shows the scene and runs the start. The battle becomes the current one in
    // the next frame, with its first step, so getCurrent is still null below.
    game.step(); // the scene is shown and the battle starts
    BaseGameScene* battle = layer();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(GameScene::getCurrent(), nullptr) << "current only from its first step";
    EXPECT_EQ(profile->getRunningGameScene(), battle) << "the profile holds it from its construction";
    EXPECT_EQ(profile->getRecordData()["RD15"].asUInt64(), battlesBefore.asUInt64() + 1);

    // The start, in its order: computer fighters run, the battle and its level run, the HUD is up, the step
    // is scheduled, the easing worker runs, the screenshot is written, the entry flag is cleared.
    EXPECT_FALSE(man->m_bAIPaused);
    EXPECT_TRUE(battle->isRunning());
    EXPECT_NE(battle->getGoldLabel(), nullptr);
    EXPECT_NE(battle->getPauseBtn(), nullptr);
    EXPECT_GE(SlowMotionState::liveWorkers(), 1);
    EXPECT_FALSE(profile->isEnteringBattle);
    game.step();
    EXPECT_EQ(GameScene::getCurrent(), battle);
    EXPECT_EQ(profile->getRunningGameScene(), battle);
    EXPECT_TRUE(std::filesystem::exists(game.writableDir() + "specialBattle.png"));
    // Two frames have passed but the clock shows one: the frame that started the battle does not
    // count towards it.
    EXPECT_FLOAT_EQ(battle->getBattleClock(), support::EngineHarness::kFrame);
    EXPECT_EQ(battle->getGroundInfo("floor1")->rect.origin.y, 163.f);
    EXPECT_EQ(battle->getGroundInfo("floor2"), nullptr);
}

TEST_F(BattleLayerTest, APracticeBattlePausesTheComputerFightersOnlyForItself) {
    profile->enterGameScene();
    // The mode must be set between entering and the first frame, because the start that acts on it
    // runs in that frame.
    profile->curBattleLevelInfo->battleMode = "practice";
    game.step();
    EXPECT_TRUE(man->m_bAIPaused);
    leaveBattle();
    // The level record is kept by the profile and used again by the next battle on this floor.
    // Left at practice, it would make that battle pause its computer fighters as well.
    profile->getOneBattleLevelInfoWithId("towerLevel_001_0001")->battleMode = "normal";
    BaseGameScene* next = enterTower();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(man->m_bAIPaused) << "the next battle's computer fighters think again";
}

// The nodes other screens may hand the battle start empty, and a bar given to the item menu property is the
// one the battle answers.
TEST_F(BattleLayerTest, TheItemMenuBarPropertyStartsEmptyAndHoldsTheBarItIsGiven) {
    BaseGameScene* battle = enterTower();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getItemMenuBar(), nullptr);
    EXPECT_EQ(battle->getSlotView(), nullptr);
    EXPECT_EQ(battle->getSwipeLayer(), nullptr);
    GameitemMenuBar* bar = GameitemMenuBar::create(3);
    ASSERT_NE(bar, nullptr);
    // As a child of the battle the bar is kept alive by the node tree, whatever the property does
    // with the pointer it is given.
    battle->addChild(bar);
    battle->setItemMenuBar(bar);
    EXPECT_EQ(battle->getItemMenuBar(), bar);
    battle->setItemMenuBar(nullptr);
    EXPECT_EQ(battle->getItemMenuBar(), nullptr);
}

// 99999 is the last amount shown in full. One more gold turns the text into 99999 with a plus
// sign, and the longer text is drawn at 0.54 instead of 0.6.
TEST_F(BattleLayerTest, TheGoldLabelCapsAtFiveDigits) {
    struct Case {
        int gold;
        const char* text;
        float scale;
    } cases[] = {{99999, "99999", 0.6f}, {100000, "99999+", 0.54f}};
    for (const Case& c : cases) {
        // The amount is set before the battle is entered, and each row enters a new one, so the
        // label is read as the start leaves it.
        profile->gold = c.gold;
        BaseGameScene* battle = enterTower();
        ASSERT_NE(battle->getGoldLabel(), nullptr);
        EXPECT_EQ(battle->getGoldLabel()->getString(), c.text) << c.gold;
        EXPECT_FLOAT_EQ(battle->getGoldLabel()->getScale(), c.scale) << c.gold;
        leaveBattle();
    }
}

TEST_F(BattleLayerTest, AHighestFloorInsideTheTowerOffersTheFirstAndThatFloor) {
    ASSERT_EQ(profile->getTopFloor(1), 20);
    // The key counts map scenes from 1, while enterTower takes the same scene as 0. A stored floor
    // of 5 lies between the first floor and the top floor of 20, which is the range where a choice
    // is offered.
    engine::UserDefault::getInstance()->setIntegerForKey("__twMaxScene1__", 5);
    // One frame is enough to show the battle. Its start then stops at the choice, with the HUD
    // hidden, until a button is tapped.
    BaseGameScene* battle = enterTower(0, 1);
    ASSERT_NE(battle, nullptr);
    EXPECT_FALSE(battle->isRunning()) << "the battle waits for the choice";
    EXPECT_FALSE(battle->getHudRoot()->isVisible());
    std::vector<engine::ui::Button*> buttons;
    // The choice is found by its z-order among the battle's children, and its buttons are direct
    // children of that node. Each button's tag is the floor it leads to.
    for (engine::Node* child : battle->getChildren())
        if (child->getLocalZOrder() == GameScene::kFloorChoiceZ)
            for (engine::Node* b : child->getChildren())
                if (auto* button = dynamic_cast<engine::ui::Button*>(b)) buttons.push_back(button);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->getTag(), 1);
    EXPECT_EQ(buttons[1]->getTag(), 5);
    EXPECT_LT(buttons[0]->getPositionY(), buttons[1]->getPositionY()) << "floor 1 is the lower button";

    game.tap(buttons[1]->getPositionX(), buttons[1]->getPositionY());
    // The tap takes effect by this frame: the profile moves to floor 5 and its level record, and
    // the start that was held back runs.
    game.step();
    EXPECT_TRUE(battle->isRunning());
    EXPECT_TRUE(battle->getHudRoot()->isVisible());
    EXPECT_EQ(profile->curFloor, 5);
    EXPECT_EQ(profile->curBattleLevelInfo->id, "towerLevel_001_0005");
    EXPECT_EQ(battle->getRestartFloor(), 5);
    // A higher floor moves the base layer and the fighters' baseline, while the ground rectangle
    // keeps its default height. All three have to agree, or fighters would stand off the floor
    // that is drawn.
    EXPECT_FLOAT_EQ(battle->getbaseLayer()->getPositionY(), BaseGameScene::baseLayerYForFloor(5));
    EXPECT_FLOAT_EQ(GM::RolesPosY, BaseGameScene::baselineForFloor(5));
    EXPECT_FLOAT_EQ(battle->getGroundInfo("floor1")->rect.origin.y, GM::defaultGroundY);
}

TEST_F(BattleLayerTest, NoChoiceBelowFloorTwoOrAtTheTop) {
    // With 1 stored there is no second floor to offer, and 20 is the top of this tower. Running
    // after a single frame shows that the start did not wait for a choice.
    for (int stored : {1, 20}) {
        engine::UserDefault::getInstance()->setIntegerForKey("__twMaxScene1__", stored);
        EXPECT_TRUE(enterTower(0, 1)->isRunning()) << stored;
        leaveBattle();
    }
}

// A battle that records the tutorial calls the profile makes on the battle it holds.
class TutorialProbe : public BaseGameScene {
public:
    // The overrides only note their names and do not call the base versions, so the list holds the
    // calls in order and nothing else happens to the battle.
    void hideTutorialIfNeeded() override { calls.push_back("hide"); }
    void prepareForNextTutorialIfNeeded() override { calls.push_back("prepare"); }
    void moveProperDistForNormalBattle() override { calls.push_back("normal"); }
    std::vector<std::string> calls;
};

TEST_F(BattleLayerTest, TheProfilesTutorialStepsReachTheBattleItHolds) {
    // The probe is never put in a scene. The reference from new is the only one the test holds,
    // and initWithConfig alone makes the profile point to it.
    auto* probe = new TutorialProbe();
    Json::Value config;
    ASSERT_TRUE(probe->initWithConfig(config));
    ASSERT_EQ(profile->getRunningGameScene(), probe);
    profile->initTutorialInfoArray("tutorialPack1", "whole_book_0001");
    // Two steps are needed to tell the two kinds of finish apart: one with a step still to come
    // and one after the last.
    profile->addOneTutorialInfoWithId("move", "tutorialPack1", "", false);
    profile->addOneTutorialInfoWithId("last", "tutorialPack1", "", false);
    profile->resetTutorialData();
    // Finishing the operation hides the tutorial. Finishing the first step prepares the next, and
    // finishing the last moves the fighters to the distance of a normal battle.
    profile->curTutorialOpFinished();
    profile->curTutorialFinished();
    profile->curTutorialFinished();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"hide", "prepare", "normal"}));
    // This drops the last reference and destroys the battle. The profile then answers null, so its
    // pointer does not keep the battle alive.
    probe->release();
    EXPECT_EQ(profile->getRunningGameScene(), nullptr);
    profile->curTutorialOpFinished(); // no battle: nothing to ask
}

// A duel shows both line-ups as rows of book icons at the top: the player's from the left, the opponent's
// ending at the right; each icon carries a hidden defeat mark. Other battles show none.
TEST_F(BattleLayerTest, ADuelShowsBothLineUpsAsIconRows) {
    BaseGameScene* battle = enterBareTower();
    ASSERT_NE(battle, nullptr);
    BattleLevelInfo* level = profile->curBattleLevelInfo;
    const std::string book = "whole_book_0001_1";
    profile->selfRolesSkillBookIdArrayForDuelMode = {book, book};
    // Borrows up to three of the floor's own soldiers as duel opponents. The count asserted below
    // makes the test stop here if the floor has fewer, since the row positions further down assume
    // three.
    for (std::size_t i = 0; i < 3 && i < level->soldiersToAddArray.size(); ++i)
        level->bossesToAddArray.push_back(level->soldiersToAddArray[i]);
    const std::size_t opponents = level->getEnemyRolesSkillBookIdArrayForDuelMode().size();
    ASSERT_EQ(opponents, 3u);
    // The mode is still the floor's own, so the filled line-ups alone must not produce any icons.
    battle->loadFellowPlayers(1);
    EXPECT_TRUE(battle->getSelfDuelIcons().empty()) << "not a duel";
    EXPECT_TRUE(battle->getEnemyDuelIcons().empty());

    level->battleMode = "duel";
    battle->loadFellowPlayers(0);
    EXPECT_EQ(battle->getKungfuIcon()->getOpacity(), 0);
    // Checks a row from its leftmost icon on, with 146 between neighbours. ASSERT_NE returns from
    // the lambda only, which compiles because the lambda returns void, so the test itself goes on
    // after a missing mark.
    auto checkRow = [](const std::vector<engine::ui::ImageView*>& row, float firstX) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            engine::ui::ImageView* icon = row[i];
            EXPECT_EQ(icon->getPosition(), engine::Vec2(firstX + 146.f * static_cast<float>(i), 947.f)) << i;
            EXPECT_EQ(icon->getContentSize(), engine::Size(116.f, 119.f)) << i;
            EXPECT_TRUE(icon->isVisible()) << i;
            EXPECT_EQ(icon->getOpacity(), 255) << i;
            engine::Node* fork = icon->getChildByName("fork");
            ASSERT_NE(fork, nullptr) << i;
            EXPECT_FALSE(fork->isVisible()) << i;
            EXPECT_FLOAT_EQ(fork->getContentSize().width, 116.f) << i;
        }
    };
    ASSERT_EQ(battle->getSelfDuelIcons().size(), 2u);
    checkRow(battle->getSelfDuelIcons(), 146.f);
    ASSERT_EQ(battle->getEnemyDuelIcons().size(), 3u);
    // The last icon of this row is fixed at x 2062, so the first depends on the count: three icons
    // stand at 1770, 1916 and 2062. The player's row grows the other way, from 146 to 292.
    checkRow(battle->getEnemyDuelIcons(), 2062.f - 2.f * 146.f);
    EXPECT_EQ(battle->getSelfDuelIcons().front()->getParent(), battle->getHudRoot());

    // The opponent's row is rebuilt when its line-up changes; the old icons leave the HUD.
    engine::ui::ImageView* old = battle->getEnemyDuelIcons().front();
    // Held so that its parent can still be read after the HUD has dropped it.
    old->retain();
    level->bossesToAddArray.pop_back();
    battle->refreshBossDuelPlayers();
    EXPECT_EQ(old->getParent(), nullptr);
    old->release();
    ASSERT_EQ(battle->getEnemyDuelIcons().size(), 2u);
    // With two opponents left the row starts one place further right, at 1916, and still ends at
    // 2062.
    checkRow(battle->getEnemyDuelIcons(), 2062.f - 146.f);
    // The line-up belongs to the profile and not to the battle, so leaving the battle would not
    // empty it.
    profile->selfRolesSkillBookIdArrayForDuelMode.clear();
}

TEST_F(BattleLayerTest, LeavingReachesANewHubThroughTheTransition) {
    BaseGameScene* battle = enterTower();
    // The floor and the stick lock are set to values that leaving must change, so that the reset
    // can be seen.
    profile->curFloor = 4;
    profile->stickLocked = true;
    battle->exitToMainScene();
    EXPECT_EQ(profile->curFloor, 1);
    EXPECT_FALSE(profile->stickLocked);
    EXPECT_TRUE(battle->getSlowMotionState()->sceneEnding);
    // True only once the cross-fade is over and the running scene's last child is the OverScene.
    // Without the transition check it could not tell the fade from its end.
    auto overShown = [] {
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        return s && !s->getChildren().empty() && dynamic_cast<OverScene*>(s->getChildren().back()) &&
               !engine::Director::getInstance()->isInTransition();
    };
    // From here the waits fall just before and just after each limit: 0.45 s and 0.55 s around the
    // cross-fade, then two steps of 0.1 s around the hold, then 0.75 s and 0.85 s around the hub's
    // fade. A change to one duration shifts the checks that follow it.
    game.stepSeconds(0.45);
    EXPECT_FALSE(overShown());
    game.stepSeconds(0.1);
    EXPECT_TRUE(overShown()) << "after the 0.5 s cross-fade";
    EXPECT_EQ(GameScene::getCurrent(), nullptr) << "the battle layer went with its scene";
    EXPECT_EQ(timeScale(), 1.f);
    game.stepSeconds(0.1);
    EXPECT_EQ(MainScene::currentScene(), nullptr) << "the picture holds for 0.2 s";
    game.stepSeconds(0.1);
    EXPECT_NE(MainScene::currentScene(), nullptr) << "a new hub fades in";
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition());
    game.stepSeconds(0.75);
    EXPECT_TRUE(engine::Director::getInstance()->isInTransition()) << "over 0.8 s";
    game.stepSeconds(0.1);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
}

} // namespace
} // namespace battle_test
