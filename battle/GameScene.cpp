#include "battle/GameScene.h"

#include "core/SoundManager.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "records/SceneRegistry.h"

GameScene* GameScene::create() {
    return engine::createObject<GameScene>();
}

GameScene* GameScene::getCurrent() {
    return SceneRegistry::runningBattle();
}

GameScene::~GameScene() {
    SceneRegistry::withdrawBattle(this);
}

void GameScene::onEnter() {
    engine::Layer::onEnter();
    SceneRegistry::registerBattle(this);
}

void GameScene::onExit() {
    SceneRegistry::withdrawBattle(this);
    engine::Layer::onExit();
}

void GameScene::showPauseView() {
    if (!m_bRunning) return;
    if (!m_isShowingPauseView) {
        SoundManager::sharedManager()->pauseBGM();
        m_isShowingPauseView = true;
    }
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.f);
}
