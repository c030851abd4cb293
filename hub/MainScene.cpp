#include "hub/MainScene.h"

#include "core/Admob.h"
#include "core/Platform.h"
#include "engine/Director.h"
#include "engine/Scene.h"

MainScene* MainScene::s_registered = nullptr;

MainScene* MainScene::create() {
    return engine::createObject<MainScene>();
}

bool MainScene::init() {
    if (!engine::Layer::init()) return false;
    setName(kLayerName);
    s_registered = this;
    return true;
}

MainScene::~MainScene() {
    if (s_registered == this) s_registered = nullptr;
}

engine::Scene* MainScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (MainScene* hub = create()) scene->addChild(hub);
    return scene;
}

MainScene* MainScene::currentScene() {
    if (s_registered) return s_registered;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    return dynamic_cast<MainScene*>(running->getChildByName(kLayerName));
}

void MainScene::reloadMoreGameItem() {
    // A friend's challenge goes to the profile's PvP code, which comes with the hub's own issue; this hub has
    // no cross-promotion button to refresh.
    if (!GM::Platform::getFriendGameUid().empty()) return;
    GM::Admob::showFullscreenAd({});
}
