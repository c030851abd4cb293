/*
 * Shows a rating prompt over a dimmed background and remembers the answer in the key-value store.
 * The show method checks the flag under ratedKey before creating the dialog, and init wires the
 * buttons that set it. Each wired button removes the dialog, but only those not named btn_close
 * set the flag and go to the rating page.
 */
#include "hub/RateView.h"

#include <algorithm>

#include "core/Platform.h"
#include "core/Share.h"
#include "core/SoundManager.h"
#include "engine/LayerColor.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Text.h"
#include "hub/PopupChrome.h"

RateView* RateView::create() {
    return engine::createObject<RateView>();
}

std::string RateView::ratedKey() {
    return "__hasRatedThisApp__" + GM::Platform::getAppVersion();
}

void RateView::show(engine::Node* parent, bool) {
    if (!parent || engine::UserDefault::getInstance()->getBoolForKey(ratedKey(), false)) return;
    if (RateView* dialog = create()) parent->addChild(dialog, kZOrder);
}

bool RateView::init() {
    if (!BasicLayer::init()) return false;
    const engine::Size size = getContentSize();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), size.width, size.height));
    if (engine::Node* root = engine::CSLoader::createNode(kLayoutFile)) {
        root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        root->setPosition(size.width * 0.5f, size.height * 0.5f);
        // Shrinks the panel on low screens and never enlarges it: a height of 621 gives 0.5, 1656
        // stays at 1.
        root->setScale(std::min(1.f, GM::Platform::getDeviceHeight() / 1242.f));
        addChild(root);
        for (engine::Node* child : root->getChildren()) {
            const std::string name = child->getName();
            // Text is tested first, so a child whose name holds both "txt" and "btn" gets no
            // listeners.
            if (PopupChrome::nameHas(name, "txt")) {
                PopupChrome::localise(dynamic_cast<engine::ui::Text*>(child));
                continue;
            }
            auto* button = dynamic_cast<engine::ui::Button*>(child);
            if (!button || !PopupChrome::nameHas(name, "btn")) continue;
            button->addTouchEventListener([](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                if (type != engine::ui::Widget::TouchEventType::BEGAN) return;
                SoundManager::sharedManager()->play(0);
                PopupChrome::press(sender);
            });
            // The name is captured by value because the loop's string is gone by the time a click
            // arrives.
            button->addClickEventListener([this, name](engine::Ref*) {
                if (name != "btn_close") {
                    auto* store = engine::UserDefault::getInstance();
                    store->setBoolForKey(ratedKey(), true);
                    // Flushed before control passes to the rating page, so the flag does not wait
                    // for a later save.
                    store->flush();
                    GM::Share::gotoAppRate();
                }
                // Removal can drop the parent's hold on the dialog while this handler, owned by
                // one of its buttons, still runs; the guard keeps it alive until the end.
                engine::RefGuard keep(this);
                removeFromParentAndCleanup(true);
            });
        }
    }
    ignoreTouch();
    return true;
}
