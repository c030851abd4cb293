// Climbing a tower on the virtual clock: the next floor's scroll and stair jump, the recover-HP offer on
// landing, the chest view of a chest floor, the top stage, and the restart of a floor by number; and a whole
// tower climbed floor by floor by the computer-fought battles themselves.
#include <algorithm>
#include <map>

#include "BattleFixture.h"

#include "battle/OverScene.h"
#include "battle/RecoverHPView.h"
#include "battle/WinViewLayer.h"
#include "bridge/JavaStandIn.h"
#include "core/Admob.h"
#include "core/GameGlobals.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MainScene.h"

namespace battle_test {
namespace {

class TowerClimbTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle = enterBareTower();
        ASSERT_NE(battle, nullptr);
        main = addFighter(battle, 1, 600.f, true);
        main->setMaxHP(1000.f);
        main->setCurHP(1000.f);
    }
    RecoverHPView* offer() const {
        for (engine::Node* child : battle->getChildren())
            if (auto* v = dynamic_cast<RecoverHPView*>(child)) return v;
        return nullptr;
    }
    WinViewLayer* chestView() const {
        for (engine::Node* child : battle->getChildren())
            if (auto* v = dynamic_cast<WinViewLayer*>(child)) return v;
        return nullptr;
    }
    int storedMaxFloor() const {
        return engine::UserDefault::getInstance()->getIntegerForKey(battle->getMaxFloorStoreKey().c_str(), 1);
    }
    void tapOkButton(RecoverHPView* view) {
        engine::Node* button = view->getRootNode()->getChildByName("okbtn");
        ASSERT_NE(button, nullptr);
        const engine::Size s = button->getContentSize();
        const engine::Vec2 p = button->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        game.tap(p.x, p.y);
        game.step();
    }
    BaseGameScene* battle = nullptr;
    MatchstickPlayer* main = nullptr;
};

TEST_F(TowerClimbTest, AWonFloorScrollsUpAFloorAndJumpsTheStairIntoTheNextBattle) {
    const float y0 = battle->getbaseLayer()->getPositionY();
    battle->willGoUPStairs();
    EXPECT_TRUE(battle->isClimbing());
    EXPECT_EQ(battle->getRestartFloor(), 2);
    EXPECT_EQ(profile->curBattleLevelInfo->id, "towerLevel_001_0002");
    EXPECT_EQ(storedMaxFloor(), 2);
    EXPECT_FALSE(battle->isRunning());
    game.stepSeconds(0.19);
    EXPECT_FLOAT_EQ(battle->getbaseLayer()->getPositionY(), y0) << "the scroll waits 0.2 s";
    game.stepSeconds(1.05);
    EXPECT_NEAR(battle->getbaseLayer()->getPositionY(), y0 - 773.85f, 0.01f);
    EXPECT_FALSE(battle->isClimbing());
    // Full HP: no offer once the fighter has landed; the next floor's battle runs.
    EXPECT_TRUE(game.stepUntil([&] { return battle->isRunning(); }, 600));
    EXPECT_EQ(offer(), nullptr);
}

TEST_F(TowerClimbTest, ALowFighterIsOfferedAPricedRefillOnLanding) {
    EXPECT_EQ(BaseGameScene::recoverHPPrice(1, 1000.f, 400.f), 2362);
    main->setCurHP(710.f);
    battle->checkNeedShowRecoverHPView();
    EXPECT_EQ(offer(), nullptr) << "above 70 % the floor starts at once";
    EXPECT_TRUE(battle->isRunning());

    battle->setRunning(false);
    main->setCurHP(400.f);
    profile->gold = 3000;
    battle->checkNeedShowRecoverHPView();
    RecoverHPView* view = offer();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getLocalZOrder(), 250);
    EXPECT_EQ(view->getPrice(), 2362);
    EXPECT_EQ(dynamic_cast<engine::ui::TextBMFont*>(
                  support::EngineHarness::find("okbtn/NoAd/valueTxt", view->getRootNode()))
                  ->getString(),
              "2362");
    EXPECT_FALSE(battle->isRunning());
    game.stepSeconds(0.8);
    tapOkButton(view);
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(profile->getGold(), 3000 - 2362);
    EXPECT_FLOAT_EQ(main->getCurHP(), 1000.f);
    EXPECT_TRUE(battle->isRunning());
}

TEST_F(TowerClimbTest, TheOfferIsDeclinedByATouchOutsideOnlyAfterOneSecondOrByTooLittleGold) {
    struct Case {
        const char* how;
        int gold;
        bool pressButton;
    } cases[] = {{"touch outside", 5000, false}, {"too little gold", 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        battle->setRunning(false);
        main->setCurHP(400.f);
        profile->gold = c.gold;
        battle->checkNeedShowRecoverHPView();
        RecoverHPView* view = offer();
        ASSERT_NE(view, nullptr);
        if (c.pressButton) {
            tapOkButton(view);
        } else {
            game.tap(100.f, 1100.f);
            game.step();
            ASSERT_EQ(offer(), view) << "swallowed, not closed, in the first second";
            game.stepSeconds(1.0);
            game.tap(100.f, 1100.f);
            game.step();
        }
        EXPECT_EQ(offer(), nullptr);
        EXPECT_EQ(profile->getGold(), c.gold);
        EXPECT_FLOAT_EQ(main->getCurHP(), 400.f);
        EXPECT_TRUE(battle->isRunning()) << "the floor starts all the same";
    }
}

TEST_F(TowerClimbTest, TheAdOptionComesOnTheFirstFourLowOffersOnly) {
    bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
    answers.hasRewardAd = true;
    bridge::JavaStandIn::instance().setAnswers(answers);
    for (int n = 1; n <= 5; ++n) {
        main->setCurHP(400.f);
        battle->checkNeedShowRecoverHPView();
        RecoverHPView* view = offer();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->isAdMode(), n <= 4) << n;
        view->removeFromParent();
    }
}

TEST_F(TowerClimbTest, AChestFloorGrantsItsRewardsThenFliesThemOffAndClimbs) {
    profile->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("towerLevel_001_0005");
    profile->curFloor = 5;
    const int gold = profile->getGold();
    std::vector<std::string> words;
    battle->willGoUPStairs();
    WinViewLayer* view = chestView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getName(), "winView");
    auto handler = view->getHandler();
    view->setHandler([&words, handler](const std::string& text, int n) {
        words.push_back(text);
        handler(text, n);
    });
    // The dim layer fades in 0.2 s, then the chest slides up and opens 0.6 s later, dealing the rewards.
    game.stepSeconds(0.75);
    EXPECT_TRUE(view->getRewardTiles().empty());
    game.stepSeconds(0.1);
    ASSERT_FALSE(view->getRewardTiles().empty());
    EXPECT_GT(profile->getGold(), gold) << "granted as they are dealt out";
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(profile->curBattleLevelInfo->id, "towerLevel_001_0005");
    game.stepSeconds(3.0);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), "gold");
    EXPECT_EQ(words.back(), "resume");
    game.stepSeconds(1.3);
    EXPECT_EQ(chestView(), nullptr);
    EXPECT_EQ(profile->curBattleLevelInfo->id, "towerLevel_001_0006");
}

// The gold of a chest flies as ingots ahead of its tile, and each one is seen on its way to the gold button.
TEST_F(TowerClimbTest, TheChestsIngotsAreSeenAsTheyFly) {
    profile->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("towerLevel_001_0005");
    profile->curFloor = 5;
    Json::Value chest(Json::objectValue);
    chest["maxDropNum"] = -1;
    Json::Value money(Json::objectValue);
    money["category"] = "money";
    money["type"] = "gold";
    money["minNum"] = 300;
    money["maxNum"] = 300;
    chest["itemList"].append(money);
    profile->curBattleLevelInfo->jsonData["chestRewardConfigJson"] = chest;
    battle->willGoUPStairs();
    WinViewLayer* view = chestView();
    ASSERT_NE(view, nullptr);
    game.stepSeconds(0.85);
    ASSERT_EQ(view->getRewardTiles().size(), 1u);
    // Held: the view and its layout go once the chest is done, within the frames watched.
    engine::RefPtr<engine::Node> layout(view->getRewardTiles().front()->getParent());
    ASSERT_NE(layout, nullptr);
    std::vector<engine::Node*> dealt(layout->getChildren().begin(), layout->getChildren().end());
    // Every ingot made for the fly-off, and the most opaque it was seen while shown.
    std::map<engine::Node*, int> seen;
    for (int frame = 0; frame < 240; ++frame) {
        game.step();
        for (engine::Node* child : layout->getChildren()) {
            if (std::find(dealt.begin(), dealt.end(), child) != dealt.end()) continue;
            int& best = seen[child];
            if (child->isVisible()) best = std::max(best, static_cast<int>(child->getOpacity()));
        }
    }
    ASSERT_EQ(seen.size(), 4u) << "five pieces: four ingots and the tile";
    for (const auto& [ingot, opacity] : seen)
        EXPECT_GT(opacity, 128) << "an ingot flew unseen";
}

// A chest of less than one gold flies its tile all the same, so the climb is not left waiting for "resume".
TEST_F(TowerClimbTest, AChestOfLessThanOneGoldStillFliesAndClimbs) {
    profile->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("towerLevel_001_0005");
    profile->curFloor = 5;
    Json::Value chest(Json::objectValue);
    chest["maxDropNum"] = -1;
    Json::Value money(Json::objectValue);
    money["category"] = "money";
    money["type"] = "gold";
    money["minNum"] = 0;
    money["maxNum"] = 1;
    chest["itemList"].append(money);
    profile->curBattleLevelInfo->jsonData["chestRewardConfigJson"] = chest;
    const int gold = profile->getGold();
    std::vector<std::string> words;
    battle->willGoUPStairs();
    WinViewLayer* view = chestView();
    ASSERT_NE(view, nullptr);
    auto handler = view->getHandler();
    view->setHandler([&words, handler](const std::string& text, int n) {
        words.push_back(text);
        handler(text, n);
    });
    game.stepSeconds(0.85);
    ASSERT_EQ(view->getRewardTiles().size(), 1u);
    game.stepSeconds(3.0);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back(), "resume");
    EXPECT_EQ(profile->getGold(), gold);
    game.stepSeconds(1.3);
    EXPECT_EQ(chestView(), nullptr);
    EXPECT_EQ(profile->curBattleLevelInfo->id, "towerLevel_001_0006");
}

TEST_F(TowerClimbTest, TheTopStageCompletesTheTowerAndLeavesForTheHub) {
    profile->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("towerLevel_001_0020");
    profile->unlockedSceneMap.erase(5);
    battle->excuteGoUPStair();
    EXPECT_TRUE(profile->towerCompleted);
    EXPECT_EQ(profile->unlockedSceneMap[5], 1);
    // Out through the closing scene: 0.5 s fading into it, 0.2 s held, 0.8 s fading into the hub.
    engine::Director* director = engine::Director::getInstance();
    auto shown = [director]() -> engine::Node* {
        engine::Scene* running = director->getRunningScene();
        return running && !running->getChildren().empty() ? running->getChildren().at(0) : nullptr;
    };
    game.stepSeconds(0.45);
    EXPECT_TRUE(director->isInTransition()) << "fading into the closing scene";
    EXPECT_NE(dynamic_cast<OverScene*>(shown()), nullptr);
    game.stepSeconds(0.1);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_NE(dynamic_cast<OverScene*>(shown()), nullptr);
    game.stepSeconds(0.1);
    EXPECT_NE(dynamic_cast<OverScene*>(shown()), nullptr) << "held for 0.2 s";
    game.stepSeconds(0.1);
    EXPECT_NE(dynamic_cast<MainScene*>(shown()), nullptr);
    EXPECT_TRUE(director->isInTransition()) << "fading into the hub";
    game.stepSeconds(0.7);
    EXPECT_TRUE(director->isInTransition());
    game.stepSeconds(0.1);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_NE(MainScene::currentScene(), nullptr);
}

TEST_F(TowerClimbTest, ARestartMovesToItsFloorAndBringsANewMainFighter) {
    MatchstickPlayer* enemy = addFighter(battle, 2, 900.f);
    engine::Vec2 point;
    battle->playerAttackDidReachBody(main, enemy, nullptr, point);
    ASSERT_FALSE(battle->getQueuedHits().empty());
    battle->willGoSpecialFloor(3);
    EXPECT_TRUE(battle->getQueuedHits().empty());
    EXPECT_EQ(enemy->getParent(), nullptr);
    EXPECT_EQ(battle->getPlayersArray().size(), 1u) << "only the main fighter, until it is dismissed";
    EXPECT_EQ(profile->curFloor, 3);
    game.stepSeconds(1.05);
    EXPECT_NEAR(battle->getbaseLayer()->getPositionY(), -1730.19f, 0.01f);
    EXPECT_EQ(profile->curBattleLevelInfo->id, "towerLevel_001_0003");
    EXPECT_TRUE(battle->isRunning());
    EXPECT_NE(battle->getMainRole(), main);
    EXPECT_EQ(battle->getRestartFloor(), 1) << "a restart keeps the restart floor";
}

// Every floor of the first tower, won by the player's automatic fighter (made hardy enough to outlast every
// enemy) and climbed by the real path: the win, the chest view of each chest floor, the climb and its store
// of the highest floor, one refill offer declined on landing, and the top stage out to the hub.
class WholeTowerClimbTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GM::AtkMode = GM::HandleModeAuto;
    }
    static RecoverHPView* offerOn(engine::Node* battle) {
        for (engine::Node* child : battle->getChildren())
            if (auto* v = dynamic_cast<RecoverHPView*>(child)) return v;
        return nullptr;
    }
    // Keeps the player's fighter hardy and unhurt (a level-up gives it its level's HP less what it lost),
    // every enemy harmless and felled by one blow (not worn down, so none runs away) and the timed floors'
    // clock from running out, so each floor is fought out in seconds and always won.
    static void fightShortly(BaseGameScene* battle, PlayerInfo* profile) {
        if (profile->battleTimeLimit > 0.f) profile->timeLimitLeftTime = profile->battleTimeLimit;
        MatchstickPlayer* main = battle->getMainRole();
        if (!main) return;
        if (main->getMaxHP() < kHardy || main->getCurHP() < kHardy) {
            main->setMaxHP(kHardy);
            main->setCurHP(kHardy);
        }
        main->attackFactor = kOneBlow;
        for (MatchstickPlayer* role : battle->getPlayersArray())
            if (role->teamId != main->teamId) role->attackFactor = 0.f;
    }
    static constexpr float kHardy = 100000.f;
    static constexpr float kOneBlow = 10000.f;
};

TEST_F(WholeTowerClimbTest, TheComputerFightsEveryFloorOfTheFirstTowerUpToItsTopAndBackToTheHub) {
    engine::Random::seed(11);
    constexpr int kOfferFloor = 3;
    const int top = profile->getTopFloor(1);
    ASSERT_GE(top, 10);
    const std::vector<int> chestFloors = profile->getArrayForTowerLevelWithChest(1);
    ASSERT_FALSE(chestFloors.empty());
    BaseGameScene* battle = enterTower(0);
    ASSERT_NE(battle, nullptr);
    engine::RefPtr<BaseGameScene> held(battle);
    const std::string maxFloorKey = battle->getMaxFloorStoreKey();
    EXPECT_EQ(maxFloorKey, "__twMaxScene1__");

    int chestViews = 0, offers = 0;
    for (int floor = 1; floor <= top; ++floor) {
        SCOPED_TRACE(floor);
        BattleLevelInfo* level = profile->curBattleLevelInfo;
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->id, profile->getTowerLevelIdForArgs(1, floor));
        ASSERT_TRUE(game.stepUntil(
            [&] {
                fightShortly(battle, profile);
                return battle->isRunning() && battle->getMainRole();
            },
            20 * 60));
        ASSERT_TRUE(game.stepUntil(
            [&] {
                fightShortly(battle, profile);
                return level->battleResult != 0;
            },
            240 * 60));
        ASSERT_EQ(level->battleResult, 1);
        if (floor == kOfferFloor) {
            // Its own HP for once, 40 % of it left: low enough for the offer, and a level-up on the way
            // (which keeps what was lost) still leaves it standing.
            MatchstickPlayer* main = battle->getMainRole();
            main->setMaxHP(main->hp);
            main->setCurHP(main->hp * 0.4f);
        }
        const bool chest = std::find(chestFloors.begin(), chestFloors.end(), floor) != chestFloors.end();
        if (chest) {
            ASSERT_TRUE(
                game.stepUntil([&] { return battle->getChildByName("winView") != nullptr; }, 30 * 60));
            ++chestViews;
        }
        if (floor == top) break;

        const std::string next = profile->getTowerLevelIdForArgs(1, floor + 1);
        ASSERT_TRUE(game.stepUntil([&] { return profile->curBattleLevelInfo->id == next; }, 30 * 60));
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(maxFloorKey.c_str(), 1), floor + 1);
        if (floor == kOfferFloor) {
            ASSERT_TRUE(game.stepUntil([&] { return offerOn(battle) != nullptr; }, 10 * 60));
            ++offers;
            game.stepSeconds(1.0);
            game.tap(100.f, 1100.f); // outside the offer: declined, the floor starts all the same
            game.step();
            EXPECT_EQ(offerOn(battle), nullptr);
        }
    }
    EXPECT_EQ(chestViews, static_cast<int>(chestFloors.size()));
    EXPECT_EQ(offers, 1);
    ASSERT_TRUE(game.stepUntil([] { return MainScene::currentScene() != nullptr; }, 60 * 60));
    EXPECT_TRUE(profile->towerCompleted);
    EXPECT_EQ(profile->curFloor, 1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(maxFloorKey.c_str(), 1), top);
}

} // namespace
} // namespace battle_test
