// The shop's two fragment rows: drawing them, keeping them current on their periods, showing them and
// selling them.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/Local.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MainScene.h"
#include "hub/MallLayer.h"
#include "hub/PopupChrome.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

using engine::ui::Button;

namespace {

// The redraw periods are in seconds, and so is this value. InitChipTime and updateTime floor it,
// so the times they store are whole seconds.
double now() {
    return static_cast<double>(GM::GameManager::sharedManager()->getCurrentTime());
}

// The first time not before t, from `time` on in whole periods (computed, not stepped).
double catchUp(double time, double t, double period) {
    // A time equal to t counts as current and comes back unchanged. Otherwise the missed periods
    // are rounded up: time 1000000, t 1100000 and period 86400 give about 1.16, so two periods and
    // 1172800. The result keeps the old rhythm instead of starting afresh from t.
    if (time >= t) return time;
    return time + std::ceil((t - time) / period) * period;
}

// The mark's centre goes half its own size in from the image's full width and height, so it sits
// flush in that corner: an image 100 wide and a mark 20 wide give x = 90. Neither pointer may be
// null.
void placeMark(engine::Sprite* mark, engine::Node* image) {
    const engine::Size& box = image->getContentSize();
    const engine::Size& own = mark->getContentSize();
    mark->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mark->setPosition(box.width - own.width * 0.5f, box.height - own.height * 0.5f);
}

// Callers hand over the result of a name lookup or a cast directly, so null is ignored here.
void setButtonOn(Button* button, bool on) {
    if (!button) return;
    button->setEnabled(on);
    button->setTouchEnabled(on);
}

} // namespace

std::string MallLayer::chipKey(int slot) {
    return "ChipID_" + std::to_string(slot);
}

// Without a profile, or with nothing stored for the slot, the result is null. The row code keeps
// that null as a list entry, so list positions still match slots.
SkillBookInfo* MallLayer::slotBook(int slot) {
    PlayerInfo* p = GM::profile();
    const std::string id = engine::UserDefault::getInstance()->getStringForKey(chipKey(slot));
    return p && !id.empty() ? p->getOneSkillBookConstInfoWithConstId(id) : nullptr;
}

std::string MallLayer::markImage(bool owned) {
    if (GM::Local::isEnglishVersion()) return owned ? "public/have-en.png" : "public/lack_en.png";
    return owned ? "public/have.png" : "public/lack.png";
}

// Kind 2 is the row timed by m_bigTime, kind 1 the one timed by m_smallTime. Slots are drawn
// independently, so the same fragment can turn up twice. The ids are set in the store without a
// flush; InitChipTime and updateTime flush them together with the redraw time.
void MallLayer::RandomChipArray(int kind) {
    PlayerInfo* p = GM::profile();
    if (!p) return;
    const int first = kind == 2 ? 3 : 0;
    const int last = kind == 1 ? 2 : 5;
    const std::vector<std::string>& books = p->wholeSkillBookIdArray;
    auto* store = engine::UserDefault::getInstance();
    for (int slot = first; slot <= last; ++slot) {
        // An empty list, a book gone from the configuration or a book without fragments leaves the slot as
        // it was.
        if (books.empty()) return;
        SkillBookInfo* book =
            p->getOneSkillBookConstInfoWithConstId(books[engine::Random::arc4random() % books.size()]);
        if (!book) continue;
        const std::vector<SkillBookInfo*> fragments = book->getChildrenBookArray();
        if (fragments.empty()) continue;
        // Book first, then fragment: one of a book's two fragments comes up with odds of 1 in 2
        // once its book is drawn, one of ten with 1 in 10.
        SkillBookInfo* fragment = fragments[engine::Random::arc4random() % fragments.size()];
        if (fragment) store->setStringForKey(chipKey(slot), fragment->id);
    }
}

void MallLayer::defauleUpdateChip(int firstSlot) {
    PlayerInfo* p = GM::profile();
    if (!p) return;
    const std::vector<std::string>& books = p->wholeSkillBookIdArray;
    auto* store = engine::UserDefault::getInstance();
    // A negative firstSlot starts at 0, one above 5 draws nothing, and 3 redraws just the special
    // row.
    for (int slot = std::max(firstSlot, 0); slot <= 5; ++slot) {
        if (books.empty()) return;
        SkillBookInfo* book =
            p->getOneSkillBookConstInfoWithConstId(books[engine::Random::arc4random() % books.size()]);
        // A book without fragments has nothing to offer: the slot keeps what it had.
        if (!book || book->skillSetTotalNum <= 0) continue;
        const std::vector<SkillBookInfo*> fragments = book->getChildrenBookArray();
        // The index is drawn from skillSetTotalNum, not from the length of the list as in
        // RandomChipArray, hence the bounds check below. With a count of 5 and 3 listed fragments,
        // draws 3 and 4 leave the slot as it was.
        const std::size_t index =
            engine::Random::arc4random() % static_cast<unsigned>(book->skillSetTotalNum);
        if (index < fragments.size() && fragments[index])
            store->setStringForKey(chipKey(slot), fragments[index]->id);
    }
}

// Strictly greater, so equal counts compare false both ways, as std::sort requires of its
// comparator.
bool MallLayer::compareSort(const bookCountData& a, const bookCountData& b) {
    return a.count > b.count;
}

void MallLayer::spCountdown(engine::ui::Text* label) {
    // The cast drops the fraction, so less than a second left already counts as run out. The
    // target starts at 0, which makes the first call read the store.
    long long remaining = static_cast<long long>(m_spCountdownTarget - now());
    if (remaining <= 0) {
        m_spCountdownTarget =
            engine::UserDefault::getInstance()->getDoubleForKey(PopUpPurchaseLayer::kEndKey, 0.0);
        // If the stored end has passed too, the value stays at zero or below and goes to
        // countdownText as it is; the next call reads the store again.
        remaining = static_cast<long long>(m_spCountdownTarget - now());
    }
    if (label) label->setString(PopUpPurchaseLayer::countdownText(remaining));
}

// Has to run before updateTime, which counts from m_bigTime and m_smallTime and would redraw both
// rows at once from their initial 0.
void MallLayer::InitChipTime() {
    const double t = std::floor(now());
    auto* store = engine::UserDefault::getInstance();
    double big = store->getDoubleForKey(kBigTimeKey, 0.0);
    double small = store->getDoubleForKey(kSmallTimeKey, 0.0);
    // With neither time stored, all six slots are drawn and both periods start now. If just one is
    // missing, the other branch catches it up from 0, which redraws its row.
    if (big <= 0.0 && small <= 0.0) {
        RandomChipArray(0);
        big = t + kBigPeriod;
        small = t + kSmallPeriod;
    } else {
        const double newBig = catchUp(big, t, kBigPeriod);
        const double newSmall = catchUp(small, t, kSmallPeriod);
        // catchUp returns its argument untouched when nothing is due, so an exact comparison of
        // doubles is enough. A row is redrawn once, however many periods were missed.
        if (newBig != big) RandomChipArray(2);
        if (newSmall != small) RandomChipArray(1);
        big = newBig;
        small = newSmall;
    }
    m_bigTime = big;
    m_smallTime = small;
    store->setDoubleForKey(kBigTimeKey, big);
    store->setDoubleForKey(kSmallTimeKey, small);
    store->flush();
}

// Pass first as true once per layout: that run attaches the listener and adds the marks. Later
// runs find the marks by the name "icon_lab" and swap their texture, where adding again would
// stack sprites.
void MallLayer::loadChipSp(bool first) {
    engine::Node* layou = m_adNode ? m_adNode->getChildByName("layou") : nullptr;
    PlayerInfo* p = GM::profile();
    if (!layou || !p) return;
    m_specialBooks.clear();
    auto* button = layou->getChildByName<Button*>("buy_btn");
    if (first && button) button->addClickEventListener([this](engine::Ref* sender) { buyClick(sender); });
    int lacking = 0; // offered fragments the player does not own yet
    for (int i = 0; i < 3; ++i) {
        SkillBookInfo* book = slotBook(3 + i);
        // Entry i stands for slot 3 + i and picture i + 1, null included. buySpecialRow grants
        // from this list, so it has to be rebuilt after a redraw.
        m_specialBooks.emplace_back(book);
        auto* image = layou->getChildByName<engine::ui::ImageView*>("Image_" + std::to_string(i + 1));
        // A slot whose stored id names no configured fragment offers nothing and keeps its picture.
        if (!book || !image) continue;
        const bool has = p->hasOwnedSkillbook(book->id);
        lacking += has ? 0 : 1;
        if (first) {
            if (auto* mark = engine::Sprite::create(markImage(has))) {
                placeMark(mark, image);
                mark->setName("icon_lab");
                image->addChild(mark);
            }
        } else if (auto* mark = image->getChildByName<engine::Sprite*>("icon_lab")) {
            mark->setTexture(markImage(has));
        }
        image->loadTexture(book->getIconFile(false));
    }
    // With all three valid slots this is "fewer than three owned"; slots that offer nothing sell nothing.
    SetBuyButton(button, lacking > 0);
}

// For one run per layout, since it adds new mark sprites each time; UpDateChipUi_2 does the later
// refreshes.
void MallLayer::loadChip() {
    engine::Node* layou = m_chipNode ? m_chipNode->getChildByName("layou") : nullptr;
    PlayerInfo* p = GM::profile();
    if (!layou || !p) return;
    m_listedBooks.clear();
    for (engine::Node* child : layou->getChildren()) {
        const std::string& name = child->getName();
        if (auto* text = dynamic_cast<engine::ui::Text*>(child); text && PopupChrome::nameHas(name, "Text")) {
            text->setFontName(GM::Local::gameFont());
            // The text set in the layout is itself the localisation key.
            if (name == "Text_1") text->setString(GM::Local::localString(text->getString()));
        } else if (auto* button = dynamic_cast<Button*>(child);
                   button && PopupChrome::nameHas(name, "buy_btn")) {
            button->addClickEventListener([this](engine::Ref* sender) { buyClick(sender); });
        }
    }
    for (int i = 0; i < 3; ++i) {
        SkillBookInfo* book = slotBook(i);
        m_listedBooks.emplace_back(book);
        const std::string n = std::to_string(i + 1);
        auto* image = layou->getChildByName<engine::ui::ImageView*>("Image_" + n);
        auto* button = layou->getChildByName<Button*>("buy_btn" + n);
        if (!book) {
            setButtonOn(button, false);
            continue;
        }
        const bool has = p->hasOwnedSkillbook(book->id);
        if (image) {
            image->loadTexture(book->getIconFile(false));
            if (auto* mark = engine::Sprite::create(markImage(has))) {
                placeMark(mark, image);
                image->addChild(mark);
                // The image holds the sprite as its child, and m_buyIcons keeps a plain pointer to
                // it. A slot without a fragment, image or mark picture leaves the entry as it was,
                // initially null, which UpDateChipUi_2 checks for.
                m_buyIcons[i] = mark;
            }
        }
        setButtonOn(button, !has);
    }
}

// Reads slots 0 to 2 again after a redraw or a purchase and updates pictures, marks and buttons in
// place. The marks have to come from an earlier loadChip.
void MallLayer::UpDateChipUi_2() {
    engine::Node* layou = m_chipNode ? m_chipNode->getChildByName("layou") : nullptr;
    PlayerInfo* p = GM::profile();
    if (!layou || !p) return;
    m_listedBooks.clear();
    for (int i = 0; i < 3; ++i) {
        SkillBookInfo* book = slotBook(i);
        m_listedBooks.emplace_back(book);
        const std::string n = std::to_string(i + 1);
        auto* button = layou->getChildByName<Button*>("buy_btn" + n);
        if (!book) {
            setButtonOn(button, false);
            continue;
        }
        const bool has = p->hasOwnedSkillbook(book->id);
        if (auto* image = layou->getChildByName<engine::ui::ImageView*>("Image_" + n))
            image->loadTexture(book->getIconFile(false));
        setButtonOn(button, !has);
        if (m_buyIcons[i]) m_buyIcons[i]->setTexture(markImage(has));
    }
}

void MallLayer::SetBuyButton(Button* button, bool enabled) {
    if (!button) return;
    setButtonOn(button, enabled);
    if (auto* back = button->getChildByName<engine::Sprite*>("back_icon"))
        back->setTexture(enabled ? "clickPage/shop/back_icon.png" : "clickPage/shop/back_icon1.png");
    if (auto* digits = button->getChildByName<engine::ui::TextBMFont*>("numbs"))
        digits->setColor(enabled ? engine::Color3B(0, 0, 0) : engine::Color3B(166, 166, 166));
    PopupChrome::setLocalised(button->getChildByName<engine::ui::Text*>("text_label3"),
                              enabled ? "限时折扣" : "已购买");
}

// Expects a count of zero or more, which updateTime provides by restarting a period that has run
// out. 129600 gives "36:00:00" and 90061 gives "25:01:01".
std::string MallLayer::clockText(long long remaining) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", remaining / 3600, (remaining % 3600) / 60,
                  remaining % 60);
    return buffer;
}

void MallLayer::updateTime(engine::ui::TextBMFont* bigLabel, engine::ui::TextBMFont* smallLabel) {
    const double t = std::floor(now());
    auto* store = engine::UserDefault::getInstance();
    long long big = static_cast<long long>(m_bigTime - t);
    // The draw comes before loadChipSp, which reads the ids just set. The new period runs from
    // now, not from the old target, and without the new m_bigTime the next call would redraw
    // again.
    if (big <= 0) {
        RandomChipArray(2);
        loadChipSp(false);
        m_bigTime = t + kBigPeriod;
        store->setDoubleForKey(kBigTimeKey, m_bigTime);
        store->flush();
        big = static_cast<long long>(kBigPeriod);
    }
    if (bigLabel) bigLabel->setString(clockText(big));
    // The same steps with the listed row's own timer, so one row can change while the other keeps
    // counting.
    long long small = static_cast<long long>(m_smallTime - t);
    if (small <= 0) {
        RandomChipArray(1);
        UpDateChipUi_2();
        m_smallTime = t + kSmallPeriod;
        store->setDoubleForKey(kSmallTimeKey, m_smallTime);
        store->flush();
        small = static_cast<long long>(kSmallPeriod);
    }
    if (smallLabel) smallLabel->setString(clockText(small));
}

void MallLayer::buySpecialRow(engine::Ref* sender) {
    PlayerInfo* p = GM::profile();
    // Gold equal to the price is enough; with less, nothing changes.
    if (!p || p->getGold() < kSpecialPrice) return;
    for (const engine::RefPtr<SkillBookInfo>& book : m_specialBooks) {
        if (!book) continue;
        if (SkillBookInfo* granted = p->addSkillBook(book->id, false, true)) granted->isNew = 1;
    }
    // The price of the row, however many of its fragments were owned already.
    p->spendGold(kSpecialPrice);
    if (MainScene* hub = MainScene::currentScene()) hub->UpdateGold();
    SetBuyButton(dynamic_cast<Button*>(sender), false);
    // Works out the button again from what is owned now, overriding the state set just above. The
    // listed row is refreshed as well, because it may offer a fragment that was just granted.
    loadChipSp(false);
    UpDateChipUi_2();
}

void MallLayer::buyListed(engine::Ref* sender, int index) {
    PlayerInfo* p = GM::profile();
    if (!p || p->getGold() < kListedPrice) return;
    // Off for the purchase; UpDateChipUi_2 below sets it again from ownership, so it comes back on
    // if the fragment is still lacking.
    setButtonOn(dynamic_cast<Button*>(sender), false);
    // index counts from 0 and must not be negative. book is a plain pointer held by m_listedBooks,
    // so it is used before UpDateChipUi_2 clears that list.
    SkillBookInfo* book =
        index < static_cast<int>(m_listedBooks.size()) ? m_listedBooks[index].get() : nullptr;
    if (book) {
        // Gold is taken only once addSkillBook has returned a record; on null the price stays
        // unpaid.
        if (SkillBookInfo* granted = p->addSkillBook(book->id, false, true)) {
            granted->isNew = 1;
            p->spendGold(kListedPrice);
            if (MainScene* hub = MainScene::currentScene()) hub->UpdateGold();
        }
    }
    UpDateChipUi_2();
    loadChipSp(false);
}
