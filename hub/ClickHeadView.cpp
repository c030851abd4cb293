/*
 * Builds the refill pop-up from its layout, keeps its price up to date and carries out the two
 * ways to refill. init finds the layout's children by name, fills in their texts and wires the
 * buttons to pay, watchAd and close. m_shownCost is the shared state: init and the one-second
 * timer set it together with the labels, and pay charges it. The rewarded video answers later
 * through a callback, which may outlive the view.
 */
#include "hub/ClickHeadView.h"

#include <algorithm>

#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/Platform.h"
#include "core/UIButtonAction.h"
#include "core/UMeng.h"
#include "core/closeLayerDelegate.h"
#include "engine/Actions.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MainScene.h"
#include "records/PlayerInfo.h"

namespace {

constexpr float kDesignHeight = 1242.f;
constexpr double kCostPerHP = 1.05 * 2.5;
constexpr float kAdPulseScale = 1.1f;
constexpr float kAdPulseSeconds = 0.2f;
constexpr float kPayXWithAd = -250.f;
constexpr float kPayXAlone = 100.f;
const engine::Color3B kShortOfGoldColour(255, 0, 0);

// The text already in the label serves as the key, so this must run before other code replaces it.
// Null is accepted, so the result of a failed lookup or cast can be passed straight in.
void localise(engine::ui::Text* text) {
    if (!text) return;
    text->setFontName(GM::Local::gameFont());
    text->setString(GM::Local::localString(text->getString()));
}

} // namespace

ClickHeadView* ClickHeadView::create() {
    return engine::createObject<ClickHeadView>();
}

ClickHeadView::~ClickHeadView() = default;

// Both HP values lose their fraction before the subtraction, and the product loses its own after
// it: 100 max and 40 current leave 60 missing, 60 × 2.625 = 157.5, so 157 gold. Without a profile
// the cost is 0.
int ClickHeadView::refillCost() {
    PlayerInfo* p = GM::profile();
    if (!p) return 0;
    const int missing = static_cast<int>(p->curMaxHP) - static_cast<int>(p->getCurrentHP());
    return static_cast<int>(missing * kCostPerHP);
}

bool ClickHeadView::init() {
    if (!engine::Layer::init()) return false;
    const float h = GM::Platform::getDeviceHeight();
    // Undoes the root's shrinking for the children that must cover the screen. At height 1000 the
    // root is scaled by 1000/1242 = 0.805 and fill is 1.242, which multiply to 1. At height 1500
    // the root stays at 1 and fill is 1.208, enough to reach the full height.
    const float fill = std::max(h / kDesignHeight, kDesignHeight / h);
    engine::Node* root = engine::CSLoader::createNode(kLayoutFile);
    m_shownCost = refillCost();
    if (root) {
        root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        root->setIgnoreAnchorPointForPosition(false);
        root->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
        addChild(root);
        root->setScale(std::min(1.f, h / kDesignHeight));
        const bool ad = GM::Admob::hasRewardAd();
        const std::string cost = std::to_string(m_shownCost);
        for (engine::Node* child : root->getChildren()) {
            const std::string& name = child->getName();
            if (name == "needTxt") {
                localise(dynamic_cast<engine::ui::Text*>(child));
            } else if (name == "txtGold") {
                // Stays null if the node has another type; updateNum tests for that before each
                // refresh.
                m_topCost = dynamic_cast<engine::ui::TextBMFont*>(child);
                if (m_topCost) m_topCost->setString(cost);
            } else if (name == "btn_ad") {
                auto* button = dynamic_cast<engine::ui::Button*>(child);
                if (!button) continue;
                button->setVisible(ad);
                localise(button->getChildByName<engine::ui::Text*>("txt"));
                localise(button->getChildByName<engine::ui::Text*>("txt_free"));
                button->runAction(engine::RepeatForever::create(
                    engine::Sequence::create(engine::ScaleTo::create(kAdPulseSeconds, kAdPulseScale),
                                             engine::ScaleTo::create(kAdPulseSeconds, 1.f))));
                button->addClickEventListener([this](engine::Ref*) { watchAd(); });
            } else if (name == "layout") {
                child->setScale(fill);
                if (auto* layout = dynamic_cast<engine::ui::Layout*>(child))
                    layout->addClickEventListener([this](engine::Ref*) { close(); });
            } else if (name == "btn") {
                auto* button = dynamic_cast<engine::ui::Button*>(child);
                if (!button) continue;
                auto* txt = button->getChildByName<engine::ui::Text*>("txt");
                localise(txt);
                // The ad button's presence decides the place: beside it when a video is ready, at
                // kPayXAlone when the ad button is hidden.
                button->setPositionX(ad ? kPayXWithAd : kPayXAlone);
                m_buttonCost = button->getChildByName<engine::ui::TextBMFont*>("txtGold");
                if (m_buttonCost) m_buttonCost->setString(cost);
                PlayerInfo* p = GM::profile();
                // Comes after localise, so the warning replaces the translated caption. The button
                // itself stays enabled; pay compares the gold again when pressed.
                if (txt && p && p->getGold() < m_shownCost) {
                    txt->setString(GM::Local::localString(kShortOfGoldText));
                    txt->setTextColor(engine::Color4B(kShortOfGoldColour.r, kShortOfGoldColour.g,
                                                      kShortOfGoldColour.b, 255));
                }
                button->addTouchEventListener([](engine::Ref* sender,
                                                 engine::ui::Widget::TouchEventType type) {
                    if (type != engine::ui::Widget::TouchEventType::BEGAN) return;
                    static_cast<engine::ui::Button*>(sender)->runAction(UIButtonAction::createBtnClick(1.f));
                });
                button->addClickEventListener([this](engine::Ref*) { pay(); });
            } else if (name == "img") {
                child->setScale(fill);
            }
        }
    }
    schedule([this](float dt) { updateNum(dt); }, 1.f, kRefreshTimer);
    return true;
}

void ClickHeadView::updateNum(float) {
    m_shownCost = refillCost();
    const std::string cost = std::to_string(m_shownCost);
    if (m_topCost) m_topCost->setString(cost);
    if (m_buttonCost) m_buttonCost->setString(cost);
}

// With full HP or too little gold nothing is charged, and the pop-up closes all the same. Gold
// equal to the price is enough.
void ClickHeadView::pay() {
    PlayerInfo* p = GM::profile();
    // The price on the labels is the one charged: the refresh may have lowered it since the pop-up opened.
    if (p && p->getCurrentHP() != p->curMaxHP && p->getGold() >= m_shownCost) {
        p->spendGold(m_shownCost);
        if (MainScene* hub = MainScene::currentScene()) hub->IngotAnimation();
        p->recoverFullHP(nullptr);
    }
    close();
}

void ClickHeadView::watchAd() {
    GM::UMeng::event("reward", "点击头像回血");
    // The hub (and this pop-up with it) may be replaced before the reward arrives: the refill still applies,
    // the pop-up is closed only while it exists.
    GM::Admob::showRewardAd([self = engine::WeakRef<ClickHeadView>(this)](bool watched) {
        // A video that was not watched through changes nothing and leaves the pop-up open.
        if (!watched) return;
        if (PlayerInfo* p = GM::profile()) p->recoverFullHP(nullptr);
        if (ClickHeadView* view = self.get()) view->close();
    });
}

void ClickHeadView::close() {
    // Removal from the parent can drop the last reference to this view while its own method is
    // still running, so the guard holds one until the return. The delegate is told first, while
    // the view is still in the scene.
    engine::RefGuard keep(this);
    if (m_delegate) m_delegate->closeButton();
    removeFromParentAndCleanup(true);
}
