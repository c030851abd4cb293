// The hub's arrival and leaving hooks, the package list it opens, the PvP record fetch, and the menu rows of
// the economy screens (shop, gold, lottery).
#include <cstdio>

#include "core/GameManager.h"
#include "core/NetWork.h"
#include "core/Platform.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hub/KungfuPackagePurchaseLayer.h"
#include "hub/LotteryLayer.h"
#include "hub/MainScene.h"
#include "hub/MallLayer.h"
#include "hub/MapLayer.h"
#include "records/PlayerInfo.h"
#include "screens/NoviceGuideView.h"

namespace {

PlayerInfo* profile() {
    return GM::GameManager::sharedManager()->getPlayerInfo();
}

} // namespace

void MainScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    reloadHP();
    auto* store = engine::UserDefault::getInstance();
    if (store->getBoolForKey(kGivingKey, true)) {
        // Cleared before the gift is given: a player who leaves the hub within the delay never gets it.
        store->setBoolForKey(kGivingKey, false);
        store->flush();
        scheduleOnce([this](float) { givingGold(); }, kGiftDelay, kGiftTimer);
    }
    const int launched = store->getIntegerForKey(kLaunchedKey, 0);
    const int failures = store->getIntegerForKey(kFirstFailureKey, 0);
    if (failures == 2 || (failures == 0 && launched == 3)) {
        popUPInAppView();
        store->setIntegerForKey(kFirstFailureKey, failures == 2 ? 3 : 1);
        store->flush();
    }
    GM::Platform::showBannerAd(true);
}

void MainScene::onExit() {
    engine::Layer::onExit();
    GM::Platform::showBannerAd(false);
}

void MainScene::popUPInAppView() {
    if (NoviceGuideView::isShowingNovice()) return;
    KungfuPackagePurchaseLayer* list = KungfuPackagePurchaseLayer::create();
    if (!list) return;
    m_tempLayer = list;
    list->setName(kPopupName);
    list->setDelegate(this);
    if (m_mapLayer) {
        m_mapLayer->setBgVisible(true);
        m_mapLayer->addChild(list);
    }
}

void MainScene::checkUpdatePKRecord() {
    PlayerInfo* p = profile();
    if (!p) return;
    // The reply may come after this hub has gone: it looks the hub up again.
    NetWork::sharedInstance()->pkData(p->getUUID(), [](int lost) {
        MainScene* hub = currentScene();
        if (!hub) return;
        if (lost > 0) {
            if (PlayerInfo* player = profile()) player->offlineLostGold(lost);
            hub->UpdateGold();
        }
    });
}

bool MainScene::openEconomyScreen(const std::string& name) {
    const bool shop = name == "btn_shop" || name == "btn_gold";
    if (!shop && name != "btn_lottery") return false;
    setClickEnable(name);
    if (shop) {
        MallLayer* mall = MallLayer::create();
        if (!mall) return true;
        wirePopup(mall);
        mall->show();
        if (m_shopIcon) m_shopIcon->setVisible(false);
        if (name == "btn_gold") mall->scrollToGold();
        return true;
    }
    LotteryLayer* wheel = LotteryLayer::create();
    if (!wheel) return true;
    if (m_goldIcon) {
        const engine::Size& size = m_goldIcon->getContentSize();
        wheel->setFlyToPoint(
            m_goldIcon->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f)));
    }
    wirePopup(wheel);
    return true;
}

void MainScene::wirePopup(BasicLayer* screen) {
    m_tempLayer = screen;
    screen->setName(kPopupName);
    screen->setDelegate(this);
    // Without the map the pop-up still needs a parent to live; closing looks for it in both places.
    if (m_mapLayer)
        m_mapLayer->addChild(screen);
    else
        addChild(screen);
}
