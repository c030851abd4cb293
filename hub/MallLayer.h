#pragma once
// The shop, a hub pop-up: two rows of kungfu fragments for gold (the special row, three for 18000, redrawn
// every 36 h; the listed row, 10000 each, redrawn every 24 h), the permanent full-HP feature for 80000, gold
// for a watched video, and the button to the kungfu package list. The drawn fragment ids and the next redraw
// times live in the key-value store ("ChipID_0".."ChipID_5", "_UpdateTime_big_", "_UpdateTime_small_").
//
// Sources: MallLayer.cpp (screen, sections, full HP, video), MallLayerChips.cpp (the fragment rows). Main
// thread only.
#include <string>
#include <vector>

#include "core/BasicLayer.h"
#include "engine/RefPtr.h"

#include "hub/PopUpPurchaseLayer.h"
#include "records/SkillBookInfo.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
class ScrollView;
class Text;
class TextBMFont;
} // namespace ui
} // namespace engine

class MallLayer : public BasicLayer {
public:
    static constexpr const char* kLayoutFile = "res/clickPage/shop/Layer.csb";
    static constexpr const char* kSpecialSection = "res/clickPage/shop/Node_1.csb";
    static constexpr const char* kListedSection = "res/clickPage/shop/Node_2.csb";
    static constexpr const char* kFullHPSection = "res/clickPage/shop/Node_4.csb";
    static constexpr const char* kVideoSection = "res/clickPage/shop/Node_5.csb";
    static constexpr const char* kBigTimeKey = "_UpdateTime_big_";
    static constexpr const char* kSmallTimeKey = "_UpdateTime_small_";
    static constexpr const char* kTimer = "time";
    static constexpr double kBigPeriod = 129600.0;
    static constexpr double kSmallPeriod = 86400.0;
    static constexpr int kFullHPTag = 141;
    static constexpr int kFullHPPrice = 80000;
    static constexpr int kSpecialTag = 111;
    static constexpr int kSpecialPrice = 18000;
    static constexpr int kListedTag = 121;
    static constexpr int kListedPrice = 10000;
    static constexpr int kVideoGold = 1000;
    static constexpr float kContainerWidth = 670.f;

    // The open shop, null when none.
    static MallLayer* __Vc;

    static MallLayer* create();
    MallLayer();
    ~MallLayer() override;
    bool init() override;

    // Builds the sections, then starts both countdowns.
    void show();
    // The video section at the bottom, scrolled to in 1.5 s.
    void scrollToGold();
    void loadUI();
    void loadScrollView();
    void loadNode(engine::Node* node);
    void loadAdVidoNode();
    void buyClick(engine::Ref* sender);
    void ADClick(engine::Ref* sender);
    void CommentClick(engine::Ref* sender, int touchEvent);
    void updateScroll();

    // ---- Fragment rows (MallLayerChips.cpp)
    static std::string chipKey(int slot);
    // kind 1: slots 0-2, kind 2: slots 3-5, else all six.
    static void RandomChipArray(int kind);
    void InitChipTime();
    void loadChipSp(bool first);
    void loadChip();
    void UpDateChipUi_2();
    static void SetBuyButton(engine::ui::Button* button, bool enabled);
    void updateTime(engine::ui::TextBMFont* bigLabel, engine::ui::TextBMFont* smallLabel);
    // Texts of a countdown of whole seconds: "HH:MM:SS", hours not wrapped.
    static std::string clockText(long long remaining);
    // The time left of the timed special offer, in days and hours, hours or minutes. A countdown run out
    // takes the offer's end time from the store once and counts again.
    void spCountdown(engine::ui::Text* label);
    // Redraws the slots firstSlot to 5, each a fragment of a random book by its fragment count.
    static void defauleUpdateChip(int firstSlot);
    // Larger counts first.
    static bool compareSort(const bookCountData& a, const bookCountData& b);
    double getSpCountdownTarget() const { return m_spCountdownTarget; }

    virtual engine::Node* getRootNode() const { return m_rootNode; }
    virtual void setRootNode(engine::Node* node) { m_rootNode = node; }
    virtual bool getNoAD() const { return m_noAD; }
    virtual void setNoAD(bool on) { m_noAD = on; }
    virtual bool getMember() const { return m_member; }
    virtual void setMember(bool on) { m_member = on; }
    virtual engine::ui::ScrollView* getScrollView() const { return m_scrollView; }
    virtual void setScrollView(engine::ui::ScrollView* view) { m_scrollView = view; }
    virtual engine::Node* getADNode() const { return m_adNode; }
    virtual void setADNode(engine::Node* node) { m_adNode = node; }
    virtual engine::Node* getaddBloodNode() const { return m_addBloodNode; }
    virtual void setaddBloodNode(engine::Node* node) { m_addBloodNode = node; }
    virtual engine::Node* getChipNode() const { return m_chipNode; }
    virtual void setChipNode(engine::Node* node) { m_chipNode = node; }
    virtual engine::Node* getADVideoNode() const { return m_adVideoNode; }
    virtual void setADVideoNode(engine::Node* node) { m_adVideoNode = node; }
    virtual engine::Sprite* getbuyIcon1() const { return m_buyIcons[0]; }
    virtual void setbuyIcon1(engine::Sprite* icon) { m_buyIcons[0] = icon; }
    virtual engine::Sprite* getbuyIcon2() const { return m_buyIcons[1]; }
    virtual void setbuyIcon2(engine::Sprite* icon) { m_buyIcons[1] = icon; }
    virtual engine::Sprite* getbuyIcon3() const { return m_buyIcons[2]; }
    virtual void setbuyIcon3(engine::Sprite* icon) { m_buyIcons[2] = icon; }
    double getBigTime() const { return m_bigTime; }
    double getSmallTime() const { return m_smallTime; }

private:
    void close(engine::Ref* sender);
    void buySpecialRow(engine::Ref* sender);
    void buyListed(engine::Ref* sender, int index);
    // The configured record of a slot's stored fragment, or null.
    static SkillBookInfo* slotBook(int slot);
    static std::string markImage(bool owned);

    engine::Node* m_rootNode = nullptr;
    bool m_noAD = false;
    bool m_member = false;
    engine::ui::ScrollView* m_scrollView = nullptr;
    engine::Node* m_adNode = nullptr;
    engine::Node* m_addBloodNode = nullptr;
    engine::Node* m_chipNode = nullptr;
    engine::Node* m_adVideoNode = nullptr;
    engine::Sprite* m_buyIcons[3] = {nullptr, nullptr, nullptr};
    // One entry per slot, null where the stored id names no configured fragment.
    std::vector<engine::RefPtr<SkillBookInfo>> m_listedBooks;
    std::vector<engine::RefPtr<SkillBookInfo>> m_specialBooks;
    double m_bigTime = 0.0;
    double m_smallTime = 0.0;
    double m_spCountdownTarget = 0.0;
};
