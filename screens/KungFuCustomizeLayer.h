#pragma once
// The move-set editor: the player puts moves of one whole book on six key slots, watches a demonstration
// fighter loop the move of the selected slot and saves the six as the book's custom move list, which then
// takes the place of the default list in battle. The left side is the move pool: one page per fragment,
// stacked in a scroll view that glides to the page in focus; a move on a slot is dimmed in the pool.
//
// Added to the hub layer by the collection screen; it reports its end once through the handler ("save",
// "first" after the first-time animation, "cancel") and removes itself. Sources: KungFuCustomizeLayer.cpp
// (keys, demonstration, saving), KungFuCustomizeLayerPool.cpp (the pool and the fragment view).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"
#include "screens/MoveDemoPanel.h"

class ShowModePlayer;
class SkillBookInfo;
class SkillInfo;

namespace engine {
namespace ui {
class ScrollView;
class Text;
} // namespace ui
} // namespace engine

class KungFuCustomizeLayer : public engine::Layer {
public:
    using Handler = std::function<void(const std::string&)>;

    static constexpr const char* kLayoutFile = "res/clickPage/kungfu/kungfuCustomize/Layer.csb";
    static constexpr const char* kPageFile = "clickPage/kungfu/kungfuCustomize/chipSkill.csb";
    static constexpr const char* kChipFile = "res/clickPage/kungfu/testKungfu/kungFuChip.csb";
    // loadOperationKey's index for the book's own move set.
    static constexpr int kOwnMoves = 10001;
    static constexpr float kPageHeight = 620.f;
    static constexpr uint8_t kDimmedOpacity = 76;

    static KungFuCustomizeLayer* create(SkillBookInfo* book, bool customise, int startIndex);
    using engine::Layer::init;
    bool init(SkillBookInfo* book, bool customise, int startIndex);
    ~KungFuCustomizeLayer() override;
    void onEnter() override;

    void loadOperationKey(int index);
    void keyChange(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void showSkillBook(SkillInfo* move);
    void loadPalyer();
    void FirstSetup();
    void coseBtn(engine::Ref* sender);
    void updateAction(float) {}

    // The pool and the fragment view (KungFuCustomizeLayerPool.cpp).
    void loadKungfuChipSkillView();
    void moveShow(engine::Ref* sender);
    void scrollUpdateItem();
    void skillDidSelected();
    void chipSkillView();
    void itemClickSkill(engine::Ref* sender);
    void loadMigratingDebris();

    virtual engine::Node* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::Node* n) { m_rootNode = n; }
    virtual ShowModePlayer* getPlayer() const { return m_demo.fighter(); }
    virtual void setPlayer(ShowModePlayer* p) { m_demo.setFighter(p); }
    virtual SkillBookInfo* getSkillBook() const { return m_skillBook.get(); }
    virtual void setSkillBook(SkillBookInfo* b) { m_skillBook = b; }
    virtual engine::Node* getKeyLayout() const { return m_keyLayout; }
    virtual void setKeyLayout(engine::Node* n) { m_keyLayout = n; }
    virtual engine::Node* getitem_bg() const { return m_itemBg; }
    virtual void setitem_bg(engine::Node* n) { m_itemBg = n; }
    virtual engine::Node* getSkillKeySlectBig() const { return m_demo.bigKeyMark(); }
    virtual void setSkillKeySlectBig(engine::Node* n) { m_demo.setBigKeyMark(n); }
    virtual engine::Node* getSkillKeySlect() const { return m_demo.keyMark(); }
    virtual void setSkillKeySlect(engine::Node* n) { m_demo.setKeyMark(n); }
    virtual engine::ui::ScrollView* getChipScroll() const { return m_chipScroll; }
    virtual void setChipScroll(engine::ui::ScrollView* v) { m_chipScroll = v; }
    virtual Handler getHandler() const { return m_handler; }
    virtual void setHandler(Handler h) { m_handler = std::move(h); }
    virtual int getSelectTag() const { return SelectTag; }
    virtual void setSelectTag(int tag) { SelectTag = tag; }
    virtual engine::ui::Widget* getSelectChip() const { return m_selectChip; }
    virtual void setSelectChip(engine::ui::Widget* w) { m_selectChip = w; }

    const std::map<int, SkillInfo*>& getSlotMoves() const { return slotMoves; }
    const std::map<std::string, std::vector<engine::ui::Widget*>>& getPoolIcons() const { return poolIcons; }
    bool isFirstSetup() const { return firstSetup; }
    int getFocusPage() const { return focusPage; }
    engine::Node* getHintText() const { return hintText; }
    float getLoopPeriod() const { return m_demo.loopPeriod(); }

private:
    KungFuCustomizeLayer() = default;
    void onDone(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Calls the handler once and leaves.
    void finish(const std::string& word);
    void setPoolIconsDimmed(const std::string& moveId, bool dimmed);
    int pageCount() const;

    engine::Node* m_rootNode = nullptr;
    engine::RefPtr<SkillBookInfo> m_skillBook;
    engine::Node* m_keyLayout = nullptr;
    engine::Node* m_itemBg = nullptr;
    engine::ui::ScrollView* m_chipScroll = nullptr;
    Handler m_handler;
    engine::ui::Widget* m_selectChip = nullptr;

    std::vector<SkillInfo*> poolMoves;
    std::vector<SkillInfo*> keyMoves;
    int SelectTag = 298;
    std::vector<int> defaultSlotTags;
    bool customise = false;
    int startIndex = 0;
    bool firstSetup = false;
    int focusPage = 0;
    std::map<int, SkillInfo*> slotMoves;
    std::map<std::string, std::vector<engine::ui::Widget*>> poolIcons;
    std::map<int, std::string> slotMoveIds;
    engine::Node* hintText = nullptr;
    bool m_finished = false;
    MoveDemoPanel m_demo;
};
