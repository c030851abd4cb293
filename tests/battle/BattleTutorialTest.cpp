// The battle tutorial, entered as its debug entry does with a profile whose tutorial is unfinished: each
// step sets up the partner, shows its hint, narrows input to the taught gesture and ends when that is done;
// after the last step the finishing effect hands over to an ordinary battle. With the profile's usual answer
// (finished) no hook touches the battle.
#include <algorithm>
#include <cmath>
#include <utility>

#include "BattleFixture.h"
#include "core/AtkInfo.h"
#include "core/GameGlobals.h"
#include "engine/Sprite.h"
#include "fighter/RoleTask.h"
#include "fighter/SkillOpGridPanel.h"
#include "hub/MainScene.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillInfo.h"
#include "records/TutorialInfo.h"

namespace battle_test {
namespace {

struct Step {
    const char* op;
    const char* skill = "";
    const char* text = "";
};

class BattleTutorialTest : public BattleFixture {
protected:
    void SetUp() override { BattleFixture::SetUp(); }
    void TearDown() override {
        profile->battleTutorialDone = true;
        profile->tutorialExitRequested = false;
        profile->initTutorialInfoArray("", "");
        profile->curTutorialId.clear();
        profile->curTutorialPackId.clear();
        man->m_bAIPaused = false;
        BattleFixture::TearDown();
    }
    // The tutorial level as its debug entry opens it, with its partner in and no step begun yet.
    BaseGameScene* enterTutorial(const char* pack = "tutorialPack1") {
        profile->battleTutorialDone = false;
        profile->curTutorialPackId = pack;
        profile->enterBattleAndShowTutorialWithSkillBookId("whole_book_0001", pack);
        EXPECT_TRUE(game.stepUntil(
            [] { return layer() && layer()->getMainRole() && layer()->getTutorialPartner(); }, 300));
        battle = layer();
        if (!battle) return nullptr;
        partner = battle->getTutorialPartner();
        me = battle->getMainRole();
        return battle;
    }
    // The pack's steps; the first is prepared as the HUD set-up prepares it.
    void begin(std::initializer_list<Step> steps) {
        for (const Step& s : steps) {
            TutorialInfo* info =
                profile->addOneTutorialInfoWithId(s.op, profile->curTutorialPackId, s.text, false);
            info->skillId = s.skill;
        }
        profile->resetTutorialData();
        battle->prepareForNextTutorialIfNeeded();
    }
    engine::Vec2 onScreen(engine::Node* n) const {
        return battle->convertToNodeSpace(n->getParent()->convertToWorldSpace(n->getPosition()));
    }
    void slide(engine::Vec2 from, engine::Vec2 by) {
        game.touchBegin(1, from.x, from.y);
        game.touchMove(1, from.x + by.x / 2.f, from.y + by.y / 2.f);
        game.touchMove(1, from.x + by.x, from.y + by.y);
        game.touchEnd(1, from.x + by.x, from.y + by.y);
    }
    void tap(engine::Vec2 at) {
        game.touchBegin(1, at.x, at.y);
        game.touchEnd(1, at.x, at.y);
    }
    void hold(engine::Vec2 at, float seconds) {
        game.touchBegin(1, at.x, at.y);
        game.stepSeconds(seconds);
        game.touchEnd(1, at.x, at.y);
    }
    RoleTaskFollow* partnerFollow() const {
        for (RoleTask* task : partner->taskQueue)
            if (task->taskType == "Follow" && !task->isFinished()) return static_cast<RoleTaskFollow*>(task);
        return nullptr;
    }
    bool allFrozen() const {
        for (MatchstickPlayer* role : battle->getPlayersArray())
            if (role->getTimeScale() != 0.f) return false;
        return true;
    }

    BaseGameScene* battle = nullptr;
    MatchstickPlayer* partner = nullptr;
    MatchstickPlayer* me = nullptr;
};

TEST_F(BattleTutorialTest, WithTheTutorialFinishedNoHookTouchesTheBattle) {
    battle = enterTower();
    ASSERT_NE(battle, nullptr);
    me = addFighter(battle, 1, 1000.f, true);
    addFighter(battle, 2, 1300.f);
    game.step();
    // A step whose hide would move the list on and whose show would lock input and lay a mask.
    profile->addOneTutorialInfoWithId("recoverStamina", "tutorialPack1", "", false);
    profile->addOneTutorialInfoWithId("moveLeft", "tutorialPack1", "", false);
    profile->resetTutorialData();
    const std::size_t fighters = battle->getPlayersArray().size();
    const CameraCenterType camera = battle->getCameraCenterType();
    me->setPositionX(GM::MainRoleStartPosX - 1000.f);

    battle->prepareForNextTutorialIfNeeded();
    battle->showTutorialIfNeeded();
    battle->checkTutorialState();
    battle->hideTutorialIfNeeded();
    battle->moveProperDistForNormalBattle();
    battle->showAllTutorialFinishEffect();
    game.stepSeconds(2.5f);

    EXPECT_EQ(battle->getTutorialPartner(), nullptr);
    EXPECT_EQ(battle->getPlayersArray().size(), fighters);
    EXPECT_EQ(battle->getHintBox(), nullptr);
    EXPECT_EQ(battle->getChildByTag(123), nullptr);
    EXPECT_FALSE(battle->isScenePaused());
    EXPECT_EQ(battle->getCameraCenterType(), camera);
    EXPECT_FALSE(profile->tutorialGestureRequired || profile->tutorialStepShown || profile->inputLocked);
    EXPECT_EQ(profile->curTutorialIndex, 0);
    EXPECT_EQ(profile->curTutorialId, "recoverStamina");
    EXPECT_FALSE(profile->curBattleLevelInfo->hasFinishedTutorial);
}

TEST_F(BattleTutorialTest, ASlideLessonWaitsForTheTaughtSlideThenTheBlowEndsIt) {
    ASSERT_NE(enterTutorial(), nullptr);
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->getParent(), battle->getbaseLayer());
    EXPECT_EQ(partner->getLocalZOrder(), 113);
    battle->addHandleEvent();
    begin({{"hitLeg", "skill_0300"}, {"moveLeft"}});
    // The partner comes within the skill's reach less 5 (at least 80), then the step shows.
    RoleTaskFollow* follow = partnerFollow();
    ASSERT_NE(follow, nullptr);
    EXPECT_FLOAT_EQ(follow->distance, std::max(man->getMaxAttackRange("skill_0300") - 5.f, 80.f));
    EXPECT_FALSE(profile->tutorialStepShown);
    ASSERT_TRUE(game.stepUntil([&] { return profile->tutorialStepShown; }, 600));
    EXPECT_LT(std::fabs(partner->getPositionX() - me->getPositionX()), 200.f);
    engine::RefPtr<engine::Node> box(battle->getHintBox());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(partner->hitPosHint->isVisible());
    EXPECT_EQ(battle->getCameraCenterType(), CameraCenterMainAndFocus);
    EXPECT_TRUE(profile->tutorialGestureRequired);
    EXPECT_EQ(profile->tutorialOpInfo.opType, OpInfoStruct::kOpSlide);
    EXPECT_EQ(profile->tutorialOpInfo.direction, OpInfoStruct::kDirRight);

    // Anything but a slide to the right freezes every fighter, and they stay frozen. (A slide while the
    // partner's blow can be countered picks the counter first: the lesson is watched between its blows.)
    ASSERT_TRUE(game.stepUntil(
        [&] { return me->canAcceptManualCommand() && me->getCounterSkillForTarget(partner, -1).empty(); },
        600));
    const engine::Vec2 at = onScreen(me);
    slide(at + engine::Vec2(300.f, 0.f), engine::Vec2(-300.f, 0.f));
    EXPECT_TRUE(battle->isTutorialPaused());
    EXPECT_TRUE(allFrozen());
    tap(at + engine::Vec2(100.f, 0.f));
    game.stepSeconds(0.5f);
    EXPECT_TRUE(allFrozen());
    EXPECT_FALSE(profile->tutorialOpDone);

    // The taught slide picks the step's skill: the operation is done, the hints go, everyone moves again.
    slide(at + engine::Vec2(100.f, 0.f), engine::Vec2(300.f, -60.f));
    EXPECT_TRUE(profile->tutorialOpDone);
    EXPECT_FALSE(profile->tutorialGestureRequired);
    EXPECT_FALSE(battle->isTutorialPaused());
    EXPECT_FALSE(allFrozen());
    ASSERT_NE(me->nextSkillInfo.get(), nullptr);
    EXPECT_EQ(me->nextSkillInfo->name, "skill_0300");
    EXPECT_FALSE(partner->hitPosHint->isVisible());
    EXPECT_EQ(partnerFollow(), nullptr);
    // The text goes a second after the operation (longer when the blow lands in slow motion).
    EXPECT_TRUE(game.stepUntil([&] { return box->getParent() == nullptr; }, 300));
    // The blow's end finishes the step and prepares the next one.
    EXPECT_TRUE(game.stepUntil([&] { return profile->curTutorialIndex == 1; }, 600));
    EXPECT_EQ(profile->curTutorialId, "moveLeft");
    EXPECT_FALSE(profile->tutorialOpDone);
}

TEST_F(BattleTutorialTest, APressLessonFreezesTheBattleUntilTheHoldOnTheTaughtSide) {
    ASSERT_NE(enterTutorial(), nullptr);
    battle->addHandleEvent();
    me->comboPracticeMode = true;
    begin({{"moveLeft"}, {"moveRight"}, {"slidePanelHint", "", "提示"}});
    EXPECT_TRUE(profile->tutorialStepShown);
    EXPECT_TRUE(battle->isScenePaused());
    EXPECT_TRUE(man->m_bAIPaused);
    EXPECT_FALSE(me->comboPracticeMode);
    EXPECT_TRUE(battle->getHintHand()->isVisible());
    EXPECT_EQ(profile->tutorialOpInfo.opType, OpInfoStruct::kOpPress);
    EXPECT_EQ(profile->tutorialOpInfo.direction, OpInfoStruct::kDirLeft);

    const engine::Vec2 at = onScreen(me);
    tap(at + engine::Vec2(-200.f, 0.f));
    hold(at + engine::Vec2(200.f, 0.f), 0.4f);
    EXPECT_TRUE(battle->isScenePaused());
    EXPECT_TRUE(allFrozen());
    hold(at + engine::Vec2(-200.f, 0.f), 0.4f);
    EXPECT_FALSE(battle->isScenePaused());
    EXPECT_FALSE(allFrozen());
    EXPECT_EQ(profile->curTutorialIndex, 0);

    // 300 left of the start the step is done; the next one asks for the target within 450.
    me->addOneSimpleMoveTask(engine::Vec2(GM::MainRoleStartPosX - 320.f, me->getPositionY()));
    ASSERT_TRUE(game.stepUntil([&] { return profile->curTutorialId == "moveRight"; }, 600));
    EXPECT_LT(me->getPositionX(), GM::MainRoleStartPosX - 300.f);
    EXPECT_FALSE(battle->getHintHand()->isVisible() && battle->isScenePaused());
    EXPECT_EQ(profile->tutorialOpInfo.direction, OpInfoStruct::kDirRight);
    EXPECT_FLOAT_EQ(me->getMaxHP(), 100.f);
    ASSERT_GT(std::fabs(partner->getPositionX() - me->getPositionX()), 450.f);
    game.step(3);
    EXPECT_EQ(profile->curTutorialId, "moveRight");
    partner->addOneSimpleMoveTask(engine::Vec2(me->getPositionX() + 300.f, partner->getPositionY()));
    ASSERT_TRUE(game.stepUntil([&] { return profile->curTutorialId != "moveRight"; }, 900));
    EXPECT_LE(std::fabs(partner->getPositionX() - me->getPositionX()), 450.f);
    EXPECT_EQ(profile->curTutorialId, "slidePanelHint");
}

// Each step's hint asks for its own gesture, freezes the battle or not and sets the computer fighters going
// or still; its end lets everything go again.
TEST_F(BattleTutorialTest, EveryStepAsksForItsGestureAndFreezesOrNotAsItsLessonNeeds) {
    ASSERT_NE(enterTutorial(), nullptr);
    enum Ai { Any, Act, Still };
    struct Case {
        const char* op;
        bool frozen;
        int kind, direction; // direction 0: any
        Ai ai;
    } cases[] = {
        {"hitHead", false, 1, 1, Act},          {"hitBody", false, 1, 1, Act},
        {"useBlock", true, 3, 2, Still},        {"moveRight", false, 3, 1, Still},
        {"comboAttack", false, 1, 1, Any},      {"useBackflip", true, 1, 2, Still},
        {"slideToAttack", false, 1, 1, Any},    {"clickToAttack", false, 0, 0, Any},
        {"longDistAttack", true, 1, 1, Any},    {"shortDistAttack", true, 0, 0, Any},
        {"useCounterSkill", true, 0, 0, Still}, {"dodgeThrowingWeapon", true, 1, 2, Still},
        {"useItemForAttack", true, 0, 0, Any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        profile->initTutorialInfoArray("", "");
        profile->addOneTutorialInfoWithId(c.op, "tutorialPack1", "", false)->skillId = "skill_0300";
        profile->resetTutorialData();
        man->m_bAIPaused = c.ai == Act;
        battle->showTutorialIfNeeded();
        EXPECT_TRUE(profile->tutorialStepShown);
        EXPECT_TRUE(profile->tutorialGestureRequired);
        EXPECT_EQ(profile->tutorialOpInfo.opType, c.kind);
        if (c.direction != 0) {
            EXPECT_EQ(profile->tutorialOpInfo.direction, c.direction);
        }
        EXPECT_EQ(battle->isScenePaused(), c.frozen);
        if (c.ai != Any) {
            EXPECT_EQ(man->m_bAIPaused, c.ai == Still);
        }
        EXPECT_NE(battle->getHintBox(), nullptr);
        if (std::string(c.op) == "slideToAttack") {
            EXPECT_TRUE(battle->getSlidePanel()->isVisible());
            EXPECT_FALSE(battle->getSlidePanel()->getGridNodeAtGrid(1, 1)->isVisible());
        }
        profile->curTutorialOpFinished();
        EXPECT_FALSE(profile->tutorialGestureRequired);
        EXPECT_FALSE(battle->isScenePaused());
        EXPECT_FALSE(allFrozen());
        if (std::string(c.op) == "slideToAttack") {
            EXPECT_FALSE(battle->getSlidePanel()->isVisible());
            EXPECT_TRUE(battle->getSlidePanel()->getGridNodeAtGrid(1, 1)->isVisible());
        }
    }
    EXPECT_TRUE(battle->isClickPanelLearnt());
}

TEST_F(BattleTutorialTest, HintStepsEndOnTheNextTouchOrTheRecoveryAndMoveOnAtOnce) {
    ASSERT_NE(enterTutorial(), nullptr);
    battle->addHandleEvent();
    begin({{"slidePanelHint", "", "滑动区"},
           {"clickPanelHint", "", "点击区"},
           {"recoverStamina"},
           {"moveLeft"}});
    const engine::Vec2 at = onScreen(me);
    for (SkillOpGridPanel* panel : {battle->getSlidePanel(), battle->getRightClickPanel()}) {
        SCOPED_TRACE(profile->curTutorialId);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(battle->isScenePaused());
        EXPECT_TRUE(panel->isVisible());
        ASSERT_NE(panel->getFlashBackground(), nullptr);
        EXPECT_TRUE(panel->getFlashBackground()->isVisible());
        const int index = profile->curTutorialIndex;
        game.touchBegin(1, at.x, at.y);
        game.touchEnd(1, at.x, at.y);
        EXPECT_EQ(profile->curTutorialIndex, index + 1);
        EXPECT_FALSE(panel->getFlashBackground()->isVisible());
    }
    EXPECT_EQ(profile->curTutorialId, "recoverStamina");
    engine::Node* mask = battle->getChildByTag(123);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getLocalZOrder(), 139);
    EXPECT_EQ(mask->getOpacity(), 150);
    EXPECT_TRUE(profile->inputLocked);
    EXPECT_FLOAT_EQ(me->getRoleInfo()->maxStamina, 10.f);
    EXPECT_FLOAT_EQ(me->getRoleInfo()->staminaRegRate, 3.f);
    // Spent, the stamina comes back at 3 a second; full again, the fighter ends the step: the mask goes and
    // the next step shows with input open again.
    me->getRoleInfo()->stamina = 0.f;
    game.stepSeconds(2.f);
    EXPECT_EQ(profile->curTutorialId, "recoverStamina");
    ASSERT_TRUE(game.stepUntil([&] { return profile->curTutorialId == "moveLeft"; }, 600));
    EXPECT_GE(me->getRoleInfo()->stamina, 10.f);
    EXPECT_EQ(battle->getChildByTag(123), nullptr);
    EXPECT_FALSE(profile->inputLocked);
}

TEST_F(BattleTutorialTest, AfterTheLastStepTheFinishHandsOverToAnOrdinaryBattle) {
    struct Case {
        const char* pack;
        bool aiPaused, holdKept, stamina9999;
    } cases[] = {{"tutorialPack1", false, true, false}, {"tutorialPack5", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        ASSERT_NE(enterTutorial(c.pack), nullptr);
        begin({{"recoverStamina"}});
        partner->setPositionX(me->getPositionX() + 900.f);
        me->tutorialHold = true;
        me->comboPracticeMode = false;
        profile->curTutorialOpFinished(); // the only step ends: the partner is far, the finish comes at once
        engine::Node* icon = nullptr;
        for (engine::Node* child : battle->getChildren())
            if (child->getLocalZOrder() == 134 && child->getPositionX() < 0.f) icon = child;
        ASSERT_NE(icon, nullptr);
        engine::RefPtr<engine::Node> held(icon);
        EXPECT_TRUE(profile->curBattleLevelInfo->mainRoleUseSkillBookId.empty());
        EXPECT_EQ(me->getRoleInfo()->maxStamina == 9999.f, c.stamina9999);
        game.stepSeconds(1.9f);
        EXPECT_EQ(profile->curTutorialId, "recoverStamina");
        game.stepSeconds(0.2f);
        EXPECT_TRUE(profile->curTutorialId.empty());
        EXPECT_TRUE(profile->curBattleLevelInfo->hasFinishedTutorial);
        EXPECT_EQ(man->m_bAIPaused, c.aiPaused);
        EXPECT_EQ(me->tutorialHold, c.holdKept);
        EXPECT_TRUE(me->comboPracticeMode);
        EXPECT_EQ(battle->getCameraCenterType(), CameraCenterBetweenRoles);
        EXPECT_EQ(icon->getParent(), nullptr); // 0.3 + 1.5 + 0.3 s
        leaveBattle();
        profile->initTutorialInfoArray("", "");
    }
}

// In the block lesson the player's fighter answers each of the partner's three blows with the block the
// lesson teaches for it, whatever its own defences are; outside the lesson it chooses among those.
TEST_F(BattleTutorialTest, TheBlockLessonAnswersEachOfThePartnersBlowsWithItsOwnBlock) {
    ASSERT_NE(enterTutorial(), nullptr);
    const std::pair<const char*, const char*> answers[] = {
        {"skill_0232", "skill_0017"}, {"skill_0201", "skill_0022"}, {"skill_0268", "skill_0049"}};
    AtkInfo phase;
    begin({{"useBlock"}, {"moveLeft"}});
    ASSERT_EQ(profile->curTutorialId, "useBlock");
    for (const auto& [blow, block] : answers) {
        SkillInfo attack;
        attack.name = blow;
        me->chooseDefendingSkill(&attack, &phase);
        ASSERT_NE(me->decisions.getChosenDefence(), nullptr) << blow;
        EXPECT_EQ(me->decisions.getChosenDefence()->name, block) << blow;
    }
    SkillInfo other;
    other.name = "skill_0300";
    me->chooseDefendingSkill(&other, &phase);
    EXPECT_EQ(me->decisions.getChosenDefence(), nullptr) << "the lesson has no block for another blow";

    profile->curTutorialOpFinished();
    profile->curTutorialFinished();
    ASSERT_EQ(profile->curTutorialId, "moveLeft");
    SkillInfo lessonBlow;
    lessonBlow.name = "skill_0232";
    me->clearChosenSkillInfoArray();
    me->chooseDefendingSkill(&lessonBlow, &phase);
    if (me->decisions.getChosenDefence()) {
        EXPECT_NE(std::find(me->typeTwoSkillIds.begin(), me->typeTwoSkillIds.end(),
                            me->decisions.getChosenDefence()->name),
                  me->typeTwoSkillIds.end());
    }
}

TEST_F(BattleTutorialTest, TheTutorialExitFlagMakesATouchEndLeaveForTheHub) {
    ASSERT_NE(enterTutorial(), nullptr);
    battle->addHandleEvent();
    begin({{"moveLeft"}});
    profile->tutorialExitRequested = true;
    const engine::Vec2 at = onScreen(me);
    hold(at + engine::Vec2(-200.f, 0.f), 0.4f);
    EXPECT_TRUE(profile->curBattleLevelInfo->hasFinishedTutorial);
    EXPECT_TRUE(profile->curTutorialId.empty());
    EXPECT_TRUE(game.stepUntil([] { return MainScene::currentScene() != nullptr; }, 600));
}

} // namespace
} // namespace battle_test
