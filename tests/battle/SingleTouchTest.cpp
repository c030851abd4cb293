// The single-touch scheme, installed by the test: press types by the side of the fighter, the light trail,
// item selection under a tap but not under a slide, and the gesture record's directions as the fighter sees
// them.
#include "BattleFixture.h"
#include "battle/GameItem.h"
#include "core/GameGlobals.h"
#include "engine/MotionStreak.h"
#include "fighter/RoleTask.h"
#include "records/BattleRoleInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillInfo.h"

namespace battle_test {
namespace {

// Puts a single player's fighter into a bare tower and drives it through raw touches. Tests
// compare what the battle, the fighter and the shared player record hold while the finger is down
// and after it is lifted.
class SingleTouchTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        GM::AtkMode = GM::HandleModeManual;
        battle = enterBareTower();
        ASSERT_NE(battle, nullptr);
        me = addFighter(battle, 1, 1000.f, true);
        game.step();
        // Installs the touch scheme last, when the player's fighter is already in place and one
        // frame has run.
        battle->addHandleEvent();
    }
    // Touches are given in the battle's coordinates while fighters and items live in nodes of
    // their own. Going through world space takes scrolling and scaling of those nodes into
    // account, so a node's plain position must not be used as a touch point.
    engine::Vec2 onScreen(engine::Node* n) const {
        return battle->convertToNodeSpace(n->getParent()->convertToWorldSpace(n->getPosition()));
    }
    // Places a 200 wide item at the fighter's own height, so me must be set first. The "usable"
    // tag is what a tap looks for when it selects an item.
    GameItem* addUsableItem(float x) {
        Json::Value d(Json::objectValue);
        d["category"] = "whsandbag";
        d["width"] = 200.f;
        d["x"] = x;
        d["y"] = me->getPositionY();
        d["itemTagArray"].append("usable");
        return battle->addGameItemWithJsonData(d);
    }
    PlayerInfo* player() const { return GM::GameManager::sharedManager()->getPlayerInfo(); }

    BaseGameScene* battle = nullptr;
    MatchstickPlayer* me = nullptr;
};

TEST_F(SingleTouchTest, PressTypeBySideOfTheFighterAndTheTrailFades) {
    const engine::Vec2 at = onScreen(me);
    // The cases at -1 and 1 pin the border to the fighter's position: one unit to its left gives
    // type 3, one unit to its right gives type 4. Each release must bring the type back to 0
    // before the next press.
    struct Case {
        float dx;
        int pressType;
    } cases[] = {{-200.f, 3}, {-1.f, 3}, {1.f, 4}, {300.f, 4}};
    for (const Case& c : cases) {
        game.touchBegin(1, at.x + c.dx, at.y);
        EXPECT_TRUE(battle->isSingleTouching()) << c.dx;
        EXPECT_EQ(battle->getPressType(), c.pressType) << c.dx;
        game.touchEnd(1, at.x + c.dx, at.y);
        EXPECT_EQ(battle->getPressType(), 0) << c.dx;
    }

    game.touchBegin(1, at.x + 100.f, at.y);
    engine::MotionStreak* trail = battle->getTrack();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->getLocalZOrder(), 130);
    EXPECT_EQ(trail->getParent(), battle);
    EXPECT_FALSE(player()->curOpInfoFinished);
    // The battle forgets the trail on release and later removes it from the scene. This reference
    // keeps the object alive so that its parent can still be asked for after the removal.
    engine::RefPtr<engine::MotionStreak> held(trail);
    game.touchEnd(1, at.x + 100.f, at.y);
    EXPECT_EQ(battle->getTrack(), nullptr);
    EXPECT_TRUE(player()->curOpInfoFinished);
    // The trail outlives the touch by about five seconds: still attached after 4.9, gone after 4.9
    // + 0.2 = 5.1.
    game.stepSeconds(4.9f);
    EXPECT_EQ(trail->getParent(), battle);
    game.stepSeconds(0.2f);
    EXPECT_EQ(trail->getParent(), nullptr);
}

TEST_F(SingleTouchTest, InputLockRefusesTheTouch) {
    const engine::Vec2 at = onScreen(me);
    player()->inputLocked = true;
    game.touchBegin(1, at.x + 100.f, at.y);
    EXPECT_FALSE(battle->isSingleTouching());
    EXPECT_EQ(battle->getTrack(), nullptr);
    // The refused touch is ended while the lock still holds, so lifting the lock afterwards meets
    // no open touch.
    game.touchEnd(1, at.x + 100.f, at.y);
    player()->inputLocked = false;
}

TEST_F(SingleTouchTest, ATapSelectsAnItemASlideDoesNot) {
    GameItem* item = addUsableItem(me->getPositionX() + 400.f);
    ASSERT_NE(item, nullptr);
    game.step();
    const engine::Vec2 at = onScreen(item);
    EXPECT_EQ(battle->getNearestItemTouchedWithTags(at, {"usable"}), item);
    // The point lies on the item, so only the tag filter can make this lookup fail.
    EXPECT_EQ(battle->getNearestItemTouchedWithTags(at, {"pillar"}), nullptr);

    // A slide that starts beside the item and crosses it leaves nothing selected.
    game.touchBegin(1, at.x - 300.f, at.y);
    EXPECT_EQ(battle->getSelectedGameItem(), nullptr);
    // The moves go in steps of 60 from 240 left of the item's middle to its far side, and the
    // fifth lands on the middle itself. The check inside the loop catches a selection that appears
    // only while the finger is over the item.
    for (float x = at.x - 240.f; x <= at.x + 300.f; x += 60.f) {
        game.touchMove(1, x, at.y);
        EXPECT_EQ(battle->getSelectedGameItem(), nullptr) << x;
    }
    game.touchEnd(1, at.x + 300.f, at.y);
    EXPECT_EQ(battle->getSelectedGameItem(), nullptr);

    // A tap on it selects it while the finger is down; on release the fighter lets the item go.
    game.touchBegin(1, at.x, at.y);
    EXPECT_EQ(battle->getSelectedGameItem(), item);
    // While selection is suspended, a finger moved far off the item must not change what is
    // selected.
    battle->setItemSelectionSuspended(true);
    game.touchMove(1, at.x + 500.f, at.y + 200.f);
    EXPECT_EQ(battle->getSelectedGameItem(), item) << "selection suspended";
    battle->setItemSelectionSuspended(false);
    game.touchEnd(1, at.x, at.y);
    EXPECT_EQ(battle->getSelectedGameItem(), nullptr);
}

TEST_F(SingleTouchTest, SlideDirectionsAreReadAsTheFighterSeesThem) {
    const engine::Vec2 at = onScreen(me) + engine::Vec2(300.f, 0.f);
    // direction is the slide on screen: 1 right, 2 left, 3 up. relative is the same slide seen by
    // the fighter: 1 forward, 2 backward, 3 still up. A slide of 200 to the right by a fighter
    // facing left therefore gives 1 and 2.
    struct Case {
        MatchstickPlayer::DirectionType facing;
        engine::Vec2 slide;
        int direction, relative;
    } cases[] = {
        {MatchstickPlayer::DirectionRight, {200.f, 0.f}, 1, 1},
        {MatchstickPlayer::DirectionLeft, {200.f, 0.f}, 1, 2},
        {MatchstickPlayer::DirectionLeft, {-200.f, 0.f}, 2, 1},
        {MatchstickPlayer::DirectionRight, {0.f, 200.f}, 3, 3},
    };
    for (const Case& c : cases) {
        me->setdirection(c.facing);
        game.touchBegin(1, at.x, at.y);
        game.touchMove(1, at.x + c.slide.x * 0.5f, at.y + c.slide.y * 0.5f);
        game.touchMove(1, at.x + c.slide.x, at.y + c.slide.y);
        game.touchEnd(1, at.x + c.slide.x, at.y + c.slide.y);
        const OpInfoStruct& op = player()->curOpInfo;
        EXPECT_EQ(op.opType, OpInfoStruct::kOpSlide) << c.slide.x << "," << c.slide.y;
        EXPECT_EQ(op.direction, c.direction) << c.slide.x << "," << c.slide.y;
        EXPECT_EQ(op.relativeDirection, c.relative) << c.slide.x << "," << c.slide.y;
        // Gives the fighter time to act on the slide before the next case turns it round.
        game.stepSeconds(2.f);
    }
}

TEST_F(SingleTouchTest, ATapAgainstABlowThatCanBeCounteredChoosesTheCounter) {
    MatchstickPlayer* enemy = addFighter(battle, 2, me->getPositionX() + 100.f);
    game.step();
    // The fighter must have picked this enemy as its target during the frame above, because the
    // counter is looked up against that target.
    ASSERT_EQ(me->curTarget, enemy);
    engine::RefPtr<BattleRoleInfo> record = engine::RefPtr<BattleRoleInfo>::adopt(new BattleRoleInfo());
    record->stamina = 100.f;
    me->setTheRoleInfo(record);
    me->addOneSkillInfoWithSkillIdIfNeeded("skill_0058");
    me->useCounterSkillProb = 0.f; // the tap's own counter, not the skill choice's counter roll
    enemy->prepareToUseSkill("skill_0201", me, false); // a punch, which "skill_0058" counters
    enemy->executeAction(false);
    // Checks the precondition on its own: the enemy has to be carrying out its blow already, or
    // there would be nothing to counter. A failure here lies in the setup and not in the tap.
    ASSERT_EQ(me->getCounterSkillForTarget(enemy, -1), "skill_0058");

    const engine::Vec2 at = onScreen(me) + engine::Vec2(300.f, 0.f);
    game.touchBegin(1, at.x, at.y);
    game.touchEnd(1, at.x, at.y);
    // No frame is stepped after the release, so the tap itself must have put the counter in place
    // as the next skill.
    EXPECT_EQ(me->nextSkillInfo->name, "skill_0058");
    EXPECT_TRUE(me->nextSkillInfo->needPerform);
    EXPECT_TRUE(me->nextSkillInfo->isCounter);
    EXPECT_EQ(me->nextSkillInfo->target.get(), enemy);
}

TEST_F(SingleTouchTest, ATapOnAPropTheFighterCanUseWalksToItAndStrikesWithIt) {
    // A fighter of a book that runs and walks, knowing the blow with a stool, takes over as the player's.
    MatchstickPlayer* hero = MatchstickPlayer::createRoleWithConfig(battle, false, "whole_book_0001_1",
                                                                    "role_main_0001", 1, 1, false, true);
    ASSERT_NE(hero, nullptr);
    for (const std::string& id :
         GM::GameManager::sharedManager()->getAllSkillNamesWithTypeAndPack(-1, "common"))
        hero->addOneSkillInfoWithSkillIdIfNeeded(id);
    // The new fighter stands 400 left of the old one and the stool 600 right of the new one. With
    // the old fighter at 1000 that makes 600 and 1200.
    hero->setPosition(me->getPosition() - engine::Vec2(400.f, 0.f));
    battle->addRoleToBattle(hero, true);
    // From here on the helpers must work with the new fighter, since addUsableItem() reads its
    // height from me.
    me = hero;
    GameItem* stool = addUsableItem(me->getPositionX() + 600.f);
    ASSERT_NE(stool, nullptr);
    stool->tags.insert("stool");
    ASSERT_TRUE(game.stepUntil([&] { return me->canAcceptManualCommand(); }, 300));
    const engine::Vec2 at = onScreen(stool);
    game.touchBegin(1, at.x, at.y);
    ASSERT_EQ(battle->getSelectedGameItem(), stool);
    game.touchEnd(1, at.x, at.y);
    EXPECT_EQ(battle->getSelectedGameItem(), nullptr);
    // The tap leaves two tasks: the walk, which may already have begun, and the strike, which
    // waits for it.
    ASSERT_TRUE(me->isDoingOneTaskOfType("MoveToPos") || me->getOneRoleTaskOfType("MoveToPos"));
    ASSERT_NE(me->getOneRoleTaskOfType("DoSkill"), nullptr);
    // It walks up to the stool's reach, faces it and strikes.
    EXPECT_TRUE(game.stepUntil([&] { return me->curSkillInfo->name == "skill_0276"; }, 600));
    // The walk began 600 away, so a gap between 0 and 600 means the fighter came closer without
    // passing the stool.
    const float gap = stool->getPositionX() - me->getPositionX();
    EXPECT_GT(gap, 0.f);
    EXPECT_LT(gap, 600.f);
    EXPECT_EQ(me->getdirection(), MatchstickPlayer::DirectionRight);
}

} // namespace
} // namespace battle_test
