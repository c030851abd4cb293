/*
 * Builds the screen in two passes over one loaded layout, then reacts to touches. loadPerson walks
 * the layout's direct children by name, fills in texts and portrait and remembers the scroll view;
 * loadViewModel then clones that view's template cell once per skin, so it has to run second. A
 * tap on an owned cell reaches selectSkin, which moves the marker, swaps the portrait and writes
 * the profile's skin record. A cell's tag is its index from 0, while skin ids and image names
 * count from 1.
 */
#include "screens/PersonalLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/Local.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "fighter/MatchstickPlayer.h"
#include "hub/PopupChrome.h"
#include "records/PlayerInfo.h"
#include "records/SkinInfo.h"

using engine::ui::Widget;

namespace {

// Entry 0 belongs to skin 1. The array takes its size from kSkins, so raising that without adding
// a title leaves a null entry, which loadViewModel would pass on as text.
constexpr const char* kTitles[PersonalLayer::kSkins] = {"大师", "侠客", "拳手", "沙弥", "少侠", "拳师",
                                                        "武士", "侠士", "枪王", "游侠", "教头"};

// Number 3 with "_gray" gives "res/skin/3_gray.png"; an empty suffix gives the coloured picture.
std::string skinImage(int number, const char* suffix) {
    char name[48];
    std::snprintf(name, sizeof name, "res/skin/%d%s.png", number, suffix);
    return name;
}

// The figure appended to a text: "%.0f" of a real, "%lld" of the experience.
std::string wholeText(float value) {
    // Rounds instead of cutting off: 119.6 becomes "120".
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

} // namespace

PersonalLayer* PersonalLayer::create() {
    return engine::createObject<PersonalLayer>();
}

PersonalLayer::~PersonalLayer() = default;

const char* PersonalLayer::skinTitle(int n) {
    return n >= 1 && n <= kSkins ? kTitles[n - 1] : "";
}

// A layout that fails to load does not fail init: both loaders return early on their null pointers
// and the screen stays empty.
bool PersonalLayer::init() {
    if (!BasicLayer::init()) return false;
    m_personNode = loadLayout(kLayoutFile);
    loadPerson();
    loadViewModel();
    return true;
}

void PersonalLayer::wireCloseButton(Widget* button) {
    button->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        auto* widget = dynamic_cast<Widget*>(sender);
        if (!widget) return;
        if (type == Widget::TouchEventType::BEGAN) {
            SoundManager::sharedManager()->play(0);
            if (widget->getName() != "btn_layer") PopupChrome::press(widget);
        } else if (type == Widget::TouchEventType::ENDED) {
            // The marker lives inside a skin cell that goes down with the screen, so the pointer
            // is dropped first.
            m_selectMarker = nullptr;
            // Removal can release the last reference while this handler is still running; the
            // guard keeps the object alive until the block ends.
            engine::RefGuard keep(this);
            clickButton(sender);
            removeFromParentAndCleanup(true);
        }
    });
}

void PersonalLayer::loadPerson() {
    if (!m_personNode) return;
    PlayerInfo* p = GM::profile();
    MatchstickPlayer* fighter = p ? p->getDataPlayer() : nullptr;
    const float deviceHeight = GM::Platform::getDeviceHeight();
    for (engine::Node* child : m_personNode->getChildren()) {
        const std::string& name = child->getName();
        // The tests run in order and nameHas looks for a part of the name, so a child whose name
        // holds both "txt" and "btn" is treated as a text.
        if (PopupChrome::nameHas(name, "txt")) {
            auto* text = dynamic_cast<engine::ui::Text*>(child);
            if (!text) continue;
            text->setFontName(GM::Local::gameFont());
            // The layout's own string is the key for the translation; the figure is appended after
            // translating, as the key would not match with a number in it.
            std::string shown = GM::Local::localString(text->getString());
            // Without the data fighter the figures read 0.
            if (name == "txt_tili")
                shown += wholeText(fighter && p ? fighter->getMaxStaminaForLevel(p->getLevel()) : 0.f);
            else if (name == "txt_exp")
                shown += std::to_string(static_cast<long long>(p ? p->getExp() : 0));
            else if (name == "txt_hp")
                shown += wholeText(fighter ? fighter->getMaxHP() : 0.f);
            text->setString(shown);
        } else if (PopupChrome::nameHas(name, "btn")) {
            auto* button = dynamic_cast<Widget*>(child);
            if (!button) continue;
            wireCloseButton(button);
            if (name == "btn_layer") {
                // Stretches the button in proportion to a height of 1024: a device height of 1536
                // gives a scale of 1.5.
                button->setScaleY(deviceHeight / 1024.f);
                button->setScaleX(1.3f);
            }
        } else if (name == "ScrollView") {
            m_rootScroll = dynamic_cast<engine::ui::ScrollView*>(child);
        } else if (name == "Image_5") {
            PopupChrome::fitCover(child, m_personNode);
        } else if (name == "Panel_1") {
            if (auto* panel = dynamic_cast<Widget*>(child)) panel->setTouchIntervalEnabled(false);
        } else if (name == "weixin") {
            PopupChrome::pressOnTouch(dynamic_cast<Widget*>(child), true);
            if (auto* text = child->getChildByName<engine::ui::Text*>("txt")) {
                text->setFontName(GM::Local::gameFont());
                text->setString(GM::Local::localString(text->getString()));
            }
        } else if (name == "person") {
            m_portrait = dynamic_cast<engine::Sprite*>(child);
            // Body id "3" gives "res/skin/3_person.png", the same name selectSkin builds when skin
            // 3 is chosen.
            if (m_portrait && p) m_portrait->setTexture("res/skin/" + p->getSkinInfo()->body + "_person.png");
        }
    }
}

void PersonalLayer::loadViewModel() {
    if (!m_rootScroll) return;
    m_rootScroll->setScrollBarEnabled(false);
    auto* model = m_rootScroll->getChildByName<Widget*>("model");
    PlayerInfo* p = GM::profile();
    if (!model || !p) return;
    // Eleven skins in two rows need ceil(5.5) = 6 columns, so the inner area is 6 * 260 = 1560
    // wide, or as wide as the view if that is more.
    const int columns = static_cast<int>(std::ceil(kSkins * 0.5));
    const float width = std::max(columns * kCellWidth, m_rootScroll->getContentSize().width);
    m_rootScroll->setInnerContainerSize(engine::Size(std::floor(width), 0.f));
    for (int i = 0; i < kSkins; ++i) {
        Widget* cell = model->clone();
        if (!cell) continue;
        // The layout keeps its template hidden; the cells show.
        cell->setVisible(true);
        m_rootScroll->addChild(cell);
        // Cells fill the upper row first: index 0 sits at (110, 435), index 5 at (1460, 435),
        // index 6 starts the lower row at (110, 135), and index 10 is at (1190, 135).
        cell->setPosition(110.f + 270.f * static_cast<float>(i % columns),
                          435.f - 300.f * static_cast<float>(i / columns));
        // selectSkin finds the skin through this tag, adding one to get its number.
        cell->setTag(i);
        const int number = i + 1;
        const bool owned = p->hasOwnedTheSkin(std::to_string(number));
        auto* skin = dynamic_cast<engine::ui::ImageView*>(
            cell->getChildByName("img") ? cell->getChildByName("img")->getChildByName("skin") : nullptr);
        if (skin) skin->loadTexture(skinImage(number, owned ? "" : "_gray"));
        // Only owned cells get a click listener, so selectSkin itself does not check ownership
        // again.
        if (owned) {
            cell->setTouchEnabled(true);
            PopupChrome::pressOnTouch(cell, false);
            cell->addClickEventListener([this](engine::Ref* sender) { selectSkin(sender); });
        } else {
            cell->setTouchEnabled(false);
        }
        if (auto* title = cell->getChildByName<engine::ui::Text*>("txt")) {
            title->setFontName("Helvetica");
            title->setFontSize(40.f);
            title->setPositionY(title->getPositionY() - 8.f);
            title->setString(GM::Local::localString(kTitles[i]));
        }
    }
}

void PersonalLayer::selectSkin(engine::Ref* sender) {
    auto* cell = dynamic_cast<engine::Node*>(sender);
    PlayerInfo* p = GM::profile();
    if (!cell || !p) return;
    SoundManager::sharedManager()->play(kChooseSound);
    const int tag = cell->getTag();
    engine::Node* marker = cell->getChildByName("select");
    if (marker) marker->setVisible(true);
    // The tag test matters when the chosen cell is tapped again: old and new marker are then the
    // same node, and hiding it would undo the line above.
    if (m_selectMarker && m_selectedSkin != tag) m_selectMarker->setVisible(false);
    m_selectMarker = marker;
    m_selectedSkin = tag;
    const int number = tag + 1;
    if (m_portrait) {
        // Ends a fade still running from a quick earlier choice, so that two fades never drive the
        // opacity at once.
        m_portrait->stopAllActions();
        m_portrait->setOpacity(0);
        m_portrait->setTexture(skinImage(number, "_person"));
        m_portrait->runAction(engine::FadeIn::create(0.2f));
    }
    SkinInfo* skin = p->getSkinInfo();
    const std::string id = std::to_string(number);
    // Body, arm and leg take the same id, so a choice here replaces the whole outfit.
    skin->body = id;
    skin->arm = id;
    skin->leg = id;
}
