// Taps on book items: choosing the kungfu for the coming battle, and the two book slots of the duel card.
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "engine/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "screens/SelectKungfu.h"

namespace {

constexpr float kTitleRise = 110.f;
constexpr float kTitleRiseSeconds = 0.1f;
constexpr float kSlotFadeDelay = 0.1f;
constexpr float kSlotFadeSeconds = 0.2f;
// Relative to where the layout puts the first slot, so it may be applied only once;
// layOutDuelSlots guards that.
constexpr float kSlotShift = -60.f;
constexpr float kSlotShiftSeconds = 0.1f;
const engine::Color3B kDimmed(80, 80, 80);
// Compared with "<", so five owned entries still count as one row and six mean pages.
constexpr std::size_t kSingleRowEntries = SelectKungfu::kSingleRowMax + 1;

engine::Node* childNamed(engine::Node* parent, const char* name) {
    return parent ? parent->getChildByName(name) : nullptr;
}

void fadeInAfterDelay(engine::Node* node) {
    node->setOpacity(0);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(kSlotFadeDelay),
                                             engine::FadeIn::create(kSlotFadeSeconds)));
}

} // namespace

void SelectKungfu::onBookTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type, ItemKind kind,
                               const std::string& bookId, int index) {
    auto* item = dynamic_cast<engine::ui::Widget*>(sender);
    if (!item) return;
    // A reference, so the switch below writes straight to the member flag for this kind of item.
    bool& pressed = kind == ItemKind::Row ? m_rowPressed : m_pagePressed;
    // The book is looked up at the tap: the item holds only its id.
    PlayerInfo* player = GM::profile();
    SkillBookInfo* book = player ? player->getOneSkillBookWithConstId(bookId) : nullptr;
    switch (type) {
    case engine::ui::Widget::TouchEventType::BEGAN:
        item->runAction(UIButtonAction::createBtnClick(1.f));
        if (kind == ItemKind::Page) SoundManager::sharedManager()->play(0);
        pressed = true;
        break;
    case engine::ui::Widget::TouchEventType::MOVED:
        pressed = true;
        break;
    case engine::ui::Widget::TouchEventType::ENDED:
        pressed = false;
        if (book) selectKf(item, book, index);
        break;
    case engine::ui::Widget::TouchEventType::CANCELED:
        // The page view took the touch over for a drag: nothing is chosen after a press.
        if (!pressed && book) selectKf(item, book, index);
        break;
    }
}

// Drops the weapon pages and the weapon choice of the previous book first, then moves the marker,
// then lets the duel slots decide whether this tap adds a book. Only a tap that gets past that
// point clears the "new" mark, opens weapon pages and makes the book the one in use.
void SelectKungfu::selectKf(engine::ui::Widget* item, SkillBookInfo* book, int index) {
    if (!item || !book) return;
    if (weaponView) {
        weaponView->removeFromParent();
        weaponView = nullptr;
        weaponPrice = 0;
        chosenWeapon.clear();
    }
    item->setName(book->categoryId);
    // On the duel card the earlier marker stays on, since two books can be marked at once;
    // selectTwoKf hides the marker of a book that leaves its slot.
    if (index != kDuelIndex && selectMarker) selectMarker->setVisible(false);
    engine::Node* marker = childNamed(item, "select");
    if (marker) marker->setVisible(true);
    selectMarker = marker;

    if (index == kDuelIndex) {
        selectTwoKf(item, book, marker);
        // The flag is also set when a tap has just emptied a slot. Either way no book was added,
        // so there are no weapon pages to open and no book to put in use.
        if (duelBothChosen) return;
    }
    // Moving on to 2 makes this run once per book; a later tap finds nothing to hide.
    if (book->isNew == 1) {
        if (engine::Node* newMark = childNamed(item, "new_img")) newMark->setVisible(false);
        book->isNew = 2;
    }
    if (opensWeaponPages(*book)) buildWeaponPages(book, index);
    if (PlayerInfo* player = GM::profile()) player->useOneSkillBookWithConstId(book->id);
}

// ---- The two book slots

std::vector<engine::ui::Widget*> SelectKungfu::duelItems(engine::ui::Widget* tapped) const {
    std::vector<engine::ui::Widget*> items;
    engine::Node* parent = tapped ? tapped->getParent() : nullptr;
    if (!parent) return items;
    PlayerInfo* player = GM::profile();
    // In a single row all items share one parent. With pages, an item's parent is its page and the
    // grandparent holds all pages, so items on pages out of view are collected too.
    const bool singleRow = player && player->skillBookInfoMap.size() < kSingleRowEntries;
    auto collect = [&items](engine::Node* holder) {
        for (engine::Node* node : holder->getChildren())
            if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) items.push_back(widget);
    };
    if (singleRow) {
        collect(parent);
    } else if (engine::Node* pages = parent->getParent()) {
        for (engine::Node* page : pages->getChildren())
            collect(page);
    }
    return items;
}

void SelectKungfu::lightAllItems(engine::ui::Widget* tapped) {
    for (engine::ui::Widget* item : duelItems(tapped)) {
        item->setColor(engine::Color3B::WHITE);
        item->setTouchEnabled(true);
    }
}

// Works from duelSlotA and duelSlotB, not from the tapped item, so the slots must be assigned
// before the call. The two chosen items stay touchable, because a second tap on one is how its
// slot is emptied.
void SelectKungfu::dimOtherItems(engine::ui::Widget* tapped) {
    for (engine::ui::Widget* item : duelItems(tapped)) {
        const bool slot = item == duelSlotA || item == duelSlotB;
        item->setColor(slot ? engine::Color3B::WHITE : kDimmed);
        item->setTouchEnabled(slot);
    }
}

void SelectKungfu::layOutDuelSlots() {
    // The shift is a MoveBy: a second run would push the first slot another 60 to the left.
    if (duelSlotShown) return;
    if (m_slotImg1)
        m_slotImg1->runAction(engine::MoveBy::create(kSlotShiftSeconds, engine::Vec2(kSlotShift, 0.f)));
    if (m_slotImg2) fadeInAfterDelay(m_slotImg2);
    duelSlotShown = true;
}

void SelectKungfu::storeDuelBooks() {
    if (PlayerInfo* player = GM::profile()) player->setSelfRolesSkillBookIdArrayForDuelMode(duelBookIds);
}

void SelectKungfu::showOnSlot(engine::ui::ImageView* slot, SkillBookInfo* book) {
    if (!slot) return;
    slot->loadTexture(book->getIconFile(false));
    slot->setVisible(true);
}

// Keeps duelBookIds in slot order, A at the front and B at the back. Tapping X then Y gives [X,
// Y]; tapping X again leaves [Y] with slot A empty; tapping Z then inserts at the front, [Z, Y].
// The pricing flags name the slot that the next weapon page is charged to.
void SelectKungfu::selectTwoKf(engine::ui::Widget* item, SkillBookInfo* book, engine::Node* marker) {
    auto hideMarker = [marker] {
        if (marker) marker->setVisible(false);
    };
    auto hideSlot = [](engine::Node* slot) {
        if (slot) slot->setVisible(false);
    };

    if (!duelFirstPicked) {
        duelPricingA = true;
        duelPricingB = false;
        // Tells onWeaponPageEvent that the next price belongs to a newly priced slot and must be
        // added whole, not as a difference from the previous page.
        duelRollPending = true;
        if (titleText)
            titleText->runAction(engine::MoveBy::create(kTitleRiseSeconds, engine::Vec2(0.f, kTitleRise)));
        showOnSlot(m_slotImg1, book);
        if (m_slotImg1) fadeInAfterDelay(m_slotImg1);
        // Stays set from here on, so the title rises once even if both slots are emptied later.
        duelFirstPicked = true;
        duelSlotA = item;
        duelBookIds.insert(duelBookIds.begin(), book->id);
        storeDuelBooks();
        return;
    }

    if (duelBookIds.size() >= 2) {
        duelBothChosen = true;
        if (item == duelSlotA) {
            duelRollPending = true;
            duelPricingA = false;
            duelPricingB = true;
            // totalCost adds both slot prices and equipChosenWeapons equips both ids, so an
            // emptied slot must give up both.
            duelPriceA = 0;
            duelWeaponA.clear();
            hideMarker();
            hideSlot(m_slotImg1);
            duelBookIds.erase(duelBookIds.begin());
            duelSlotA = nullptr;
            lightAllItems(item);
            layOutDuelSlots();
            storeDuelBooks();
        } else if (item == duelSlotB) {
            duelPriceB = 0;
            duelWeaponB.clear();
            duelPricingA = true;
            duelPricingB = false;
            duelRollPending = true;
            hideMarker();
            hideSlot(m_slotImg2);
            duelBookIds.pop_back();
            duelSlotB = nullptr;
            lightAllItems(item);
            layOutDuelSlots();
            storeDuelBooks();
        } else {
            // A third book changes nothing; this only takes back the marker that selectKf has just
            // shown.
            hideMarker();
        }
        return;
    }

    if (duelSlotA) {
        duelBothChosen = false;
        duelRollPending = true;
        duelPricingA = false;
        duelPricingB = true;
        if (item == duelSlotA) {
            // Emptying the only filled slot stores nothing: the profile keeps the last stored list.
            hideMarker();
            hideSlot(m_slotImg1);
            if (!duelBookIds.empty()) duelBookIds.erase(duelBookIds.begin());
            duelSlotA = nullptr;
            duelPriceA = 0;
            duelWeaponA.clear();
            // Not two books here: the flag makes selectKf stop after a tap that removed one.
            duelBothChosen = true;
        } else {
            duelSlotB = item;
            showOnSlot(m_slotImg2, book);
            duelBookIds.push_back(book->id);
            // Needs duelSlotB set above, or the item just chosen would be dimmed and locked with
            // the rest.
            dimOtherItems(item);
            layOutDuelSlots();
            storeDuelBooks();
        }
        return;
    }

    duelBothChosen = false;
    duelPricingA = true;
    duelPricingB = false;
    duelRollPending = true;
    // Slot A is empty here, while B may be filled or empty. With both empty duelSlotB is null, so
    // any item falls through to fill slot A.
    if (item == duelSlotB) {
        hideMarker();
        hideSlot(m_slotImg2);
        if (!duelBookIds.empty()) duelBookIds.pop_back();
        duelSlotB = nullptr;
        duelPriceB = 0;
        duelWeaponB.clear();
        duelBothChosen = true;
    } else {
        duelSlotA = item;
        showOnSlot(m_slotImg1, book);
        duelBookIds.insert(duelBookIds.begin(), book->id);
        // With slot B empty the list holds one id, and the other items must stay touchable for the
        // second pick.
        if (duelBookIds.size() == 2) dimOtherItems(item);
        layOutDuelSlots();
        storeDuelBooks();
    }
}
