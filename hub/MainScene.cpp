#include "hub/MainScene.h"

#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/Platform.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "records/PlayerInfo.h"
#include "records/SceneRegistry.h"

MainScene* MainScene::create() {
    return engine::createObject<MainScene>();
}

bool MainScene::init() {
    if (!engine::Layer::init()) return false;
    setName(kLayerName);
    SceneRegistry::registerHub(this);
    return true;
}

MainScene::~MainScene() {
    SceneRegistry::withdrawHub(this);
}

engine::Scene* MainScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (MainScene* hub = create()) scene->addChild(hub);
    return scene;
}

MainScene* MainScene::currentScene() {
    if (engine::Node* registered = SceneRegistry::hub()) return static_cast<MainScene*>(registered);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    return dynamic_cast<MainScene*>(running->getChildByName(kLayerName));
}

void MainScene::reloadMoreGameItem() {
    // The app was opened from a friend's challenge: fight that friend instead of showing an ad.
    const std::string friendUid = GM::Platform::getFriendGameUid();
    if (!friendUid.empty()) {
        if (PlayerInfo* profile = GM::GameManager::sharedManager()->getPlayerInfo())
            profile->pkFacebookFriend(friendUid);
        return;
    }
    // This hub has no cross-promotion button yet, so there is nothing to refresh after the ad.
    GM::Admob::showFullscreenAd({});
}
