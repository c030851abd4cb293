#pragma once
// The hub's pop-up of the player's kungfu books: a grid of the ten whole books with their fragment counts
// and new-fragment badges; a tapped cell opens the book's detail with its fragment page, which reveals new
// fragments, assembles a complete set, and leads to the help page (a tapped fragment) or the move-set
// editor. Fragments collected since the last visit fly into their cells as the screen opens.
//
// The hub creates it, sets itself as the close delegate and adds it to the map layer. The help page is this
// screen's child; the editor lives on the hub layer and reports back through a handler that holds only a
// weak handle on this screen. Sources: KungfuLayer.cpp (grid, detail, entries), KungfuLayerChipPage.cpp
// (fragment page, assembly, fly-in set-up).
#include <map>
#include <string>

#include "core/BasicLayer.h"
#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"

class SkillBookInfo;

namespace engine {
namespace ui {
class ImageView;
class Layout;
class ListView;
class ScrollView;
} // namespace ui
} // namespace engine

class KungfuLayer : public BasicLayer {
public:
    static constexpr const char* kLayoutFile = "res/clickPage/kungfu/Layer.csb";
    static constexpr const char* kDetailFile = "res/clickPage/kungfu/clickLayer.csb";
    static constexpr const char* kChipFile = "res/clickPage/kungfu/testKungfu/kungFuChip.csb";
    // The fragment page's tag of the editor entry icon.
    static constexpr int kEditorIconTag = 10086;
    static constexpr int kFlyInZ = 10;
    static constexpr int kHelpZ = 50;

    static KungfuLayer* create();
    KungfuLayer();
    ~KungfuLayer() override;
    bool init() override;

    void loadUI();
    void loadViewModel();
    void selectKungfu(engine::ui::Widget* cell, SkillBookInfo* book);
    void closeBlackView(engine::Ref* sender);
    void itemClickSkill(engine::Ref* item);
    void custoMove(engine::Ref* button, engine::ui::Widget::TouchEventType type);
    void OpenChipShowView(bool customise, int index);

    // The fragment page of a book on the detail's panel (KungfuLayerChipPage.cpp).
    void chipPage(engine::Node* panel, SkillBookInfo* book);
    // Fills a summary panel of a book; nothing shows one.
    void chipSynthesis(engine::Node* node, SkillBookInfo* book);
    // Hands out fragments of every unfinished book; a developer's aid nothing calls.
    void textAllBooks();
    // The fly-in of the fragments collected since the last visit.
    void NewKungFuInclusion();

    virtual engine::Node* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::Node* node) { m_rootNode = node; }
    virtual engine::ui::ScrollView* getRootScroll() const { return m_rootScroll; }
    virtual void setRootScroll(engine::ui::ScrollView* view) { m_rootScroll = view; }
    virtual engine::ui::ListView* getRootList() const { return m_rootList; }
    virtual void setRootList(engine::ui::ListView* list) { m_rootList = list; }
    virtual engine::ui::Layout* getLayoutView() const { return m_layoutView; }
    virtual void setLayoutView(engine::ui::Layout* layout) { m_layoutView = layout; }
    virtual engine::ui::Layout* getBlackView() const { return m_blackView; }
    virtual void setBlackView(engine::ui::Layout* layout) { m_blackView = layout; }
    virtual engine::ui::Widget* getWeaponItem() const { return m_weaponItem.get(); }
    // Holds the new widget and lets the previous one go.
    virtual void setWeaponItem(engine::ui::Widget* item) { m_weaponItem = item; }
    virtual engine::ui::ImageView* getSelectChip() const { return m_selectChip; }
    virtual void setSelectChip(engine::ui::ImageView* chip) { m_selectChip = chip; }
    virtual engine::ui::Layout* getSelectBtn() const { return m_selectBtn; }
    virtual void setSelectBtn(engine::ui::Layout* cell) { m_selectBtn = cell; }

    engine::Node* getDetailLayer() const { return m_detailLayer; }
    const std::map<std::string, engine::Vec2>& getFlyTargets() const { return m_flyTargets; }
    SkillBookInfo* getCurBook() const { return m_curBook.get(); }
    bool isEditorIconPopIn() const { return m_editorIconPopIn; }

private:
    void closeScreen(engine::Ref* sender);
    void fillCell(engine::ui::Widget* cell, SkillBookInfo* book);
    void onFragmentLanded(SkillBookInfo* fragment);
    void scrollGridToEnd();
    void assemble(engine::Node* panel, engine::Node* chipView, SkillBookInfo* book, float delay);
    void wireWholeFooter(engine::Node* bottom2, bool localiseFont);

    engine::Node* m_rootNode = nullptr;
    engine::ui::ScrollView* m_rootScroll = nullptr;
    engine::ui::ListView* m_rootList = nullptr;
    engine::ui::Layout* m_layoutView = nullptr;
    engine::ui::Layout* m_blackView = nullptr;
    engine::RefPtr<engine::ui::Widget> m_weaponItem;
    engine::ui::ImageView* m_selectChip = nullptr;
    engine::ui::Layout* m_selectBtn = nullptr;

    engine::Node* m_detailLayer = nullptr;
    std::map<std::string, engine::Vec2> m_flyTargets;
    // Held: an assembly replaces the profile's configuration record of the book.
    engine::RefPtr<SkillBookInfo> m_curBook;
    bool m_editorIconPopIn = false;
    engine::ui::Widget* m_closeButton = nullptr;
    engine::ui::Widget* m_layerButton = nullptr;
};
