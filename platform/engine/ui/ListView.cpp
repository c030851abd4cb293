#include "engine/ui/ListView.h"

#include <algorithm>

namespace engine::ui {

ListView* ListView::create() {
    return createObject<ListView>();
}

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    setLayoutType(Type::VERTICAL);
    return true;
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, static_cast<int>(m_items.size()));
}

void ListView::insertCustomItem(Widget* item, int index) {
    if (!item || item->getParent()) return;
    index = std::clamp(index, 0, static_cast<int>(m_items.size()));
    m_items.insert(static_cast<std::size_t>(index), item);
    m_inner->addChild(item);
    doLayout();
}

void ListView::removeItem(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    Widget* item = m_items[static_cast<std::size_t>(index)];
    item->retain();
    m_items.erase(static_cast<std::size_t>(index));
    m_inner->removeChild(item, true);
    item->release();
    doLayout();
}

void ListView::removeAllItems() {
    m_items.clear();
    m_inner->removeAllChildrenWithCleanup(true);
    doLayout();
}

void ListView::removeAllChildrenWithCleanup(bool) {
    removeAllItems();
}

Widget* ListView::getItem(int index) const {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
    return m_items[static_cast<std::size_t>(index)];
}

void ListView::setItemsMargin(float margin) {
    m_margin = margin;
    doLayout();
}

void ListView::doLayout() {
    float total = 0.f;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        total += m_items[i]->getContentSize().height + (i > 0 ? m_margin : 0.f);
    setInnerContainerSize(Size(m_contentSize.width, total));
    float top = m_inner->getContentSize().height;
    for (Widget* item : m_items) {
        const Size s = item->getContentSize();
        const Vec2 a = item->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : item->getAnchorPoint();
        item->setPosition(a.x * s.width, top - s.height + a.y * s.height);
        top -= s.height + m_margin;
    }
}

std::string ListView::describe() const {
    return "ListView";
}

Widget* ListView::createCloneInstance() const {
    return ListView::create();
}

void ListView::copySpecialProperties(const Widget* from) {
    ScrollView::copySpecialProperties(from);
    if (auto* l = dynamic_cast<const ListView*>(from)) m_margin = l->m_margin;
}

void ListView::copyClonedChildren(const Widget* from) {
    auto* l = dynamic_cast<const ListView*>(from);
    if (!l) return;
    for (Widget* item : l->m_items)
        if (Widget* copy = item->clone()) pushBackCustomItem(copy);
}

} // namespace engine::ui
