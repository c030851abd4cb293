#include "battle/GameScene.h"

#include "core/SoundManager.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"

GameScene* GameScene::s_current = nullptr;

GameScene* GameScene::create() {
    return engine::createObject<GameScene>();
}

GameScene* GameScene::getCurrent() {
    return s_current;
}

GameScene::~GameScene() {
    if (s_current == this) s_current = nullptr;
}

void GameScene::onEnter() {
    engine::Layer::onEnter();
    s_current = this;
}

void GameScene::onExit() {
    if (s_current == this) s_current = nullptr;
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
