#pragma once
// A vertical list: items stacked from the top of a scroll view's inner container, with a margin between them.
#include "engine/ui/ScrollView.h"

namespace engine::ui {

class ListView : public ScrollView {
public:
    static ListView* create();
    bool init() override;

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, int index);
    void removeItem(int index);
    void removeAllItems();
    Widget* getItem(int index) const;
    const Vector<Widget*>& getItems() const { return m_items; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_margin; }
    // Places the items again (after their sizes changed).
    void doLayout();

    void removeAllChildrenWithCleanup(bool cleanup) override;
    std::string describe() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;
    void copyClonedChildren(const Widget* from) override;

private:
    Vector<Widget*> m_items;
    float m_margin = 0.f;
};

} // namespace engine::ui
