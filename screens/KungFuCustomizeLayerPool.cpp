// The editor's left side: the move pool (a page per fragment, gliding to the page in focus when the player
// lets go), the fragment view of an editor made without the customise flag, and the pool of every move.
#include <algorithm>
#include <cmath>

#include "core/Local.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillInfo.h"
#include "screens/KungFuCustomizeLayer.h"
#include "screens/KungfuScreenParts.h"

using engine::Vec2;
using engine::ui::ImageView;
using engine::ui::Widget;
using kungfu_parts::child;

namespace {

// A page is anchored at its top left, so the focus test in scrollUpdateItem measures its top edge.
// With a reach of 610 and a share of 0.4, a page qualifies while that edge lies less than 366
// units (610 * 0.6) from the focus line.
constexpr float kFocusLine = 610.f;
constexpr float kFocusReach = 610.f;
constexpr float kFocusShare = 0.4f;
constexpr float kGlideSeconds = 1.f;
// One tag holds both page and place: place + 10 * page, so tag 23 is place 3 of page 2. The code
// that builds the pages and the decoding in moveShow must use the same factor.
constexpr int kMovesPerPage = 10;
constexpr float kBigIconScale = 1.8f;

bool nameHas(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

engine::Sprite* iconAtCentre(engine::Node* holder, const std::string& image) {
    engine::Sprite* sprite = kungfu_parts::sprite(image);
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    const engine::Size& s = holder->getContentSize();
    sprite->setPosition(s.width / 2, s.height / 2);
    sprite->setName("Texture");
    holder->addChild(sprite);
    return sprite;
}

} // namespace

// Null fragments count too, because page tags are indices into this same array and
// skillDidSelected scales focusPage against the count.
int KungFuCustomizeLayer::pageCount() const {
    return m_skillBook ? static_cast<int>(m_skillBook->getChildrenBookArray().size()) : 0;
}

// Clones one template page for each non-null fragment into the scroll view and removes "chipView",
// the other view under layout_1. Nothing is built when the area, the book, the scroll view or the
// template is missing.
void KungFuCustomizeLayer::loadKungfuChipSkillView() {
    engine::Node* area = m_rootNode ? m_rootNode->getChildByName("layout_1") : nullptr;
    SkillBookInfo* book = getSkillBook();
    if (!area || !book) return;
    if (engine::Node* view = area->getChildByName("chipView")) view->removeFromParent();
    setChipScroll(child<engine::ui::ScrollView>(area, "ScrollView"));
    engine::Node* file = engine::CSLoader::createNode(kPageFile);
    auto* model = file ? dynamic_cast<Widget*>(file->getChildByName("layout")) : nullptr;
    if (!m_chipScroll || !model) return;

    const std::vector<SkillBookInfo*> fragments = book->getChildrenBookArray();
    const float n = static_cast<float>(fragments.size());
    m_chipScroll->setInnerContainerSize(engine::Size(620.f, n * kPageHeight));
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        SkillBookInfo* fragment = fragments[i];
        // A null fragment gets no page but keeps its index and its strip of height, so later pages
        // and tags still match the fragment array.
        if (!fragment) continue;
        const std::vector<SkillInfo*> moves = fragment->basicSkillInfoArray;
        Widget* page = model->clone();
        for (engine::Node* node : page->getChildren()) {
            if (node->getName() == "icon") {
                if (auto* icon = dynamic_cast<ImageView*>(node))
                    icon->loadTexture(fragment->getIconFile(false));
                continue;
            }
            if (!nameHas(node->getName(), "skill_")) continue;
            auto* slot = dynamic_cast<Widget*>(node);
            // The template's tag is the place on the page. It is read here before the clone's slot
            // gets its wider tag; the template itself keeps its tags for the next clone.
            const int k = node->getTag();
            // A place past the fragment's moves (or past what a page's tags can tell apart) stays empty.
            if (!slot || k < 0 || k >= kMovesPerPage || static_cast<std::size_t>(k) >= moves.size() ||
                !moves[k]) {
                node->setVisible(false);
                continue;
            }
            SkillInfo* move = moves[static_cast<std::size_t>(k)];
            engine::Sprite* sprite = iconAtCentre(slot, kungfu_parts::moveIcon(*move));
            if (k == 0) sprite->setScale(kBigIconScale);
            slot->setTag(k + kMovesPerPage * static_cast<int>(i));
            slot->setTouchEnabled(true);
            slot->addClickEventListener([this](engine::Ref* sender) { moveShow(sender); });
            // The list is keyed by the move's name, so a move found in several fragments gathers
            // all its icons under one key and they can be dimmed together.
            poolIcons[move->name].push_back(slot);
        }
        page->setAnchorPoint(Vec2(0.f, 1.f));
        // Page 0 lies at the top of the container. With three fragments the top edges are at 1860,
        // 1240 and 620, and the last page ends at 0.
        page->setPosition(0.f, (n - static_cast<float>(i)) * kPageHeight);
        page->setTag(static_cast<int>(i));
        page->setVisible(true);
        m_chipScroll->addChild(page);
    }
    // The focus page is updated on each scroll event, and once more just before the glide, so
    // skillDidSelected aims at the page in focus when the scrolling ended.
    m_chipScroll->addEventListener([this](engine::Ref*, engine::ui::ScrollView::EventType type) {
        scrollUpdateItem();
        if (type == engine::ui::ScrollView::EventType::SCROLLING_ENDED) skillDidSelected();
    });
}

// Puts the tapped pool move on the selected key slot. It decodes the icon's tag back to fragment
// and place, updates the dimming and the key's icon, shows the move and then records it for the
// slot.
void KungFuCustomizeLayer::moveShow(engine::Ref* sender) {
    auto* icon = dynamic_cast<Widget*>(sender);
    SkillBookInfo* book = getSkillBook();
    if (!icon || !book) return;
    SoundManager::sharedManager()->play(0);
    const int tag = icon->getTag();
    const std::vector<SkillBookInfo*> fragments = book->getChildrenBookArray();
    const std::size_t page = static_cast<std::size_t>(tag / kMovesPerPage);
    const std::size_t place = static_cast<std::size_t>(tag % kMovesPerPage);
    // The sign is tested first because a negative tag would turn into a meaningless unsigned
    // place; the bounds tests then guard both array reads that follow.
    if (tag < 0 || page >= fragments.size() || !fragments[page] ||
        place >= fragments[page]->basicSkillInfoArray.size())
        return;
    SkillInfo* move = fragments[page]->basicSkillInfoArray[place];
    if (!move) return;
    if (hintText) {
        hintText->removeFromParent();
        hintText = nullptr;
    }
    // Slots are numbered from zero: the key tagged kFirstKeyTag is slot 0. Both slot maps use this
    // number, while the key node itself is found by SelectTag.
    const int slot = SelectTag - kungfu_parts::kFirstKeyTag;
    // The old move is brightened before the new one is dimmed. If the player picks the move
    // already on this slot, the reverse order would leave it bright.
    if (auto old = slotMoveIds.find(slot); old != slotMoveIds.end() && !old->second.empty())
        setPoolIconsDimmed(old->second, false);
    setPoolIconsDimmed(move->name, true);
    slotMoveIds[slot] = move->name;
    if (engine::Node* key = m_keyLayout ? m_keyLayout->getChildByTag(SelectTag) : nullptr) {
        const std::string image = kungfu_parts::moveIcon(*move);
        // A key that already has an icon only changes its texture, so icons don't pile up; an
        // empty key gets a new one.
        if (auto* texture = key->getChildByName<engine::Sprite*>("Texture"))
            texture->setTexture(image);
        else
            MoveDemoPanel::putIcon(key, image, SelectTag == kungfu_parts::kFirstKeyTag);
    }
    showSkillBook(move);
    slotMoves[slot] = move;
    // The map holds one entry per slot, so replacing a move doesn't raise its size. The button
    // opens only once kKeyCount different slots are filled, and only in customise mode.
    if (customise && slotMoves.size() >= kungfu_parts::kKeyCount)
        if (auto* done = m_rootNode ? child<Widget>(m_rootNode, "Button_2") : nullptr) {
            done->setTouchEnabled(true);
            done->setEnabled(true);
        }
}

// Two neighbouring pages can pass the test together, and then the later child wins. With three
// pages and the container at -950, the first two top edges are at 910 and 290, so the distances
// are 300 and 320 and page 1 takes the focus. When no page passes, focusPage keeps its value.
void KungFuCustomizeLayer::scrollUpdateItem() {
    if (!m_chipScroll) return;
    const float a = m_chipScroll->getInnerContainerPosition().y;
    for (engine::Node* page : m_chipScroll->getChildren()) {
        const float d = std::fabs(a + page->getPositionY() - kFocusLine);
        if (d < kFocusReach && 1.f - d / kFocusReach > kFocusShare) focusPage = page->getTag();
    }
}

// Spreads the pages evenly over 0 to 100 percent: of four pages, page 1 goes to 33.3 and page 3 to
// 100.
void KungFuCustomizeLayer::skillDidSelected() {
    if (!m_chipScroll) return;
    const int n = pageCount();
    // A single page has nowhere to glide to.
    const float percent = n > 1 ? static_cast<float>(focusPage) * 100.f / static_cast<float>(n - 1) : 0.f;
    m_chipScroll->scrollToPercentVertical(percent, kGlideSeconds, true);
}

// Shows the book's fragments as a grid of icons in "chipView" and removes the pool's scroll view.
// The tap on an icon leads to itemClickSkill, which loads that fragment's keys.
void KungFuCustomizeLayer::chipSkillView() {
    engine::Node* area = m_rootNode ? m_rootNode->getChildByName("layout_1") : nullptr;
    SkillBookInfo* book = getSkillBook();
    if (!area || !book) return;
    engine::Node* view = area->getChildByName("chipView");
    if (engine::Node* scroll = area->getChildByName("ScrollView")) scroll->removeFromParent();
    if (!view) return;
    if (auto* title = child<engine::ui::Text>(view, "txt_gongfu")) {
        title->setFontName(GM::Local::gameFont());
        title->setFontSize(55.f);
        title->setString(GM::Local::localString(book->bookName));
    }
    engine::Node* panel = engine::CSLoader::createNode(kChipFile);
    if (!panel) return;
    view->addChild(panel);
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setIgnoreAnchorPointForPosition(false);
    panel->setPosition(337.f, 302.f);
    engine::Node* inner = panel->getChildByName("chipView");
    if (inner) inner->setOpacity(255);

    const std::vector<SkillBookInfo*> fragments = book->getChildrenBookArray();
    std::vector<ImageView*> icons;
    bool sized = false;
    engine::Size iconSize, badgeSize;
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        SkillBookInfo* fragment = fragments[i];
        if (!fragment) continue;
        ImageView* icon = ImageView::create(fragment->getIconFile(false));
        if (kungfu_parts::owns(fragment)) {
            engine::Sprite* badge = kungfu_parts::sprite(kungfu_parts::ownedStamp());
            // The sizes are measured once, at the first owned fragment, and reused for all later
            // badges, so the icons and the badges are expected to share one size each.
            if (!sized) {
                iconSize = icon->getContentSize();
                badgeSize = badge->getContentSize();
                sized = true;
            }
            badge->setAnchorPoint(Vec2(0.5f, 0.5f));
            // Half the badge is subtracted because it is anchored at its centre; this puts it
            // flush in the icon's top right corner. A 40 unit badge on a 160 unit icon sits at
            // 140, 140.
            badge->setPosition(iconSize.width - badgeSize.width / 2, iconSize.height - badgeSize.height / 2);
            icon->addChild(badge);
        } else {
            icon->loadTexture(kungfu_parts::missingFragmentImage(book->categoryId, i));
        }
        kungfu_parts::addSelectMarker(icon);
        // The tag is the fragment's index, which can differ from the position in icons once a null
        // fragment has been skipped.
        icon->setTag(static_cast<int>(i));
        icons.push_back(icon);
    }
    if (engine::Node* bottom2 = child<engine::Node>(inner, "bottom_2")) bottom2->setVisible(false);
    if (auto* grid = child<engine::ui::ScrollView>(inner, "chipScrollView")) {
        kungfu_parts::layOutTileGrid(grid, icons);
        for (ImageView* icon : icons) {
            icon->addClickEventListener([this](engine::Ref* sender) { itemClickSkill(sender); });
            // The starting fragment is chosen through the tap handler, so its marker and its keys
            // are set just as for a tap. If no icon has this index, nothing is selected.
            if (icon->getTag() == startIndex) itemClickSkill(icon);
        }
    }
    if (engine::Node* bottom1 = child<engine::Node>(inner, "bottom_1")) {
        if (auto* count = child<engine::ui::TextBMFont>(bottom1, "Text_numb"))
            count->setString(std::to_string(book->getCollectCount()) + "/" +
                             std::to_string(book->skillSetTotalNum));
        for (const char* name : {"detail", "Text_4"})
            if (auto* text = child<engine::ui::Text>(bottom1, name)) {
                text->setFontName(kungfu_parts::kTileFont);
                // The text stored in the layout serves as the key for its own translation.
                text->setString(GM::Local::localString(text->getString()));
                if (std::string(name) == "detail" && GM::Local::isEnglishVersion())
                    text->setPositionX(text->getPositionX() - 20.f);
            }
    }
}

void KungFuCustomizeLayer::itemClickSkill(engine::Ref* sender) {
    auto* icon = dynamic_cast<Widget*>(sender);
    // A second tap on the selected icon does nothing, so its keys aren't loaded again. The first
    // selection has no earlier marker to hide.
    if (!icon || icon == m_selectChip) return;
    if (m_selectChip)
        if (engine::Node* mark = m_selectChip->getChildByName("select")) mark->setVisible(false);
    SoundManager::sharedManager()->play(0);
    icon->runAction(UIButtonAction::createBtnClick(1.f));
    if (engine::Node* mark = icon->getChildByName("select")) mark->setVisible(true);
    loadOperationKey(icon->getTag());
    setSelectChip(icon);
}

void KungFuCustomizeLayer::loadMigratingDebris() {
    engine::Node* area = m_rootNode ? m_rootNode->getChildByName("layout_1") : nullptr;
    SkillBookInfo* book = getSkillBook();
    if (!area || !book) return;
    setChipScroll(child<engine::ui::ScrollView>(area, "ScrollView"));
    if (engine::Node* view = area->getChildByName("chipView")) view->removeFromParent();
    auto* model = dynamic_cast<Widget*>(m_rootNode->getChildByName("model"));
    if (!m_chipScroll || !model) return;

    // Indexing by name removes duplicates and sorts the pool by name. If two fragments hold a move
    // of the same name, the record of the later fragment stays.
    std::map<std::string, SkillInfo*> byId;
    for (SkillBookInfo* fragment : book->getChildrenBookArray())
        if (fragment)
            for (SkillInfo* move : fragment->basicSkillInfoArray)
                if (move) byId[move->name] = move;
    poolMoves.clear();
    for (const auto& [id, move] : byId)
        poolMoves.push_back(move);

    // The saved custom list comes first. A book without one starts from its key moves and is
    // marked as a first setup.
    std::vector<SkillInfo*> working = book->customSkillInfoArray;
    if (working.empty()) {
        working = kungfu_parts::keyMovesOf(book);
        firstSetup = true;
    }
    keyMoves = working;

    auto* highlight = child<ImageView>(m_chipScroll, "item_bg");
    setitem_bg(highlight);
    if (highlight) {
        highlight->setVisible(false);
        highlight->setColor(engine::Color3B(255, 42, 0));
    }
    // Three cells to a row, 205 units high: seven moves need three rows, so the height is 615.
    // Cell centres then lie at x 110, 310 and 510 and at y 515, 310 and 105.
    const float height = std::ceil(static_cast<float>(poolMoves.size()) / 3.f) * 205.f;
    m_chipScroll->setInnerContainerSize(engine::Size(620.f, height));
    // e counts the moves and becomes the tag; k counts the cells placed. They part when a move's
    // image file is missing: the move uses up a tag, but the next cell closes the gap.
    int e = 0;
    int k = 0;
    for (SkillInfo* move : poolMoves) {
        ++e;
        const std::string image = kungfu_parts::moveIcon(*move);
        if (!engine::FileUtils::getInstance()->isFileExist(image)) continue;
        Widget* cell = model->clone();
        iconAtCentre(cell, image);
        cell->setAnchorPoint(Vec2(0.5f, 0.5f));
        cell->setPosition(110.f + 200.f * static_cast<float>(k % 3),
                          height - 100.f - 205.f * static_cast<float>(k / 3));
        cell->setTag(e);
        cell->setVisible(true);
        cell->setTouchEnabled(true);
        cell->addClickEventListener([this](engine::Ref* sender) { moveShow(sender); });
        if (auto* number = child<engine::ui::Text>(cell, "Text")) number->setString(std::to_string(k + 1));
        m_chipScroll->addChild(cell);
        if (k == 2 && highlight) {
            Widget* mark = highlight->clone();
            mark->setName("defaultSelect");
            mark->setVisible(true);
            mark->setColor(engine::Color3B(255, 42, 0));
            mark->setOpacity(112);
            mark->setPosition(cell->getPosition());
            m_chipScroll->addChild(mark);
        }
        // Notes the tag of the cell that holds each slot's working move. Both sizes bound the
        // loop, and a slot whose move got no cell keeps its earlier value.
        for (std::size_t j = 0; j < working.size() && j < defaultSlotTags.size(); ++j)
            if (working[j] == move) defaultSlotTags[j] = e;
        ++k;
    }
}
