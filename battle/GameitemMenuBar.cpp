/*
 * Lays slot buttons along a stretched background and keeps them in a list that getSlotItem
 * indexes. init sizes the background before filling it, since the slots are its children and are
 * placed in its coordinates. addItemSlot later appends one slot and widens background and layer
 * together. A click passes through itemClicked to the delegate as the button's name.
 */
#include "battle/GameitemMenuBar.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace {
constexpr float kBarMargin = 22.f;
// Equals three slots plus the margin: 3 * 172 + 22 = 538.
constexpr float kThreeSlotWidth = 538.f;
} // namespace

GameitemMenuBar* GameitemMenuBar::create(int count) {
    return engine::createObject<GameitemMenuBar>(count);
}

GameitemMenuBar::~GameitemMenuBar() = default;

bool GameitemMenuBar::init(int count) {
    if (!engine::Layer::init()) return false;
    // A request for 1 still builds three slots.
    const int n = std::max(count, kMinSlots);
    m_background = engine::ui::ImageView::create("ui/barbg.png");
    if (!m_background) m_background = engine::ui::ImageView::create();
    const engine::Size picture = m_background->getVirtualRendererSize();
    m_background->setScale9Enabled(true);
    // Only a 10 by 10 patch at the picture's centre stretches, so the ends keep their shape. A 100
    // by 60 picture gives the rectangle (45, 25, 10, 10).
    m_background->setCapInsets(
        engine::Rect(picture.width / 2.f - 5.f, picture.height / 2.f - 5.f, 10.f, 10.f));
    const engine::Size size(static_cast<float>(n) * kSlotWidth + kBarMargin, picture.height);
    m_background->setContentSize(size);
    m_background->setAnchorPoint(engine::Vec2(0.f, 0.f));
    m_background->setPosition(engine::Vec2(0.f, 0.f));
    addChild(m_background);
    setContentSize(size);
    setIgnoreAnchorPointForPosition(false);
    for (int i = 0; i < n; ++i)
        loadItemSlot(i);
    return true;
}

void GameitemMenuBar::loadItemSlot(int index) {
    engine::ui::Button* slot = engine::ui::Button::create("ui/baritembg.png");
    if (!slot || !m_background) return;
    slot->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    // The 11 is half of kBarMargin: slot 0 is centred at 86 + 11 = 97, slot 1 at 269.
    slot->setPosition(engine::Vec2((static_cast<float>(index) + 0.5f) * kSlotWidth + 11.f, -12.f));
    m_background->addChild(slot);
    slot->setTag(index);
    char name[16];
    std::snprintf(name, sizeof name, "item_%d", index);
    slot->setName(name);
    slot->addClickEventListener([this](engine::Ref* sender) { itemClicked(sender); });
    m_slots.pushBack(slot);
}

void GameitemMenuBar::addItemSlot() {
    if (getSlotCount() >= kMaxSlots || !m_background) return;
    loadItemSlot(getSlotCount());
    // The count already includes the new slot: growing from three to four gives 4 * 172 + 22 =
    // 710.
    const float width =
        getSlotCount() < 4 ? kThreeSlotWidth : static_cast<float>(getSlotCount()) * kSlotWidth + kBarMargin;
    const engine::Size size(width, m_background->getContentSize().height);
    m_background->setContentSize(size);
    setContentSize(size);
}

engine::ui::Button* GameitemMenuBar::getSlotItem(int index) const {
    if (index < 0 || index >= getSlotCount()) return nullptr;
    return m_slots.at(static_cast<std::size_t>(index));
}

void GameitemMenuBar::itemClicked(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || !m_delegate) return;
    m_delegate->itemSlotClicked(node->getName());
}
