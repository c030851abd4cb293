/*
 * Builds the shop pop-up, sells from it and keeps its layout in step with what has been bought.
 * Creating it only loads the frame and wires the frame's buttons; show() must follow to load the
 * sections and start the one-second timer behind the two countdowns. The sections are stacked in a
 * scroll view, and a section's pointer is null when it was not wanted, failed to load or was
 * removed. Row purchases meet in buyClick, which tells them apart by the button's tag. The full-HP
 * purchase and the video reward change the profile first and then have the current hub redraw its
 * gold.
 */
#include "hub/MallLayer.h"

#include <limits>

#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/UMeng.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MainScene.h"
#include "hub/PopupChrome.h"
#include "records/PlayerInfo.h"

using engine::ui::Button;
using engine::ui::Widget;

namespace {

// The hub is looked up at the moment of the call; without one, the new amount simply stays in the
// profile.
void refreshHubGold() {
    if (MainScene* hub = MainScene::currentScene()) hub->UpdateGold();
}

} // namespace

MallLayer* MallLayer::__Vc = nullptr;

MallLayer* MallLayer::create() {
    return engine::createObject<MallLayer>();
}

MallLayer::MallLayer() {
    __Vc = this;
}

MallLayer::~MallLayer() {
    // A newer shop may have been constructed before this one is destroyed. Only the shop still
    // registered clears the pointer, so the newer one is not lost.
    if (__Vc == this) __Vc = nullptr;
}

bool MallLayer::init() {
    if (!BasicLayer::init()) return false;
    InitChipTime();
    PlayerInfo* p = GM::profile();
    // Decides whether loadScrollView offers the full-HP section: above 0 it is left out, and
    // without a profile it is shown.
    m_member = p && p->FullHPLost > 0;
    m_rootNode = loadLayout(kLayoutFile);
    loadUI();
    return true;
}

void MallLayer::loadUI() {
    if (!m_rootNode) return;
    for (engine::Node* child : m_rootNode->getChildren()) {
        const std::string& name = child->getName();
        if (name == "btn_Pro") {
            // A touch listener, because CommentClick has to tell the start of the touch from its
            // end.
            if (auto* button = dynamic_cast<Button*>(child))
                button->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
                    CommentClick(sender, static_cast<int>(type));
                });
            if (engine::Node* first = child->getChildByName("layou_1")) first->setVisible(false);
            if (engine::Node* second = child->getChildByName("layou_2")) {
                if (auto* text = second->getChildByName<engine::ui::Text*>("text_lab")) {
                    text->setPositionY(second->getContentSize().height * 0.5f);
                    PopupChrome::setLocalised(text, "全套功夫");
                }
            }
        } else if (name == "Image_5") {
            PopupChrome::fitCover(child, m_rootNode);
        } else if (name == "Panel_1") {
            if (auto* panel = dynamic_cast<Widget*>(child)) panel->setTouchIntervalEnabled(false);
        } else if (name == "btn_close" || name == "btn_layer") {
            auto* button = dynamic_cast<Button*>(child);
            if (!button) continue;
            button->addClickEventListener([this](engine::Ref* sender) { close(sender); });
            // Stretched by the device height over 1024, so a height of 1536 gives a scale of 1.5.
            if (name == "btn_layer") button->setScaleY(GM::Platform::getDeviceHeight() / 1024.f);
        } else if (name == "ScrollView") {
            m_scrollView = dynamic_cast<engine::ui::ScrollView*>(child);
            if (!m_scrollView) continue;
            m_scrollView->setScrollBarEnabled(true);
            // A hide time this long keeps the scroll bar in view.
            m_scrollView->setScrollBarAutoHideTime(std::numeric_limits<float>::max());
            m_scrollView->setScrollBarOpacity(127);
            m_scrollView->setScrollBarColor(engine::Color3B(255, 255, 255));
        }
    }
}

void MallLayer::close(engine::Ref* sender) {
    PopupChrome::close(this, m_rootNode, sender, true);
}

// The sections come first, because both countdown labels are found inside them. A label that is
// missing is passed on as null.
void MallLayer::show() {
    loadScrollView();
    engine::ui::TextBMFont* big = nullptr;
    if (m_adNode)
        if (engine::Node* layou = m_adNode->getChildByName("layou"))
            if (engine::Node* button = layou->getChildByName("buy_btn"))
                big = button->getChildByName<engine::ui::TextBMFont*>("Text_time");
    engine::ui::TextBMFont* small = nullptr;
    if (m_chipNode)
        if (engine::Node* layou = m_chipNode->getChildByName("layou"))
            small = layou->getChildByName<engine::ui::TextBMFont*>("Text_2");
    // Filled once right away, so the labels do not wait a second for their first text.
    updateTime(big, small);
    // The timer keeps both label pointers, so the sections that own them must stay while it runs.
    // updateScroll takes out only the full-HP section.
    schedule([this, big, small](float) { updateTime(big, small); }, 1.f, 2147483647u, 0.f, kTimer);
}

void MallLayer::scrollToGold() {
    // The bottom of the list, where the video section with its gold reward is the last one.
    if (m_scrollView) m_scrollView->scrollToPercentVertical(100.f, 1.5f, true);
}

void MallLayer::loadScrollView() {
    if (!m_scrollView) return;
    auto load = [this](bool wanted, const char* file) -> engine::Node* {
        if (!wanted) return nullptr;
        engine::Node* section = engine::CSLoader::createNode(file);
        if (section) m_scrollView->addChild(section);
        return section;
    };
    m_adNode = load(!m_noAD, kSpecialSection);
    m_chipNode = load(true, kListedSection);
    m_addBloodNode = load(!m_member, kFullHPSection);
    m_adVideoNode = load(true, kVideoSection);
    // Order from top to bottom. updateScroll relies on the first two lying above the full-HP
    // section and the video below it.
    engine::Node* sections[] = {m_adNode, m_chipNode, m_addBloodNode, m_adVideoNode};

    float total = 0.f;
    for (engine::Node* section : sections)
        if (section) total += section->getContentSize().height;
    // Heights are summed before anything is placed, because positions count from the bottom.
    // Sections of 300, 400, 200 and 100 give 1020; their tops lie at 1015, 715, 315 and 115, which
    // leaves 5 free above and 15 below.
    const float height = total + 20.f;
    m_scrollView->setInnerContainerSize(engine::Size(kContainerWidth, height));

    float top = height - 5.f;
    for (engine::Node* section : sections) {
        if (!section) continue;
        section->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        section->setPosition(kContainerWidth * 0.5f, top);
        top -= section->getContentSize().height;
        if (section == m_adNode) {
            loadChipSp(true);
        } else if (section == m_chipNode) {
            loadChip();
        } else if (section == m_addBloodNode) {
            loadNode(section);
            if (engine::Node* layou = section->getChildByName("layou"))
                PopupChrome::localise(layou->getChildByName<engine::ui::Text*>("Text"));
        } else {
            loadAdVidoNode();
        }
    }
}

void MallLayer::loadNode(engine::Node* node) {
    engine::Node* layou = node ? node->getChildByName("layou") : nullptr;
    if (!layou) return;
    for (engine::Node* child : layou->getChildren()) {
        const std::string& name = child->getName();
        if (auto* text = dynamic_cast<engine::ui::Text*>(child); text && PopupChrome::nameHas(name, "Text")) {
            text->setFontName(GM::Local::gameFont());
            continue;
        }
        auto* button = dynamic_cast<Button*>(child);
        // Every button whose name contains buy_btn can be clicked, but only the exact name gets
        // the gold icon and the price.
        if (!button || !PopupChrome::nameHas(name, "buy_btn")) continue;
        button->addClickEventListener([this](engine::Ref* sender) { buyClick(sender); });
        if (name != "buy_btn") continue;
        if (auto* gold = engine::Sprite::create("public/icon_gold1.png")) {
            gold->setAnchorPoint(engine::Vec2(0.f, 0.5f));
            gold->setPosition(10.f, button->getContentSize().height * 0.5f);
            gold->setScale(0.6f);
            button->addChild(gold);
        }
        if (auto* label = button->getChildByName<engine::ui::TextBMFont*>("label")) {
            label->setPositionX(label->getPositionX() + 20.f);
            // A fixed text, while buyClick charges kFullHPPrice, so a new price has to be entered
            // in both places.
            label->setString("80K");
        }
    }
}

void MallLayer::loadAdVidoNode() {
    if (!m_adVideoNode) return;
    for (engine::Node* child : m_adVideoNode->getChildren()) {
        const std::string& name = child->getName();
        if (name == "btn") {
            auto* button = dynamic_cast<Button*>(child);
            if (!button) continue;
            button->addClickEventListener([this](engine::Ref* sender) { ADClick(sender); });
            // Checked once, while the section loads. Grey is only a tint: the button still takes
            // clicks.
            const bool ready = GM::Admob::hasRewardAd();
            button->setColor(ready ? engine::Color3B(255, 255, 255) : engine::Color3B(166, 166, 166));
            GM::UMeng::event("shopView", ready ? "奖励广告成功" : "奖励广告失败");
        } else if (name == "text") {
            PopupChrome::localise(dynamic_cast<engine::ui::Text*>(child));
        }
    }
}

void MallLayer::ADClick(engine::Ref* sender) {
    SoundManager::sharedManager()->play(0);
    PopupChrome::press(sender);
    GM::UMeng::event("reward", "商城获得元宝");
    // The reward reaches the profile and whichever hub is current; the shop itself is not touched.
    GM::Admob::showRewardAd([](bool watched) {
        if (!watched) return;
        // The watched video cannot be watched back: its gold is saved as it is given, or an app killed
        // before the next save point comes back without it.
        if (PlayerInfo* p = GM::profile()) {
            p->addGold(kVideoGold);
            p->saveJsonData();
        }
        // After addGold, since the hub reads the amount from the profile.
        refreshHubGold();
    });
}

// The start of a touch only animates the button and its end acts; moved and cancelled touches do
// nothing.
void MallLayer::CommentClick(engine::Ref* sender, int touchEvent) {
    const auto type = static_cast<Widget::TouchEventType>(touchEvent);
    if (type == Widget::TouchEventType::BEGAN) {
        PopupChrome::press(sender);
        return;
    }
    if (type != Widget::TouchEventType::ENDED) return;
    SoundManager::sharedManager()->play(0);
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getName() != "btn_Pro") return;
    // Removal from the parent may drop the last reference, so the guard keeps the shop alive until
    // the method returns.
    engine::RefGuard keep(this);
    if (MainScene* hub = MainScene::currentScene()) hub->popUPInAppView();
    removeFromParentAndCleanup(true);
}

// The tag chooses the purchase, and an unknown one does nothing beyond the sound and the press.
void MallLayer::buyClick(engine::Ref* sender) {
    SoundManager::sharedManager()->play(0);
    PopupChrome::press(sender);
    auto* node = dynamic_cast<engine::Node*>(sender);
    PlayerInfo* p = GM::profile();
    if (!node || !p) return;
    const int tag = node->getTag();
    if (tag == kFullHPTag) {
        // With too little gold the purchase ends here, before anything has changed.
        if (p->getGold() < kFullHPPrice) return;
        p->spendGold(kFullHPPrice);
        p->processIAPFullHPFunction(PlayerInfo::kFullHPProductId);
        // Takes the section away once it is bought, so it cannot be paid for twice from this shop.
        updateScroll();
        refreshHubGold();
    } else if (tag == kSpecialTag) {
        buySpecialRow(sender);
    } else if (tag >= kListedTag && tag < kListedTag + 3) {
        // Three neighbouring tags become the indexes 0 to 2.
        buyListed(sender, tag - kListedTag);
    }
}

void MallLayer::updateScroll() {
    // Set even when there is no section to remove, so a later load leaves it out.
    m_member = true;
    if (!m_scrollView || !m_addBloodNode) return;
    const float h = m_addBloodNode->getContentSize().height;
    const engine::Size size = m_scrollView->getInnerContainerSize();
    m_scrollView->setInnerContainerSize(engine::Size(size.width, size.height - h));
    m_scrollView->removeChild(m_addBloodNode, true);
    // Makes a second call return early instead of touching the removed node.
    m_addBloodNode = nullptr;
    // Only what lay above moves down; the video section keeps its place. With a removed height of
    // 200, tops at 715 and 1015 become 515 and 815 while the inner height goes from 1020 to 820,
    // so the gap of 5 at the top remains.
    for (engine::Node* above : {m_chipNode, m_adNode})
        if (above) above->setPositionY(above->getPositionY() - h);
}
