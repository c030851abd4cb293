// The hub layer: its gold label, kungfu badge, menu states, head-click guards, the map's place and scale,
// and the registration of the live hub.
#include <string>

#include "HubFixture.h"
#include "engine/GLProgramState.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/ClickHeadView.h"
#include "records/SkillBookInfo.h"
#include "screens/KungfuLayer.h"
#include "screens/PersonalLayer.h"
#include "screens/SettingLayer.h"
#include "screens/helpLayer.h"

namespace hub_test {
namespace {

using engine::ui::Button;

class MainSceneTest : public HubFixture {};

// 99999 is the last amount spelled out. From 100000 on the text stays "99999+", whatever the gold,
// and the scale drops from 0.6 to 0.54, nine tenths of it.
TEST_F(MainSceneTest, GoldLabelShowsTheNumberBelowTheLimitAndAnOverflowMarkAtIt) {
    struct Case {
        int gold;
        const char* text;
        float scale;
    };
    for (const Case& c : {Case{0, "0", 0.6f}, Case{99999, "99999", 0.6f}, Case{100000, "99999+", 0.54f},
                          Case{999998, "99999+", 0.54f}}) {
        // The gold is set before each hub is opened, so the label is checked as the arrival fills
        // it in.
        profile->gold = c.gold;
        MainScene* hub = openHub();
        ASSERT_NE(hub->getGoldLabel(), nullptr);
        EXPECT_EQ(hub->getGoldLabel()->getString(), c.text) << c.gold;
        EXPECT_FLOAT_EQ(hub->getGoldLabel()->getScale(), c.scale) << c.gold;
    }
}

// A new player is level 1 with no experience and full HP; at full HP the time text next to the bar
// stays hidden.
TEST_F(MainSceneTest, PlayerBarShowsLevelExperienceAndAFullHPBarForANewPlayer) {
    MainScene* hub = openHub();
    EXPECT_FLOAT_EQ(rootChild<engine::ui::LoadingBar>(hub, "playerinfo/hpbar")->getPercent(), 100.f);
    EXPECT_EQ(rootChild<engine::ui::TextBMFont>(hub, "playerinfo/levelLabel")->getString(), "1");
    EXPECT_FLOAT_EQ(rootChild<engine::ui::LoadingBar>(hub, "playerinfo/expbar")->getPercent(), 0.f);
    EXPECT_FALSE(rootChild<engine::ui::TextBMFont>(hub, "playerinfo/timeTxt")->isVisible());
    EXPECT_NE(hub->getAvatarIcon()->getGLProgramState(), nullptr);
}

TEST_F(MainSceneTest, KungfuBadgeCountsNewlyCollectedFragments) {
    MainScene* hub = openHub();
    EXPECT_FALSE(rootChild(hub, "btn_kungfu/numbBack")->isVisible());
    EXPECT_EQ(hub->getBadgeKungfuButton(), nullptr);

    // addSkillBook() can return null, and a null must not enter newChipArray. The size check below
    // makes sure that both fragments were really added.
    for (const char* id : {"whole_book_0002_1", "whole_book_0002_2"})
        if (SkillBookInfo* fragment = profile->addSkillBook(id, false, false))
            profile->newChipArray.push_back(fragment);
    ASSERT_EQ(profile->newChipArray.size(), 2u);
    // A fresh hub is opened because the badge is checked as an arrival sets it: hidden and without
    // a button before, showing the number of new fragments now.
    hub = openHub();
    EXPECT_TRUE(rootChild(hub, "btn_kungfu/numbBack")->isVisible());
    EXPECT_EQ(rootChild<engine::ui::Text>(hub, "btn_kungfu/numbBack/Text_2")->getString(), "2");
    EXPECT_EQ(hub->getBadgeKungfuButton(), rootChild(hub, "btn_kungfu"));
}

TEST_F(MainSceneTest, ButtonsAreLocalisedAndRepositioned) {
    MainScene* hub = openHub();
    auto* shop = rootChild<Button>(hub, "btn_shop");
    auto* kungfu = rootChild<Button>(hub, "btn_kungfu");
    auto* help = rootChild<Button>(hub, "btn_help");
    // The kungfu button takes the shop's place, the shop the help button's, and help is hidden.
    EXPECT_EQ(shop->getPosition(), help->getPosition());
    EXPECT_EQ(kungfu->getPosition(), engine::Vec2(1900.f, 140.f));
    EXPECT_FALSE(help->isVisible());
    auto* txt = rootChild<engine::ui::Text>(hub, "btn_shop/txt");
    EXPECT_FLOAT_EQ(txt->getFontSize(), 40.f);
    EXPECT_EQ(txt->getString(), "商店");
}

// Every "btn" button of the root: enabled at 255, except `pressed` disabled at 125.
void expectMenu(MainScene* hub, const std::string& pressed) {
    // Looks at the root's direct children only; nested buttons are not checked.
    for (engine::Node* child : hub->getRootNode()->getChildren()) {
        auto* button = dynamic_cast<Button*>(child);
        if (!button) continue;
        // An empty `pressed` stands for a menu at rest, where each named button must be enabled
        // and opaque. A name that no button bears gives the same expectation, so a misspelt one
        // shows up as a failure on the dimmed button.
        const bool isPressed = button->getName() == pressed;
        EXPECT_EQ(button->isEnabled(), !isPressed) << button->getName();
        EXPECT_EQ(button->getOpacity(), isPressed ? 125 : 255) << button->getName();
    }
}

TEST_F(MainSceneTest, OpeningFromTheMenuReplacesTheOpenPopUpAndClosingRestoresTheHub) {
    // The head opens its refill only below full HP, so HP has to be lowered before the tap.
    setMissingHP(10);
    MainScene* hub = openHub();
    tapHead(hub);
    ASSERT_NE(hub->getTempLayer(), nullptr);
    // The refill is a child of the hub itself, while the menu's pop-ups are found on the map
    // layer.
    ASSERT_NE(hub->getChildByName(MainScene::kPopupName), nullptr);
    EXPECT_EQ(bridge::JavaStandIn::instance().calls().back(),
              (bridge::JavaCall{"showAdmobBanner", {"false"}}));

    // This only prepares for a menu pop-up: it removes the open one, locks the map's scrolling and
    // dims the given button. No shop is opened, so the temp layer is empty afterwards.
    hub->setClickEnable("btn_shop");
    game.step();
    EXPECT_EQ(hub->getChildByName(MainScene::kPopupName), nullptr);
    EXPECT_EQ(hub->getTempLayer(), nullptr);
    EXPECT_FALSE(hub->getRootScroll()->isEnabled());
    expectMenu(hub, "btn_shop");
    // The centred card is covered while a pop-up is open.
    EXPECT_EQ(cardChild(hub, 0, "backCover")->getOpacity(), 255);

    // Undoes each of these in turn: scrolling, menu, card cover and banner.
    hub->closeButton();
    EXPECT_TRUE(hub->getRootScroll()->isEnabled());
    expectMenu(hub, "");
    EXPECT_EQ(cardChild(hub, 0, "backCover")->getOpacity(), 0);
    EXPECT_EQ(bridge::JavaStandIn::instance().calls().back(),
              (bridge::JavaCall{"showAdmobBanner", {"true"}}));
}

TEST_F(MainSceneTest, SettingsAndPlayerRowsOpenTheirScreensAsThePopUp) {
    MainScene* hub = openHub();
    tapNode(rootChild(hub, "btn_setting"));
    game.step();
    EXPECT_NE(dynamic_cast<SettingLayer*>(hub->getTempLayer()), nullptr);
    EXPECT_EQ(hub->getTempLayer()->getParent(), hub->getMapLayer());
    expectMenu(hub, "btn_setting");
    // Called directly instead of tapped, so the switch does not depend on whether the settings
    // screen lies over the button.
    hub->menuClicked(rootChild(hub, "btn_personal")); // the open pop-up gives way
    game.step();
    EXPECT_NE(dynamic_cast<PersonalLayer*>(hub->getTempLayer()), nullptr);
    // Counts pop-ups by name on the map layer: exactly one means that the settings screen was
    // taken off, not just left under the player screen.
    int popups = 0;
    for (engine::Node* child : hub->getMapLayer()->getChildren())
        popups += child->getName() == MainScene::kPopupName ? 1 : 0;
    EXPECT_EQ(popups, 1);
    expectMenu(hub, "btn_personal");
}

TEST_F(MainSceneTest, KungfuAndHelpRowsOpenTheirScreensAsThePopUp) {
    MainScene* hub = openHub();
    tapNode(rootChild(hub, "btn_kungfu"));
    game.step();
    auto* kungfu = dynamic_cast<KungfuLayer*>(hub->getTempLayer());
    ASSERT_NE(kungfu, nullptr);
    EXPECT_EQ(kungfu->getName(), MainScene::kPopupName);
    EXPECT_FALSE(rootChild(hub, "btn_kungfu/numbBack")->isVisible());
    expectMenu(hub, "btn_kungfu");
    tapNode(support::EngineHarness::find("btn_close", kungfu->getRootNode()));
    // The close button needs a moment before the pop-up is gone, so time is stepped before the hub
    // is checked.
    game.stepSeconds(0.2);
    EXPECT_EQ(hub->getTempLayer(), nullptr);

    // The help button is hidden on the hub; its row still opens the help page.
    hub->menuClicked(rootChild(hub, "btn_help"));
    game.step();
    auto* help = dynamic_cast<helpLayer*>(hub->getTempLayer());
    ASSERT_NE(help, nullptr);
    // With no book chosen by the player, the help page holds whole_book_0001.
    EXPECT_EQ(help->getSkillBook()->id, "whole_book_0001");
    expectMenu(hub, "btn_help");
    tapNode(support::EngineHarness::find("btn_close", help->getRootNode()));
    game.stepSeconds(0.2);
    EXPECT_EQ(hub->getTempLayer(), nullptr);
    expectMenu(hub, "");
}

TEST_F(MainSceneTest, HeadClickOpensTheRefillOnlyBelowFullHPAndWithNothingOpen) {
    MainScene* hub = openHub();
    tapHead(hub); // full HP
    EXPECT_EQ(hub->getTempLayer(), nullptr);

    // HP changes while the hub is open, and the later tap on this same hub opens the refill: the
    // head looks at the HP when it is tapped.
    setMissingHP(50);
    // A menu pop-up is open (on the map layer, leaving the head uncovered): the head does nothing.
    engine::Layer* menuPopUp = engine::Layer::create();
    hub->getMapLayer()->addChild(menuPopUp);
    // Both steps are needed: the child puts the layer on the map, and the temp layer is what tells
    // the hub that a pop-up is open.
    hub->setTempLayer(menuPopUp);
    tapHead(hub);
    EXPECT_EQ(hub->getTempLayer(), menuPopUp);
    EXPECT_EQ(hub->getChildByName(MainScene::kPopupName), nullptr);

    // HP stays as it was, so the open pop-up is the only thing that held the refill back.
    hub->closeButton();
    tapHead(hub);
    EXPECT_NE(dynamic_cast<ClickHeadView*>(hub->getTempLayer()), nullptr);
}

TEST_F(MainSceneTest, KungfuButtonDimsByItsTag) {
    MainScene* hub = openHub();
    hub->setBtn_kungfu(true);
    EXPECT_EQ(rootChild(hub, "btn_kungfu")->getOpacity(), 125);
    hub->setBtn_kungfu(false);
    EXPECT_EQ(rootChild(hub, "btn_kungfu")->getOpacity(), 255);
}

TEST_F(MainSceneTest, MapIsCentredAndScaledByTheDesignHeight) {
    struct Case {
        float ratio;
        float height;
    };
    // The ratio is height over width with a design width of 2208. At a height of 1100 the map's
    // scale is 1100 / 1242, about 0.886, and its centre lies at (1104, 550). Above 1242 the
    // expected scale would stop at 1.
    for (const Case& c : {Case{1242.f / 2208.f, 1242.f}, Case{1100.f / 2208.f, 1100.f}}) {
        setDevice(c.ratio);
        MainScene* hub = openHub();
        MapLayer* map = hub->getMapLayer();
        ASSERT_NE(map, nullptr);
        EXPECT_NEAR(map->getScale(), std::min(1.f, c.height / 1242.f), 1e-5f) << c.height;
        EXPECT_NEAR(map->getPositionX(), 1104.f, 1e-3f);
        EXPECT_NEAR(map->getPositionY(), c.height / 2.f, 1e-3f);
        EXPECT_EQ(hub->getRootScroll(), map->getlevelNode());
        // The top row follows the top of the screen.
        const float dy = c.height - 1242.f;
        // For 1100, dy is -142, so the settings and gold buttons move from 1170 to 1028 and the
        // player bar from 1050 to 908. The lottery button does not follow and stays at 880.
        EXPECT_NEAR(rootChild(hub, "btn_setting")->getPositionY(), 1170.f + dy, 1e-3f);
        EXPECT_NEAR(rootChild(hub, "btn_gold")->getPositionY(), 1170.f + dy, 1e-3f);
        EXPECT_NEAR(rootChild(hub, "playerinfo")->getPositionY(), 1050.f + dy, 1e-3f);
        EXPECT_NEAR(rootChild(hub, "btn_lottery")->getPositionY(), 880.f, 1e-3f);
    }
}

TEST_F(MainSceneTest, ANewHubStaysReachableAfterTheOldOneIsDestroyed) {
    MainScene* old = openHub();
    engine::Scene* next = MainScene::createScene();
    // Both hubs exist here, and the newer one is already the current one before its scene runs.
    MainScene* fresh = MainScene::currentScene();
    ASSERT_NE(fresh, old);
    engine::Director::getInstance()->replaceScene(next);
    // Frames are needed for the director to switch scenes and let go of the old hub. `old` must
    // not be used after this.
    game.step(2);
    // The old hub's destruction cleared the registration; the new one is found under the running scene.
    EXPECT_EQ(MainScene::currentScene(), fresh);
    EXPECT_EQ(fresh->getName(), "MainScene");

    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    game.step(2);
    // With an empty scene running and the last hub gone, the lookup must give null and not a
    // pointer to the destroyed hub.
    EXPECT_EQ(MainScene::currentScene(), nullptr);
}

} // namespace
} // namespace hub_test
