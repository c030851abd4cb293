// The settings screen's two dialogs on the hub layer: the introduction, a strip of five screens stepped
// through with a next button, and the restart dialog, whose confirm button unlocks after a three-second
// countdown and then removes the save and ends the game.
//
// The dialogs outlive a settings screen that closes below them: their handlers hold the screen weakly, and
// without it the introduction's buttons only close it.
#include <algorithm>
#include <string>

#include "core/Local.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hub/MainScene.h"
#include "hub/PopupChrome.h"
#include "screens/SettingLayer.h"

using engine::ui::Widget;

namespace {

// Looks at direct children alone, so texts nested deeper need a call of their own. A null parent
// is accepted, which lets callers pass on what child() found without checking it.
void localiseTexts(engine::Node* parent, const char* word) {
    if (!parent) return;
    for (engine::Node* child : parent->getChildren())
        if (PopupChrome::nameHas(child->getName(), word))
            PopupChrome::localise(dynamic_cast<engine::ui::Text*>(child));
}

// The node at a "/"-separated path of names below node, or null.
engine::Node* child(engine::Node* node, const std::string& path) {
    // For "view/page1" the first pass looks up "view" and moves on to position 5; the second finds
    // no further slash, looks up "page1" and stops. A name that is missing turns node null, which
    // ends the loop and is the result.
    std::size_t from = 0;
    while (node && from <= path.size()) {
        const std::size_t slash = path.find('/', from);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        node = node->getChildByName(path.substr(from, end - from));
        // Without this exit, npos + 1 would wrap to 0 and the path would be walked again from its
        // start.
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return node;
}

// The layout may hold a picture as either type, and the two load through different calls. A null
// node or another type fails both casts and is left alone, so the result of child() can be passed
// in directly.
void showImage(engine::Node* node, const std::string& image) {
    if (auto* view = dynamic_cast<engine::ui::ImageView*>(node))
        view->loadTexture(image);
    else if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
        sprite->setTexture(image);
}

} // namespace

// The dialog becomes a child of the hub, not of the settings screen, which is why it can outlast
// the screen. The hub's child list holds it from then on; callers keep the returned pointer as a
// weak reference.
engine::Node* SettingLayer::placeDialog(const char* file) {
    MainScene* hub = MainScene::currentScene();
    if (!hub) return nullptr;
    engine::Node* dialog = engine::CSLoader::createNode(file);
    if (!dialog) return nullptr;
    dialog->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& size = hub->getContentSize();
    dialog->setPosition(size.width * 0.5f, size.height * 0.5f);
    // Shrinks on low screens but does not enlarge: a device height of 621 gives 0.5, while 1242
    // and anything above give 1.
    dialog->setScale(std::min(1.f, GM::Platform::getDeviceHeight() / 1242.f));
    hub->addChild(dialog, kDialogZ);
    return dialog;
}

void SettingLayer::openIntroduce() {
    engine::Node* dialog = placeDialog(kIntroduceFile);
    if (!dialog) return;
    // loadIntroduce takes the dialog from this member, so it has to be set before the call.
    m_introduceNode = dialog;
    loadIntroduce();
    // Touches that no widget of the introduction takes stop here.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing applies to claimed touches alone; with false
    // the touch would pass on to what lies behind.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // Tied to the dialog's place in the scene graph, so widgets drawn above the dialog are offered
    // the touch before this listener.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  dialog);
}

// Also works when the dialog has already gone, as the weak reference then gives null. The counter
// returns to 0 because introduceBtn picks its step by it, and the next introduction begins at its
// first page.
void SettingLayer::closeIntroduce() {
    if (engine::Node* dialog = m_introduceNode.get()) dialog->removeFromParentAndCleanup(true);
    m_introduceNode = nullptr;
    m_pageCounter = 0;
}

void SettingLayer::loadIntroduce() {
    engine::Node* dialog = m_introduceNode.get();
    if (!dialog) return;
    engine::WeakRef<SettingLayer> self(this);
    engine::WeakRef<engine::Node> held(dialog);
    // Without its screen a dialog still closes itself.
    auto closeDialog = [self, held] {
        // The screen's own close comes first because it also clears the reference and the page
        // counter; removing the node directly is enough once there is no screen to keep in step.
        if (SettingLayer* screen = self.get())
            screen->closeIntroduce();
        else if (engine::Node* node = held.get())
            node->removeFromParentAndCleanup(true);
    };
    if (auto* closeButton = dialog->getChildByName<Widget*>("btn_close")) {
        PopupChrome::pressOnTouch(closeButton, true);
        closeButton->addClickEventListener([closeDialog](engine::Ref*) { closeDialog(); });
    }
    if (engine::Node* big = dialog->getChildByName("bigBg")) {
        const float h = GM::Platform::getDeviceHeight();
        // Takes the larger of the two ratios, so the background does not shrink below its own
        // size: heights of 621 and 2484 both give 2, and 1242 gives 1. The test on h keeps a zero
        // height out of the division.
        big->setScale(h > 0.f ? std::max(1242.f / h, h / 1242.f) : 1.f);
    }
    if (auto* next = dialog->getChildByName<Widget*>("btn")) {
        PopupChrome::localise(next->getChildByName<engine::ui::Text*>("txt"));
        PopupChrome::pressOnTouch(next, true);
        // The sender is passed on because introduceBtn changes the text on this button when the
        // last page comes up.
        next->addClickEventListener([self, closeDialog](engine::Ref* sender) {
            if (SettingLayer* screen = self.get())
                screen->introduceBtn(sender);
            else
                closeDialog();
        });
    }
    showImage(child(dialog, "view/bg"), "clickPage/setting/bgint1.png");
    // This node is the strip itself: page2, page3 and page4 are looked up below it, so moving it
    // in introduceBtn carries them along.
    engine::Node* strip = child(dialog, "view/page1");
    showImage(child(strip, "lian"), GM::Local::isChineseVersion() ? "public/lian.png" : "public/lian-en.png");
    engine::Node* firstTexts = child(strip, "txt");
    localiseTexts(firstTexts, "txt");
    if (engine::Node* black = child(strip, "black")) {
        black->stopAllActions();
        if (firstTexts) firstTexts->stopAllActions();
        engine::WeakRef<engine::Node> texts(firstTexts);
        // The dark layer waits 0.5 s, fades in for 0.25 s and waits another 0.5 s, so the texts
        // start to appear after 1.25 s and are done at 1.5 s. The sequence runs on the dark layer,
        // not on the texts, hence the weak reference to them.
        black->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeIn::create(0.25f),
                                     engine::DelayTime::create(0.5f), engine::CallFunc::create([texts] {
                                         if (engine::Node* node = texts.get())
                                             node->runAction(engine::FadeIn::create(0.25f));
                                     })));
    }
    localiseTexts(child(strip, "page2"), "txt");
    const bool english = GM::Local::isEnglishVersion();
    if (engine::Node* page3 = child(strip, "page3")) {
        for (engine::Node* c : page3->getChildren()) {
            if (!PopupChrome::nameHas(c->getName(), "txt")) continue;
            PopupChrome::localise(dynamic_cast<engine::ui::Text*>(c));
            auto* inner = c->getChildByName<engine::ui::Text*>("txt");
            if (!inner) continue;
            PopupChrome::localise(inner);
            // The outer text is translated before its width is read, so the inner one follows the
            // wording now shown: an outer width of 200 puts it at x 210. English sets y to 15;
            // other languages keep the layout's y.
            inner->setPosition(c->getContentSize().width + 10.f, english ? 15.f : inner->getPositionY());
        }
    }
    if (engine::Node* scroll = child(strip, "page4/ScrollView")) {
        for (engine::Node* c : scroll->getChildren()) {
            if (!PopupChrome::nameHas(c->getName(), "Text")) continue;
            PopupChrome::localise(dynamic_cast<engine::ui::Text*>(c));
            auto* inner = c->getChildByName<engine::ui::Text*>("txt");
            if (!inner) continue;
            PopupChrome::localise(inner);
            // Same arrangement as on page3, but with a gap of 15 and the layout's y in every
            // language.
            inner->setPositionX(c->getContentSize().width + 15.f);
        }
    }
}

// One press of the next button. Presses one to four slide the strip and raise the counter from 0
// to 4; the fifth finds 4 and closes the dialog.
void SettingLayer::introduceBtn(engine::Ref* sender) {
    engine::Node* dialog = m_introduceNode.get();
    if (!dialog) return;
    if (engine::Node* strip = child(dialog, "view/page1")) {
        strip->stopAllActions();
        strip->runAction(engine::MoveBy::create(0.2f, engine::Vec2(-kStripStep, 0.f)));
    }
    // The counter still names the page being left, since it is raised after the switch. Page 2 has
    // nothing to add to the slide and falls to the default.
    switch (m_pageCounter) {
    case 0: {
        engine::Node* page = child(dialog, "view/page1/page1");
        if (!page) break;
        // Texts appear one after another, the first at 0.8 s, the second at 0.9 s, the third at
        // 1.0 s, in the order of the child list. The dark layer starts at 0.7 s, ahead of them,
        // and the strip's 0.2 s slide is over by then.
        float delay = 0.8f;
        for (engine::Node* c : page->getChildren()) {
            if (PopupChrome::nameHas(c->getName(), "txt")) {
                c->setOpacity(0);
                PopupChrome::localise(dynamic_cast<engine::ui::Text*>(c));
                c->runAction(
                    engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeIn::create(0.1f)));
                delay += 0.1f;
            } else if (c->getName() == "black") {
                c->setOpacity(0);
                c->runAction(
                    engine::Sequence::create(engine::DelayTime::create(0.7f), engine::FadeIn::create(0.2f)));
            }
        }
        break;
    }
    case 1:
        showImage(child(dialog, "view/bg"), "clickPage/setting/bgint2.png");
        break;
    case 3:
        // The label changes after 0.2 s, the length of the slide, so the new word shows when the
        // last page has arrived. A sender that is no node, or has no such text, skips this step
        // and the page still counts.
        if (auto* text = dynamic_cast<engine::Node*>(sender)
                             ? dynamic_cast<engine::Node*>(sender)->getChildByName<engine::ui::Text*>("txt")
                             : nullptr) {
            engine::WeakRef<engine::ui::Text> label(text);
            text->runAction(
                engine::Sequence::create(engine::DelayTime::create(0.2f), engine::CallFunc::create([label] {
                                             if (engine::ui::Text* t = label.get())
                                                 t->setString(GM::Local::localString("完成"));
                                         })));
        }
        break;
    case 4:
        closeIntroduce();
        // Leaves without the increment below, so the counter keeps the 0 that closeIntroduce has
        // set; a break here would start the next introduction at 1.
        return;
    default:
        break;
    }
    ++m_pageCounter;
}

void SettingLayer::openRestart() {
    engine::Node* dialog = placeDialog(kRestartFile);
    if (!dialog) return;
    // Set before loadRestart, which reads the dialog from here.
    m_restartNode = dialog;
    if (auto* panel = dialog->getChildByName<Widget*>("Panel_2")) {
        engine::WeakRef<engine::Node> held(dialog);
        // Captures the dialog weakly and no screen at all, so a click on the panel closes the
        // dialog whether or not the settings screen still exists.
        panel->addClickEventListener([held](engine::Ref*) {
            if (engine::Node* node = held.get()) node->removeFromParentAndCleanup(true);
        });
    }
    loadRestart();
}

void SettingLayer::loadRestart() {
    engine::Node* dialog = m_restartNode.get();
    if (!dialog) return;
    for (engine::Node* c : dialog->getChildren()) {
        const std::string& name = c->getName();
        if (PopupChrome::nameHas(name, "btn")) {
            auto* button = dynamic_cast<engine::ui::Button*>(c);
            if (!button) continue;
            PopupChrome::pressOnTouch(button, true);
            // Nothing is captured: restartBtn is static and works from the sender alone, so the
            // buttons keep working without the screen.
            button->addClickEventListener([](engine::Ref* sender) { restartBtn(sender); });
            auto* text = button->getChildByName<engine::ui::Text*>("txt");
            if (name == "btn_No") {
                PopupChrome::localise(text);
            } else if (name == "btn_Yes") {
                // The confirm button stays dead until the countdown ends, so a hasty tap cannot
                // remove the save.
                button->setTouchEnabled(false);
                PopupChrome::localise(text);
                if (!text) {
                    // With no text to count down on, the button carries the same three-second wait
                    // itself. The action runs on the button it captures.
                    button->runAction(engine::Sequence::create(
                        engine::DelayTime::create(3.f),
                        engine::CallFunc::create([button] { button->setTouchEnabled(true); })));
                    continue;
                }
                // The countdown runs on the text; the button is its parent and outlives it.
                auto step = [text](const char* key) {
                    // Capturing the bare pointer is enough for the key, as the texts passed in are
                    // string literals and last as long as the program.
                    return engine::CallFunc::create(
                        [text, key] { text->setString(GM::Local::localString(key)); });
                };
                // The label changes at 1 s, 2 s and 3 s; right after the third change the text
                // turns black and the button takes touches.
                text->runAction(engine::Sequence::create(
                    engine::DelayTime::create(1.f), step("确定(2)"), engine::DelayTime::create(1.f),
                    step("确定(1)"), engine::DelayTime::create(1.f), step("确定"),
                    engine::CallFunc::create([text, button] {
                        text->setTextColor(engine::Color4B(0, 0, 0, 255));
                        button->setTouchEnabled(true);
                    })));
            }
        } else if (name == "bg") {
            localiseTexts(c, "Text");
        }
    }
}

// The button's name decides: "btn_Yes" goes for the save, and any other button wired in
// loadRestart just closes the dialog.
void SettingLayer::restartBtn(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    if (node->getName() == "btn_Yes") {
        // The save goes first; the game ends once it is gone (and stays when it cannot be removed).
        GM::Platform::clearAllData();
        // The dialog is left in place on this path, so it is still there if the game does not end.
        return;
    }
    // The dialog is the button's parent.
    if (engine::Node* dialog = node->getParent()) dialog->removeFromParentAndCleanup(true);
}
