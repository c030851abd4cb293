// The developer panel driven through its buttons, and the rating dialog asked once per app version.
#include <string>

#include "HubFixture.h"
#include "battle/GameScene.h"
#include "engine/ui/TextBMFont.h"
#include "hub/DebugView.h"
#include "hub/RateView.h"
#include "records/SkillBookInfo.h"

namespace hub_test {
namespace {

class DebugViewTest : public HubFixture {
protected:
    // The panel becomes the hub's sibling, at order 1000 to lie above it. A failed creation
    // returns null for the caller to assert on.
    DebugView* openPanel(MainScene* hub) {
        DebugView* panel = DebugView::create();
        if (panel) hub->getParent()->addChild(panel, 1000);
        return panel;
    }
    // The buttons are looked up as "Btn0", "Btn1" and so on under the panel's last child.
    void press(DebugView* panel, int i) {
        tapNode(support::EngineHarness::find("Btn" + std::to_string(i), panel->getChildren().back()));
    }
};

TEST_F(DebugViewTest, GoldAndLevelButtonsChangeTheProfileSaveAndRefreshTheHub) {
    profile->gold = 5;
    MainScene* hub = openHub();
    DebugView* panel = openPanel(hub);
    ASSERT_NE(panel, nullptr);
    press(panel, 7);
    EXPECT_EQ(profile->gold, 10005);
    // Time for the hub's gold label to roll from 5 to 10005.
    game.stepSeconds(2.0);
    EXPECT_EQ(hub->getGoldLabel()->getString(), "10005");

    for (int level : {5, 10, 15}) {
        press(panel, 8);
        EXPECT_EQ(profile->getLevel(), level);
    }
    press(panel, 9);
    EXPECT_EQ(profile->getLevel(), 50);
    press(panel, 10);
    EXPECT_EQ(profile->getLevel(), 51);
    // Level 51 is the end of the range: one more press wraps round to 1.
    press(panel, 10);
    EXPECT_EQ(profile->getLevel(), 1);
    EXPECT_EQ(rootChild<engine::ui::TextBMFont>(hub, "playerinfo/levelLabel")->getString(), "1");
}

TEST_F(DebugViewTest, ContentButtonsGrantTestContentAndTheFirstHidesThePanel) {
    MainScene* hub = openHub();
    DebugView* panel = openPanel(hub);
    ASSERT_NE(panel, nullptr);
    const std::size_t books = profile->skillBookInfoMap.size();
    const std::size_t items = profile->gameItemInfoMap.size();
    press(panel, 1);
    EXPECT_GT(profile->skillBookInfoMap.size(), books);
    press(panel, 2);
    EXPECT_GT(profile->gameItemInfoMap.size(), items);
    // Cleared first, so that the unlock value of 1 read below is owed to the press.
    profile->battleMapUnlockSwitch = false;
    press(panel, 5);
    EXPECT_EQ(profile->getBattleMapUnlockValue("any"), 1);
    // Pressed last, because it hides the panel the other presses need.
    press(panel, 0);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(DebugViewTest, TheLastButtonStartsTheTutorialBattle) {
    MainScene* hub = openHub();
    DebugView* panel = openPanel(hub);
    ASSERT_NE(panel, nullptr);
    press(panel, 11);
    // The battle scene does not have to appear in the same frame; the wait is limited to 600 so a
    // failure cannot hang the run.
    EXPECT_TRUE(game.stepUntil([] { return GameScene::getCurrent() != nullptr; }, 600));
}

class RateViewTest : public HubFixture {
protected:
    // Looks at direct children and returns null when there is no dialog, which the test reads as
    // "not asked".
    static RateView* dialogOn(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren())
            if (auto* dialog = dynamic_cast<RateView*>(child)) return dialog;
        return nullptr;
    }
    void tapIn(RateView* dialog, const char* name) {
        engine::Node* root = nullptr;
        // The layout root has no known name here, so it is recognised as the child that holds the
        // wanted button.
        for (engine::Node* child : dialog->getChildren())
            if (child->getChildByName(name)) root = child;
        ASSERT_NE(root, nullptr) << name;
        tapNode(root->getChildByName(name));
    }
    void setVersion(const char* version) {
        // Starts from the current answers, so the version changes and the language and device
        // ratio stay as booted.
        bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
        answers.verName = version;
        bridge::JavaStandIn::instance().setAnswers(answers);
    }
};

TEST_F(RateViewTest, ClosingAsksAgainAndRatingSilencesTheVersionUntilANewOne) {
    setVersion("1.0");
    MainScene* hub = openHub();
    RateView::show(hub, false);
    RateView* dialog = dialogOn(hub);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 251);
    tapIn(dialog, "btn_close");
    EXPECT_EQ(dialogOn(hub), nullptr);

    // Closing left the version unrated, so the same call must ask again.
    RateView::show(hub, false);
    dialog = dialogOn(hub);
    ASSERT_NE(dialog, nullptr);
    tapIn(dialog, "btn_rate");
    EXPECT_EQ(dialogOn(hub), nullptr);
    EXPECT_EQ(bridge::JavaStandIn::instance().callCount("gotoGoogleplayStore"), 1u);
    // The version is part of the key: "1.0" is marked as rated, while "1.1" below has no mark and
    // brings the dialog back.
    EXPECT_TRUE(store()->getBoolForKey("__hasRatedThisApp__1.0", false));

    RateView::show(hub, false);
    EXPECT_EQ(dialogOn(hub), nullptr);
    setVersion("1.1");
    RateView::show(hub, false);
    EXPECT_NE(dialogOn(hub), nullptr);
}

} // namespace
} // namespace hub_test
