#pragma once
// Pages side by side, one view wide each, turned by a horizontal swipe. A drag that ends more than
// kTurnFraction of the view's width away from the current page turns one page that way (snapping over
// kSnapTime); a shorter one snaps back. TURNING is reported when a swipe or a timed scroll arrives on another
// page; turning at once (setCurrentPageIndex, scrollToPage without a time) reports nothing. DRAG_BEGAN is
// reported when the player's touch becomes a drag.
#include <functional>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class PageView : public ScrollView {
public:
    enum class EventType { TURNING = 0, DRAG_BEGAN = 1 };
    using PageCallback = std::function<void(Ref*, EventType)>;

    static constexpr float kTurnFraction = 0.15f;
    static constexpr float kSnapTime = 0.2f;

    static PageView* create();
    bool init() override;

    // Pages take the view's size and their place in the row.
    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    void removePage(Widget* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    const Vector<Widget*>& getItems() const { return m_pages; }
    const Vector<Widget*>& getPages() const { return m_pages; }
    Widget* getItem(int index) const;
    std::size_t getPageCount() const { return m_pages.size(); }

    // -1 while there are no pages.
    int getCurrentPageIndex() const { return m_current; }
    void setCurrentPageIndex(int index);
    void scrollToPage(int index);
    void scrollToPage(int index, float time);
    void scrollToItem(int index) { scrollToPage(index); }

    using ScrollView::addEventListener;
    // Replaces the last.
    void addEventListener(PageCallback callback) { m_pageCallback = std::move(callback); }

    void setContentSize(const Size& size) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    std::string describe() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;
    void copyClonedChildren(const Widget* from) override;
    void onDragBegan() override;
    void onDragEnded() override;
    void onAutoScrollEnded() override;

private:
    void layoutPages();
    void firePageEvent(EventType type);
    int clampIndex(int index) const;

    Vector<Widget*> m_pages;
    int m_current = -1;
    int m_target = -1; // page a snap or timed scroll is heading for
    PageCallback m_pageCallback;
};

} // namespace engine::ui
