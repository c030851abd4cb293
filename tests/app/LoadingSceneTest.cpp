// The boot scene through the frame loop: one loading step per frame, the progress shown, the start button
// after the 250th frame, and the press that uploads the description and cross-fades into the hub.
#include <cmath>
#include <filesystem>
#include <string>

#include "../core/NetWorkFixture.h"
#include "app/LoadingScene.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MainScene.h"
#include "records/PlayerInfo.h"

namespace nettest {
namespace {

// Runs the boot scene one frame at a time and checks what each frame has done. boot() sets the
// device answers and the search paths and then runs the scene; the helpers look up parts of its
// layout by name. The tests step to exact frame numbers, because tables, profile, hub and pictures
// each have their own place in the 250 loading frames, and the start button appears one frame
// later. Pressing it uploads to the fixture's server and brings in the hub that the boot layer has
// held since frame 242.
class LoadingSceneTest : public NetWorkFixture {
protected:
    // The scene as the launch runs it, with the launch's search paths.
    LoadingScene* boot(float heightWidthRatio = 0.5625f, bool chinese = true) {
        bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
        answers.isCN = chinese;
        answers.deviceHeightWidthScale = heightWidthRatio;
        // Set before the scene is created, because logo, notice and scale are already checked
        // right after boot() returns.
        bridge::JavaStandIn::instance().setAnswers(answers);
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath("res");
        files->addSearchPath("res/towerGameScene");
        engine::Scene* scene = game.runScene(LoadingScene::createScene());
        auto* layer = dynamic_cast<LoadingScene*>(scene->getChildren().at(0));
        EXPECT_NE(layer, nullptr);
        return layer;
    }

    // Needs a loaded layout. When it is missing the layer has no children, so the last test stays
    // away from this helper and those built on it.
    static engine::Node* root(LoadingScene* layer) { return layer->getChildren().at(0); }
    // Null when the name is missing or the node has another type; percent() and label() rely on
    // finding theirs.
    template <class T> static T* child(LoadingScene* layer, const char* name) {
        return dynamic_cast<T*>(root(layer)->getChildByName(name));
    }
    static float percent(LoadingScene* l) {
        return child<engine::ui::LoadingBar>(l, "loadingbar")->getPercent();
    }
    static std::string label(LoadingScene* l) {
        return child<engine::ui::TextBMFont>(l, "progressLab")->getString();
    }
    // Looks the texture up without loading it, so asking early cannot make a later check succeed.
    static bool cached(const char* texture) {
        return engine::TextureCache::getInstance()->getTextureForKey(texture) != nullptr;
    }
};

TEST_F(LoadingSceneTest, ProgressFollowsTheFrameCounterAndTheStartButtonComesAfterFrame250) {
    LoadingScene* layer = boot();
    ASSERT_NE(layer->getStartButton(), nullptr);
    EXPECT_EQ(label(layer), "0%");
    EXPECT_FALSE(layer->getStartButton()->isVisible());

    game.step();
    EXPECT_EQ(layer->getStepCounter(), 1);
    // One frame of 250 is 0.4 percent, which the label shows as a whole number, 0%.
    EXPECT_FLOAT_EQ(percent(layer), 0.4f);
    EXPECT_EQ(label(layer), "0%");
    // 1 + 9 = 10 frames, and 10 / 250 is 4 percent.
    game.step(9);
    EXPECT_EQ(label(layer), "4%");
    game.step(240);
    EXPECT_EQ(layer->getStepCounter(), 250);
    EXPECT_FLOAT_EQ(percent(layer), 100.f);
    EXPECT_EQ(label(layer), "100%");
    // Frame 250 still shows the full bar. The bar and the button change places in frame 251, so a
    // player gets to see 100%.
    EXPECT_FALSE(layer->getStartButton()->isVisible());
    EXPECT_TRUE(child<engine::ui::LoadingBar>(layer, "loadingbar")->isVisible());

    game.step();
    EXPECT_TRUE(layer->getStartButton()->isVisible());
    for (const char* name : {"loadingbar", "loadingbarbg", "loadingbg", "progressLab"})
        EXPECT_FALSE(root(layer)->getChildByName(name)->isVisible()) << name;
    game.step(30);
    // The counter stops at 250, however many frames follow.
    EXPECT_EQ(layer->getStepCounter(), 250);
}

TEST_F(LoadingSceneTest, EachFrameRunsItsLoadingStepInOrder) {
    engine::TextureCache::destroyInstance(); // textures cached by earlier tests of this process
    LoadingScene* layer = boot();
    GM::GameManager* man = GM::GameManager::sharedManager();
    game.step(2);
    EXPECT_TRUE(man->getSkillBookConfigDoc().isNull()); // type 3 loads at frame 4
    game.step(2);
    EXPECT_FALSE(man->getSkillBookConfigDoc().isNull());
    game.step(3); // 7: the skill table's first slice
    EXPECT_TRUE(man->getSkillConfigDoc().isNull()) << "taken only once its last entry is read";
    game.step(12); // 19
    // A copy, so that loading the table again below cannot change what it is compared with.
    const Json::Value skills = man->getSkillConfigDoc();
    EXPECT_GT(skills.size(), 100u);
    // Reads the whole table in one go, as the measure for the one put together in slices up to
    // frame 19.
    man->loadConstData(6);
    EXPECT_EQ(skills, man->getSkillConfigDoc()) << "read over frames as it reads at once";
    EXPECT_EQ(man->getPlayerInfo(), nullptr);

    game.step(); // 20
    PlayerInfo* profile = man->getPlayerInfo();
    ASSERT_NE(profile, nullptr);
    const std::size_t books = profile->skillBookConstDataNames.size();
    EXPECT_GT(books, 0u);
    // 20 + 179 = 199. By then each name counted at frame 20 has its entry in the map, and nothing
    // has been saved yet.
    game.step(179); // 199
    EXPECT_EQ(profile->skillBookConstInfoMap.size(), books);
    EXPECT_FALSE(
        engine::FileUtils::getInstance()->isFileExist(game.writableDir() + PlayerInfo::kSaveFileName));
    // 199 + 21 = 220, the frame by which the save file exists and a book is in use.
    game.step(21); // 220: the new user is set up and saved
    EXPECT_TRUE(
        engine::FileUtils::getInstance()->isFileExist(game.writableDir() + PlayerInfo::kSaveFileName));
    EXPECT_NE(profile->usingSkillBook, nullptr);

    game.step(21); // 241
    EXPECT_EQ(layer->getMainscene(), nullptr);
    game.step(); // 242
    ASSERT_NE(layer->getMainscene(), nullptr);
    // A higher count would mean that something besides the layer keeps the hub alive.
    EXPECT_EQ(layer->getMainscene()->getReferenceCount(), 1); // held by the boot layer alone
    game.step();                                              // 243
    EXPECT_FALSE(cached("warehouse/b_0.png"));
    game.step(); // 244: the floor pictures, two a frame
    EXPECT_TRUE(cached("warehouse/b_0.png"));
    EXPECT_TRUE(cached("warehouse/b_1.png"));
    // Two pictures a frame: b_0 and b_1 are in, and m_0 has to wait for a later one.
    EXPECT_FALSE(cached("warehouse/m_0.png"));
    game.step(5); // 249
    for (const char* t :
         {"warehouse/b_0.png", "warehouse/m_1.png", "warehouse/t_0_s.png", "warehouse/t_1_s.png"})
        EXPECT_TRUE(cached(t)) << t;
}

TEST_F(LoadingSceneTest, StartButtonUploadsStartsTheClockAndCrossFadesIntoTheHeldHub) {
    LoadingScene* layer = boot();
    engine::ui::Button* start = layer->getStartButton();
    EXPECT_TRUE(start->isTouchIntervalEnabled());
    EXPECT_FLOAT_EQ(start->getTouchInterval(), 1.2f);
    EXPECT_EQ(start->getTitleText(), "开始游戏");
    EXPECT_FLOAT_EQ(start->getTitleFontSize(), 60.f);
    EXPECT_EQ(start->getContentSize(), start->getNormalTextureSize());

    game.step(250);
    // The button's anchor point in world coordinates, so the taps land on it wherever the layout
    // places it.
    const engine::Vec2 at = start->convertToWorldSpaceAR(engine::Vec2());
    // At frame 250 the button is not yet visible, so this tap must not start the game.
    game.tap(at.x, at.y); // still hidden
    EXPECT_FALSE(GM::GameManager::sharedManager()->m_bDataReady);
    engine::Scene* hub = layer->getMainscene();
    ASSERT_NE(hub, nullptr);

    game.step();
    // A fixed time set just before the press, so the clock it starts can be checked to within two
    // seconds.
    engine::Clock::setWallSeconds(1800000000.0);
    game.touchBegin(0, at.x, at.y);
    game.step();
    // One frame into the press the scale is still on its way to its target. The tolerance covers
    // 0.78 to 0.98 and so excludes an untouched button at 1.
    EXPECT_NEAR(start->getScale(), 0.88f, 0.1f); // pressing
    game.touchEnd(0, at.x, at.y);
    game.step();
    GM::GameManager* man = GM::GameManager::sharedManager();
    EXPECT_TRUE(man->m_bDataReady);
    EXPECT_NEAR(static_cast<double>(man->getCurrentTime()), 1800000000.0, 2.0);
    // The cross-fade has begun: the incoming scene answers as the running one.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), hub);

    // The upload does not run in step with the frames, so the test waits for it. The assert also
    // protects the access to the first request below.
    ASSERT_TRUE(waitFor([&] { return !bodiesOf("upData").empty(); }));
    const Json::Value uploaded = [&] {
        Json::Value v;
        Json::CharReaderBuilder b;
        std::unique_ptr<Json::CharReader> r(b.newCharReader());
        const std::string text = server.requests()[0].form.text("json");
        r->parse(text.data(), text.data() + text.size(), &v, nullptr);
        return v;
    }();
    EXPECT_EQ(uploaded["uid"].asString(), man->getPlayerInfo()->getUUID());
    EXPECT_TRUE(uploaded["skillBook"].isObject());

    game.stepSeconds(0.5);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), hub);
    EXPECT_NE(MainScene::currentScene(), nullptr);
}

TEST_F(LoadingSceneTest, TwoPressesWithinTheIntervalStartOnce) {
    LoadingScene* layer = boot();
    // 251 frames, the first at which the button can be pressed.
    game.step(LoadingScene::kLoadingFrames + 1);
    engine::ui::Button* start = layer->getStartButton();
    const engine::Vec2 at = start->convertToWorldSpaceAR(engine::Vec2());
    // Both presses land before the cross-fade takes over the screen.
    game.touchBegin(0, at.x, at.y);
    game.touchEnd(0, at.x, at.y);
    // A second finger with no frame in between, well inside the button's interval of 1.2 s.
    game.touchBegin(1, at.x, at.y);
    game.touchEnd(1, at.x, at.y);
    ASSERT_TRUE(waitFor([&] { return !bodiesOf("upData").empty(); }));
    // More frames give a second upload the chance to arrive before the exact count is taken.
    game.step(30);
    EXPECT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(200)));
    EXPECT_EQ(bodiesOf("upData").size(), 1u);
}

TEST_F(LoadingSceneTest, EditionDecidesLogoAndHealthNotice) {
    struct Case {
        bool chinese;
        const char* logo;
        bool notice;
    };
    for (const Case c : {Case{true, "public/logo.png", true}, Case{false, "public/logo-en.png", false}}) {
        // Each edition needs a fresh start, or the second round would run on what the first one
        // loaded.
        game.simulateRestart();
        LoadingScene* layer = boot(0.5625f, c.chinese);
        auto* logo = child<engine::Sprite>(layer, "logo");
        ASSERT_NE(logo->getTexture(), nullptr);
        EXPECT_EQ(logo->getTexture()->getName(), c.logo);
        auto* notice = child<engine::ui::Text>(layer, "desTxt");
        EXPECT_EQ(notice->isVisible(), c.notice);
        // The wording is compared only where the notice is shown.
        if (c.notice) {
            EXPECT_EQ(notice->getString(), GM::Local::localString("warningTxt"));
        }
    }
}

TEST_F(LoadingSceneTest, TallAndShortDevicesScaleTheRootOrTheLogo) {
    struct Case {
        float height;
        float rootScale, logoScale, logoY;
    };
    // A tall screen enlarges the root by 1656 / 1242 = 1.333 and leaves the logo alone. Its height
    // of 770 inside the root then appears at about 1027, which is 0.62 of 1656. A short screen
    // keeps the root at 1, shrinks the logo to 0.82 and puts it at 0.62 x 1019 = 632.
    for (const Case c : {Case{1656.f, 1656.f / 1242.f, 1.f, 0.62f * 1242.f},
                         Case{1019.f, 1.f, 1019.f / 1242.f, 0.62f * 1019.f}}) {
        game.simulateRestart();
        LoadingScene* layer = boot(c.height / 2208.f);
        EXPECT_NEAR(root(layer)->getScale(), c.rootScale, 1e-3);
        // Anchored at the middle of the bottom edge, an enlarged root grows upwards and equally to
        // both sides.
        EXPECT_EQ(root(layer)->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
        EXPECT_EQ(root(layer)->getPosition(), engine::Vec2(layer->getContentSize().width / 2, 0.f));
        auto* logo = child<engine::Sprite>(layer, "logo");
        EXPECT_NEAR(logo->getScale(), c.logoScale, 1e-3);
        EXPECT_NEAR(logo->getPositionY(), c.logoY, 0.5);
    }
}

TEST_F(LoadingSceneTest, MissingLayoutAndContentStillBootToTheHub) {
    const std::string empty = game.writableDir() + "emptyres/";
    std::filesystem::create_directories(empty);
    // An empty resource folder means no layout and no tables, yet the frames must count on and the
    // hub must still be made.
    engine::FileUtils::getInstance()->setResourceRoot(empty);
    LoadingScene* layer = boot();
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getStartButton(), nullptr);
    game.step(260);
    EXPECT_EQ(layer->getStepCounter(), 250);
    engine::Scene* hub = layer->getMainscene();
    ASSERT_NE(hub, nullptr);
    // There is no button to press, so the test calls the entry into the game directly.
    layer->enterGame();
    EXPECT_TRUE(GM::GameManager::sharedManager()->m_bDataReady);
    game.stepSeconds(0.5);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), hub);
}

} // namespace
} // namespace nettest
