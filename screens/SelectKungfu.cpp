/*
 * Shows the player's owned kungfu books and lets one be chosen, either before a game or for PvP.
 * init loads the layout, loadUI wires its parts, and loadModel then lays the books out as one row
 * or as pages, depending on how many are owned; wirePageDots comes last because it counts the
 * finished pages. The two layouts share the item filling, the selection marker, the first item
 * used by the guide and the tags of items that may get the blinking hint. Which families have a
 * page is kept in the user defaults and so lasts between runs. Leaving goes through closeLayer,
 * which fades out, calls the PvP delegate and removes the layer.
 */
#include "screens/SelectKungfu.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/Platform.h"
#include "core/TextFit.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/NoviceGuideView.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

namespace {

// The families in the order of their pages. Families whose fragment 10 sorts between 1 and 2 as text put it
// last on their page; the others keep the id order.
struct Family {
    // Compared with a book's categoryId. It also forms the saved keys, the page's name and the
    // title image's file name, so changing one affects all of these.
    const char* id;
    bool tenGoesLast;
};
constexpr std::array<Family, SelectKungfu::kFamilyCount> kFamilies = {{
    {"sl", true},
    {"cq", true},
    {"gs", true},
    {"boxing", false},
    {"tq", true},
    {"yc", false},
    {"ds", true},
    {"qs", false},
    {"js", false},
    {"ksd", true},
}};
constexpr int kLastFragmentIndex = 10;
// The new-player guide's step that points at the first book.
constexpr int kGuideStep = 5;

// Height the layout is scaled against: lower devices shrink it, taller ones leave it at full size.
constexpr float kLayoutDesignHeight = 1242.f;
constexpr float kFadeInSeconds = 0.2f;
constexpr float kFadeOutSeconds = 0.1f;
constexpr float kHintBlinkSeconds = 0.4f;
constexpr float kHintDotGap = 8.f;
// The single row: item j of N at x = kRowStartX - kRowShrinkX × N + kItemStepX × j.
constexpr float kRowStartX = 950.f;
constexpr float kRowShrinkX = 120.f;
constexpr float kItemStepX = 230.f;
constexpr float kItemGap = 20.f;
// A page: five to a row from (kPageX, kPageY), rows kPageRowStep lower.
constexpr int kPageColumns = 5;
constexpr float kPageX = 112.f;
constexpr float kPageY = 415.f;
constexpr float kPageRowStep = 260.f;
// The page dots: dot i of n at x = b + kDotStep × i - kDotShrink × n, y kDotY.
constexpr float kDotBase = 732.f;
constexpr float kDotEvenStep = 10.f;
constexpr float kDotStep = 30.f;
constexpr float kDotShrink = 20.f;
constexpr float kDotY = 50.f;
constexpr const char* kDotImage = "dian_1.png";
constexpr const char* kCurrentDotImage = "dian.png";
constexpr const char* kFamilyTitleFormat = "res/clickPage/kungfu/selectKungfu/%s.png";
// The smallest number of owned books that is shown as pages. loadUI uses it to choose the
// background, and it must agree with the test against kSingleRowMax in loadModel.
constexpr std::size_t kMinimumPagesEntries = SelectKungfu::kSingleRowMax + 1;
// Whole books join the all-books page while it holds fewer entries than this.
constexpr std::size_t kAllBooksWholeLimit = 10;

// Saved keys differ just in their underscores: for "sl" the flag is "_sl_" and the name is
// "__sl__". Changing either form would lose the pages already recorded on a device.
std::string boolKey(const std::string& family) {
    return "_" + family + "_";
}
std::string nameKey(const std::string& family) {
    return "__" + family + "__";
}

// Null for a category that has no page. The pointer goes into the constant table, so it stays
// valid.
const Family* familyOf(const std::string& id) {
    for (const Family& f : kFamilies)
        if (id == f.id) return &f;
    return nullptr;
}

// Null when the parent is null, the name is absent or the node has another type, so one test of
// the result covers all three.
template <class T> T* child(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

} // namespace

// ---- Creation

SelectKungfu* SelectKungfu::create(int index) {
    auto* layer = new SelectKungfu(false);
    // The layer joins the autorelease pool after init has succeeded. Until then it is owned here
    // and has to be deleted by hand on failure.
    if (layer->init(index)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SelectKungfu* SelectKungfu::createPVP() {
    auto* layer = new SelectKungfu(true);
    // PvP mode comes from the constructor's flag, not from the index, and init already reads it.
    if (layer->init(1)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SelectKungfu::SelectKungfu(bool pvpMode) : m_pvpMode(pvpMode) {
    // Hidden as soon as the layer exists; closeLayer shows the banner again.
    GM::Platform::showBannerAd(false);
}

// True for books with a weapon and for boxing books, even those without one. The item builders use
// it to decide which new books may get the hint dot.
bool SelectKungfu::opensWeaponPages(const SkillBookInfo& book) {
    return book.hasWeapon || book.categoryId == "boxing";
}

// An empty id means that no book is in use and matches nothing.
bool SelectKungfu::isBookInUse(const SkillBookInfo* book, const std::string& inUseId) const {
    return book && !inUseId.empty() && book->id == inUseId;
}

// ---- Opening

bool SelectKungfu::init(int index) {
    if (!engine::Layer::init()) return false;
    m_index = index;
    if (m_pvpMode) {
        // PvP mode offers no reward ad, and its start text confirms the choice instead of starting
        // a game.
        adAvailable = false;
        startText = GM::Local::localString("确定");
    } else {
        adAvailable = GM::Admob::hasRewardAd();
        startText = GM::Local::localString("开始游戏");
    }
    // Read before loadModel, since buildPages compares it with the number of families to decide
    // whether to look for new ones.
    pageNum = engine::UserDefault::getInstance()->getIntegerForKey(kPageNumKey, 0);

    engine::Node* root = engine::CSLoader::createNode(kLayoutFile);
    if (!root) return true; // a content error: the layer opens empty and can only be left by the game
    root->setIgnoreAnchorPointForPosition(false);
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(root);
    // loadUI and closeLayer reach the layout through this node, so it is set before either can
    // run.
    setSelectNode(root);
    // Lets the fade on the root carry its children along. Without it they would show at full
    // strength from the first frame.
    root->setCascadeOpacityEnabled(true);
    root->setOpacity(0);
    root->runAction(engine::FadeIn::create(kFadeInSeconds));

    titleText = child<engine::ui::Text>(root, "kungfu2_txt");
    const float h = GM::Platform::getDeviceHeight();
    // Shrinks the layout on low devices and does not enlarge it: a height of 621 gives 0.5, and
    // 1242 or more gives 1.
    root->setScale(std::min(1.f, h / kLayoutDesignHeight));

    // Finds the backgrounds and the page view that loadModel fills, so this order matters.
    loadUI(index);
    loadModel(index);
    wirePageDots();

    if (m_pvpMode) {
        // In PvP mode the layer lies over other screens. Claiming and swallowing each touch that
        // reaches it keeps that touch from the listeners below.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, this);
    } else if (PlayerInfo* player = GM::profile();
               player && firstItem && !player->hasFinishedNovice(kGuideStep)) {
        // Never due while the profile reports every guide step finished.
        NoviceGuideView::showStep(kGuideStep, firstItem, nullptr);
    }
    return true;
}

void SelectKungfu::loadUI(int index) {
    engine::Node* root = getSelectNode();
    if (!root) return;
    PlayerInfo* player = GM::profile();
    // No profile counts as no books, which shows the single-row background with no books filled
    // in.
    const std::size_t owned = player ? player->skillBookInfoMap.size() : 0;
    const float h = GM::Platform::getDeviceHeight();
    // At least 1, and large enough to make up for the root's scale. A height of 621 gives 2, which
    // cancels the root's 0.5; a height of 2484 also gives 2, while the root stays at 1.
    const float cover = std::max(kLayoutDesignHeight / h, h / kLayoutDesignHeight);
    for (engine::Node* node : root->getChildren()) {
        const std::string& name = node->getName();
        if (name == "bg1") {
            m_bg1 = dynamic_cast<engine::ui::ImageView*>(node);
            node->setVisible(owned < kMinimumPagesEntries);
        } else if (name == "bg2") {
            m_bg2 = dynamic_cast<engine::ui::ImageView*>(node);
            node->setVisible(owned >= kMinimumPagesEntries);
        } else if (name == "PageView") {
            node->setVisible(owned >= kMinimumPagesEntries);
            setPageView(dynamic_cast<engine::ui::PageView*>(node));
        } else if (name == "Image_3") {
            node->setScale(cover);
        } else if (name == "lyt_close") {
            node->setScale(cover);
            if (auto* area = dynamic_cast<engine::ui::Widget*>(node))
                area->addClickEventListener([this](engine::Ref*) { closeLayer(); });
        } else if (name == "Panel_1" || name == "Panel_2") {
            if (auto* panel = dynamic_cast<engine::ui::Widget*>(node)) panel->setTouchIntervalEnabled(false);
        } else if (name == "kungfu2_txt") {
            // The title is shown and localised for kDuelIndex alone. Its own text from the layout
            // is the key for the translation.
            node->setVisible(index == kDuelIndex);
            if (auto* text = dynamic_cast<engine::ui::Text*>(node); text && index == kDuelIndex) {
                text->setFontName(GM::Local::gameFont());
                text->setString(GM::Local::localString(text->getString()));
            }
        } else if (name == "kungfu2_img1" || name == "kungfu2_img2") {
            node->setVisible(false);
            (name == "kungfu2_img1" ? m_slotImg1 : m_slotImg2) = dynamic_cast<engine::ui::ImageView*>(node);
        } else if (name == "full") {
            wireFullHp(node);
        } else if (name == "btn_start") {
            wireStartButton(node, index);
        }
    }
}

// The book in use is passed on as an id, which is empty when there is none.
void SelectKungfu::loadModel(int index) {
    PlayerInfo* player = GM::profile();
    if (!player) return;
    const OwnedBooks& owned = player->skillBookInfoMap;
    const std::string inUseId = player->usingSkillBook ? player->usingSkillBook->id : std::string();
    if (owned.size() <= static_cast<std::size_t>(kSingleRowMax))
        buildSingleRow(index, owned, inUseId);
    else
        buildPages(index, owned, inUseId);
}

// Does the part common to row and page items: touch, icon and name. kind tells onBookTouch which
// layout the item belongs to.
void SelectKungfu::fillBookItem(engine::ui::Widget* item, SkillBookInfo* book, ItemKind kind, int index) {
    item->setTouchEnabled(true);
    // The listener keeps a copy of the id rather than the book pointer, so it does not depend on
    // the book staying alive.
    item->addTouchEventListener(
        [this, kind, id = book->id, index](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            onBookTouch(sender, type, kind, id, index);
        });
    if (auto* icon = child<engine::ui::ImageView>(item, "Image")) icon->loadTexture(book->getIconFile(false));
    if (auto* name = child<engine::ui::Text>(item, "txt_name")) {
        name->setFontName("Helvetica");
        std::string text = GM::Local::localString(book->bookName);
        // A non-zero index is added to the name, so index 3 puts "3" after it. The text is set
        // before the shrinking, which measures it.
        if (book->skillSetIndex != 0) text += std::to_string(book->skillSetIndex);
        name->setString(text);
        // Items stand one step apart: a long name is drawn smaller rather than into its neighbour's.
        TextFit::shrinkToWidth(name, kItemStepX - kItemGap);
    }
}

// Picks one of the tagged new books at random, so at most one dot blinks however many are new.
void SelectKungfu::showHintDot(engine::Node* parent) {
    if (hintTags.empty() || !parent) return;
    // The list is not empty here, so the remainder is defined. The cast to an unsigned type keeps
    // the index from being negative.
    const int tag = hintTags[static_cast<std::size_t>(engine::Random::rand()) % hintTags.size()];
    engine::Node* item = parent->getChildByTag(tag);
    engine::Node* dot = child<engine::Node>(item, "dian");
    auto* name = child<engine::Node>(item, "txt_name");
    if (!dot || !name) return;
    dot->setVisible(true);
    // Half the name's width and a gap of 8 to the left: a name at 100 with a width of 60 puts the
    // dot at 62. The name must already hold its final text, so this runs after fillBookItem.
    dot->setPositionX(name->getPositionX() - name->getContentSize().width / 2 - kHintDotGap);
    dot->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeOut::create(kHintBlinkSeconds), engine::FadeIn::create(kHintBlinkSeconds))));
}

// Builds one item per owned book and sorts the items into three groups, which are joined at the
// end in display order.
void SelectKungfu::buildSingleRow(int index, const OwnedBooks& owned, const std::string& inUseId) {
    // Finding the model also proves that m_bg1 is set, which the rest of the method relies on.
    auto* model = child<engine::ui::Layout>(m_bg1, "model");
    if (!model) return;
    // Dimming two-book items tints their children too.
    model->setCascadeColorEnabled(true);
    std::vector<engine::ui::Widget*> newGroup;
    engine::ui::Widget* inUseItem = nullptr;
    int count = 0;
    for (const auto& [id, book] : owned) {
        // The first book uses the model itself and later ones use clones of it. A clone can carry
        // over what was set on the model, so the markers are shown or hidden explicitly for each
        // item.
        engine::ui::Widget* item = model;
        if (count > 0) {
            item = model->clone();
            m_bg1->addChild(item);
        }
        item->setTag(count);
        // Tested before the book in use, so a book that is both goes into the new group and is
        // placed once.
        if (book->isNew == 1)
            newGroup.push_back(item);
        else if (isBookInUse(book, inUseId))
            inUseItem = item;
        else
            rowItems.push_back(item);

        engine::Node* marker = child<engine::Node>(item, "select");
        // Opened with kDuelIndex, no book starts out selected, not even the one in use.
        if (isBookInUse(book, inUseId) && index != kDuelIndex) {
            if (marker) marker->setVisible(true);
            selectKf(item, book, index);
            if (!selectMarker) selectMarker = marker;
        } else if (marker) {
            marker->setVisible(false);
        }
        fillBookItem(item, book, ItemKind::Row, index);
        if (engine::Node* dot = child<engine::Node>(item, "dian")) dot->setVisible(false);
        engine::Node* newMark = child<engine::Node>(item, "new_img");
        if (book->isNew == 1) {
            if (newMark) newMark->setVisible(true);
            if (opensWeaponPages(*book)) hintTags.push_back(count);
        } else if (newMark) {
            newMark->setVisible(false);
        }
        ++count;
    }
    showHintDot(m_bg1);

    // New entries first (the last new one leads), then the book in use, then the rest in id order.
    if (inUseItem) rowItems.insert(rowItems.begin(), inUseItem);
    for (engine::ui::Widget* item : newGroup)
        rowItems.insert(rowItems.begin(), item);
    sortKungfu1(count, static_cast<int>(m_bg1->getContentSize().height / 2));
}

// Places the joined row and remembers its first item for the guide. With 3 books, x is 950 - 360 =
// 590, then 820 and 1050.
void SelectKungfu::sortKungfu1(int count, int y) {
    for (std::size_t j = 0; j < rowItems.size(); ++j) {
        engine::ui::Widget* item = rowItems[j];
        item->setPosition(kRowStartX - kRowShrinkX * static_cast<float>(count) +
                              kItemStepX * static_cast<float>(j),
                          static_cast<float>(y));
        if (!firstItem) firstItem = item;
    }
}

// Records a page for each family that is met for the first time. The saved flag stops a second
// count for the same family, also in later runs. Books whose category is not in the table are
// passed over.
void SelectKungfu::hasPage(OwnedBooks owned) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const auto& [id, book] : owned) {
        const Family* family = familyOf(book->categoryId);
        if (!family || store->getBoolForKey(boolKey(family->id), false)) continue;
        ++pageNum;
        store->setBoolForKey(boolKey(family->id), true);
        store->setStringForKey(nameKey(family->id), family->id);
    }
    store->setIntegerForKey(kPageNumKey, pageNum);
    store->flush();
}

void SelectKungfu::buildPages(int index, const OwnedBooks& owned, const std::string& inUseId) {
    // Once every family has been counted there is nothing left to find, so the scan is skipped.
    if (pageNum != kFamilyCount) hasPage(owned);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Pages follow the order of the table, not the order in which the families were first owned.
    for (const Family& f : kFamilies)
        if (store->getStringForKey(nameKey(f.id), "") == f.id) pageFamilies.push_back(f.id);

    m_kungfuBg = child<engine::ui::ImageView>(m_bg2, "kungfuBg");
    if (m_kungfuBg) m_kungfuBg->setVisible(false);
    engine::ui::PageView* pages = getPageView();
    if (!pages) return;
    pages->addEventListener([this](engine::Ref*, engine::ui::PageView::EventType type) {
        // Keeps the title image and the current dot in step with the page being shown.
        if (type == engine::ui::PageView::EventType::TURNING) onBookPageTurned();
    });
    auto* allBooksPage = dynamic_cast<engine::ui::Layout*>(pages->getChildByName("PageModel"));
    auto* model = child<engine::ui::Layout>(allBooksPage, "model");
    if (!allBooksPage || !model) return;
    model->setCascadeColorEnabled(true);

    BookList newFragments;
    BookList wholeBooks;
    BookList lastFragments; // fragment 10 of the families that show it last
    engine::RefPtr<SkillBookInfo> inUseFragment;
    for (const auto& [id, book] : owned) {
        if (book->isFragment()) {
            // The else below keeps a fragment that is both new and in use from being listed twice
            // on the all-books page.
            if (book->isNew == 1)
                newFragments.push_back(book);
            else if (isBookInUse(book, inUseId))
                inUseFragment = book;
            const Family* family = familyOf(book->categoryId);
            // Held back and appended after the loop, so fragments met as 1, 10, 2 are shown as 1,
            // 2, 10.
            if (family && family->tenGoesLast && book->skillSetIndex == kLastFragmentIndex)
                lastFragments.push_back(book);
            else
                familyFragments[book->categoryId].push_back(book);
        } else if (!book->customSkillInfoArray.empty()) {
            wholeBooks.push_back(book);
        }
    }
    for (const auto& book : lastFragments)
        familyFragments[book->categoryId].push_back(book);

    // Shown first to last: whole books (the last in id order first), new fragments (likewise), the fragment
    // in use. The new fragments are not limited: the page grows by rows of five.
    if (inUseFragment) allBooks.insert(allBooks.begin(), inUseFragment);
    for (const auto& book : newFragments)
        allBooks.insert(allBooks.begin(), book);
    // The limit is tested before each insert. With 8 new fragments and one in use there are 9
    // entries, so one whole book, the first in id order, still fits.
    for (const auto& book : wholeBooks)
        if (allBooks.size() < kAllBooksWholeLimit) allBooks.insert(allBooks.begin(), book);

    sortKungfu(allBooks, allBooksPage, model, true, index);
    const engine::Size pageSize = allBooksPage->getContentSize();
    // Index 0 is the all-books page, so family pages are tagged from 1. onBookPageTurned compares
    // these tags with the page index.
    int number = 1;
    for (const std::string& family : pageFamilies) {
        engine::ui::Layout* page = engine::ui::Layout::create();
        page->setContentSize(pageSize);
        pages->addPage(page);
        page->setName(family);
        page->setTag(number++);
        // A family recorded earlier but with no fragments now gets an empty list and so a page
        // without items.
        sortKungfu(familyFragments[family], page, model, false, index);
    }
}

// Fills one page with clones of the model. A fragment can be on the all-books page and on its
// family's page, so selection, new marks and hint tags are handled on the first of these alone.
void SelectKungfu::sortKungfu(BookList books, engine::ui::Widget* page, engine::ui::Layout* model,
                              bool allBooksPage, int index) {
    if (!page || !model) return;
    PlayerInfo* player = GM::profile();
    const std::string inUseId = player && player->usingSkillBook ? player->usingSkillBook->id : std::string();
    for (std::size_t i = 0; i < books.size(); ++i) {
        SkillBookInfo* book = books[i].get();
        engine::ui::Widget* item = model->clone();
        page->addChild(item);
        if (allBooksPage && !firstItem) firstItem = item;
        // Item 7 is in column 2 of row 1: x = 112 + 2 × 230 = 572 and y = 415 - 260 = 155.
        item->setPosition(kPageX + kItemStepX * static_cast<float>(i % kPageColumns),
                          kPageY - kPageRowStep * static_cast<float>(i / kPageColumns));
        const int tag = static_cast<int>(i);
        item->setTag(tag);
        engine::Node* newMark = child<engine::Node>(item, "new_img");
        if (newMark) newMark->setVisible(false);
        if (engine::Node* dot = child<engine::Node>(item, "dian")) dot->setVisible(false);
        engine::Node* marker = child<engine::Node>(item, "select");
        if (allBooksPage && isBookInUse(book, inUseId) && index != kDuelIndex) {
            if (marker) marker->setVisible(true);
            selectKf(item, book, index);
            if (!selectMarker) selectMarker = marker;
        } else if (marker) {
            marker->setVisible(false);
        }
        fillBookItem(item, book, ItemKind::Page, index);
        if (allBooksPage && book->isNew == 1) {
            if (newMark) newMark->setVisible(true);
            if (opensWeaponPages(*book)) hintTags.push_back(tag);
        }
    }
    // Tags start from 0 on each page, so the collected tags have a meaning on the all-books page
    // alone.
    if (allBooksPage) showHintDot(page);
}

// Draws one dot per page and lays the current-page image over the first.
void SelectKungfu::wirePageDots() {
    engine::ui::PageView* pages = getPageView();
    if (!pages || !m_bg2) return;
    const int n = static_cast<int>(pages->getPageCount());
    const bool even = pageFamilies.size() % 2 == 0;
    float b = kDotBase;
    for (int i = 0; i < n; ++i) {
        // Added on each pass, so an even number of families spaces the dots 40 apart instead of
        // 30. Two families and 3 pages give x = 682, 722 and 762.
        if (even) b += kDotEvenStep;
        const engine::Vec2 at(b + kDotStep * static_cast<float>(i) - kDotShrink * static_cast<float>(n),
                              kDotY);
        engine::ui::ImageView* dot = engine::ui::ImageView::create(kDotImage);
        dot->setPosition(at);
        dot->setTag(i);
        m_bg2->addChild(dot);
        pageDots.push_back(dot);
        if (i == 0) {
            currentDot = engine::ui::ImageView::create(kCurrentDotImage);
            currentDot->setPosition(at);
            m_bg2->addChild(currentDot);
        }
    }
}

// The all-books page has no title image. A family page takes its image from the page's name, so
// "sl" loads res/clickPage/kungfu/selectKungfu/sl.png.
void SelectKungfu::onBookPageTurned() {
    engine::ui::PageView* pages = getPageView();
    if (!pages) return;
    const int current = pages->getCurrentPageIndex();
    if (m_kungfuBg) {
        if (current == 0) {
            m_kungfuBg->setVisible(false);
        } else {
            for (engine::ui::Widget* page : pages->getPages()) {
                if (page->getTag() != current) continue;
                char file[128];
                // The size limit cuts a name that is too long instead of writing past the buffer.
                std::snprintf(file, sizeof file, kFamilyTitleFormat, page->getName().c_str());
                m_kungfuBg->loadTexture(file);
                m_kungfuBg->setVisible(true);
                break;
            }
        }
    }
    // The index may have no dot, so it is checked against the list before the marker is moved.
    if (currentDot && current >= 0 && static_cast<std::size_t>(current) < pageDots.size())
        currentDot->setPosition(pageDots[static_cast<std::size_t>(current)]->getPosition());
}

// The flag lets the closing run once: further taps during the fade would otherwise call the
// delegate again.
void SelectKungfu::closeLayer() {
    if (m_leaving) return;
    m_leaving = true;
    engine::Node* root = getSelectNode();
    // Removal comes last because it can release the layer, and the delegate and banner calls must
    // be done by then.
    auto finish = engine::CallFunc::create([this] {
        if (m_pvpDelegate) m_pvpDelegate();
        GM::Platform::showBannerAd(true);
        removeFromParent();
    });
    // The fade runs on the root, whose children fade with it. Without a layout there is nothing to
    // fade, so the layer runs the final step itself.
    if (root)
        root->runAction(engine::Sequence::create(engine::FadeOut::create(kFadeOutSeconds), finish));
    else
        runAction(finish);
}
