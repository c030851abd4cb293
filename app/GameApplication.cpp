/*
 * Starts the game and handles its trips to the background and back. Launching creates the shared
 * manager, fits a view to the device, counts the launch, adds the search paths and last of all
 * runs the loading scene. The two background handlers stop and restart the director's animation,
 * and go further only once m_bDataReady is set, which the loading scene does as it leaves for the
 * hub.
 */
#include "app/GameApplication.h"

#include "app/LoadingScene.h"
#include "battle/GameScene.h"
#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/Platform.h"
#include "core/Server.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "hub/MainScene.h"
#include "records/PlayerInfo.h"

namespace {

constexpr const char* kWindowTitle = "Quorlind";
constexpr double kFrameInterval = 1.0 / 60.0;

} // namespace

GameApplication::GameApplication() = default;
GameApplication::~GameApplication() = default;

GameApplication* GameApplication::current() {
    return dynamic_cast<GameApplication*>(engine::Application::getInstance());
}

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    engine::GLView::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    // Creates the manager on the first call: tables, run-time base and the edition query (which reads
    // "enString.json" at the top of the resources, before the search paths below exist).
    GM::GameManager::sharedManager();

    const float designWidth = GM::kDesignWidth;
    const float designHeight = GM::Platform::getDeviceHeight();

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    // A view the director already holds is kept; otherwise one is made at the design size with
    // scale 1. The design width is fixed and the height comes from the platform, so only the
    // height varies between devices.
    if (!view) {
        view =
            engine::GLView::createWithRect(kWindowTitle, engine::Rect(0, 0, designWidth, designHeight), 1.f);
        director->setOpenGLView(view);
    }
    view->setDesignResolutionSize(designWidth, designHeight, engine::ResolutionPolicy::SHOW_ALL);
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);

    auto* kv = engine::UserDefault::getInstance();
    kv->setIntegerForKey("_Launched_", kv->getIntegerForKey("_Launched_", 0) + 1);
    kv->setIntegerForKey("Firstfailure", 0);
    kv->flush();

    auto* files = engine::FileUtils::getInstance();
    // Both paths go in before LoadingScene::createScene() below, whose init() already loads a
    // layout by relative name.
    files->addSearchPath("res");
    files->addSearchPath("res/towerGameScene");

    kv->setIntegerForKey("_commentsIndex_", kv->getIntegerForKey("_commentsIndex_", 0) + 1);
    kv->flush();

    director->runWithScene(LoadingScene::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    GM::GameManager* man = GM::GameManager::sharedManager();
    // Leaving during loading saves nothing, so a profile that is only partly read is not written
    // out here.
    if (!man->m_bDataReady) return;
    if (PlayerInfo* profile = man->getPlayerInfo()) profile->saveJsonData();
    GM::Server::synchronizePlayerinfo([](std::string) {});
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    if (!GM::GameManager::sharedManager()->m_bDataReady) return;

    if (GM::Admob::hasFullscreenAd()) {
        GameScene* battle = GameScene::getCurrent();
        // The ad comes up only together with a fresh pause view: a battle already showing that
        // view gets neither.
        if (battle && !battle->isShowingPauseView()) {
            battle->showPauseView();
            GM::Admob::showFullscreenAd({});
        }
    }
    if (MainScene* hub = MainScene::currentScene()) hub->reloadMoreGameItem();
}
