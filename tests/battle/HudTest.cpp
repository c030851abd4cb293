// The HUD while the fight runs (clock, floor, skill panels, enemy-count block, button handlers), its effects
// and the hint overlays, driven through the battle's frame loop.
#include <algorithm>
#include <cmath>

#include "BattleFixture.h"
#include "core/GameGlobals.h"
#include "core/Local.h"
#include "core/SoundManager.h"
#include "engine/ActionInstants.h"
#include "engine/AudioEngine.h"
#include "engine/DelayTime.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/RefPtr.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "fighter/SkillOpGridPanel.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"

namespace battle_test {
namespace {

using Touch = engine::ui::Widget::TouchEventType;

// Enters a battle and only then adds the player's fighter at x 1000, so each test starts with a
// running HUD and a fighter who joined late. Tests change the profile and the level directly, then
// call a HUD method or step frames to see the change drawn.
class HudTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        battle = enterBareTower();
        ASSERT_NE(battle, nullptr);
        me = MatchstickPlayer::createMainRole(battle, "whole_book_0001", "role_main_0001");
        ASSERT_NE(me, nullptr);
        me->setPosition(engine::Vec2(1000.f, 273.f));
        battle->addRoleToBattle(me, true);
        // The level the battle itself reads, not a copy: a flag set through this pointer shows at
        // the next HUD update.
        level = profile->curBattleLevelInfo;
        ASSERT_NE(level, nullptr);
    }
    // The sound file a numbered UI sound plays.
    static std::string uiSoundFile(int number) {
        auto* audio = engine::AudioEngine::getInstance();
        // Emptied first, so that the last event found below can only come from this play call. A
        // number that plays nothing gives an empty string.
        audio->clearRecord();
        SoundManager::sharedManager()->play(number);
        const std::string file = audio->getRecord().empty() ? std::string() : audio->getRecord().back().file;
        // Emptied again, so that the probe does not turn up later in soundsPlayed.
        audio->clearRecord();
        return file;
    }
    // Keeps the order of play and leaves out events of other kinds, so a test can compare the
    // whole list and notice an extra sound as well as a missing one.
    static std::vector<std::string> soundsPlayed() {
        std::vector<std::string> files;
        for (const engine::AudioEvent& e : engine::AudioEngine::getInstance()->getRecord())
            if (e.action == engine::AudioEvent::Action::PlayEffect) files.push_back(e.file);
        return files;
    }
    // Looks at direct children only; a match deeper in the tree is not counted.
    static int childrenOfType(engine::Node* parent, const std::function<bool(engine::Node*)>& is) {
        int n = 0;
        for (engine::Node* child : parent->getChildren())
            if (is(child)) ++n;
        return n;
    }

    BaseGameScene* battle = nullptr;
    MatchstickPlayer* me = nullptr;
    BattleLevelInfo* level = nullptr;
};

TEST_F(HudTest, TheClockShowsWholeSecondsAndTicksInATimedBattlesLastMinute) {
    // The expected files are looked up by playing the sounds, so the cases hold whichever files
    // the numbers stand for. The two must differ, or the case at 0 could not tell the last tick
    // from an ordinary one.
    const std::string tick = uiSoundFile(25), last = uiSoundFile(26);
    ASSERT_FALSE(tick.empty());
    ASSERT_NE(tick, last);
    // The cases sit on the edges: 61 s is silent and 60 s already ticks, so the last minute
    // includes its first second. 59.9 shows 00:59 because the fraction is dropped, not rounded,
    // and 0 plays the other sound.
    struct Case {
        float left;
        const char* text;
        std::string sound; // empty: no tick
    } cases[] = {{61.f, "01:01", ""}, {60.f, "01:00", tick}, {59.9f, "00:59", tick}, {0.f, "00:00", last}};
    engine::ui::TextBMFont* clock = battle->getTimeLabel();
    engine::ui::Text* floor = battle->getFloorLabel();
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(floor, nullptr);
    // A limit above 0 makes the battle timed; the same field set to 0 further down makes it
    // untimed.
    profile->battleTimeLimit = 100.f;
    for (const Case& c : cases) {
        profile->timeLimitLeftTime = c.left;
        // Cleared for each case, so the list compared below holds the sounds of a single update.
        engine::AudioEngine::getInstance()->clearRecord();
        battle->updateBattleTimeLabel();
        EXPECT_TRUE(clock->isVisible()) << c.left;
        EXPECT_EQ(clock->getString(), c.text) << c.left;
        EXPECT_EQ(soundsPlayed(),
                  c.sound.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.sound})
            << c.left;
        EXPECT_FLOAT_EQ(floor->getFontSize(), 36.f);
        EXPECT_FLOAT_EQ(floor->getPositionY(), 1050.f);
    }
    // The last tick flashes the clock red for half a second.
    profile->timeLimitLeftTime = 30.f;
    battle->updateBattleTimeLabel();
    // The colour is read 0.55 s after the tick and again at 1.05 s: fully red at the first reading
    // and back to white at the second.
    game.stepSeconds(0.55);
    EXPECT_EQ(clock->getColor(), engine::Color3B(255, 0, 0));
    game.stepSeconds(0.5);
    EXPECT_EQ(clock->getColor(), engine::Color3B(255, 255, 255));

    // Untimed: the clock goes and the floor label grows and rises.
    profile->battleTimeLimit = 0.f;
    battle->updateBattleTimeLabel();
    EXPECT_FALSE(clock->isVisible());
    EXPECT_FLOAT_EQ(floor->getFontSize(), 56.f);
    EXPECT_FLOAT_EQ(floor->getPositionY(), 1125.f);
}

TEST_F(HudTest, TheFloorLabelNamesTheFloorOrThePvpOpponent) {
    // Builds the expected text from the same localized format the game looks up, so the check does
    // not depend on the language in use.
    auto floorText = [](int n) {
        char text[64];
        std::snprintf(text, sizeof text, GM::Local::localString("第%d层").c_str(), n);
        return std::string(text);
    };
    // The order is stored as a float but shown as a whole number: 4.f reads as floor 4.
    level->battleOrder = 4.f;
    battle->updateBattleTimeLabel();
    EXPECT_EQ(battle->getFloorLabel()->getString(), floorText(4));
    level->isLoopLevel = true;
    // The order is still 4 here, so a label that reads 12 shows that a loop level takes its floor
    // from the profile instead.
    profile->curFloor = 12;
    battle->updateBattleTimeLabel();
    EXPECT_EQ(battle->getFloorLabel()->getString(), floorText(12));
    // A PvP level names the opponent of the received description, whose level field is "level".
    level->isPkLevel = true;
    Json::Value description(Json::objectValue);
    description["name"] = "Wen";
    description["level"] = 7;
    description["uid"] = "wen-uid";
    level->specialModeJson = description;
    // This turns the received description into pkRoleData, which the label reads; without the call
    // the update below would have no opponent to name.
    level->initRolesToAddInfoForPk();
    battle->updateBattleTimeLabel();
    EXPECT_EQ(battle->getFloorLabel()->getString(), "Wen : LV.7");
    // With no opponent data the name and the level both come out empty, and the fixed parts of the
    // text remain.
    level->pkRoleData.clear();
    battle->updateBattleTimeLabel();
    EXPECT_EQ(battle->getFloorLabel()->getString(), " : LV.");
}

TEST_F(HudTest, ABookChangeRebuildsTheSkillPanelsHiddenAndFliesTheBookToTheKungfuIcon) {
    // The HUD set-up ran before the fighter joined: without one no panel was made.
    EXPECT_EQ(battle->getSlidePanel(), nullptr);
    battle->setTheSkillPanels(false);
    // Kept for comparing addresses after the rebuild; it is not used as a panel again.
    SkillOpGridPanel* oldSlide = battle->getSlidePanel();
    ASSERT_NE(oldSlide, nullptr);
    SkillBookInfo* book = me->getSkillBook();
    ASSERT_NE(book, nullptr);
    engine::ui::ImageView* icon = battle->getKungfuIcon();
    ASSERT_NE(icon, nullptr);
    engine::Node* iconParent = icon->getParent();
    // The flying icon is a plain sprite beside the kungfu icon, so it is recognised by the sprite
    // count under their common parent going up by one and back.
    const int spritesBefore = childrenOfType(
        iconParent, [](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n) != nullptr; });

    battle->setTheSkillPanels(true);
    ASSERT_NE(battle->getSlidePanel(), oldSlide);
    EXPECT_EQ(battle->getSlidePanel()->getColumns(), 5);
    for (SkillOpGridPanel* panel :
         {battle->getLeftClickPanel(), battle->getRightClickPanel(), battle->getSlidePanel()})
        EXPECT_FALSE(panel->isVisible());
    // The book's icon flies in for half a second, then the kungfu icon takes the book and flashes.
    EXPECT_EQ(childrenOfType(iconParent,
                             [](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n) != nullptr; }),
              spritesBefore + 1);
    // The icon's name holds the file of the picture it shows. It must not change while the book is
    // still in flight, and it equals the book's file after landing.
    EXPECT_NE(icon->getName(), book->getIconFile(true));
    game.stepSeconds(0.55);
    EXPECT_EQ(childrenOfType(iconParent,
                             [](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n) != nullptr; }),
              spritesBefore);
    EXPECT_EQ(icon->getName(), book->getIconFile(true));
    EXPECT_EQ(icon->getChildrenCount(), 1u); // the glow
    // 1.2 s after the change the glow has removed itself, so repeated book changes do not pile up
    // children on the icon.
    game.stepSeconds(0.65);
    EXPECT_EQ(icon->getChildrenCount(), 0u);

    // The panel flag shows the tap panel once the tutorial is over, unless the level forbids attacks.
    profile->showSkillPanelForClick = true;
    battle->setTheSkillPanels(false);
    // Expected from the level's own flag, so the check holds whether or not this level forbids
    // attacks.
    EXPECT_EQ(battle->getRightClickPanel()->isVisible(), !level->disableMainRoleAttack);
}

TEST_F(HudTest, TheEnemyCountBlockSitsByThePauseButtonAndFollowsTheLevel) {
    // The countdown is cut to whole seconds, as the clock is: 9.5 reads 00:09 and, later, 3.2
    // reads 00:03.
    level->byTimeSpawnCountdown = 9.5f;
    battle->roleCount();
    engine::Sprite* block = battle->getRoleCountSprite();
    ASSERT_NE(block, nullptr);
    engine::ui::Widget* pause = battle->getPauseBtn();
    ASSERT_NE(pause, nullptr);
    // The two positions compared next mean the same thing only under one parent, so the parent is
    // checked first.
    EXPECT_EQ(block->getParent(), pause->getParent());
    EXPECT_EQ(block->getPosition(), pause->getPosition() + engine::Vec2(-50.f, -160.f));
    ASSERT_NE(battle->getRoleCountdownLabel(), nullptr);
    EXPECT_EQ(battle->getRoleCountdownLabel()->getString(), "00:09");
    const std::string toCome = std::to_string(level->getEnemiesToAddNum());
    EXPECT_EQ(battle->getRoleCountNumLabel()->getString(), toCome);

    level->byTimeSpawnCountdown = 3.2f;
    // One frame is enough to refresh the label. Should that frame also count the time down, 3.2
    // loses only a small fraction and still reads 3.
    game.step();
    EXPECT_EQ(battle->getRoleCountdownLabel()->getString(), "00:03");
    // A second call replaces the block.
    engine::RefPtr<engine::Sprite> first(block);
    // The reference held in first keeps the old block alive through this call. Its parent can then
    // be read afterwards, and its address cannot be given to the new block, which would spoil the
    // comparison below.
    battle->roleCount();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_NE(battle->getRoleCountSprite(), block);
}

TEST_F(HudTest, ButtonHandlers) {
    // Debug toggle: the flag and the three panels flip together.
    battle->setTheSkillPanels(false);
    // The fighter joined after the HUD was set up, so the panels exist only because of the call
    // above; the toggle needs them to show and hide.
    ASSERT_NE(battle->getSlidePanel(), nullptr);
    profile->isDebugMode = false;
    battle->debugBtnCallbak(nullptr, Touch::BEGAN);
    EXPECT_FALSE(profile->isDebugMode) << "only a release toggles";
    battle->debugBtnCallbak(nullptr, Touch::ENDED);
    EXPECT_TRUE(profile->isDebugMode);
    EXPECT_TRUE(battle->getSlidePanel()->isVisible());
    battle->debugBtnCallbak(nullptr, Touch::ENDED);
    EXPECT_FALSE(profile->isDebugMode);
    EXPECT_FALSE(battle->getLeftClickPanel()->isVisible());

    // Control mode flips between manual and automatic and is stored.
    GM::AtkMode = GM::HandleModeManual;
    // Begins at manual, so two releases go to automatic and back. The global mode and the stored
    // profile mode are both checked, since the handler has to write the two together.
    battle->controlModeBtnCallbak(nullptr, Touch::ENDED);
    EXPECT_EQ(GM::AtkMode, GM::HandleModeAuto);
    EXPECT_EQ(profile->atkMode, GM::HandleModeAuto);
    battle->controlModeBtnCallbak(nullptr, Touch::ENDED);
    EXPECT_EQ(GM::AtkMode, GM::HandleModeManual);

    // The guard button holds the flag while pressed.
    battle->touchBlockButton(nullptr, Touch::BEGAN);
    EXPECT_TRUE(battle->getPressDef());
    // A cancelled touch must let go of the guard just as a release does, or a finger sliding off
    // the button would leave the fighter guarding.
    battle->touchBlockButton(nullptr, Touch::CANCELED);
    EXPECT_FALSE(battle->getPressDef());

    // The time-scale item caps at 3.
    battle->onItemLabel(nullptr, 5.f);
    // 5 is cut to 3, and the cap has to reach both the battle's base value and the scale the game
    // really runs at.
    EXPECT_FLOAT_EQ(battle->getTimeScaleBase(), 3.f);
    EXPECT_FLOAT_EQ(timeScale(), 3.f);
    battle->onItemLabel(nullptr, 1.f);
}

TEST_F(HudTest, TheThrowButtonTakesAWeaponOnlyIntoAnEmptyHand) {
    GM::AtkMode = GM::HandleModeManual;
    addFighter(battle, 2, 1600.f);
    // The button works only while the fighter can take orders, so the test waits for that, up to
    // 600 frames, instead of pressing at once.
    ASSERT_TRUE(game.stepUntil([this] { return me->canAcceptManualCommand(); }, 600));
    ASSERT_EQ(me->heldItem.get(), nullptr);
    profile->throwWeaponNumLeft = 2;
    profile->hasShownThrowWeaponHint = false;
    battle->throwWeaponBtnCallbak(nullptr, Touch::BEGAN);
    EXPECT_EQ(profile->throwWeaponNumLeft, 2) << "only a release throws";
    battle->throwWeaponBtnCallbak(nullptr, Touch::ENDED);
    EXPECT_NE(me->heldItem.get(), nullptr);
    // One press takes one weapon from the stock, 2 to 1, although throwCount is set to 3: a whole
    // volley costs a single weapon.
    EXPECT_EQ(profile->throwWeaponNumLeft, 1);
    EXPECT_EQ(me->throwCount, 3);
    EXPECT_TRUE(profile->hasShownThrowWeaponHint);
    // With something in hand the knives fly without using up a weapon.
    if (me->canAcceptManualCommand() && me->heldItem.get()) {
        // Checked only when the fighter is still free and holding something after the first press;
        // otherwise this step is passed over.
        battle->throwWeaponBtnCallbak(nullptr, Touch::ENDED);
        EXPECT_EQ(profile->throwWeaponNumLeft, 1);
    }
    // A decided battle ignores the button.
    battle->setBattleDecided(true);
    // The hand is emptied so that the decided flag alone can stop the press. With a weapon still
    // held, the stock would stay at 1 in any case and the check would prove nothing.
    me->heldItem = nullptr;
    battle->throwWeaponBtnCallbak(nullptr, Touch::ENDED);
    EXPECT_EQ(profile->throwWeaponNumLeft, 1);
    battle->setBattleDecided(false);
}

TEST_F(HudTest, PrizeEffectsShareOneCounterAndTheHourglassItsOwn) {
    engine::Node* base = battle->getbaseLayer();
    // An effect puts one layout on the base layer and takes it off at its end, so the child count
    // tells whether a request was accepted, refused or finished.
    const std::size_t before = base->getChildrenCount();
    battle->boxAn(nullptr);
    ASSERT_NE(battle->getboxLayout(), nullptr);
    EXPECT_EQ(base->getChildrenCount(), before + 1);
    battle->coolDown(nullptr); // the box is playing: nothing
    battle->boxAn(nullptr);
    EXPECT_EQ(base->getChildrenCount(), before + 1);
    game.stepSeconds(1.2);
    // The counter is static and so outlives a battle. It has to come back to 0 when an effect
    // ends, because an effect in progress refuses both kinds.
    EXPECT_EQ(GameScene::prizeEffectsRunning(), 0);
    EXPECT_EQ(battle->getboxLayout(), nullptr);
    EXPECT_EQ(base->getChildrenCount(), before);
    battle->coolDown(nullptr);
    EXPECT_EQ(base->getChildrenCount(), before + 1);
    // The same refusal the other way round: the cool-down effect is running, so no box layout is
    // made.
    battle->boxAn(nullptr);
    EXPECT_EQ(battle->getboxLayout(), nullptr);
    game.stepSeconds(1.6);
    EXPECT_EQ(GameScene::prizeEffectsRunning(), 0);
    EXPECT_EQ(base->getChildrenCount(), before);

    // Each hourglass after the last has ended builds a new layout; the old one stays hidden.
    const std::size_t layerBefore = battle->getChildrenCount();
    battle->hourglassAnimation(nullptr);
    // The second call comes while the first hourglass runs and is dropped, so the battle gains one
    // child, not two. These layouts hang on the battle itself, not on the base layer.
    battle->hourglassAnimation(nullptr);
    ASSERT_EQ(battle->getChildrenCount(), layerBefore + 1);
    // The newest child is the hourglass layout; it is held on to so that its visibility can be
    // read after a second one has been built.
    engine::Node* first = battle->getChildren().back();
    game.stepSeconds(1.7);
    EXPECT_FALSE(first->isVisible());
    battle->hourglassAnimation(nullptr);
    EXPECT_EQ(battle->getChildrenCount(), layerBefore + 2);
    EXPECT_FALSE(first->isVisible());
}

TEST_F(HudTest, TextBoxesReplaceEachOtherAndHideAfterTheirDelay) {
    // Held by reference, because showing the second box takes this one off the scene and its
    // parent and position are still read afterwards.
    engine::RefPtr<engine::Node> first(battle->showHintText("one", engine::Vec2(800.f, 300.f), false));
    engine::Node* second = battle->showHintText("two", engine::Vec2(800.f, 300.f), true);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(battle->getHintBox(), second);
    EXPECT_LT(second->getPositionX(), 800.f) << "flipped: left of the point";
    EXPECT_GT(first->getPositionX(), 800.f);
    // Exactly one child may be mirrored: flipping the text along with the background would make it
    // read backwards.
    int mirrored = 0;
    for (engine::Node* child : second->getChildren())
        if (child->getScaleX() == -1.f) ++mirrored;
    EXPECT_EQ(mirrored, 1) << "the background";

    // A newer box takes the pending removal with the old one.
    battle->hideHintText(0.5f);
    game.stepSeconds(0.3);
    // The old box was due to go at 0.5 s and is replaced at 0.3 s. The reading at 0.8 s is past
    // that time, so a removal still pending would have emptied the slot.
    engine::Node* third = battle->showHintText("three", engine::Vec2(800.f, 300.f));
    game.stepSeconds(0.5);
    EXPECT_EQ(battle->getHintBox(), third);
    battle->hideHintText(0.2f);
    game.stepSeconds(0.3);
    EXPECT_EQ(battle->getHintBox(), nullptr);
    battle->hideHintText(0.2f); // an empty slot: nothing
}

TEST_F(HudTest, GestureHintsFollowThePressAndTheVector) {
    engine::Node* hint = battle->addOneOpHintWithOpInfo(OpInfoStruct::forTouch(), 135, false);
    ASSERT_NE(hint, nullptr);
    // Four steps fill the arrow: 2 give 50 percent with the dot halfway along the vector, 4 give
    // 100, and 6 are held at 100 instead of running past the tip. The vector points straight up,
    // so mirroring leaves the dot where it is, while the angle becomes 180 - (-90) = 270. That is
    // the same direction as -90, but the raw number is what is compared.
    struct Case {
        float steps;
        bool mirrored;
        engine::Vec2 dot;
        float fill, rotation;
    } cases[] = {
        {2.f, false, {0.f, 50.f}, 50.f, -90.f},
        {4.f, false, {0.f, 100.f}, 100.f, -90.f},
        {6.f, true, {0.f, 100.f}, 100.f, 270.f},
    };
    for (const Case& c : cases) {
        OpInfoStruct op;
        op.vector = engine::Vec2(0.f, 100.f);
        op.timeLevelValue = c.steps;
        battle->updateOneOpHintWithOpInfo(hint, op, false, c.mirrored, false);
        engine::Node* arrow = hint->getChildByTag(GameScene::kOpHintArrowTag);
        const engine::Vec2 dot = hint->getChildByTag(GameScene::kOpHintDotTag)->getPosition();
        EXPECT_NEAR(dot.x, c.dot.x, 1e-3f) << c.steps;
        EXPECT_NEAR(dot.y, c.dot.y, 1e-3f) << c.steps;
        // The fill hangs under the arrow, not under the hint, so it turns with the arrow and has
        // to be looked up there.
        auto* fill = dynamic_cast<engine::ProgressTimer*>(arrow->getChildByTag(GameScene::kOpHintFillTag));
        ASSERT_NE(fill, nullptr);
        EXPECT_FLOAT_EQ(fill->getPercentage(), c.fill) << c.steps;
        EXPECT_NEAR(arrow->getRotation(), c.rotation, 1e-3f) << c.steps;
        // The arrow is as long as the vector, here 100, whatever the step count.
        EXPECT_FLOAT_EQ(arrow->getContentSize().width, 100.f);
    }

    // The battle step keeps the current-gesture hint up while it is wanted and the fighter can take orders.
    engine::Node* current = battle->getOpHintNode();
    // This hint belongs to the battle and is moved by its frame step, unlike the one above, which
    // the test made and updated by hand.
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(current->isVisible());
    GM::AtkMode = GM::HandleModeManual; // manual: the fighter waits for the player's orders
    addFighter(battle, 2, 3000.f);      // an opponent keeps the battle undecided
    battle->setOpHintActive(true);
    ASSERT_TRUE(game.stepUntil([current] { return current->isVisible(); }, 600));
    EXPECT_TRUE(me->canAcceptManualCommand());
    // The hint is placed at the fighter's position during the frame, so a small distance is
    // allowed instead of none.
    EXPECT_LT(current->getPosition().distance(me->getPosition()), 5.f); // the fighter moves on after it
}

TEST_F(HudTest, TheComboHintCountsItsTapsThenPausesHidden) {
    // Asks for 3 taps, with a pause of 0.5 s before they begin again.
    battle->showComboClickHint(engine::Vec2(800.f, 300.f), false, 3.f, 0.1f, 0.5f);
    engine::Label* count = battle->getComboNumberLabel();
    ASSERT_NE(count, nullptr);
    engine::Sprite* hand = battle->getHintHand();
    for (const char* expected : {"1", "2", "3"}) {
        // The count is read at 0.15, 0.35 and 0.55 s, once in each of three taps 0.2 s apart. The
        // taps are over by 0.6 s, so the reading at 0.7 s finds all hidden; the pause ends near
        // 1.1 s and the last reading, at 1.2 s, sees the hand again.
        game.stepSeconds(expected[0] == '1' ? 0.15 : 0.2);
        EXPECT_TRUE(count->isVisible()) << expected;
        EXPECT_EQ(count->getString(), expected);
    }
    game.stepSeconds(0.15);
    EXPECT_FALSE(count->isVisible());
    EXPECT_FALSE(hand->isVisible());
    EXPECT_FALSE(battle->getClickNumToken()->isVisible());
    game.stepSeconds(0.5);
    EXPECT_TRUE(hand->isVisible()) << "the pause ends and the taps begin again";
    battle->hideClickHint();
    EXPECT_FALSE(hand->isVisible());
}

TEST_F(HudTest, HidingThePressHintStopsOnlyItsRipple) {
    // Stands in for the win sequence on the same node the ripple runs on. Its 10 s are far longer
    // than this test, so it can be gone at the end only if something stopped it.
    engine::Action* win = battle->runAction(
        engine::Sequence::create(engine::DelayTime::create(10.f), engine::CallFunc::create([] {})));
    win->setTag(GameScene::kWinSequenceTag);
    battle->showPressHint(engine::Vec2(800.f, 300.f), false);
    EXPECT_EQ(battle->getActionByTag(GameScene::kRippleTag), nullptr);
    // The ripple does not start with the hint but a little later. It has to be seen running here,
    // or its absence after hiding would prove nothing.
    game.stepSeconds(0.35);
    EXPECT_NE(battle->getActionByTag(GameScene::kRippleTag), nullptr);
    // The ripple must be stopped by its tag: stopping all the battle's actions would end the win
    // sequence too.
    battle->hidePressHint();
    EXPECT_FALSE(battle->getHintHand()->isVisible());
    EXPECT_EQ(battle->getActionByTag(GameScene::kRippleTag), nullptr);
    EXPECT_NE(battle->getActionByTag(GameScene::kWinSequenceTag), nullptr) << "the win sequence runs on";
}

TEST_F(HudTest, SkillHintsShowTheIdAfterItsPrefix) {
    // The text after the underscore is shown, and an id without one is shown whole. The long id
    // has 45 + 8 = 53 characters; cut to 49 it keeps the 45 letters, the underscore and bcd.
    struct Case {
        std::string id, shown;
    } cases[] = {
        {"skill_0013", "0013"},
        {"plain", "plain"},
        {std::string(45, 'a') + "_bcdefgh", "bcd"}, // cut to 49 first
    };
    for (const Case& c : cases) {
        SkillInfo skill;
        skill.name = c.id;
        OpInfoStruct op;
        op.opType = 1;
        op.vector = engine::Vec2(40.f, 60.f);
        engine::Node* hint = battle->addSkillHintWithOpInfo2(op, &skill);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getParent(), me);
        // The hint is a child of the fighter, so the vector is an offset from the fighter and the
        // hint moves along with it.
        EXPECT_EQ(hint->getPosition(), op.vector);
        std::string shown;
        for (engine::Node* child : hint->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) shown = label->getString();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(hint->getChildByTag(123)->getColor(), engine::Color3B(0, 255, 0));
    }
    // Hints add up over the calls: the three cases leave three, until they are cleaned together.
    EXPECT_EQ(battle->getSkillHints().size(), 3u);
    battle->cleanSkillHints();
    EXPECT_TRUE(battle->getSkillHints().empty());
}

// The side bars' HP, trailing HP and power widgets.
struct SideBar {
    // A part that is not found, or is of another widget type, stays null, so a test asserts the
    // parts it needs before using them.
    engine::Node* widget = nullptr;
    engine::ui::LoadingBar* front = nullptr;
    engine::ui::LoadingBar* trailing = nullptr;
    engine::Node* particle = nullptr;
    engine::Node* power = nullptr;
    engine::ui::LoadingBar* powerBar = nullptr;
};

SideBar sideBar(GameScene* battle, const char* name) {
    SideBar bar;
    bar.widget = battle->findHudChild(name);
    if (!bar.widget) return bar;
    bar.front = dynamic_cast<engine::ui::LoadingBar*>(battle->findHudChild("hpBar", bar.widget));
    bar.trailing = dynamic_cast<engine::ui::LoadingBar*>(battle->findHudChild("hpBarColor", bar.widget));
    // The spark is a child of the front bar, so it can be looked up only once that bar has been
    // found.
    bar.particle = bar.front ? battle->findHudChild("par", bar.front) : nullptr;
    bar.power = battle->findHudChild("power", bar.widget);
    bar.powerBar = dynamic_cast<engine::ui::LoadingBar*>(battle->findHudChild("bar", bar.widget));
    return bar;
}

TEST_F(HudTest, ThePlayersTrailingHpBarFallsHalfAPointAFrameAndJumpsWhenHpRises) {
    const SideBar left = sideBar(battle, "leftBar");
    ASSERT_TRUE(left.front && left.trailing && left.particle && left.power && left.powerBar);
    const float maxHp = me->getMaxHP();
    game.step();
    EXPECT_TRUE(left.widget->isVisible());
    EXPECT_TRUE(left.power->isVisible());
    EXPECT_FLOAT_EQ(left.front->getPercent(), 100.f);
    EXPECT_FLOAT_EQ(left.trailing->getPercent(), 100.f);

    // A blow to half HP: the front bar drops at once, the trailing bar and its spark half a point a frame.
    me->setCurHP(maxHp * 0.5f);
    // Four frames at half a point each take 2 points off: 100 becomes 98, while the front bar
    // already shows 50.
    game.step(4);
    EXPECT_NEAR(left.front->getPercent(), 50.f, 1e-3);
    EXPECT_NEAR(left.trailing->getPercent(), 98.f, 1e-3);
    EXPECT_EQ(left.trailing->getOpacity(), 100);
    // The spark stands at the end of the trailing bar, not of the front one: at 98 percent that is
    // 0.98 of the width.
    EXPECT_NEAR(left.particle->getPositionX(), 0.98f * left.trailing->getContentSize().width, 1e-2);
    // Drawing the player's bar also writes the fighter's HP into the profile; the calls further
    // down check when that must not happen.
    EXPECT_FLOAT_EQ(profile->getCurrentHP(), maxHp * 0.5f);

    // It stops at the new value, and a rise takes it up at once.
    game.step(100);
    // A hundred frames could take off 50 points and bring 98 down to 48, so a reading of 50 shows
    // that the fall stops at the front bar.
    EXPECT_NEAR(left.trailing->getPercent(), 50.f, 1e-3);
    me->setCurHP(maxHp * 0.8f);
    game.step();
    EXPECT_NEAR(left.trailing->getPercent(), 80.f, 1e-3);
    EXPECT_NEAR(left.front->getPercent(), 80.f, 1e-3);

    // Once the battle is decided the trailing bar keeps up with a loss too.
    battle->setBattleDecided(true);
    // From 80 the trailing bar goes to 20 within this one call, with no frames in between. Power
    // 10 of 40 gives the 25 percent checked below.
    battle->updateTheHpBar("leftBar", maxHp * 0.2f, maxHp, 10.f, 40.f, me, true, false);
    EXPECT_NEAR(left.trailing->getPercent(), 20.f, 1e-3);
    EXPECT_FLOAT_EQ(left.powerBar->getPercent(), 25.f);
    // A hidden bar is left as it was, and so is the profile's HP.
    battle->updateTheHpBar("leftBar", 0.f, maxHp, 10.f, 40.f, me, false, false);
    EXPECT_FALSE(left.widget->isVisible());
    // The call passed 0 HP together with the order to hide. Both the bar and the profile still
    // hold the 20 percent from before, so hiding must come ahead of any writing.
    EXPECT_NEAR(left.front->getPercent(), 20.f, 1e-3);
    EXPECT_FLOAT_EQ(profile->getCurrentHP(), maxHp * 0.2f);
    // The empty bar a duel's entrance draws has no fighter: the profile keeps the fighter's HP.
    battle->updateTheHpBar("leftBar", 0.f, 10.f, 10.f, 10.f, nullptr, true, false);
    // The bar was asked to show, yet without a fighter it stays hidden.
    EXPECT_FALSE(left.widget->isVisible());
    EXPECT_FLOAT_EQ(profile->getCurrentHP(), maxHp * 0.2f);
}

TEST_F(HudTest, TheOpponentsBarFollowsTheTargetFastUnlessItIsABossAndHidesWithoutOne) {
    const SideBar right = sideBar(battle, "rightBar");
    ASSERT_TRUE(right.front && right.trailing && right.particle && right.power && right.powerBar);
    game.step();
    EXPECT_FALSE(right.widget->isVisible()) << "no target";

    MatchstickPlayer* enemy = addFighter(battle, 2, 2500.f);
    // The two rounds share one enemy and one bar. Setting HP back to 100 in the second round lifts
    // the trailing bar at once, so both falls start from 100.
    for (const bool boss : {false, true}) {
        enemy->setisBoss(boss);
        enemy->setCurHP(100.f);
        me->curTarget = enemy;
        game.step();
        ASSERT_TRUE(right.widget->isVisible()) << boss;
        EXPECT_TRUE(right.power->isVisible());
        EXPECT_NEAR(right.trailing->getPercent(), 100.f, 1e-3);
        enemy->setCurHP(60.f);
        // Set again before the frames run, so the bar follows this enemy even if the fighter's
        // target changed during the frame before.
        me->curTarget = enemy;
        game.step(3);
        EXPECT_NEAR(right.front->getPercent(), 60.f, 1e-3) << boss;
        // Three frames at 2 points each bring an ordinary opponent to 94; a boss falls at the
        // player's half point a frame, to 98.5.
        EXPECT_NEAR(right.trailing->getPercent(), boss ? 98.5f : 94.f, 1e-3) << boss;
        // The opponent's bar empties toward the right: its spark stands at the left end of what is left.
        EXPECT_NEAR(right.particle->getPositionX(),
                    (1.f - right.trailing->getPercent() / 100.f) * right.trailing->getContentSize().width,
                    1e-2);
    }
    // The player's fighter stays on the left bar.
    EXPECT_NEAR(sideBar(battle, "leftBar").front->getPercent(), 100.f, 1e-3);
}

TEST_F(HudTest, FellowBarsShowEachLivingFellowsHpAndPowerAndHideTheFallen) {
    // A HUD with three fellow holders, each holding its HP bar in a frame, and three power bars.
    engine::Node* hud = battle->getHudRoot();
    ASSERT_NE(hud, nullptr);
    std::vector<engine::ui::LoadingBar*> hpBars, powerBars;
    std::vector<engine::Node*> holders;
    // The holders get no name and only the bars are handed over below, so the battle has to reach
    // a holder through its bars: two levels up from the HP bar. Starting hidden, a holder seen
    // later was shown by the battle.
    for (int i = 0; i < 3; ++i) {
        engine::Node* holder = engine::Node::create();
        engine::Node* frame = engine::Node::create();
        auto* bar = engine::ui::LoadingBar::create("playerinfobar/hpbar.png", 100.f);
        auto* power = engine::ui::LoadingBar::create("playerinfobar/power.png", 100.f);
        frame->addChild(bar);
        holder->addChild(frame);
        holder->addChild(power);
        holder->setVisible(false);
        hud->addChild(holder);
        holders.push_back(holder);
        hpBars.push_back(bar);
        powerBars.push_back(power);
    }
    // The position in these lists is what ties a bar to a fellow: bar 0 belongs to fellow 0, and
    // so on.
    battle->setFellowBars(hpBars, powerBars);
    MatchstickPlayer* enemy = addFighter(battle, me->teamId + 1, 2500.f);
    for (int i = 0; i < 3; ++i)
        battle->addOneFellowForMainRole(true, false);
    const std::vector<MatchstickPlayer*> fellows = battle->getFellowsArrayForMainRole();
    ASSERT_EQ(fellows.size(), 3u);
    // The enemy is in the same battle but of another team, and must not take up a fellow's bar.
    ASSERT_EQ(std::count(fellows.begin(), fellows.end(), enemy), 0);

    // Full of fight, spent and recovering, by the fellow's own stamina marks.
    const char* images[] = {"playerinfobar/power.png", "playerinfobar/power3.png",
                            "playerinfobar/power2.png"};
    for (int i = 0; i < 3; ++i) {
        BattleRoleInfo* record = fellows[i]->getRoleInfo();
        ASSERT_NE(record, nullptr);
        const float recovery = record->offensiveStateStartStamina,
                    exhaustion = record->offensiveStateEndStamina;
        ASSERT_LT(exhaustion, recovery);
        // One value for each band: above the recovery mark, below the exhaustion mark and halfway
        // between. With marks of 20 and 60 and enough maximum stamina, these would be 70, 10 and
        // 40. The order of the marks is asserted first, since the bands overlap without it.
        const float stamina[] = {std::min(record->maxStamina, recovery + 10.f), exhaustion / 2.f,
                                 (recovery + exhaustion) / 2.f};
        record->stamina = stamina[i];
        // The HP shares are 90, 70 and 50 percent, all different, so a bar showing another
        // fellow's HP fails the check.
        fellows[i]->setCurHP(fellows[i]->getMaxHP() * (0.9f - 0.2f * i));
    }
    game.step();
    for (int i = 0; i < 3; ++i) {
        BattleRoleInfo* record = fellows[i]->getRoleInfo();
        EXPECT_TRUE(holders[i]->isVisible()) << i;
        // Compared with the fellow's HP after the frame, not with the value set above, since the
        // frame may itself change HP or stamina.
        EXPECT_NEAR(hpBars[i]->getPercent(), 100.f * fellows[i]->getCurHP() / fellows[i]->getMaxHP(), 1e-3)
            << i;
        EXPECT_NEAR(powerBars[i]->getPercent(), 100.f * record->stamina / record->maxStamina, 1e-3) << i;
        EXPECT_EQ(powerBars[i]->getTextureFile(), images[i]) << i;
    }

    // A fellow about to die keeps its place in the row: its holder goes, the others stay on their bars.
    fellows[1]->setToBeDead(true);
    game.step();
    EXPECT_FALSE(holders[1]->isVisible());
    // The bar is emptied as well as hidden, so it keeps no old HP.
    EXPECT_FLOAT_EQ(hpBars[1]->getPercent(), 0.f);
    EXPECT_TRUE(holders[0]->isVisible());
    EXPECT_TRUE(holders[2]->isVisible());
    // The third fellow is still read from the third bar: had the fallen one been dropped from the
    // row, this fellow would have moved up to bar 1.
    EXPECT_NEAR(hpBars[2]->getPercent(), 100.f * fellows[2]->getCurHP() / fellows[2]->getMaxHP(), 1e-3);
}

} // namespace
} // namespace battle_test
