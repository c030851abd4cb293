/*
 * Shows the refill offer and settles it through a single exit, finish. The button leads to
 * buttonClickAction, which either starts an ad or spends the gold; an outside touch declines once
 * the timer has set m_dismissable. Both paths end in finish, where m_reported lets only the first
 * result through. The callback has to be set after create, because without one the button does
 * nothing.
 */
#include "battle/RecoverHPView.h"

#include <string>

#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "core/UMeng.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/LayerGradient.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "records/PlayerInfo.h"

namespace {

constexpr float kLayoutY = 120.f;
constexpr float kButtonDelay = 0.5f;
constexpr float kButtonSlide = 0.2f;
// Height inside the layout to which the button slides from its designed place.
constexpr float kButtonY = 75.f;
constexpr const char* kDismissTimer = "_recoverHPDismissable_";

// The text's current string is the lookup key, so this is meant to run once per label: a second
// call would look up the translation.
void localise(engine::ui::Text* text, bool gameFont) {
    if (!text) return;
    if (gameFont) text->setFontName(GM::Local::gameFont());
    text->setString(GM::Local::localString(text->getString()));
}

} // namespace

RecoverHPView* RecoverHPView::create(int price, bool adMode) {
    auto* view = new RecoverHPView();
    if (!view->initWithPrice(price, adMode)) {
        // Nothing else owns the view yet, so a failed start deletes it directly; after autorelease
        // that would free it twice.
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool RecoverHPView::initWithPrice(int price, bool adMode) {
    if (!engine::Layer::init()) return false;
    m_adMode = adMode;
    m_price = price;
    PlayerInfo* p = GM::profile();
    const int gold = p ? p->getGold() : 0;
    const engine::Size size = getContentSize();

    engine::LayerGradient* shade = engine::LayerGradient::create(
        engine::Color4B(0, 0, 0, 200), engine::Color4B(0, 0, 0, 0), engine::Vec2(0.f, 1.f));
    shade->setContentSize(size);
    addChild(shade);
    if (engine::ParticleSystemQuad* rising = engine::ParticleSystemQuad::create(kParticleFile)) {
        rising->setPosition(size.width * 0.5f, 0.f);
        shade->addChild(rising);
    }

    m_rootNode = engine::CSLoader::createNode(kLayoutFile);
    if (m_rootNode) {
        m_rootNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_rootNode->setIgnoreAnchorPointForPosition(false);
        m_rootNode->setPosition(size.width * 0.5f, kLayoutY);
        addChild(m_rootNode);
    }
    auto* button = m_rootNode ? m_rootNode->getChildByName<engine::ui::Button*>("okbtn") : nullptr;
    if (button) {
        // The button arrives after 0.5 + 0.2 = 0.7 seconds, before an outside touch can dismiss
        // the offer at one second.
        button->runAction(engine::Sequence::create(
            engine::DelayTime::create(kButtonDelay),
            engine::MoveTo::create(kButtonSlide, engine::Vec2(button->getPositionX(), kButtonY))));
        button->addTouchEventListener([](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (type != engine::ui::Widget::TouchEventType::BEGAN) return;
            SoundManager::sharedManager()->play(0);
            static_cast<engine::ui::Button*>(sender)->runAction(UIButtonAction::createBtnClick(1.f));
        });
        button->addClickEventListener([this](engine::Ref* sender) { buttonClickAction(sender); });
        engine::Node* noAd = button->getChildByName("NoAd");
        engine::Node* ad = button->getChildByName("Ad");
        // The layout carries both variants of the button's content, and exactly one is shown.
        if (noAd) noAd->setVisible(!adMode);
        if (ad) ad->setVisible(adMode);
        if (adMode && ad) {
            if (engine::Node* image = ad->getChildByName("adimg")) {
                localise(image->getChildByName<engine::ui::Text*>("txt"), true);
                localise(image->getChildByName<engine::ui::Text*>("desTxt"), true);
            }
        } else if (!adMode && noAd) {
            if (auto* des = noAd->getChildByName<engine::ui::Text*>("desTxt")) {
                des->setFontName(GM::Local::gameFont());
                des->setVisible(true);
                // This only picks the wording: with a price of 500, gold of 500 offers the refill
                // and 499 shows the red shortage text. The button stays active, and the gold is
                // checked again on the click.
                if (gold >= price) {
                    des->setString(GM::Local::localString("恢复血量"));
                } else {
                    des->setString(GM::Local::localString("元宝不足"));
                    des->setTextColor(engine::Color4B(255, 0, 0, 255));
                }
            }
            if (auto* title = noAd->getChildByName<engine::ui::Text*>("titleTxt")) {
                title->setVisible(false);
                localise(title, false);
            }
            if (auto* value = noAd->getChildByName<engine::ui::TextBMFont*>("valueTxt"))
                value->setString(std::to_string(price));
        }
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The touch is swallowed even before the timer fires, so an early tap neither declines nor
    // reaches the battle.
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        if (m_dismissable) finish(false);
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    scheduleOnce([this](float) { m_dismissable = true; }, kDismissDelay, kDismissTimer);
    return true;
}

void RecoverHPView::buttonClickAction(engine::Ref*) {
    if (!m_callback || m_reported) return;
    if (m_adMode) {
        GM::UMeng::event("reward", "跳跃楼层之间回血");
        // The ad may end after the view has gone (the battle left meanwhile): it then reports nothing.
        GM::Admob::showRewardAd([self = engine::WeakRef<RecoverHPView>(this)](bool watched) {
            RecoverHPView* view = self.get();
            // An ad that was broken off leaves the offer open, so the player can try again or
            // decline.
            if (watched && view) view->finish(true);
        });
        return;
    }
    PlayerInfo* p = GM::profile();
    // The balance is read anew, since it may have changed since the label was written. Too little
    // gold closes the offer as declined, with nothing spent.
    if (!p || p->getGold() < m_price) {
        finish(false);
        return;
    }
    // Paid before reporting, so the callback already sees the reduced balance.
    p->spendGold(m_price);
    finish(true);
}

void RecoverHPView::finish(bool accepted) {
    if (m_reported) return;
    // Set before the callback runs, so a callback that leads back here returns at once and cannot
    // report twice.
    m_reported = true;
    engine::RefGuard keep(this);
    if (m_callback) {
        // Moved to a local so the function outlives any change the callback makes to the view; the
        // member is then cleared because a moved-from function has no defined content.
        Callback callback = std::move(m_callback);
        m_callback = nullptr;
        callback(accepted);
    }
    removeFromParent();
}
