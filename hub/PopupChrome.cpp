/*
 * Stateless helpers that work on nodes the pop-ups pass in; a null node is skipped. The button
 * feedback in press serves both direct callers and the listener that pressOnTouch installs, and
 * wideScale feeds fitCover.
 */
#include "hub/PopupChrome.h"

#include <algorithm>

#include "core/BasicLayer.h"
#include "core/Local.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/Actions.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

float PopupChrome::wideScale() {
    const float h = GM::Platform::getDeviceHeight();
    // A height of 621 gives 2, and 1242 or more gives 1; a height of zero also gives 1 instead of
    // dividing by it.
    return h > 0.f ? std::max(1.f, 1242.f / h) : 1.f;
}

void PopupChrome::fitCover(engine::Node* cover, engine::Node* root) {
    if (!cover || !root) return;
    cover->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& size = root->getContentSize();
    cover->setPosition(size.width * 0.5f, size.height * 0.5f);
    cover->setContentSize(engine::Size(kCoverWidth, kCoverHeight));
    cover->setScaleX(wideScale());
}

void PopupChrome::close(BasicLayer* layer, engine::Node* root, engine::Ref* sender, bool sound) {
    if (!layer) return;
    if (sound) SoundManager::sharedManager()->play(0);
    layer->clickButton(sender);
    if (root) {
        // Opacity must cascade, or the fade would leave the root's children fully visible.
        root->setCascadeOpacityEnabled(true);
        root->runAction(engine::FadeOut::create(kFadeOutSeconds));
    }
    // The delay equals the fade's length, so the layer outlives it; running on the layer, removal
    // also happens without a root.
    layer->runAction(
        engine::Sequence::create(engine::DelayTime::create(kFadeOutSeconds), engine::RemoveSelf::create()));
}

void PopupChrome::press(engine::Ref* sender) {
    if (auto* node = dynamic_cast<engine::Node*>(sender))
        node->runAction(UIButtonAction::createBtnClick(1.f));
}

void PopupChrome::pressOnTouch(engine::ui::Widget* widget, bool sound) {
    if (!widget) return;
    widget->addTouchEventListener([sound](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::BEGAN) return;
        if (sound) SoundManager::sharedManager()->play(0);
        press(sender);
    });
}

void PopupChrome::localise(engine::ui::Text* text) {
    if (!text) return;
    text->setFontName(GM::Local::gameFont());
    // The text currently shown is the lookup key, so a second call would look up the already
    // translated string.
    text->setString(GM::Local::localString(text->getString()));
}

void PopupChrome::setLocalised(engine::ui::Text* text, const std::string& key) {
    if (!text) return;
    text->setFontName(GM::Local::gameFont());
    text->setString(GM::Local::localString(key));
}
