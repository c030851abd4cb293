#pragma once
// A new player after the real start-up (the library's entry point, the launch, every loading frame, the
// shipped content through the real file store), then the hub built as the game builds it after the boot or a
// battle: a new hub scene replacing the running one. Helpers find the hub's widgets by the names the layouts
// give them and tap them where they are on screen.
#include <gtest/gtest.h>

#include <string>

#include "app/GameApplication.h"
#include "app/LoadingScene.h"
#include "bridge/JavaStandIn.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/LibraryEntry.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "hub/MainScene.h"
#include "hub/MapLayer.h"
#include "records/PlayerInfo.h"
#include "support/GameHarness.h"

namespace hub_test {

class HubFixture : public ::testing::Test {
protected:
    void SetUp() override { boot(); }
    void TearDown() override { bridge::JavaStandIn::instance().waitForAds(); }

    // The device's height over its width decides the design height (2208 × ratio).
    void boot(float heightWidthRatio = 0.5625f, bool chinese = true) {
        setDevice(heightWidthRatio);
        bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
        answers.isCN = chinese;
        bridge::JavaStandIn::instance().setAnswers(answers);
        quorlindLibraryEntry();
        GameApplication* app = GameApplication::current();
        ASSERT_NE(app, nullptr);
        app->initGLContextAttrs();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        game.step(LoadingScene::kLoadingFrames);
        man = GM::GameManager::sharedManager();
        profile = man->getPlayerInfo();
        ASSERT_NE(profile, nullptr);
        // A player past the first-run gift: its panel and 100 gold would stand in the way of other checks.
        store()->setBoolForKey(MainScene::kGivingKey, false);
    }

    void setDevice(float heightWidthRatio) {
        bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
        answers.deviceHeightWidthScale = heightWidthRatio;
        bridge::JavaStandIn::instance().setAnswers(answers);
        engine::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
            2208.f, 2208.f * heightWidthRatio, engine::ResolutionPolicy::SHOW_ALL);
    }
    void setRewardAdReady(bool ready) {
        bridge::JavaAnswers answers = bridge::JavaStandIn::instance().answers();
        answers.hasRewardAd = ready;
        bridge::JavaStandIn::instance().setAnswers(answers);
    }

    // A new hub replacing whatever runs, as after a battle; one frame later it is on stage.
    MainScene* openHub() {
        engine::Director::getInstance()->replaceScene(MainScene::createScene());
        game.step();
        MainScene* hub = MainScene::currentScene();
        EXPECT_NE(hub, nullptr);
        return hub;
    }

    static engine::Node* root(MainScene* hub) { return hub->getRootNode(); }
    template <class T = engine::Node> static T* rootChild(MainScene* hub, const std::string& path) {
        return dynamic_cast<T*>(support::EngineHarness::find(path, hub->getRootNode()));
    }
    static engine::ui::ScrollView* scroll(MainScene* hub) { return hub->getMapLayer()->getlevelNode(); }
    static engine::ui::Widget* card(MainScene* hub, int i) {
        return dynamic_cast<engine::ui::Widget*>(scroll(hub)->getChildByTag(i));
    }
    template <class T = engine::Node> static T* cardChild(MainScene* hub, int i, const std::string& path) {
        return dynamic_cast<T*>(support::EngineHarness::find(path, card(hub, i)));
    }

    // Taps the node at the world position of its centre.
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size& size = node->getContentSize();
        const engine::Vec2 at =
            node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        game.tap(at.x, at.y);
    }
    // The avatar's click area.
    void tapHead(MainScene* hub) { tapNode(rootChild(hub, "playerinfo/click")); }

    // A maximum of kMaxHP and the HP `missing` points below it.
    static constexpr float kMaxHP = 1000.f;
    void setMissingHP(int missing) {
        profile->curMaxHP = kMaxHP;
        profile->curRemainHP = kMaxHP - static_cast<float>(missing);
    }

    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    support::GameHarness game;
    GM::GameManager* man = nullptr;
    PlayerInfo* profile = nullptr;
};

} // namespace hub_test
