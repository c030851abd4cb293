// Manual control: gestures on the attack side matched to skills by the skill grid, the pick among
// near-ties, the hit-both-sides test, the skill grid's cells, and the skill buttons.
#include <algorithm>
#include <memory>

#include "BattleFixture.h"
#include "battle/OpHandlerForAtk.h"
#include "battle/PauseViewLayer.h"
#include "core/AtkInfo.h"
#include "core/GameGlobals.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "fighter/SkillOpGridPanel.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"

namespace battle_test {
namespace {

class ManualMatchingTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GM::AtkMode = GM::HandleModeManual;
        battle = enterTower();
        ASSERT_NE(battle, nullptr);
        me = addFighter(battle, 1, 1000.f, true);
        me->setdirection(MatchstickPlayer::DirectionRight);
        // An opponent far away: the matching needs one, and no skill reaches it.
        far = addFighter(battle, 2, 5000.f);
        me->curTarget = far;
        battle->addSkillOpGrid();
        battle->addSkillOpGrid2();
        // The skill buttons sit over some of the tap panel's cells and swallow their touches.
        for (int i = 0; i < OpHandlerForAtk::kButtonCount; ++i)
            if (engine::ui::Button* button = battle->getAtkHandler()->getSkillButton(i))
                button->setVisible(false);
        game.step();
    }
    // An attack skill of the fighter at a grid cell, with one attack phase of `range` (negative: behind).
    SkillInfo* addSkill(const std::string& id, int column, int row, int gridType = SkillInfo::kGridCell,
                        int opReq = 2, float range = -100.f) {
        auto skill = std::make_unique<SkillInfo>();
        skill->name = id;
        skill->type = MatchstickPlayer::SkillTypeAttack;
        skill->opGridPosType = gridType;
        skill->opGridPos = engine::Vec2(static_cast<float>(column), static_cast<float>(row));
        skill->opReqType = opReq;
        auto phase = std::make_shared<AtkInfo>();
        phase->range = range;
        skill->atkInfoArray.push_back(phase);
        me->addOneSkillInfoIfNeeded(std::move(skill));
        ids.push_back(id);
        return me->getOneSkillInfoWithSkillId(id);
    }
    // A tap on the right click panel's cell (column 1 is the one nearest the right edge).
    void tapCell(int column, int row) {
        SkillOpGridPanel* panel = battle->getRightClickPanel();
        const engine::Vec2 at = panel->convertToWorldSpace(
            panel->getPosWithGridPos(engine::Vec2(static_cast<float>(column), static_cast<float>(row))));
        game.tap(at.x, at.y);
    }
    // A slide on the attack side whose end lands on the slide panel's cell around the fighter.
    void slideToCell(int column, int row) {
        SkillOpGridPanel* panel = battle->getSlidePanel();
        const engine::Vec2 v = me->convertToNodeSpace(panel->convertToWorldSpace(
            panel->getPosWithGridPos(engine::Vec2(static_cast<float>(column), static_cast<float>(row)))));
        game.touchBegin(1, 1300.f, 300.f);
        game.touchEnd(1, 1300.f + v.x, 300.f + v.y);
        game.step();
    }
    std::string match() {
        return me->getValidSkillIdForManualMode(ids, nullptr, MatchstickPlayer::SkillTypeAttack);
    }

    BaseGameScene* battle = nullptr;
    MatchstickPlayer* me = nullptr;
    MatchstickPlayer* far = nullptr;
    std::vector<std::string> ids;
};

TEST_F(ManualMatchingTest, GridScores) {
    SkillInfo* exact = addSkill("t_exact", 1, 1);
    SkillInfo* column = addSkill("t_column", 2, 1);
    SkillInfo* row = addSkill("t_row", 1, 2);
    SkillInfo* special = addSkill("t_special", 0, 0, SkillInfo::kGridSpecial);
    SkillInfo* none = addSkill("t_none", 0, 0, SkillInfo::kGridNone);
    tapCell(1, 1);
    ASSERT_EQ(battle->getAtkHandler()->getOpInfo().opType, OpInfoStruct::kOpTap);
    EXPECT_EQ(match(), "t_exact");
    EXPECT_FLOAT_EQ(exact->selectScore, 0.f);     // nobody in reach, but an exact hit waives the 1000
    EXPECT_FLOAT_EQ(column->selectScore, 1007.f); // a column off costs 7
    EXPECT_FLOAT_EQ(row->selectScore, 1350.f);    // a row off 350
    EXPECT_FLOAT_EQ(special->selectScore, 1000.5f);
    EXPECT_FLOAT_EQ(none->selectScore, 1100.f);

    // An opponent in reach of a skill one column off makes it the better one: 7 - 1.
    MatchstickPlayer* near = addFighter(battle, 2, 1100.f);
    SkillInfo* reaching = addSkill("t_reaching", 2, 1, SkillInfo::kGridCell, 2, 300.f);
    tapCell(1, 1);
    EXPECT_EQ(match(), "t_exact");
    EXPECT_FLOAT_EQ(reaching->selectScore, 6.f);
    tapCell(2, 1);
    EXPECT_EQ(match(), "t_reaching"); // exact and in reach: -1 beats the waived 0
    EXPECT_FLOAT_EQ(reaching->selectScore, -1.f);
    near->setDead(true);
}

TEST_F(ManualMatchingTest, GestureRequirementsAndHeldItems) {
    addSkill("t_tapOnly", 1, 1, SkillInfo::kGridCell, 0);
    addSkill("t_slideOnly", 1, 1, SkillInfo::kGridCell, 1);
    SkillInfo* thrown = addSkill("t_throw", 1, 1, SkillInfo::kGridCell, 2);
    thrown->subTypes.insert("throwWeapon");
    tapCell(1, 1);
    EXPECT_EQ(match(), "t_tapOnly");
    slideToCell(1, 1);
    EXPECT_EQ(battle->getAtkHandler()->getOpInfo().opType, OpInfoStruct::kOpSlide);
    EXPECT_EQ(match(), "t_slideOnly");
    // Nothing left for a slide once the slide skill cools down: the throw needs something in hand.
    me->getOneSkillInfoWithSkillId("t_slideOnly")->cdTimeLeft = 1.f;
    EXPECT_EQ(match(), "");
}

TEST_F(ManualMatchingTest, NearTiesArePickedAtRandom) {
    SkillInfo a, b, c;
    a.name = "a";
    b.name = "b";
    c.name = "c";
    a.selectScore = 3.08f;
    b.selectScore = 3.11f;
    c.selectScore = 3.00f;
    for (uint32_t draw : {0u, 1u, 2u, 3u}) {
        std::vector<SkillInfo*> candidates{&a, &b, &c};
        engine::Random::script({draw});
        SkillInfo* pick = me->pickAmongNearBestSkills(candidates);
        EXPECT_EQ(pick, draw % 2 == 0 ? &c : &a) << draw; // 3.11 is never among them
    }
    std::vector<SkillInfo*> single{&b};
    EXPECT_EQ(me->pickAmongNearBestSkills(single), &b);
    std::vector<SkillInfo*> none;
    EXPECT_EQ(me->pickAmongNearBestSkills(none), nullptr);
}

// A skill that reaches fighters on both sides is used at once and unstoppable; the mark is for that use
// alone, and the next choice finds the skill as it is configured.
TEST_F(ManualMatchingTest, ASkillReachingBothSidesIsUnstoppableForThatUseOnly) {
    SkillInfo* both = addSkill("t_both", 1, 1, SkillInfo::kGridCell, 2, 300.f);
    auto behind = std::make_shared<AtkInfo>();
    behind->range = -300.f;
    both->atkInfoArray.push_back(behind);
    MatchstickPlayer* ahead = addFighter(battle, 2, 1100.f);
    MatchstickPlayer* rear = addFighter(battle, 2, 900.f);
    me->approachBeforeAttack = true;
    tapCell(1, 1);
    ASSERT_EQ(match(), "t_both");
    EXPECT_TRUE(both->unstoppable);
    EXPECT_FALSE(me->approachBeforeAttack);

    rear->setDead(true);
    tapCell(1, 1);
    ASSERT_EQ(match(), "t_both");
    EXPECT_FALSE(both->unstoppable);
    ahead->setDead(true);
}

// The angle variant counts how often it lists a skill; that count is not the repeat count that raises the
// skill's stamina cost.
TEST_F(ManualMatchingTest, TheAngleVariantCountsItsPicksApartFromTheRepeatPenalty) {
    SkillInfo* a = addSkill("t_a", 1, 1);
    SkillInfo* b = addSkill("t_b", 2, 1);
    slideToCell(1, 1);
    const std::vector<std::string> picked =
        me->getValidSkillIdsForManualMode2(ids, far, MatchstickPlayer::SkillTypeAttack);
    ASSERT_FALSE(picked.empty());
    for (SkillInfo* skill : {a, b}) {
        const bool listed = std::find(picked.begin(), picked.end(), skill->name) != picked.end();
        EXPECT_EQ(skill->selectCount, listed ? 1 : 0) << skill->name;
        EXPECT_EQ(skill->useCount, 0) << skill->name;
    }
}

TEST_F(ManualMatchingTest, BothSidesTakenWithin300) {
    struct Case {
        const char* what;
        std::vector<float> xs;
        bool expected;
    } cases[] = {
        {"none", {}, false},
        {"at its own x and behind", {1000.f, 900.f}, true},
        {"one side only", {1100.f, 1200.f}, false},
        {"300 behind does not count", {1100.f, 700.f}, false},
        {"299 behind does", {1100.f, 701.f}, true},
    };
    for (const Case& c : cases) {
        std::vector<MatchstickPlayer*> added;
        for (float x : c.xs)
            added.push_back(addFighter(battle, 2, x));
        EXPECT_EQ(me->checkIfCanUseHitBothSideSkill(), c.expected) << c.what;
        for (MatchstickPlayer* role : added)
            role->setDead(true);
    }
}

TEST_F(ManualMatchingTest, GridCellsAndTheirLooks) {
    SkillOpGridPanel* panel = battle->getSlidePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getColumns(), 5);
    EXPECT_EQ(panel->getRows(), 3);
    EXPECT_EQ(panel->getGridPosWithPos({-10.f, 10.f}).x, 0.f);
    EXPECT_EQ(panel->getGridPosWithPos({147.9f, 10.f}).x, 1.f);
    EXPECT_EQ(panel->getGridPosWithPos({148.f, 10.f}).x, 2.f);
    EXPECT_FALSE(panel->checkIfGridPosIsValid({0.f, 1.f}));
    EXPECT_EQ(panel->getGridNodeAtGrid(6, 1), nullptr);
    panel->setGridNodesVisibilityOfColAndRow(false, -1, 9); // a row it lacks: nothing to do
    panel->setGridNodesVisibilityOfColAndRow(false, -1, 2);
    EXPECT_FALSE(panel->getGridNodeAtGrid(5, 2)->isVisible());
    EXPECT_TRUE(panel->getGridNodeAtGrid(5, 1)->isVisible());

    // The right panel grows leftward: column 1 is nearest the right edge.
    SkillOpGridPanel* right = battle->getRightClickPanel();
    const float w = engine::Director::getInstance()->getWinSize().width;
    EXPECT_EQ(right->getGridPosWithWorldPos({w - 65.f - 10.f, 100.f}), engine::Vec2(1.f, 1.f));
    EXPECT_EQ(right->getGridPosWithWorldPos({w - 65.f - 150.f, 100.f}), engine::Vec2(2.f, 1.f));

    // A tap flashes its cell selected for 0.1 s, then dims it; a tap outside the panel is still a tap.
    right->setVisible(true);
    tapCell(2, 3);
    engine::Node* cell = right->getGridNodeAtGrid(2, 3);
    EXPECT_EQ(right->getCurClickedGrid(), cell);
    game.stepSeconds(0.12);
    EXPECT_EQ(right->getCurClickedGrid(), nullptr);
    game.tap(1300.f, 900.f);
    EXPECT_EQ(battle->getAtkHandler()->getOpInfo().opType, OpInfoStruct::kOpTap);
    EXPECT_EQ(right->getCurClickedGrid(), nullptr);

    // The highlighted and clicked looks; the hint for an empty id only clears the highlight.
    right->setCurHighLightedGrid(1, 1, false);
    right->setCurHighLightedGrid(2, 2, true);
    EXPECT_EQ(right->getCurHighLightedGrid(), right->getGridNodeAtGrid(2, 2));
    right->showSlideHintForSkillId("", false);
    EXPECT_EQ(right->getCurHighLightedGrid(), nullptr);
    EXPECT_FALSE(right->getHand()->isVisible());
}

class SkillButtonsTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle = enterTower();
        ASSERT_NE(battle, nullptr);
        // The soldiers' book teaches three moves: the buttons past its list are not made.
        me = MatchstickPlayer::createMainRole(battle, "soldier_bk_0001", "role_main_0001");
        ASSERT_NE(me, nullptr);
        me->setPosition(engine::Vec2(1000.f, 273.f));
        battle->addRoleToBattle(me, true);
        atk = battle->getAtkHandler();
    }
    engine::Vec2 worldOf(engine::ui::Button* button) {
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }

    BaseGameScene* battle = nullptr;
    MatchstickPlayer* me = nullptr;
    OpHandlerForAtk* atk = nullptr;
};

TEST_F(SkillButtonsTest, ButtonsForTheBooksSkillsAndTheirUse) {
    SkillBookInfo* book = me->getSkillBook();
    ASSERT_NE(book, nullptr);
    const std::vector<SkillInfo*>& skills = book->basicSkillInfoArray;
    ASSERT_FALSE(skills.empty());
    ASSERT_LT(skills.size(), 6u);
    me->hitBothSidesSkillIds = {skills.front()->name};
    atk->initSkillBtns();
    const float w = engine::Director::getInstance()->getWinSize().width;
    for (int i = 0; i < OpHandlerForAtk::kButtonCount; ++i) {
        engine::ui::Button* button = atk->getSkillButton(i);
        const bool made = i < static_cast<int>(skills.size()) || i == OpHandlerForAtk::kBothSidesButton;
        ASSERT_EQ(button != nullptr, made) << i; // a book of fewer than six skills gets fewer buttons
        if (!button) continue;
        EXPECT_EQ(button->getPosition(), engine::Vec2(w - (OpHandlerForAtk::kButtonOffsets[i][0] + 70.f),
                                                      OpHandlerForAtk::kButtonOffsets[i][1]))
            << i;
        ASSERT_NE(button->getChildByTag(OpHandlerForAtk::kIconTag), nullptr) << i;
    }
    EXPECT_FLOAT_EQ(atk->getSkillButton(0)->getChildByTag(OpHandlerForAtk::kIconTag)->getScale(), 1.5f);

    // A press and release on button 1 makes its skill the next one.
    engine::ui::Button* second = atk->getSkillButton(1);
    ASSERT_NE(second, nullptr);
    const std::string id = skills[1]->name;
    const engine::Vec2 at = worldOf(second);
    game.touchBegin(3, at.x, at.y);
    EXPECT_FLOAT_EQ(second->getChildByTag(OpHandlerForAtk::kIconTag)->getScale(), 1.1f);
    game.touchEnd(3, at.x, at.y);
    EXPECT_FLOAT_EQ(second->getChildByTag(OpHandlerForAtk::kIconTag)->getScale(), 1.f);
    EXPECT_EQ(me->getSkillName(), id);
    EXPECT_TRUE(me->nextSkillInfo->needPerform);
    EXPECT_FALSE(atk->isTouching()); // the button swallows the touch

    // A skill still cooling down is refused without side effects; so is a release off the button.
    me->nextSkillInfo->needPerform = false;
    me->setSkillName("");
    me->getOneSkillInfoWithSkillId(skills[0]->name)->cdTimeLeft = 2.f;
    const engine::Vec2 first = worldOf(atk->getSkillButton(0));
    game.tap(first.x, first.y);
    EXPECT_NE(me->getSkillName(), skills[0]->name);
    EXPECT_FALSE(me->nextSkillInfo->needPerform);
    game.touchBegin(3, at.x, at.y);
    game.touchMove(3, at.x, at.y + 400.f);
    game.touchEnd(3, at.x, at.y + 400.f);
    EXPECT_FLOAT_EQ(second->getChildByTag(OpHandlerForAtk::kIconTag)->getScale(), 1.f);
    EXPECT_NE(me->getSkillName(), id);
    EXPECT_FALSE(me->nextSkillInfo->needPerform);
}

// The button operation itself: nothing under the input lock or before the battle runs; a release while the
// fighter waits for combo input counts as one; button 6 asks for the both-sides skill of the moment.
TEST_F(SkillButtonsTest, TheSkillButtonOperation) {
    const std::vector<SkillInfo*>& skills = me->getSkillBook()->basicSkillInfoArray;
    ASSERT_GE(skills.size(), 2u);
    atk->initSkillBtns();
    engine::ui::Button* first = atk->getSkillButton(0);
    ASSERT_NE(first, nullptr);
    engine::Node* icon = first->getChildByTag(OpHandlerForAtk::kIconTag);
    using Event = engine::ui::Widget::TouchEventType;
    const std::string id = skills[1]->name;
    auto release = [&](int index) {
        me->setSkillName("");
        me->nextSkillInfo->needPerform = false;
        atk->onSkillButton(index, first, id, Event::ENDED);
        return me->getSkillName() == id && me->nextSkillInfo->needPerform;
    };

    atk->onSkillButton(0, first, id, Event::BEGAN);
    EXPECT_FLOAT_EQ(icon->getScale(), 1.5f * 1.1f);
    atk->onSkillButton(0, first, id, Event::MOVED);
    EXPECT_FLOAT_EQ(icon->getScale(), 1.5f * 1.1f);
    atk->onSkillButton(0, first, id, Event::CANCELED);
    EXPECT_FLOAT_EQ(icon->getScale(), 1.5f);
    EXPECT_NE(me->getSkillName(), id);

    profile->inputLocked = true;
    EXPECT_FALSE(release(0));
    profile->inputLocked = false;
    battle->setRunning(false);
    EXPECT_FALSE(release(0));
    battle->setRunning(true);

    me->needCheckOpForCombo = true;
    me->pendingComboInputs = 0;
    EXPECT_TRUE(release(0));
    EXPECT_EQ(me->pendingComboInputs, 1);
    me->needCheckOpForCombo = false;
    EXPECT_TRUE(release(0));
    EXPECT_EQ(me->pendingComboInputs, 1);

    me->hitBothSidesSkillIds = {id};
    me->setSkillName("");
    me->nextSkillInfo->needPerform = false;
    atk->onSkillButton(OpHandlerForAtk::kBothSidesButton, first, skills[0]->name, Event::ENDED);
    EXPECT_EQ(me->getSkillName(), id);
}

// The pause and lose views are modal: a skill button under them is not even pressed, while the views' own
// buttons still answer.
TEST_F(SkillButtonsTest, NoSkillButtonAnswersUnderThePauseOrLoseView) {
    const std::vector<SkillInfo*>& skills = me->getSkillBook()->basicSkillInfoArray;
    ASSERT_GE(skills.size(), 2u);
    atk->initSkillBtns();
    engine::ui::Button* button = atk->getSkillButton(1);
    const engine::Vec2 at = worldOf(button);
    const std::string id = skills[1]->name;
    // Whether a press on the button reaches it (its icon grows), and whether the release picks its skill.
    auto press = [&](bool& picked) {
        me->setSkillName("");
        game.touchBegin(3, at.x, at.y);
        const bool pressed = button->getChildByTag(OpHandlerForAtk::kIconTag)->getScale() > 1.f;
        game.touchEnd(3, at.x, at.y);
        picked = me->getSkillName() == id;
        return pressed;
    };
    bool picked = false;
    ASSERT_TRUE(press(picked));
    ASSERT_TRUE(picked);

    battle->showPauseView();
    EXPECT_FALSE(press(picked)) << "under the pause view";
    EXPECT_FALSE(picked);
    game.stepSeconds(1.1);
    auto* pause = dynamic_cast<PauseViewLayer*>(battle->getChildByName(GameScene::kPauseViewName));
    ASSERT_NE(pause, nullptr);
    engine::Node* resume = support::EngineHarness::find("layout/btn_3", pause->getRootNode());
    ASSERT_NE(resume, nullptr);
    const engine::Size size = resume->getContentSize();
    const engine::Vec2 p = resume->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    game.tap(p.x, p.y);
    EXPECT_FALSE(battle->isShowingPauseView());
    EXPECT_TRUE(press(picked)) << "the view gone";

    battle->LoseViewShow();
    EXPECT_FALSE(press(picked)) << "under the lose view";
    EXPECT_FALSE(picked);
}

TEST_F(SkillButtonsTest, TheBothSidesButtonShowsWithASlowMotion) {
    me->hitBothSidesSkillIds = {me->getSkillBook()->basicSkillInfoArray.front()->name};
    atk->initSkillBtns();
    engine::ui::Button* six = atk->getSkillButton(OpHandlerForAtk::kBothSidesButton);
    ASSERT_NE(six, nullptr);
    game.step();
    EXPECT_FALSE(six->isVisible());
    MatchstickPlayer* front = addFighter(battle, 2, 1150.f);
    MatchstickPlayer* back = addFighter(battle, 2, 850.f);
    game.step();
    EXPECT_TRUE(six->isVisible());
    EXPECT_TRUE(battle->getSlowMotion());
    back->setPositionX(600.f);
    game.step();
    EXPECT_FALSE(six->isVisible());
    front->setDead(true);
}

} // namespace
} // namespace battle_test
