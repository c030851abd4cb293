#pragma once
// The kungfu help page: the ten books in a list, the selected book's fragment tiles, the selected fragment's
// moves on six operation keys, and a demonstration fighter that loops the move of the key pressed last. A
// features panel below the tiles opens the collect-all view, which stamps every fragment of the book in
// turn, stamps the set and makes the keys blink; it changes no data.
//
// Opened by the hub's help button (close delegate = the hub) and by the collection screen (a handler that
// replaces the delegate). Sources: helpLayer.cpp (page, list, tiles, keys, move loop),
// helpLayerCollective.cpp (the collect-all view).
#include <functional>
#include <vector>

#include "core/BasicLayer.h"
#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"
#include "screens/MoveDemoPanel.h"

class ShowModePlayer;
class SkillBookInfo;
class SkillInfo;

namespace engine {
class Sprite;
namespace ui {
class ImageView;
class Layout;
class ScrollView;
} // namespace ui
} // namespace engine

class helpLayer : public BasicLayer {
public:
    using CloseHandler = std::function<void()>;

    static constexpr const char* kLayoutFile = "res/clickPage/kungfu/kungfuCustomize/helpLayer.csb";
    static constexpr const char* kFeaturesFile = "res/clickPage/kungfu/kungfuCustomize/helpFeatures.csb";
    static constexpr const char* kChipFile = "res/clickPage/kungfu/testKungfu/kungFuChip.csb";
    // The pause between two runs of the demonstrated move.
    static constexpr float kLoopGap = MoveDemoPanel::kLoopGap;

    // `book` is selected first (a whole book), at its fragment `index`. Null when the layer cannot start.
    static helpLayer* createKungfu(SkillBookInfo* book, int index);
    // The same set-up on an existing page; nothing calls it.
    using BasicLayer::init;
    bool init(SkillBookInfo* book, int index);

    void loadUI();
    void loadKungFuList(engine::Node* layout);
    void loadkungfu();
    void selectKungfu(engine::ui::Widget* item, SkillBookInfo* book);
    void loadPalyer(SkillBookInfo* book);
    void loadkungfuChip(SkillBookInfo* book);
    void itemClickSkill(engine::Ref* tile);
    void loadOperationKey(int index);
    void keyChange(engine::Ref* key, engine::ui::Widget::TouchEventType type);
    void showSkillBook(SkillInfo* skill);
    void textLayouHide(engine::Ref* sender);

    // The collect-all view (helpLayerCollective.cpp).
    void CollectiveAnimation(engine::Ref* button, SkillBookInfo* book);
    void KeyboardAnimation();
    // Starts the closing fade; a second call while it runs does nothing more.
    void closeCollective();

    virtual engine::Node* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::Node* n) { m_rootNode = n; }
    virtual engine::Node* getlayout_2() const { return m_layout2; }
    virtual void setlayout_2(engine::Node* n) { m_layout2 = n; }
    virtual SkillBookInfo* getSkillBook() const { return m_skillBook.get(); }
    virtual void setSkillBook(SkillBookInfo* b) { m_skillBook = b; }
    virtual ShowModePlayer* getPlayer() const { return m_demo.fighter(); }
    virtual void setPlayer(ShowModePlayer* p) { m_demo.setFighter(p); }
    virtual engine::Node* getKeyLayout() const { return m_keyLayout; }
    virtual void setKeyLayout(engine::Node* n) { m_keyLayout = n; }
    virtual engine::Node* getitem_bg() const { return m_itemBg; }
    virtual void setitem_bg(engine::Node* n) { m_itemBg = n; }
    virtual engine::Node* getSkillKeySlectBig() const { return m_demo.bigKeyMark(); }
    virtual void setSkillKeySlectBig(engine::Node* n) { m_demo.setBigKeyMark(n); }
    virtual engine::Node* getSkillKeySlect() const { return m_demo.keyMark(); }
    virtual void setSkillKeySlect(engine::Node* n) { m_demo.setKeyMark(n); }
    virtual engine::ui::ScrollView* getkungfu_scroll() const { return m_kungfuScroll; }
    virtual void setkungfu_scroll(engine::ui::ScrollView* v) { m_kungfuScroll = v; }
    virtual engine::ui::Widget* getSelectKungfu() const { return m_selectKungfu; }
    virtual void setSelectKungfu(engine::ui::Widget* w) { m_selectKungfu = w; }
    virtual engine::ui::ScrollView* getchip_scroll() const { return m_chipScroll; }
    virtual void setchip_scroll(engine::ui::ScrollView* v) { m_chipScroll = v; }
    virtual engine::ui::Widget* getSelectChip() const { return m_selectChip; }
    virtual void setSelectChip(engine::ui::Widget* w) { m_selectChip = w; }
    virtual engine::Node* gettext_Layout() const { return m_textLayout; }
    virtual void settext_Layout(engine::Node* n) { m_textLayout = n; }
    virtual engine::ui::ImageView* getcom_Layout() const { return m_comLayout; }
    virtual void setcom_Layout(engine::ui::ImageView* v) { m_comLayout = v; }
    virtual engine::Node* getchipLayer() const { return m_chipLayer; }
    virtual void setchipLayer(engine::Node* n) { m_chipLayer = n; }
    virtual engine::Sprite* getchipBack() const { return m_chipBack; }
    virtual void setchipBack(engine::Sprite* s) { m_chipBack = s; }
    virtual CloseHandler getHandler() const { return m_handler; }
    virtual void setHandler(CloseHandler h) { m_handler = std::move(h); }

    const std::vector<SkillInfo*>& getKeySkillList() const { return keySkillList; }
    int getChipIndex() const { return chipIndex; }
    bool isFirstSelect() const { return firstSelect; }
    // The period of the running move loop (0 while none runs).
    float getLoopPeriod() const { return m_demo.loopPeriod(); }

private:
    helpLayer() = default;
    void closePage(engine::Ref* sender);

    engine::Node* m_rootNode = nullptr;
    engine::Node* m_layout2 = nullptr;
    engine::RefPtr<SkillBookInfo> m_skillBook;
    engine::Node* m_keyLayout = nullptr;
    engine::Node* m_itemBg = nullptr;
    engine::ui::ScrollView* m_kungfuScroll = nullptr;
    engine::ui::Widget* m_selectKungfu = nullptr;
    engine::ui::ScrollView* m_chipScroll = nullptr;
    engine::ui::Widget* m_selectChip = nullptr;
    engine::Node* m_textLayout = nullptr;
    engine::ui::ImageView* m_comLayout = nullptr;
    engine::Node* m_chipLayer = nullptr;
    engine::Sprite* m_chipBack = nullptr;
    CloseHandler m_handler;

    std::vector<SkillInfo*> keySkillList;
    int chipIndex = 0;
    bool firstSelect = true;
    bool m_closingCollective = false;
    MoveDemoPanel m_demo;
};
