/*
 * Runs the settings screen. init loads a layout, and loadUI walks its child nodes and wires each
 * one by name, so the node names in the layout files are what tie widgets to handlers. The music
 * and sound buttons share one routine that both draws and flips a switch, with m_ready telling the
 * two uses apart. The language row opens a picker, and its choice goes into a static index that
 * outlives the screen. The props page and the picker are separate layouts added on top of the root
 * node and removed again when dismissed.
 */
#include "screens/SettingLayer.h"

#include <algorithm>
#include <cstdio>

#include "core/Local.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/Actions.h"
#include "engine/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "hub/PopupChrome.h"

using engine::ui::Widget;

namespace {

// A flag has no id of its own: its position in the table is the index used for the image name, the
// picker cell and sLanguageType.
struct Flag {
    const char* language; // the device language that chooses it
    const char* word;     // shown on its picker cell
};
// Keep this order in step with the numbered flag images and with kEnglishFlag. Fewer rows than
// kFlags would still compile but leave null pointers, which flagForLanguage dereferences.
constexpr Flag kFlagTable[SettingLayer::kFlags] = {
    {"es", "Idioma"},   {"en", "Language"}, {"it", "La Lingua"}, {"ja", "言語"}, {"ko", "언어"},
    {"pt", "A língua"}, {"fr", "Langue"},   {"de", "Sprache"},   {"zh", "语言"}, {"", "語言"},
};
// Device languages that leave the flag as it is.
constexpr const char* kNoFlag[] = {"nl", "ru", "hu", "ar", "nb", "pl", "tr", "uk", "ro", "bg", "be"};
// Must stay the index of the "en" row above, as it is the fallback for unlisted languages.
constexpr int kEnglishFlag = 1;

// Works in the parent's own coordinates: a parent of 640 by 1024 puts the node's middle at (320,
// 512).
void centreIn(engine::Node* node, engine::Node* parent) {
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& size = parent->getContentSize();
    node->setPosition(size.width * 0.5f, size.height * 0.5f);
}

} // namespace

// True from construction to destruction of the layer. It is a flag and not a count, so it presumes
// one layer alive at a time.
bool SettingLayer::canCBK = false;
// Index into kFlagTable, kept between openings of the screen. It has to stay within 0 to kFlags -
// 1, since it is used to build an image name.
int SettingLayer::sLanguageType = 0;
// Set once the device language has been looked up, so a later opening does not overwrite what the
// player picked.
bool SettingLayer::sLanguageChecked = false;

SettingLayer* SettingLayer::create() {
    return engine::createObject<SettingLayer>();
}

SettingLayer::SettingLayer() {
    canCBK = true;
}

SettingLayer::~SettingLayer() {
    canCBK = false;
}

// Codes are compared whole, with three outcomes: "zh" gives its row, 8; "ru" is in kNoFlag and
// gives -1; "sv" is in neither list and gives 1, the English flag. Callers must check for -1
// before using the result as an index.
int SettingLayer::flagForLanguage(const std::string& code) {
    for (int i = 0; i < kFlags; ++i)
        if (*kFlagTable[i].language && code == kFlagTable[i].language) return i;
    for (const char* none : kNoFlag)
        if (code == none) return -1;
    return kEnglishFlag;
}

// Does no range check, so callers pass a valid index. The buffer holds the text for any int: 27
// characters before the number, at most 11 for it and 4 after.
std::string SettingLayer::flagImage(int index) {
    char name[64];
    std::snprintf(name, sizeof name, "clickPage/setting/flag/flag%d.png", index);
    return name;
}

const char* SettingLayer::flagWord(int index) {
    return index >= 0 && index < kFlags ? kFlagTable[index].word : "";
}

bool SettingLayer::init() {
    if (!BasicLayer::init()) return false;
    m_rootNode = loadLayout(kLayoutFile);
    loadUI();
    // Set only after loadUI, because switchButton reads false as "draw the current state" and true
    // as "the player pressed".
    m_ready = true;
    return true;
}

void SettingLayer::loadUI() {
    if (!m_rootNode) return;
    const float designHeight = GM::Platform::getDeviceHeight();
    // Iterates over a copy of the list, so changes to the root's children during the loop cannot
    // disturb it.
    const engine::Vector<engine::Node*> children = m_rootNode->getChildren();
    for (engine::Node* child : children) {
        const std::string& name = child->getName();
        // The branches are tried in order: a name matching "btn" never reaches the later ones,
        // even when the cast to Button fails.
        if (PopupChrome::nameHas(name, "btn")) {
            auto* button = dynamic_cast<engine::ui::Button*>(child);
            if (!button) continue;
            button->setTouchIntervalEnabled(false);
            if (name != "btn_layer") {
                const bool animate = name == "btn_close";
                button->addTouchEventListener([animate](engine::Ref* sender, Widget::TouchEventType type) {
                    if (animate && type == Widget::TouchEventType::BEGAN) PopupChrome::press(sender);
                });
            }
            if (name == "btn_m") {
                button->addClickEventListener([this](engine::Ref* sender) { musicBtn(sender); });
                // Called directly while m_ready is still false, this only draws the saved state,
                // with no sound and no change. The same holds for soundBtn below.
                musicBtn(button);
            } else if (name == "btn_s") {
                button->addClickEventListener([this](engine::Ref* sender) { soundBtn(sender); });
                soundBtn(button);
            } else if (name == "btn_p") {
                button->addClickEventListener([this](engine::Ref* sender) { propsBtn(sender); });
            } else if (name == "btn_close" || name == "btn_layer") {
                button->addClickEventListener([this](engine::Ref* sender) { close(sender); });
                // Stretches the button with the device height: 1280 gives a vertical scale of
                // 1.25.
                if (name == "btn_layer") button->setScaleY(designHeight / 1024.f);
            } else if (name == "btn_weixin" || name == "btn_facebook") {
                setUpBinding(button, name == "btn_weixin");
            }
        } else if (name == "layout_l") {
            auto* row = dynamic_cast<Widget*>(child);
            if (!row) continue;
            // Must be set before languageFlag or languageFlag1 runs, as both draw into it.
            m_flagImage = row->getChildByName<engine::ui::ImageView*>("img");
            if (!sLanguageChecked)
                languageFlag();
            else
                languageFlag1();
            PopupChrome::pressOnTouch(row, true);
            // sLanguageType is static and read at the click, not captured here, so the picker
            // marks the latest choice.
            row->addClickEventListener([this](engine::Ref* sender) { langBtn(sender, sLanguageType); });
        } else if (PopupChrome::nameHas(name, "txt")) {
            PopupChrome::localise(child->getChildByName<engine::ui::Text*>("txt"));
        } else if (PopupChrome::nameHas(name, "label")) {
            auto* text = dynamic_cast<engine::ui::Text*>(child);
            if (!text) continue;
            PopupChrome::localise(text);
            if (GM::Local::isEnglishVersion() && name == "label_2")
                text->setPositionX(text->getPositionX() + 20.f);
            PopupChrome::pressOnTouch(text, true);
            text->addClickEventListener([this](engine::Ref* sender) { labelClick(sender); });
        } else if (name == "Image_5") {
            PopupChrome::fitCover(child, m_rootNode);
        } else if (name == "Panel_1") {
            if (auto* panel = dynamic_cast<Widget*>(child)) panel->setTouchIntervalEnabled(false);
        }
    }
}

void SettingLayer::musicBtn(engine::Ref* sender) {
    switchButton(sender, true);
}

void SettingLayer::soundBtn(engine::Ref* sender) {
    switchButton(sender, false);
}

// With music on, the first display has drawOff false and shows music.png. A press then has drawOff
// true, shows music_ed.png and calls setBGMEnable(false). The next press reads the switch as off
// and reverses all of this.
void SettingLayer::switchButton(engine::Ref* sender, bool music) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) return;
    SoundManager* sound = SoundManager::sharedManager();
    const bool on = music ? sound->getBGMEnable() : sound->getEffectEnable();
    // The first display draws the switch as it is; a press draws what it becomes.
    const bool drawOff = m_ready ? on : !on;
    const char* image =
        music ? (drawOff ? "res/clickPage/setting/music_ed.png" : "res/clickPage/setting/music.png")
              : (drawOff ? "res/clickPage/setting/sound_ed.png" : "res/clickPage/setting/sound.png");
    button->loadTextureNormal(image);
    if (engine::Node* closed = button->getChildByName("close")) closed->setVisible(drawOff);
    // Ends the first display here; going on would flip the saved setting each time the screen
    // opens.
    if (!m_ready) return;
    // The press sounds before the switch changes: turning effects on, nothing is heard.
    sound->play(0);
    if (music)
        sound->setBGMEnable(!drawOff);
    else
        sound->setEffectEnable(!drawOff);
}

void SettingLayer::close(engine::Ref* sender) {
    PopupChrome::close(this, m_rootNode, sender, true);
}

void SettingLayer::propsBtn(engine::Ref*) {
    if (!m_rootNode) return;
    engine::Node* page = engine::CSLoader::createNode(kPropsFile);
    if (!page) return;
    centreIn(page, m_rootNode);
    m_rootNode->addChild(page);
    // Stored before loadPropsView, which finds the page through this member.
    m_propsNode = page;
    // Hidden while the props page is up; closePropsView shows it again.
    if (engine::Node* closeButton = m_rootNode->getChildByName("btn_close")) closeButton->setVisible(false);
    loadPropsView();
}

void SettingLayer::loadPropsView() {
    if (!m_propsNode) return;
    for (engine::Node* child : m_propsNode->getChildren()) {
        const std::string& name = child->getName();
        if (name == "btn_txt") {
            auto* text = dynamic_cast<engine::ui::Text*>(child);
            if (!text) continue;
            PopupChrome::localise(text);
            PopupChrome::pressOnTouch(text, false);
            text->addClickEventListener([this](engine::Ref* sender) { closePropsView(sender); });
        } else if (name == "bg") {
            PopupChrome::localise(child->getChildByName<engine::ui::Text*>("txt"));
        }
    }
}

// Undoes propsBtn. Clearing the member after the removal keeps later calls from reaching a page
// that is gone.
void SettingLayer::closePropsView(engine::Ref*) {
    if (m_rootNode)
        if (engine::Node* closeButton = m_rootNode->getChildByName("btn_close"))
            closeButton->setVisible(true);
    if (m_propsNode) m_propsNode->removeFromParentAndCleanup(true);
    m_propsNode = nullptr;
}

void SettingLayer::languageFlag() {
    const engine::Application* app = engine::Application::getInstance();
    // Without an application object the code is empty, which falls through to the English flag.
    const int flag = flagForLanguage(app ? app->getCurrentLanguageCode() : std::string());
    // On -1 both the picture and the stored index stay as they are, but the lookup still counts as
    // done.
    if (flag >= 0) {
        if (m_flagImage) m_flagImage->loadTexture(flagImage(flag));
        sLanguageType = flag;
    }
    sLanguageChecked = true;
}

void SettingLayer::languageFlag1() {
    if (m_flagImage) m_flagImage->loadTexture(flagImage(sLanguageType));
}

// An index outside the table is ignored, leaving picture and stored index in agreement.
void SettingLayer::changeLanguage(engine::Ref*, int type) {
    if (type < 0 || type >= kFlags) return;
    if (m_flagImage) m_flagImage->loadTexture(flagImage(type));
    sLanguageType = type;
}

void SettingLayer::langBtn(engine::Ref*, int type) {
    if (!m_rootNode) return;
    engine::Node* picker = engine::CSLoader::createNode(kLanguageFile);
    if (!picker) return;
    centreIn(picker, m_rootNode);
    m_rootNode->addChild(picker);
    m_languageNode = picker;
    if (auto* panel = picker->getChildByName<Widget*>("Panel_2")) {
        // The listener belongs to a child of the picker, so it holds a weak reference: a strong
        // one would let the picker keep itself alive.
        engine::WeakRef<engine::Node> held(picker);
        panel->addClickEventListener([held](engine::Ref*) {
            if (engine::Node* node = held.get()) node->removeFromParentAndCleanup(true);
        });
    }
    loadLanguageView(type);
}

// Fills the picker with one cell per flag, five to a row, and marks the cell whose index equals
// type. Without the "bg" node or its "layout" template it does nothing.
void SettingLayer::loadLanguageView(int type) {
    engine::Node* picker = m_languageNode.get();
    engine::Node* bg = picker ? picker->getChildByName("bg") : nullptr;
    auto* tmpl = bg ? bg->getChildByName<Widget*>("layout") : nullptr;
    if (!tmpl) return;
    engine::WeakRef<engine::Node> held(picker);
    for (int i = 0; i < kFlags; ++i) {
        // Cell 0 is the template itself, already filled in by the time the clones are made.
        // Anything that differs between cells must therefore be set for each i, not just for the
        // special ones.
        Widget* cell = i == 0 ? tmpl : tmpl->clone();
        if (!cell) continue;
        if (i > 0) bg->addChild(cell);
        // Index 7 is column 2 of row 1: x = 2 * 202 + 157 = 561, y = 493 - 230 = 263.
        cell->setPosition(static_cast<float>((i % 5) * 202 + 157), static_cast<float>(493 - (i / 5) * 230));
        if (auto* flag = cell->getChildByName<engine::ui::ImageView*>("flag"))
            flag->loadTexture(flagImage(i));
        if (auto* img = cell->getChildByName<engine::ui::ImageView*>("img")) {
            img->loadTexture(i == type ? "clickPage/setting/labelBg.png" : "clickPage/setting/label.png");
            if (auto* word = img->getChildByName<engine::ui::Text*>("txt"))
                word->setString(kFlagTable[i].word);
        }
        cell->setTouchEnabled(true);
        PopupChrome::pressOnTouch(cell, false);
        // The choice is stored first and the picker removed last, because the removal can destroy
        // this cell together with the running lambda and its captures.
        cell->addClickEventListener([this, i, held](engine::Ref*) {
            changeLanguage(nullptr, i);
            if (engine::Node* node = held.get()) node->removeFromParentAndCleanup(true);
        });
    }
}

// Routes by node name, so renaming a label in the layout disconnects it. Names other than these
// three do nothing here.
void SettingLayer::labelClick(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string& name = node->getName();
    if (name == "label_1")
        GM::Platform::contactAction();
    else if (name == "label_2")
        openIntroduce();
    else if (name == "label_4")
        openRestart();
}
