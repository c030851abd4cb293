/*
 * Fills a scroll view with one entry for each whole book of the profile and sells the package
 * behind it for gold. updateUI walks the layout's children and hands the scroll view to
 * loadPackageItems, which clones a template item per book. The entry's button carries the book's
 * category id as its name, and buyPackage works out product and price from that name. Entries
 * already owned, and those just bought, end up in the same disabled state through showOwned.
 */
#include "hub/KungfuPackagePurchaseLayer.h"

#include <limits>

#include "core/GameManager.h"
#include "core/Local.h"
#include "core/SoundManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MainScene.h"
#include "hub/PopUpPurchaseLayer.h"
#include "hub/PopupChrome.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

namespace {

// An owned entry: the "owned" label shows, price and its icon go, the button stops.
void showOwned(engine::ui::Button* button, bool owned) {
    if (!button) return;
    if (engine::Node* label = button->getChildByName("Text_lab")) label->setVisible(owned);
    if (engine::Node* image = button->getChildByName("Image_12")) image->setVisible(!owned);
    if (engine::Node* price = button->getChildByName("price")) price->setVisible(!owned);
    // Works one way: passing false sets the three nodes for sale but does not enable a button that
    // was disabled before.
    if (owned) {
        button->setEnabled(false);
        button->setTouchEnabled(false);
    }
}

} // namespace

KungfuPackagePurchaseLayer* KungfuPackagePurchaseLayer::create() {
    return engine::createObject<KungfuPackagePurchaseLayer>();
}

bool KungfuPackagePurchaseLayer::init() {
    if (!BasicLayer::init()) return false;
    m_rootNode = loadLayout(kLayoutFile);
    updateUI();
    return true;
}

void KungfuPackagePurchaseLayer::updateUI() {
    if (!m_rootNode) return;
    // A copy of the list, because loadPackageItems removes the template item from the root while
    // this loop is still running; iterating over the root's own list would break there.
    const engine::Vector<engine::Node*> children = m_rootNode->getChildren();
    for (engine::Node* child : children) {
        const std::string& name = child->getName();
        if (name == "cover") {
            PopupChrome::fitCover(child, m_rootNode);
        } else if (name == "scroll") {
            loadPackageItems(child);
        } else if (name == "btn_close" || name == "btn_layer") {
            if (auto* button = dynamic_cast<engine::ui::Button*>(child))
                button->addClickEventListener(
                    [this](engine::Ref* sender) { PopupChrome::close(this, m_rootNode, sender, false); });
        }
    }
}

void KungfuPackagePurchaseLayer::loadPackageItems(engine::Node* node) {
    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(node);
    // The template is a direct child of the root, not of the scroll view. It is removed once the
    // list is built, so a second call finds none and returns without adding the entries twice.
    auto* item = m_rootNode ? m_rootNode->getChildByName<engine::ui::Widget*>("item") : nullptr;
    PlayerInfo* p = GM::profile();
    if (!scroll || !item || !p) return;
    scroll->setScrollBarEnabled(true);
    // The longest possible delay keeps the bar from fading out, so the player can see that the
    // list goes on.
    scroll->setScrollBarAutoHideTime(std::numeric_limits<float>::max());
    scroll->setScrollBarOpacity(127);
    scroll->setScrollBarColor(engine::Color3B(255, 255, 255));
    scroll->setClippingEnabled(true);
    // The distance from one row to the next. With an item 200 high it is 240, and the inner height
    // becomes 5 × 240 + 10 = 1210, whatever the number of books.
    const float c = item->getContentSize().height + kRowGap;
    scroll->setInnerContainerSize(engine::Size(1000.f, kRows * c + 10.f));

    const std::vector<std::string>& ids = p->wholeSkillBookIdArray;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SkillBookInfo* book = p->getOneSkillBookConstInfoWithConstId(ids[i]);
        // A book whose record is gone has no entry; the others keep their places.
        if (!book) continue;
        engine::ui::Widget* entry = item->clone();
        if (!entry) continue;
        entry->setVisible(true);
        entry->setAnchorPoint(engine::Vec2(0.f, 1.f));
        // Places the top left corner, counting down from the top row. With a row step of 240,
        // index 3 lands in the right column of the second row: x = 20 + 500 = 520, y = 1200 - 240
        // = 960.
        entry->setPosition(kLeft + kColumnStep * static_cast<float>(i % 2),
                           kRows * c - c * static_cast<float>(i / 2));
        scroll->addChild(entry);
        if (auto* icon = entry->getChildByName<engine::ui::ImageView*>("icon"))
            icon->loadTexture("fragment/" + book->categoryId + "/inApp_icon.png");
        if (auto* title = entry->getChildByName<engine::ui::Text*>("name")) {
            title->setFontName(GM::Local::gameFont());
            title->setString(GM::Local::localString(book->bookName));
        }
        PopupChrome::setLocalised(entry->getChildByName<engine::ui::Text*>("des"), "含全套碎片");
        auto* button = entry->getChildByName<engine::ui::Button*>("btn");
        if (!button) continue;
        button->setPositionX(button->getPositionX() + 20.f);
        // buyPackage receives nothing but the sender, so the name tells it which book is meant.
        // From here on the button can no longer be found as "btn".
        button->setName(book->categoryId);
        if (auto* label = button->getChildByName<engine::ui::Text*>("Text_lab")) {
            label->setPositionX(button->getContentSize().width * 0.5f);
            PopupChrome::setLocalised(label, "已拥有");
        }
        if (auto* price = button->getChildByName<engine::ui::TextBMFont*>("price")) {
            const int gold =
                p->getKungfuPackagePrice(PopUpPurchaseLayer::getIapProductWithKungfu(book->categoryId));
            price->setString(std::to_string(gold / 1000) + "K");
        }
        // A book that can be assembled counts as owned too, so its package is not for sale.
        showOwned(button, book->isWholeKungfu() || book->canAssemble());
        button->addClickEventListener([this](engine::Ref* sender) { buyPackage(sender); });
    }
    item->removeFromParentAndCleanup(true);
}

void KungfuPackagePurchaseLayer::buyPackage(engine::Ref* sender) {
    SoundManager::sharedManager()->play(0);
    PopupChrome::press(sender);
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    PlayerInfo* p = GM::profile();
    if (!button || !p) return;
    const std::string id = PopUpPurchaseLayer::getIapProductWithKungfu(button->getName());
    const int price = p->getKungfuPackagePrice(id);
    // Too little gold ends the press quietly, after the sound and the press effect but before
    // anything is charged. Gold equal to the price is enough.
    if (p->getGold() < price) return;
    p->spendGold(price);
    p->processIAPKungfuPackage(id);
    // Disables the entry at once, so the same package cannot be paid for twice from this list.
    showOwned(button, true);
    if (MainScene* hub = MainScene::currentScene()) hub->UpdateGold();
}
