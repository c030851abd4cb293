/*
 * Lays out the gold notice, adds it to the current hub and turns a watched ad into gold. init
 * wires both buttons and fills in the total; clickAction starts the ad, whose result arrives later
 * in a callback that holds no pointer to the view. That callback reaches the notice only through
 * mSingle, which the constructor sets and the destructor clears.
 */
#include "battle/PVPNeedMoreGoldView.h"

#include <algorithm>

#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/Platform.h"
#include "core/SceneRegistry.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "core/UMeng.h"
#include "engine/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "records/PlayerInfo.h"

namespace {
constexpr float kDesignHeight = 1242.f;
const engine::Color3B kGrey(150, 150, 150);

// Sound and bounce start on the press itself, apart from the click listener that carries the
// action.
void pressOnTouch(engine::ui::Button* button) {
    button->addTouchEventListener([](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::BEGAN) return;
        SoundManager::sharedManager()->play(0);
        static_cast<engine::Node*>(sender)->runAction(UIButtonAction::createBtnClick(1.f));
    });
}

// Accepts null, so the ad callback can pass on the button of a notice whose layout lacked one.
void greyOut(engine::ui::Button* button) {
    if (!button) return;
    button->setColor(kGrey);
    button->setEnabled(false);
}

void gameFontText(engine::ui::Text* text, const std::string& source) {
    if (!text) return;
    text->setFontName(GM::Local::gameFont());
    text->setString(GM::Local::localString(source));
}
} // namespace

PVPNeedMoreGoldView* PVPNeedMoreGoldView::mSingle = nullptr;

PVPNeedMoreGoldView* PVPNeedMoreGoldView::create() {
    return engine::createObject<PVPNeedMoreGoldView>();
}

PVPNeedMoreGoldView::PVPNeedMoreGoldView() {
    mSingle = this;
}

// Only the current holder clears the pointer: if notice B is created before A dies, A's end leaves
// B registered.
PVPNeedMoreGoldView::~PVPNeedMoreGoldView() {
    if (mSingle == this) mSingle = nullptr;
}

bool PVPNeedMoreGoldView::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size size = getContentSize();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 229), size.width, size.height));
    engine::Node* root = engine::CSLoader::createNode(kLayoutFile);
    if (!root) return true;
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setIgnoreAnchorPointForPosition(false);
    root->setPosition(size.width * 0.5f, size.height * 0.5f);
    // Shrinks but never enlarges: a device height of 621 gives 0.5, while 2484 gives 2 and is
    // capped at 1.
    root->setScale(std::min(1.f, GM::Platform::getDeviceHeight() / kDesignHeight));
    addChild(root);
    if (auto* close = root->getChildByName<engine::ui::Button*>("close")) {
        pressOnTouch(close);
        close->addClickEventListener([this](engine::Ref*) {
            // The delegate or the removal may release the last reference, so the guard keeps the
            // view alive until the lambda ends.
            engine::RefGuard keep(this);
            if (m_delegate) m_delegate();
            removeFromParent();
        });
    }
    gameFontText(root->getChildByName<engine::ui::Text*>("text_des"), "至少需要1000元宝");
    m_goldLabel = root->getChildByName<engine::ui::TextBMFont*>("text_gold");
    updateGoldNumber();
    m_adButton = root->getChildByName<engine::ui::Button*>("btn_ad");
    if (m_adButton) {
        // Checked once, here: an ad that becomes ready later does not enable the button of this
        // notice.
        if (!GM::Admob::hasRewardAd()) greyOut(m_adButton);
        pressOnTouch(m_adButton);
        m_adButton->addClickEventListener([this](engine::Ref* sender) { clickAction(sender); });
        if (auto* txt = m_adButton->getChildByName<engine::ui::Text*>("txt"))
            gameFontText(txt, txt->getString());
        gameFontText(m_adButton->getChildByName<engine::ui::Text*>("des"), "浏览广告赚1000元宝");
    }
    return true;
}

void PVPNeedMoreGoldView::show() {
    if (engine::Node* hub = SceneRegistry::currentHub()) hub->addChild(this);
}

void PVPNeedMoreGoldView::clickAction(engine::Ref*) {
    // The notice may be gone when the ad ends: the gold is granted all the same, through the live instance only
    // its own widgets are touched.
    GM::Admob::showRewardAd([](bool watched) {
        if (PVPNeedMoreGoldView* view = mSingle) greyOut(view->m_adButton);
        GM::UMeng::event("PK_AD", watched ? "获得奖励" : "退出观看");
        if (!watched) return;
        // The gold goes in before the hub and the label are refreshed, so that both can read the
        // new total, for example 1300 after 300.
        if (PlayerInfo* p = GM::profile()) p->addGold(kAdGold);
        SceneRegistry::hubGoldChanged();
        // Looked up afresh, because the hub update in between may have taken the notice down.
        if (PVPNeedMoreGoldView* view = mSingle) view->updateGoldNumber();
    });
}

void PVPNeedMoreGoldView::updateGoldNumber() {
    PlayerInfo* p = GM::profile();
    if (m_goldLabel && p) m_goldLabel->setString(std::to_string(p->getGold()));
}
