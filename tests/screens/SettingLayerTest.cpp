// The settings screen through the hub: the switches' first display and presses, the language flag from the
// device language and from the picker, the props page; the introduction and the restart dialog on the hub;
// and the account-binding reply step driven directly.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <json/json.h>

#include "core/SoundManager.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hub/HubFixture.h"
#include "screens/SettingLayer.h"

namespace hub_test {
namespace {

using engine::ui::Button;
using engine::ui::Text;

// The count runs over the whole audio record and is not reset here, so a test takes it before an
// action and compares the difference.
std::size_t effectsPlayed() {
    return engine::AudioEngine::getInstance()->countOf(engine::AudioEvent::Action::PlayEffect);
}

// For a button this is the normal-state picture. A null node or a node of another kind gives "",
// because dynamic_cast on null yields null, so a missing part fails the comparison instead of
// crashing the test.
std::string textureOf(engine::Node* node) {
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(node)) return image->getTextureFile();
    if (auto* button = dynamic_cast<Button*>(node)) return button->getNormalFile();
    return "";
}

// Opens the settings screen the way a player does, through the hub's own button, and keeps the hub
// so that a test can close the screen and open it again on the same hub.
class SettingLayerTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        // The flag index and the mark that the device language was already read are static, so
        // they outlive both the screen and the test. Without this reset a test would inherit the
        // flag an earlier one picked.
        SettingLayer::sLanguageType = 0;
        SettingLayer::sLanguageChecked = false;
        engine::Application::setCurrentLanguageCode("en");
    }
    SettingLayer* openScreen(MainScene* opened) {
        // The hub holds the opened screen as its temporary layer after one frame. The cast gives
        // null when nothing opened or when another kind of layer did, so callers check the result.
        tapNode(rootChild(opened, "btn_setting"));
        game.step();
        return dynamic_cast<SettingLayer*>(opened->getTempLayer());
    }
    static engine::Node* part(SettingLayer* screen, const char* name) {
        return screen->getRootNode()->getChildByName(name);
    }
    // A hub with its settings screen open.
    SettingLayer* open() {
        // Stored before the screen is opened, since tests reach the hub through this field
        // afterwards. The check below is an EXPECT because ASSERT macros return without a value
        // and cannot be used in a function that returns a pointer; each test repeats it as an
        // ASSERT.
        hub = openHub();
        SettingLayer* screen = openScreen(hub);
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    MainScene* hub = nullptr;
};

TEST_F(SettingLayerTest, TheSwitchesShowTheirStateFirstAndAPressSoundsBeforeItSwitches) {
    SoundManager* sound = SoundManager::sharedManager();
    // The two switches start in opposite states, so a screen that mixed them up or always showed
    // the same picture would fail.
    sound->setBGMEnable(false);
    sound->setEffectEnable(true);
    // Taken before the screen opens, because opening it presses the hub button, which itself
    // sounds once: hence before + 1 below.
    const std::size_t before = effectsPlayed();
    SettingLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // A switch that is off shows its "_ed" picture and a visible "close" child; one that is on
    // shows the plain picture with that child hidden.
    EXPECT_EQ(textureOf(part(screen, "btn_m")), "res/clickPage/setting/music_ed.png");
    EXPECT_TRUE(part(screen, "btn_m")->getChildByName("close")->isVisible());
    EXPECT_EQ(textureOf(part(screen, "btn_s")), "res/clickPage/setting/sound.png");
    EXPECT_FALSE(part(screen, "btn_s")->getChildByName("close")->isVisible());
    EXPECT_FALSE(sound->getBGMEnable()) << "the first display changes nothing";
    EXPECT_EQ(effectsPlayed(), before + 1) << "only the hub button's own press sounded";

    tapNode(part(screen, "btn_s")); // effects on: heard, then off
    EXPECT_EQ(effectsPlayed(), before + 2);
    EXPECT_FALSE(sound->getEffectEnable());
    EXPECT_EQ(textureOf(part(screen, "btn_s")), "res/clickPage/setting/sound_ed.png");
    tapNode(part(screen, "btn_s")); // effects off: asked for while still off, so silent; then on
    EXPECT_EQ(effectsPlayed(), before + 2);
    EXPECT_TRUE(sound->getEffectEnable());
    tapNode(part(screen, "btn_m"));
    EXPECT_TRUE(sound->getBGMEnable());
    EXPECT_EQ(textureOf(part(screen, "btn_m")), "res/clickPage/setting/music.png");
    EXPECT_FALSE(part(screen, "btn_m")->getChildByName("close")->isVisible());
}

TEST_F(SettingLayerTest, DeviceLanguagesChooseTheirFlags) {
    // Codes 0 to 8 each have a flag of their own. The value -1 means that no flag is chosen, which
    // differs from the fallback: "sv" and the empty code are unlisted and get 1, the same flag as
    // "en".
    const std::pair<const char*, int> table[] = {{"es", 0},  {"en", 1},  {"it", 2}, {"ja", 3}, {"ko", 4},
                                                 {"pt", 5},  {"fr", 6},  {"de", 7}, {"zh", 8}, {"nl", -1},
                                                 {"ru", -1}, {"be", -1}, {"sv", 1}, {"", 1}};
    for (const auto& [code, flag] : table)
        EXPECT_EQ(SettingLayer::flagForLanguage(code), flag) << code;

    // A Dutch device keeps the layout's flag and index 0; later openings show flag 0.
    engine::Application::setCurrentLanguageCode("nl");
    SettingLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // The code "nl" gives -1, so neither the picture nor the index is written: flag1 here comes
    // from the layout, while the index is still the 0 from SetUp.
    EXPECT_EQ(textureOf(screen->getFlagImage()), "clickPage/setting/flag/flag1.png");
    EXPECT_EQ(SettingLayer::sLanguageType, 0);
    // The mark is set even though no flag was chosen. The next opening therefore no longer asks
    // the device and draws the stored index, which is why the same Dutch device then shows flag0.
    EXPECT_TRUE(SettingLayer::sLanguageChecked);
    tapNode(part(screen, "btn_close"));
    // Closing takes a moment; the hub must have let go of the old screen before its button is
    // pressed again.
    game.stepSeconds(0.2);
    screen = openScreen(hub);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(textureOf(screen->getFlagImage()), "clickPage/setting/flag/flag0.png");

    // An unlisted language on a first opening shows the English flag.
    SettingLayer::sLanguageChecked = false;
    // With the mark cleared, languageFlag() reads the device code again on a screen that is
    // already open: "sv" gives 1, so flag1 is drawn and 1 is stored.
    engine::Application::setCurrentLanguageCode("sv");
    screen->languageFlag();
    EXPECT_EQ(textureOf(screen->getFlagImage()), "clickPage/setting/flag/flag1.png");
    EXPECT_EQ(SettingLayer::sLanguageType, 1);
}

TEST_F(SettingLayerTest, ThePickersNinthCellShowsItsFlagAndIsMarkedNextTime) {
    SettingLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    const std::string before = part(screen, "label_1")->getName() == "label_1"
                                   ? dynamic_cast<Text*>(part(screen, "label_1"))->getString()
                                   : "";
    tapNode(part(screen, "layout_l"));
    engine::Node* picker = screen->getLanguageNode();
    ASSERT_NE(picker, nullptr);
    engine::Node* bg = picker->getChildByName("bg");
    // The child's index is also the flag's index, so the picker's content must hold exactly these
    // ten children, 0 to 9, for the lookups below to mean what they say.
    ASSERT_EQ(bg->getChildrenCount(), 10u);
    engine::Node* cell9 = bg->getChildren().at(9);
    // Index 9 fits rows of five: column 9 % 5 = 4 and row 9 / 5 = 1, so x = 4 * 202 + 157 = 965
    // and y = 493 - 230 = 263.
    EXPECT_EQ(cell9->getPosition(), engine::Vec2(4 * 202 + 157, 493 - 230));
    EXPECT_EQ(dynamic_cast<Text*>(cell9->getChildByName("img")->getChildByName("txt"))->getString(), "語言");
    tapNode(cell9);
    game.step();
    EXPECT_EQ(screen->getRootNode()->getChildByName("language"), nullptr) << "the picker closes";
    EXPECT_EQ(textureOf(screen->getFlagImage()), "clickPage/setting/flag/flag9.png");
    // None of the device codes tested above leads to 9, so this value can only have come from the
    // pick.
    EXPECT_EQ(SettingLayer::sLanguageType, 9);
    EXPECT_EQ(dynamic_cast<Text*>(part(screen, "label_1"))->getString(), before) << "texts keep the edition";

    tapNode(part(screen, "layout_l"));
    // The first picker is gone after the pick, so its content node has to be fetched again from
    // the new one.
    bg = screen->getLanguageNode()->getChildByName("bg");
    // The picture labelBg.png marks the cell of the current index; the other cells keep label.png,
    // checked here on cell 1.
    EXPECT_EQ(textureOf(bg->getChildren().at(9)->getChildByName("img")), "clickPage/setting/labelBg.png");
    EXPECT_EQ(textureOf(bg->getChildren().at(1)->getChildByName("img")), "clickPage/setting/label.png");
    // A tap on the picker's backdrop, off its cells, closes it.
    const engine::Vec2 corner =
        screen->getLanguageNode()->getChildByName("Panel_2")->convertToWorldSpace({10.f, 10.f});
    game.tap(corner.x, corner.y);
    game.step();
    EXPECT_EQ(screen->getRootNode()->getChildByName("language"), nullptr);
}

TEST_F(SettingLayerTest, ThePropsPageHidesTheCloseButtonUntilItCloses) {
    SettingLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    tapNode(part(screen, "btn_p"));
    ASSERT_NE(screen->getPropsNode(), nullptr);
    EXPECT_FALSE(part(screen, "btn_close")->isVisible());
    tapNode(screen->getPropsNode()->getChildByName("btn_txt"));
    EXPECT_EQ(screen->getPropsNode(), nullptr);
    EXPECT_TRUE(part(screen, "btn_close")->isVisible());
    tapNode(part(screen, "btn_close"));
    game.stepSeconds(0.2);
    // Both traces of the screen have to go: the hub's pointer to it and the popup node under the
    // map layer.
    EXPECT_EQ(hub->getTempLayer(), nullptr);
    EXPECT_EQ(hub->getMapLayer()->getChildByName(MainScene::kPopupName), nullptr);
}

TEST_F(SettingLayerTest, TheIntroductionClosesOnTheFifthPressAndStartsOverWhenReopened) {
    SettingLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    tapNode(part(screen, "label_2"));
    engine::Node* intro = screen->getIntroduceNode();
    ASSERT_NE(intro, nullptr);
    // The introduction hangs on the hub and not on the settings screen, so removing the screen
    // does not remove it.
    EXPECT_EQ(intro->getParent(), hub);
    EXPECT_EQ(intro->getLocalZOrder(), SettingLayer::kDialogZ);
    auto* next = intro->getChildByName<Button*>("btn");
    tapNode(next);
    tapNode(next);
    // The counter belongs to the screen and not to the dialog, so closing early has to put it back
    // to 0; otherwise the next introduction would begin at 2 and end three presses later.
    EXPECT_EQ(screen->getPageCounter(), 2);
    tapNode(intro->getChildByName("btn_close"));
    EXPECT_EQ(screen->getIntroduceNode(), nullptr);
    EXPECT_EQ(screen->getPageCounter(), 0);

    tapNode(part(screen, "label_2"));
    intro = screen->getIntroduceNode();
    ASSERT_NE(intro, nullptr);
    next = intro->getChildByName<Button*>("btn");
    engine::Node* strip = intro->getChildByName("view")->getChildByName("page1");
    // Each press slides the strip one step to the left, and the quarter second lets the slide
    // finish before the position is read. After press 3, for example, x is -3 * kStripStep. The
    // fifth press closes the dialog instead of sliding.
    for (int press = 1; press <= 4; ++press) {
        tapNode(next);
        game.stepSeconds(0.25);
        EXPECT_FLOAT_EQ(strip->getPositionX(), -SettingLayer::kStripStep * press) << press;
    }
    // The fourth press reaches the last page, so the button's text and the background change to
    // announce that the next press finishes.
    EXPECT_EQ(next->getChildByName<Text*>("txt")->getString(), "完成");
    EXPECT_EQ(textureOf(intro->getChildByName("view")->getChildByName("bg")), "clickPage/setting/bgint2.png");
    tapNode(next);
    game.step();
    EXPECT_EQ(screen->getIntroduceNode(), nullptr);
    EXPECT_EQ(hub->getChildByName("introduce"), nullptr);
    EXPECT_EQ(screen->getPageCounter(), 0);
}

TEST_F(SettingLayerTest, AnIntroductionOutlivingItsScreenStillCloses) {
    SettingLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    tapNode(part(screen, "label_2"));
    // The weak reference does not keep the node alive and turns null once it is freed, which lets
    // the last check ask about a node that should no longer exist.
    engine::WeakRef<engine::Node> intro(screen->getIntroduceNode());
    // The screen goes while its introduction stays up. The button then has no page counter to work
    // with, and a single press closes the dialog where it would normally take five.
    screen->removeFromParentAndCleanup(true);
    hub->closeButton();
    game.step();
    ASSERT_NE(intro.get(), nullptr);
    tapNode(intro.get()->getChildByName("btn"));
    game.step();
    EXPECT_EQ(intro.get(), nullptr);
}

TEST_F(SettingLayerTest, TheRestartUnlocksAfterItsCountdownAndEndsTheGameOnceTheSaveIsGone) {
    // The save is written and checked first, so that its absence at the end proves a removal.
    profile->saveJsonData();
    const std::string save = engine::FileUtils::getInstance()->getWritablePath() + PlayerInfo::kSaveFileName;
    ASSERT_TRUE(std::filesystem::exists(save));
    SettingLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    tapNode(part(screen, "label_4"));
    engine::Node* dialog = screen->getRestartNode();
    ASSERT_NE(dialog, nullptr);
    auto* yes = dialog->getChildByName<Button*>("btn_Yes");
    auto* label = yes->getChildByName<Text*>("txt");
    // The layout's own text, kept to show that a second dialog starts from it again and not from
    // where the first countdown stopped.
    const std::string first = label->getString();
    // Slightly more than one second, so that the first tick has surely passed and the label shows
    // 2 left.
    game.stepSeconds(1.05);
    EXPECT_EQ(label->getString(), "确定(2)");
    // A press during the countdown must be swallowed: the save stays and the dialog stays open.
    tapNode(yes);
    game.stepSeconds(0.5);
    EXPECT_TRUE(std::filesystem::exists(save)) << "not before the countdown ends";
    ASSERT_EQ(screen->getRestartNode(), dialog) << "the dialog's box takes the touch";
    // Together with the waits above this makes 1.05 + 0.5 + 1.55 = 3.1 s, just past the third
    // tick, when the label loses its number and turns black.
    game.stepSeconds(1.55);
    EXPECT_EQ(label->getString(), "确定");
    EXPECT_EQ(label->getTextColor(), engine::Color4B(0, 0, 0, 255));

    // "No" closes without touching anything; a new dialog counts again from the layout's text.
    tapNode(dialog->getChildByName("btn_No"));
    EXPECT_EQ(screen->getRestartNode(), nullptr);
    tapNode(part(screen, "label_4"));
    dialog = screen->getRestartNode();
    ASSERT_NE(dialog, nullptr);
    yes = dialog->getChildByName<Button*>("btn_Yes");
    EXPECT_EQ(yes->getChildByName<Text*>("txt")->getString(), first);
    game.stepSeconds(3.1);
    tapNode(yes);
    // The removal runs on a worker in real time; the game ends on a later frame.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Stepping frames alone moves only the game's time, so each pass also sleeps for 2 ms to give
    // the worker real time. The deadline uses the real clock and keeps a lost removal from hanging
    // the test.
    while (!game.terminatedWith() && std::chrono::steady_clock::now() < until) {
        game.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(game.terminatedWith().has_value());
    EXPECT_EQ(*game.terminatedWith(), 0);
    // Read only after the game has ended, so it also shows that the end waited for the removal.
    EXPECT_FALSE(std::filesystem::exists(save));
}

// Hands replies straight to the static bindReply, since no login on this platform delivers one.
// The button is passed as a weak reference, as the screen may be closed by the time a reply
// arrives.
class BindingTest : public SettingLayerTest {
protected:
    static engine::WeakRef<Button> weixin(SettingLayer* screen) {
        return engine::WeakRef<Button>(dynamic_cast<Button*>(part(screen, "btn_weixin")));
    }
    // The calls add up over the test, so each check compares with a count taken just before the
    // reply.
    static std::size_t alerts() { return bridge::JavaStandIn::instance().callCount("showAlert"); }
};

TEST_F(BindingTest, FailedRepliesAlertAndBindNothing) {
    SettingLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // A reply nested deeper than any document reads as a failed one; it throws nothing out of the handler.
    const std::string deep = "{\"code\": 11, \"x\": " + std::string(1200, '[') + std::string(1200, ']') + "}";
    // In turn: nothing at all, code 0, text that is no JSON, an array instead of an object, the
    // right code as a string, a negative code, and the deep nesting. Each must alert exactly once.
    for (const std::string& reply :
         {std::string(), std::string("{\"code\": 0}"), std::string("not json"), std::string("[1, 2]"),
          std::string("{\"code\": \"11\"}"), std::string("{\"code\": -3}"), deep}) {
        const std::size_t before = alerts();
        // The second argument chooses the account: true binds WeChat, false binds Facebook.
        SettingLayer::bindReply(weixin(screen), true, reply);
        EXPECT_EQ(alerts(), before + 1) << reply.substr(0, 40);
        EXPECT_FALSE(profile->getBindWechat()) << reply.substr(0, 40);
    }
    tapNode(part(screen, "btn_weixin")); // the login of this platform never answers
    game.step();
    EXPECT_FALSE(profile->getBindWechat());
}

TEST_F(BindingTest, Code11BindsAndSavesAndTheScreenStays) {
    SettingLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    const std::string save = engine::FileUtils::getInstance()->getWritablePath() + PlayerInfo::kSaveFileName;
    // Removed first, so that finding the file afterwards proves the reply caused a save.
    std::filesystem::remove(save);
    SettingLayer::bindReply(weixin(screen), false, "{\"code\": 11}");
    EXPECT_TRUE(profile->getBindFacebook());
    EXPECT_TRUE(std::filesystem::exists(save));
    EXPECT_EQ(hub->getTempLayer(), screen);
}

TEST_F(BindingTest, AnotherCodeReplacesTheSaveReloadsTheProfileAndBuildsANewHub) {
    SettingLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    Json::Value reply(Json::objectValue);
    // A code that is neither a failure nor 11 makes the whole reply the new save, so the fields
    // beside it are profile data.
    reply["code"] = 1;
    reply["gold"] = 4321;
    reply["level"] = 7;
    SettingLayer::bindReply(weixin(screen), true, Json::FastWriter().write(reply));
    Json::Value stored;
    ASSERT_TRUE(man->loadJsonDataFromFile(PlayerInfo::kSaveFileName, &stored));
    EXPECT_EQ(stored["code"].asInt(), 1) << "the reply is the save as it came";
    EXPECT_EQ(profile->getGold(), 4321);
    // The reply carries no binding field; the mark follows from the true passed to bindReply and
    // must still be there after the reload.
    EXPECT_TRUE(profile->getBindWechat());
    // The new hub replaces the old one over some frames, so the current scene is read only after
    // them.
    game.stepSeconds(0.5);
    MainScene* fresh = MainScene::currentScene();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, hub);
}

TEST_F(BindingTest, RepliesForAClosedScreenChangeNoButton) {
    SettingLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // Taken while the button still exists; it turns null when the screen is closed, as the check
    // below confirms.
    engine::WeakRef<Button> old = weixin(screen);
    tapNode(part(screen, "btn_close"));
    game.stepSeconds(0.2);
    ASSERT_EQ(old.get(), nullptr);
    const std::size_t before = alerts();
    // The same reply raises an alert while the screen is open, as the failed replies above show.
    SettingLayer::bindReply(old, true, "{\"code\": 0}");
    EXPECT_EQ(alerts(), before) << "no screen: the reply is ignored";

    // A newer screen is open: the profile is bound, the old button is left alone.
    SettingLayer* newer = openScreen(hub);
    ASSERT_NE(newer, nullptr);
    SettingLayer::bindReply(old, true, "{\"code\": 11}");
    EXPECT_TRUE(profile->getBindWechat());
}

} // namespace
} // namespace hub_test
