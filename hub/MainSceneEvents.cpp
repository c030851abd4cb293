// The hub's arrival and leaving hooks, the package list it opens, the PvP record fetch and its badge, the
// cross-promotion entry, the share button, and the menu rows of the economy screens (shop, gold, lottery).
#include <cstdio>

#include "battle/GameScene.h"
#include "bridge/Settings.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/NetWork.h"
#include "core/Platform.h"
#include "core/Share.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hub/KungfuPackagePurchaseLayer.h"
#include "hub/LotteryLayer.h"
#include "hub/MainScene.h"
#include "hub/MallLayer.h"
#include "hub/MapLayer.h"
#include "hub/NoviceGuideView.h"
#include "records/PlayerInfo.h"

namespace {

// The holder is a square of this side and the button is placed at half of it, so changing the
// value moves both together. The picture itself is not scaled to it.
constexpr float kMoreGameSize = 100.f;
constexpr float kMoreGameOffsetX = -200.f;
constexpr float kMoreGameTextSize = 30.f;
const engine::Vec2 kSharePosition(2078.f, 113.f);
constexpr float kShareTextSize = 32.f;
constexpr float kShareTextY = -20.f;

} // namespace

// Everything that has to wait until the hub is fully on screen. The badge is drawn first from the
// stored count, then either a friend's challenge or the record fetch follows, not both.
void MainScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // A frame later, once the scene left behind (and the purge it runs) is gone: what the next battle opens
    // with is decoded while the player looks at the hub.
    scheduleOnce([](float) { GameScene::prefetchPictures(); }, 0.f, kBattlePicturesTimer);
    reloadHP();
    auto* store = engine::UserDefault::getInstance();
    // A missing key reads as true, so a store that has never been written grants the gift.
    if (store->getBoolForKey(kGivingKey, true)) {
        // Cleared before the gift is given: a player who leaves the hub within the delay never gets it.
        store->setBoolForKey(kGivingKey, false);
        store->flush();
        scheduleOnce([this](float) { givingGold(); }, kGiftDelay, kGiftTimer);
    }
    const int launched = store->getIntegerForKey(kLaunchedKey, 0);
    const int failures = store->getIntegerForKey(kFirstFailureKey, 0);
    // Two separate occasions, each used up by the value written back. With no failure and a third
    // launch the list opens and the key becomes 1, so returning to the hub in that same launch
    // does not open it again. A value of 2 opens it and becomes 3, which matches neither
    // condition.
    if (failures == 2 || (failures == 0 && launched == 3)) {
        popUPInAppView();
        store->setIntegerForKey(kFirstFailureKey, failures == 2 ? 3 : 1);
        store->flush();
    }
    GM::Platform::showBannerAd(true);
    // Without the badge button the whole PvP part is skipped, the friend's challenge included.
    if (!m_pvpBadgeBtn) return;
    showPvpBadge();
    const std::string friendUid = GM::Platform::getFriendGameUid();
    if (!friendUid.empty()) {
        if (PlayerInfo* p = GM::profile()) p->pkFacebookFriend(friendUid);
    } else {
        checkUpdatePKRecord();
    }
}

void MainScene::onExit() {
    engine::Layer::onExit();
    GM::Platform::showBannerAd(false);
}

// Besides the arrival hook, the shop's promotion button comes through here. While the novice guide
// is showing nothing opens, so the guide is not covered.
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

// Needs a profile for its UUID. The reply handler captures nothing and fetches hub and profile
// afresh, so either may be missing by then.
void MainScene::checkUpdatePKRecord() {
    PlayerInfo* p = GM::profile();
    if (!p) return;
    // The reply may come after this hub has gone: it looks the hub up again.
    NetWork::sharedInstance()->pkData(p->getUUID(), [](int lost) {
        MainScene* hub = currentScene();
        if (!hub) return;
        // A result of zero or less leaves the profile and the gold counter alone, but the badge is
        // still redrawn.
        if (lost > 0) {
            if (PlayerInfo* player = GM::profile()) player->offlineLostGold(lost);
            hub->UpdateGold();
        }
        hub->showPvpBadge();
    });
}

// The number comes from the store and not from the server's reply, so this can run at any time. A
// count below 1 hides the badge instead of showing a zero.
void MainScene::showPvpBadge() {
    engine::Node* badge = m_pvpBadgeBtn ? m_pvpBadgeBtn->getChildByName("numbBack") : nullptr;
    if (!badge) return;
    const int count = engine::UserDefault::getInstance()->getIntegerForKey(kPkRecordCountKey, 0);
    if (count < 1) {
        badge->setVisible(false);
        return;
    }
    badge->setVisible(true);
    if (auto* text = badge->getChildByName<engine::ui::Text*>("Text_2")) {
        // Room for the longest 32-bit value, eleven characters with the sign, and the terminator.
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", count);
        text->setString(digits);
    }
}

// ---- The cross-promotion entry and the share button

void MainScene::loadMoreGames() {
    // The same name serves as caption and as picture file name, so an empty one means there is no
    // entry to show.
    const std::string name = GM::Platform::getMoreGame();
    if (!m_lotteryBtn || !m_rootNode || name.empty()) return;
    auto* holder = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), kMoreGameSize, kMoreGameSize);
    if (!holder) return;
    // The anchor has to count here, so that the position means the holder's centre: level with the
    // lottery button and 200 to its left.
    holder->setIgnoreAnchorPointForPosition(false);
    holder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    holder->setPosition(m_lotteryBtn->getPositionX() + kMoreGameOffsetX, m_lotteryBtn->getPositionY());
    m_rootNode->addChild(holder);

    auto* button = engine::ui::Button::create("moreGames/" + name + ".png");
    if (!button) return;
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(engine::Vec2(kMoreGameSize * 0.5f, kMoreGameSize * 0.5f));
    holder->addChild(button);
    // Sound and press animation answer the first touch, while the download waits for the completed
    // click below.
    button->addTouchEventListener([](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::BEGAN) return;
        SoundManager::sharedManager()->play(0);
        static_cast<engine::Node*>(sender)->runAction(UIButtonAction::createBtnClick(1.f));
    });
    button->addClickEventListener([](engine::Ref*) { GM::Platform::downloadMoreGame(); });

    if (auto* txt = engine::ui::Text::create(name, GM::Local::gameFont(), kMoreGameTextSize)) {
        txt->setTextColor(engine::Color4B(255, 255, 255, 255));
        // Anchored by its top edge at height 0 of the button, the caption hangs just under the
        // picture and moves with it.
        txt->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        txt->setPosition(engine::Vec2(button->getContentSize().width * 0.5f, 0.f));
        txt->setName("txt");
        button->addChild(txt);
    }
    m_moreGameBtn = button;
}

void MainScene::shareBtn() {
    if (!m_rootNode) return;
    auto* button = engine::ui::Button::create(kShareButtonImage);
    if (!button) return;
    button->setPosition(kSharePosition);
    m_rootNode->addChild(button);
    button->addClickEventListener([this](engine::Ref* sender) { shareBtnClick(sender); });
    const engine::Size size = button->getContentSize();
    // Icon and caption are optional: if either cannot be created, the button still works.
    if (auto* icon = engine::Sprite::create("facebook1.png")) {
        icon->setPosition(size.width * 0.5f, size.height * 0.5f);
        button->addChild(icon);
    }
    if (auto* txt =
            engine::ui::Text::create(GM::Local::localString("分享"), GM::Local::gameFont(), kShareTextSize)) {
        txt->setPosition(engine::Vec2(size.width * 0.5f, kShareTextY));
        button->addChild(txt);
    }
}

void MainScene::shareBtnClick(engine::Ref* sender) {
    if (auto* node = dynamic_cast<engine::Node*>(sender))
        node->runAction(UIButtonAction::createBtnClick(1.f));
    GM::Share::shareLinkToFacebook(bridge::Settings::current().shareLink(), [](bool) {});
}

// True means that the name was one of the three handled here, not that a screen opened: a failed
// create also returns true, after the click state has been set.
bool MainScene::openEconomyScreen(const std::string& name) {
    const bool shop = name == "btn_shop" || name == "btn_gold";
    if (!shop && name != "btn_lottery") return false;
    setClickEnable(name);
    if (shop) {
        MallLayer* mall = MallLayer::create();
        if (!mall) return true;
        wirePopup(mall);
        mall->show();
        // Opening the shop clears the marker; TimeRecording is what turns it on again.
        if (m_shopIcon) m_shopIcon->setVisible(false);
        // Has to follow show(), which loads the sections and sets the inner height that the scroll
        // runs over.
        if (name == "btn_gold") mall->scrollToGold();
        return true;
    }
    LotteryLayer* wheel = LotteryLayer::create();
    if (!wheel) return true;
    if (m_goldIcon) {
        const engine::Size& size = m_goldIcon->getContentSize();
        // The icon's centre is handed over in world coordinates because the wheel hangs under a
        // different parent.
        wheel->setFlyToPoint(
            m_goldIcon->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f)));
    }
    wirePopup(wheel);
    return true;
}

// Name, delegate and m_tempLayer are in place before the screen is attached.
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
