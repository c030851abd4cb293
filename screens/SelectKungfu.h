#pragma once
// The pop-up between the tower map and a battle: the player picks the kungfu to fight with (one row for up to
// five owned books and fragments, else an all-books page and one page per recorded family), a weapon for a
// book that carries one, and whether to start with full HP; the start button pays the total and enters the
// battle, or, short of gold, offers a rewarded ad that refills and enters. Map location 3 (the duel card)
// asks for two books instead.
//
// The map makes it with create(index) and adds it to the hub layer; it removes itself. While it exists the
// banner ad is hidden. Sources: SelectKungfu.cpp (opening, the row and the pages), SelectKungfuChoice.cpp
// (taps on books, the two book slots), SelectKungfuStart.cpp (weapon pages, full HP, the start button).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

namespace engine {
class Ref;
namespace ui {
class Button;
class ImageView;
class Layout;
class PageView;
class ScrollView;
class Text;
class TextBMFont;
} // namespace ui
} // namespace engine

class SelectKungfu : public engine::Layer {
public:
    using PvpDelegate = std::function<void()>;
    using OwnedBooks = decltype(PlayerInfo::skillBookInfoMap);
    using BookList = std::vector<engine::RefPtr<SkillBookInfo>>;

    static constexpr const char* kLayoutFile = "res/clickPage/kungfu/selectKungfu/Layer.csb";
    static constexpr const char* kWeaponLayoutFile = "res/clickPage/kungfu/selectKungfu/weaponView.csb";
    static constexpr const char* kPageNumKey = "_pageNum_";
    static constexpr const char* kUpdateNumKey = "_updateNum_";
    // The map location of the duel card, which chooses two books.
    static constexpr int kDuelIndex = 3;
    // Up to this many owned entries fit in one row; more go to pages.
    static constexpr int kSingleRowMax = 5;
    static constexpr int kFamilyCount = 10;

    // A new auto-released selection for the map card at `index`, or null.
    static SelectKungfu* create(int index);
    // The same in PvP mode (for the challenge-record screen): pays only the weapon and enters no battle.
    static SelectKungfu* createPVP();

    explicit SelectKungfu(bool pvpMode);
    using engine::Layer::init;
    bool init(int index);

    virtual bool getPVPMode() const { return m_pvpMode; }
    virtual void setPVPMode(bool on) { m_pvpMode = on; }
    virtual engine::Node* getSelectNode() const { return m_selectNode; }
    virtual void setSelectNode(engine::Node* node) { m_selectNode = node; }
    virtual engine::ui::ScrollView* getRootScroll() const { return m_rootScroll; }
    virtual void setRootScroll(engine::ui::ScrollView* view) { m_rootScroll = view; }
    virtual engine::ui::Layout* getLayoutView() const { return m_layoutView; }
    virtual void setLayoutView(engine::ui::Layout* layout) { m_layoutView = layout; }
    virtual engine::ui::PageView* getPageView() const { return m_pageView; }
    virtual void setPageView(engine::ui::PageView* view) { m_pageView = view; }
    virtual engine::ui::Widget* getWeaponItem() const { return m_weaponItem.get(); }
    // Holds a reference on the new widget and lets the previous one go.
    virtual void setWeaponItem(engine::ui::Widget* item) { m_weaponItem = item; }
    virtual PvpDelegate getPvpDelegate() const { return m_pvpDelegate; }
    virtual void setPvpDelegate(PvpDelegate delegate) { m_pvpDelegate = std::move(delegate); }

    // Opening steps (init runs them).
    void loadUI(int index);
    void loadModel(int index);
    // Records every family of the owned entries not recorded yet, then stores the count.
    void hasPage(OwnedBooks owned);
    // Fills one page with the books, five to a row.
    void sortKungfu(BookList books, engine::ui::Widget* page, engine::ui::Layout* model, bool allBooksPage,
                    int index);
    // Places the row's items at height y by the single-row rule.
    void sortKungfu1(int count, int y);

    // A book item chosen (a tap, or the book in use when the layer opens).
    void selectKf(engine::ui::Widget* item, SkillBookInfo* book, int index);
    // The two book slots of the duel card.
    void selectTwoKf(engine::ui::Widget* item, SkillBookInfo* book, engine::Node* marker);

    void scrollPage(engine::ui::PageView* weaponPages, int index);
    void isFullHp(engine::ui::Layout* full, engine::ui::ImageView* img);
    void updateNum(float dt, int index);
    void btnClick(engine::Ref* sender, int unused, int index);

    // What the player pays at the start: the weapon part plus the refill part (the weapon alone in PvP mode).
    int totalCost() const;
    int getFullHpCost() const { return fullHpCost; }
    int getWeaponPrice() const { return weaponPrice; }
    bool isCostShown() const { return costShown; }
    bool isFullHpDeclined() const { return fullHpDeclined; }
    const std::vector<std::string>& getDuelBookIds() const { return duelBookIds; }
    // int((int(max HP) - int(HP)) × 1.05 × 2.5), never below 0.
    static int fullHpCostFor(float maxHp, float currentHp);
    // A book that carries a weapon, and every book of family "boxing", opens the weapon pages.
    static bool opensWeaponPages(const SkillBookInfo& book);
    // The weapon type its pages list: "gloves" for boxing, else by family for a book with a weapon; empty for
    // none.
    static std::string weaponTypeOf(const SkillBookInfo& book);

private:
    enum class ItemKind { Row, Page };

    // Opening.
    void wirePageDots();
    void buildSingleRow(int index, const OwnedBooks& owned, const std::string& inUseId);
    void buildPages(int index, const OwnedBooks& owned, const std::string& inUseId);
    void fillBookItem(engine::ui::Widget* item, SkillBookInfo* book, ItemKind kind, int index);
    void showHintDot(engine::Node* parent);
    void onBookPageTurned();
    void closeLayer();
    bool isBookInUse(const SkillBookInfo* book, const std::string& inUseId) const;

    // Taps on books and the two slots.
    void onBookTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type, ItemKind kind,
                     const std::string& bookId, int index);
    std::vector<engine::ui::Widget*> duelItems(engine::ui::Widget* tapped) const;
    void lightAllItems(engine::ui::Widget* tapped);
    void dimOtherItems(engine::ui::Widget* tapped);
    void layOutDuelSlots();
    void storeDuelBooks();
    void showOnSlot(engine::ui::ImageView* slot, SkillBookInfo* book);

    // Weapons, full HP and the start.
    void wireFullHp(engine::Node* full);
    void wireStartButton(engine::Node* button, int index);
    void buildWeaponPages(SkillBookInfo* book, int index);
    void onWeaponPageEvent(engine::ui::PageView* pages, int eventType, int index);
    void showPlainLook(bool animated, float pauseAfter = 0.f);
    void showCostLook(bool animated, float pauseAfter = 0.f);
    void showAdOffer();
    void showGoldCost();
    void stopStartButtonActions();
    void chooseWeapon(const std::string& weaponId, int price, int index);
    void equipChosenWeapons();
    void startBattle(int total);
    void startPvp();
    float storedMaxHp() const;
    float currentHp() const;

    bool m_pvpMode = false;
    engine::Node* m_selectNode = nullptr;
    engine::ui::ScrollView* m_rootScroll = nullptr;
    engine::ui::Layout* m_layoutView = nullptr;
    engine::ui::PageView* m_pageView = nullptr;
    engine::RefPtr<engine::ui::Widget> m_weaponItem;
    PvpDelegate m_pvpDelegate;

    // The members the three parts of the screen share.
    std::string startText;
    bool adAvailable = false;
    int pageNum = 0;
    engine::ui::Text* titleText = nullptr;
    engine::ui::TextBMFont* goldText = nullptr;
    engine::Node* weaponView = nullptr;
    int weaponPrice = 0;
    // The weapon of the page shown: only this battle's choice until the start pays for it (a free one is
    // the player's at once). The duel card keeps one per slot.
    std::string chosenWeapon;
    std::string duelWeaponA;
    std::string duelWeaponB;
    int previousPrice = 0;
    int fullHpCost = 0;
    bool fullHpDeclined = false;
    bool costShown = false;
    engine::Node* selectMarker = nullptr;
    engine::ui::Widget* firstItem = nullptr;
    std::vector<engine::ui::ImageView*> pageDots;
    engine::ui::ImageView* currentDot = nullptr;
    std::vector<std::string> pageFamilies;
    BookList allBooks;
    std::vector<engine::ui::Widget*> rowItems;
    std::map<std::string, BookList> familyFragments;
    std::vector<int> hintTags;

    // The two-book choice.
    bool duelFirstPicked = false;
    bool duelSlotShown = false;
    engine::ui::Widget* duelSlotA = nullptr;
    engine::ui::Widget* duelSlotB = nullptr;
    std::vector<std::string> duelBookIds;
    bool duelBothChosen = false;
    int duelPriceA = 0;
    int duelPriceB = 0;
    bool duelPricingA = false;
    bool duelPricingB = false;
    bool duelRollPending = false;

    // Widgets of the layout found when it is wired (children of the layer's own tree).
    int m_index = 0;
    engine::ui::ImageView* m_bg1 = nullptr;
    engine::ui::ImageView* m_bg2 = nullptr;
    engine::ui::ImageView* m_kungfuBg = nullptr;
    engine::ui::ImageView* m_slotImg1 = nullptr;
    engine::ui::ImageView* m_slotImg2 = nullptr;
    engine::ui::Layout* m_full = nullptr;
    engine::ui::Button* m_startButton = nullptr;
    engine::ui::Text* m_startTxt = nullptr;
    engine::Node* m_startGold = nullptr;
    engine::Node* m_adImg = nullptr;
    // One pressed flag per kind of book item.
    bool m_rowPressed = false;
    bool m_pagePressed = false;
    // A start or a close is under way: later taps on the start or the close area do nothing.
    bool m_leaving = false;
};
