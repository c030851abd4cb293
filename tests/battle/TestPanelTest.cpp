// The developer panel over the HUD: built hidden at every battle start, its switches and the practice hint.
#include "BattleFixture.h"

#include "battle/GameScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/EngineHarness.h"

namespace battle_test {
namespace {

using Touch = engine::ui::Widget::TouchEventType;

// Every test gets its own bare tower battle with one main fighter, and presses the panel by
// calling the battle's callbacks with a touch type instead of sending touches through the
// dispatcher. The effects are then read back from the fighter, the profile, the shared manager
// flags and the panel's labels.
class TestPanelTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // Has to be set before the battle is built: the first test expects the flag to be false
        // afterwards, which proves that building the panel clears it.
        profile->isDebugMode = true; // left over from an earlier session
        battle = enterBareTower();
        ASSERT_NE(battle, nullptr);
        me = MatchstickPlayer::createMainRole(battle, "whole_book_0001", "role_main_0001");
        ASSERT_NE(me, nullptr);
        me->setPosition(engine::Vec2(1000.f, 273.f));
        battle->addRoleToBattle(me, true);
        ASSERT_NE(battle->getDebugView(), nullptr);
    }
    void TearDown() override {
        // The Switches test ends with test mode on and the AI pause flipped, so both are put back
        // here before the base fixture takes the battle down.
        man->m_bTestMode = false;
        man->m_bAIPaused = false;
        BattleFixture::TearDown();
    }
    // Null means either that no such widget was found or that it is of another type than T, so
    // callers that dereference the result check it first.
    template <class T> T* named(const char* name) const {
        return dynamic_cast<T*>(support::EngineHarness::find(name, battle->getDebugView()));
    }
    // The placeholder keeps a missing label apart from an empty one; without it the check for ""
    // on an empty skill list would pass with no label at all.
    std::string label(const char* name) const {
        auto* text = named<engine::ui::Text>(name);
        return text ? text->getString() : "<missing>";
    }

    BaseGameScene* battle = nullptr;
    MatchstickPlayer* me = nullptr;
};

TEST_F(TestPanelTest, BuiltHiddenUnderTheHudAndShownByTheDebugToggle) {
    engine::Node* view = battle->getDebugView();
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(profile->isDebugMode);
    ASSERT_NE(view->getParent(), nullptr);
    // The panel hangs two levels below the HUD root, inside a container of its own.
    EXPECT_EQ(view->getParent()->getParent(), battle->getHudRoot());

    auto* win = named<engine::ui::Button>("winBtn");
    auto* lose = named<engine::ui::Button>("loseBtn");
    ASSERT_NE(win, nullptr);
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->getPosition(), win->getPosition() + engine::Vec2(200.f, 0.f));
    EXPECT_EQ(lose->getTitleText(), "失败");
    EXPECT_EQ(named<engine::ui::Button>("testModeBtn")->getTitleText(), "开启测试模式");

    // One release flips the panel's visibility and the profile's flag together; the second release
    // must bring both back.
    battle->debugBtnCallbak(nullptr, Touch::ENDED);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(profile->isDebugMode);
    battle->debugBtnCallbak(nullptr, Touch::ENDED);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(profile->isDebugMode);
}

TEST_F(TestPanelTest, NextSkillWrapsAndIsSavedAndAnEmptyListShowsNothing) {
    ASSERT_GE(me->attackSkillIds.size(), 3u);
    // Cut to exactly three so that the wrap falls inside the loop: from 0 the index goes to 1,
    // then 2, then back to 0.
    me->attackSkillIds.resize(3);
    me->testSkillIndex = 0;
    for (int expected : {1, 2, 0}) {
        battle->nextSkillBtnCallbak(nullptr, Touch::BEGAN); // only a release counts
        battle->nextSkillBtnCallbak(nullptr, Touch::ENDED);
        EXPECT_EQ(me->testSkillIndex, expected);
        EXPECT_EQ(profile->lastTestSkillIndex, expected);
    }
    // The loop ended on index 0, so this release selects index 1, the id the label is compared
    // with.
    battle->nextSkillBtnCallbak(nullptr, Touch::ENDED);
    // A reference into the fighter's list, valid only until the clear() below.
    const std::string& id = me->attackSkillIds[1];
    EXPECT_EQ(label("curTestSkillLabel"), id + "\n" + man->chName(id));
    battle->resetSkillBtnCallbak(nullptr, Touch::ENDED);
    EXPECT_EQ(me->testSkillIndex, 0);
    EXPECT_EQ(profile->lastTestSkillIndex, 0);

    // With no skills there is no size to wrap by: the index must stay 0 and the label must go
    // blank instead of keeping the last name.
    me->attackSkillIds.clear();
    battle->nextSkillBtnCallbak(nullptr, Touch::ENDED);
    EXPECT_EQ(me->testSkillIndex, 0);
    EXPECT_EQ(label("curTestSkillLabel"), "");
}

TEST_F(TestPanelTest, GameSpeedIsCappedAtThreeAndShown) {
    battle->gameSpeedBtnCallbak(nullptr, Touch::ENDED, 1.5f);
    EXPECT_FLOAT_EQ(battle->getGameSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(timeScale(), 1.5f);
    EXPECT_EQ(label("speedLabel"), "1.5");
    // A request for 5 is cut to 3, and the battle's own speed and the engine's time scale must
    // agree on it.
    battle->gameSpeedBtnCallbak(nullptr, Touch::ENDED, 5.f);
    EXPECT_FLOAT_EQ(battle->getGameSpeed(), 3.f);
    EXPECT_FLOAT_EQ(timeScale(), 3.f);
    // Writes to the same label as the speed button, but with a prefix and two decimals.
    battle->onItemLabel(nullptr, 0.5f);
    EXPECT_EQ(label("speedLabel"), "time scale:0.50");
    battle->gameSpeedBtnCallbak(nullptr, Touch::ENDED, 1.f);
}

// The side alternates across the whole process, not per battle, so the expected signs hold only if
// an even number of soldiers was added through this button before.
TEST_F(TestPanelTest, AddedSoldiersAlternateSides) {
    BattleLevelInfo* level = profile->curBattleLevelInfo;
    const int onField = level->enemiesOnFieldNum;
    float offsets[2] = {};
    for (float& offset : offsets) {
        const std::size_t before = battle->getPlayersArray().size();
        battle->addRoleBtnCallbak(nullptr, Touch::ENDED);
        ASSERT_EQ(battle->getPlayersArray().size(), before + 1);
        // The new soldier is the last in the list, which the size check above has just shown to
        // have grown by one.
        MatchstickPlayer* soldier = battle->getPlayersArray().at(battle->getPlayersArray().size() - 1);
        EXPECT_EQ(soldier->teamId, 2);
        EXPECT_FLOAT_EQ(soldier->getCurHP(), 10.f);
        offset = soldier->getPositionX() - me->getPositionX();
    }
    EXPECT_EQ(level->enemiesOnFieldNum, onField + 2);
    EXPECT_FLOAT_EQ(offsets[0], 100.f) << "the process's first soldier stands right";
    EXPECT_FLOAT_EQ(offsets[1], -100.f);
}

TEST_F(TestPanelTest, Switches) {
    auto* testBtn = named<engine::ui::Button>("testModeBtn");
    // The button itself is passed here because its title is checked afterwards; the other switches
    // are called without a sender.
    battle->testModeBtnCallbak(testBtn, Touch::ENDED);
    EXPECT_TRUE(man->m_bTestMode);
    EXPECT_EQ(testBtn->getTitleText(), "关闭测试模式");

    const bool paused = man->m_bAIPaused;
    battle->roleAISwitchBtnCallbak(nullptr, Touch::ENDED);
    EXPECT_NE(man->m_bAIPaused, paused);

    // Starts from a known mode, so the first press must give automatic and the second manual
    // again.
    GM::AtkMode = GM::HandleModeManual;
    battle->weaponSwitchBtnCallbak(nullptr, Touch::ENDED);
    EXPECT_EQ(GM::AtkMode, GM::HandleModeAuto);
    EXPECT_EQ(profile->atkMode, GM::HandleModeAuto);
    battle->weaponSwitchBtnCallbak(nullptr, Touch::ENDED);
    EXPECT_EQ(GM::AtkMode, GM::HandleModeManual);

    const float factor = me->attackFactor;
    battle->changeSkillPrecisionBtnCallbak(nullptr, Touch::ENDED, false);
    EXPECT_FLOAT_EQ(me->attackFactor, factor * 30.f) << "lowering raises as well";

    // Four different numbers, so a label that mixed up two of the fields would fail.
    profile->curTrainSkillIndex = 2;
    profile->trainSkillNum = 5;
    profile->trainSkillTimes = 3;
    profile->trainSkillLoopTime = 1;
    battle->updateCurSkillPrecisionLabel();
    EXPECT_EQ(label("curSoldierSkillPrecisionLabel"), "curTrainingSkill Index:2/5 times:3 loop:1");
}

// Each defence the player's fighter starts opens a training entry: one more try of the skill in training,
// shown on the panel's label; past fifty tries the training moves on to its next skill.
TEST_F(TestPanelTest, AnOpenedTrainingEntryCountsATryAndTheLabelFollows) {
    MatchstickPlayer* foe = addFighter(battle, 2, 1200.f);
    me->curTarget = foe;
    ASSERT_FALSE(me->attackSkillIds.empty());
    SkillInfo* defence = me->getOneSkillInfoWithSkillId(me->attackSkillIds.front());
    // Held by reference, so it shows the entry the fighter opens and lets the test close it by
    // hand.
    auto& log = profile->curBattleLevelInfo->skillTrainLog;
    profile->trainSkillNum = 5;
    profile->curTrainSkillIndex = 2;
    profile->trainSkillTimes = 0;
    profile->trainSkillLoopTime = 1;

    EXPECT_TRUE(me->startSkillTrainLoggingIfPossible(foe->curSkillInfo, defence));
    EXPECT_TRUE(log.isOpen);
    EXPECT_EQ(log.selfRoleId, me->uniqueId);
    EXPECT_EQ(log.enemyRoleId, foe->uniqueId);
    EXPECT_EQ(profile->curTrainSkillIndex, 2) << "the training position is not a try counter";
    EXPECT_EQ(profile->trainSkillTimes, 1);
    EXPECT_EQ(label("curSoldierSkillPrecisionLabel"), "curTrainingSkill Index:2/5 times:1 loop:1");
    // The refused call must leave the count at 1 as well, since a try is counted only when an
    // entry opens.
    EXPECT_FALSE(me->startSkillTrainLoggingIfPossible(foe->curSkillInfo, defence)) << "one entry at a time";
    EXPECT_EQ(profile->trainSkillTimes, 1);

    log.isOpen = false;
    // The next try would be the 51st, so the index goes from 2 to 3 and the count restarts at 0,
    // not 1.
    profile->trainSkillTimes = 50;
    EXPECT_TRUE(me->startSkillTrainLoggingIfPossible(foe->curSkillInfo, defence));
    EXPECT_EQ(profile->curTrainSkillIndex, 3);
    EXPECT_EQ(profile->trainSkillTimes, 0);
    EXPECT_EQ(label("curSoldierSkillPrecisionLabel"), "curTrainingSkill Index:3/5 times:0 loop:1");
    log.isOpen = false;
}

TEST_F(TestPanelTest, PracticeHintIsMirroredForALeftFacingFighterAndAnimatesOnRequest) {
    engine::Node* hint = battle->getPracticeOpHint();
    ASSERT_NE(hint, nullptr);
    battle->updatePracticeSkillOpHintSprite();
    EXPECT_FALSE(hint->isVisible()) << "only practice levels show it";

    profile->curBattleLevelInfo->battleMode = "practice";
    ASSERT_FALSE(me->attackSkillIds.empty());
    me->curPracticeSkill = me->getOneSkillInfoWithSkillId(me->attackSkillIds[0]);
    ASSERT_NE(me->curPracticeSkill, nullptr);
    me->setdirection(MatchstickPlayer::DirectionLeft);
    // The holder carries the mirroring as its x scale, while the hand inside it runs the
    // animation.
    engine::Node* holder = hint->getChildByTag(GameScene::kOpHintHandTag);
    ASSERT_NE(holder, nullptr);
    engine::Node* hand = holder->getChildByTag(1);
    ASSERT_NE(hand, nullptr);
    // Clears whatever already runs on the hand, so that the counts below show only what the next
    // steps start.
    hand->stopAllActions();

    game.step(); // the practice step refreshes the hint
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FLOAT_EQ(holder->getScaleX(), -1.f);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u) << "no request, no animation";

    // Leaves a request that the following step uses up: the flag is down again and the hand is
    // moving.
    battle->showAndUseCurPracticeSkill();
    game.step();
    EXPECT_FALSE(battle->isPracticeSkillRequested());
    EXPECT_GT(hand->getNumberOfRunningActions(), 0u);
}

} // namespace
} // namespace battle_test
