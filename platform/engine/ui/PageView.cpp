#include "engine/ui/PageView.h"

#include <algorithm>

#include "engine/ui/NodeCloner.h"

namespace engine::ui {

PageView* PageView::create() {
    return createObject<PageView>();
}

bool PageView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::HORIZONTAL);
    return true;
}

int PageView::clampIndex(int index) const {
    if (m_pages.empty()) return -1;
    return std::clamp(index, 0, static_cast<int>(m_pages.size()) - 1);
}

void PageView::layoutPages() {
    const Size view = m_contentSize;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        Widget* page = m_pages[i];
        page->setContentSize(view);
        const Vec2 anchor = page->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : page->getAnchorPoint();
        page->setPosition(view.width * static_cast<float>(i) + anchor.x * view.width, anchor.y * view.height);
    }
    m_inner->setContentSize(
        Size(std::max(view.width, view.width * static_cast<float>(m_pages.size())), view.height));
    if (m_current >= static_cast<int>(m_pages.size())) m_current = clampIndex(m_current);
    if (m_current < 0 && !m_pages.empty()) m_current = 0;
    if (m_current >= 0 && !isAutoScrolling() && !isDragging())
        m_inner->setPosition(-view.width * static_cast<float>(m_current), 0.f);
}

void PageView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    if (m_inner) layoutPages();
}

void PageView::addPage(Widget* page) {
    insertPage(page, static_cast<int>(m_pages.size()));
}

void PageView::insertPage(Widget* page, int index) {
    if (!page || m_pages.contains(page) || page->getParent()) return;
    index = std::clamp(index, 0, static_cast<int>(m_pages.size()));
    m_pages.insert(static_cast<std::size_t>(index), page);
    m_inner->addChild(page);
    layoutPages();
}

void PageView::removePage(Widget* page) {
    if (!page || !m_pages.contains(page)) return;
    page->retain();
    m_pages.eraseObject(page);
    m_inner->removeChild(page, true);
    page->release();
    if (m_pages.empty()) m_current = -1;
    layoutPages();
}

void PageView::removePageAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(m_pages.size())) return;
    removePage(m_pages[static_cast<std::size_t>(index)]);
}

void PageView::removeAllPages() {
    m_pages.clear();
    m_inner->removeAllChildrenWithCleanup(true);
    m_current = -1;
    layoutPages();
}

void PageView::removeAllChildrenWithCleanup(bool) {
    removeAllPages();
}

Widget* PageView::getItem(int index) const {
    if (index < 0 || index >= static_cast<int>(m_pages.size())) return nullptr;
    return m_pages[static_cast<std::size_t>(index)];
}

void PageView::setCurrentPageIndex(int index) {
    index = clampIndex(index);
    if (index < 0) return;
    stopAutoScroll();
    m_current = index;
    m_target = -1;
    moveInnerContainer(Vec2(-m_contentSize.width * static_cast<float>(index), 0.f), false);
}

void PageView::scrollToPage(int index) {
    setCurrentPageIndex(index);
}

void PageView::scrollToPage(int index, float time) {
    index = clampIndex(index);
    if (index < 0) return;
    if (time <= 0.f) {
        setCurrentPageIndex(index);
        return;
    }
    m_target = index;
    startAutoScroll(Vec2(-m_contentSize.width * static_cast<float>(index), 0.f), time, true);
}

void PageView::firePageEvent(EventType type) {
    if (!m_pageCallback) return;
    retain();
    PageCallback callback = m_pageCallback;
    callback(this, type);
    release();
}

void PageView::onDragBegan() {
    m_target = -1;
    firePageEvent(EventType::DRAG_BEGAN);
}

void PageView::onDragEnded() {
    if (m_pages.empty()) return;
    const float width = m_contentSize.width;
    const float offset = m_inner->getPositionX() + width * static_cast<float>(m_current);
    int target = m_current;
    if (offset < -width * kTurnFraction)
        target = clampIndex(m_current + 1);
    else if (offset > width * kTurnFraction)
        target = clampIndex(m_current - 1);
    m_target = target;
    startAutoScroll(Vec2(-width * static_cast<float>(target), 0.f), kSnapTime, true);
    // Already in place: no time passes, so settle now.
    if (!isAutoScrolling()) onAutoScrollEnded();
}

void PageView::onAutoScrollEnded() {
    if (m_target < 0) return;
    const int target = m_target;
    m_target = -1;
    if (target == m_current) return;
    m_current = target;
    firePageEvent(EventType::TURNING);
}

std::string PageView::describe() const {
    return "PageView";
}

Widget* PageView::createCloneInstance() const {
    return PageView::create();
}

void PageView::copySpecialProperties(const Widget* from) {
    ScrollView::copySpecialProperties(from);
}

void PageView::copyClonedChildren(const Widget* from) {
    auto* v = dynamic_cast<const PageView*>(from);
    if (!v) return;
    for (Widget* page : v->m_pages)
        if (Widget* copy = page->clone()) addPage(copy);
    // Anything else in the row that is not a page.
    for (Node* child : v->m_inner->getChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        if (w && v->m_pages.contains(w)) continue;
        if (Node* copy = NodeCloner::clone(child)) m_inner->addChild(copy, copy->getLocalZOrder());
    }
    setCurrentPageIndex(v->m_current);
}

} // namespace engine::ui
