// The right-hand side of the selection: the weapon pages of a weapon book, the full-HP option and the start
// button with the total to pay.
#include <cstdio>
#include <cstdlib>

#include "battle/GameScene.h"
#include "core/Admob.h"
#include "core/GameManager.h"
#include "core/Local.h"
#include "core/Platform.h"
#include "core/SoundManager.h"
#include "core/UIButtonAction.h"
#include "core/UINumberTextAction.h"
#include "core/UMeng.h"
#include "engine/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MainScene.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "screens/SelectKungfu.h"

namespace {

constexpr const char* kStartTexture = "res/clickPage/kungfu/selectKungfu/stratbtn.png";
constexpr const char* kLockedStartTexture = "res/clickPage/kungfu/selectKungfu/startbtn_1.png";
constexpr const char* kFullOnImage = "res/clickPage/kungfu/selectKungfu/full.png";
constexpr const char* kFullOffImage = "res/clickPage/kungfu/selectKungfu/under.png";
constexpr const char* kWeaponImageFolder = "weapon/";
// Placeholder only: it is passed on just when anyFree is set, and by then a real weapon id has
// replaced it.
constexpr const char* kNoFreeWeapon = "defult";
constexpr const char* kRewardEvent = "reward";
constexpr const char* kRewardEventValue = "选择功夫后满血开始游戏";

// Comes to 2.625 gold for each whole point of HP missing.
constexpr double kRefillGoldPerHp = 1.05 * 2.5;
constexpr float kUpdateSeconds = 1.f;
constexpr float kLookSeconds = 0.2f;
// Must equal kPlainTextY minus kCostTextY (75 - 45): the animated looks move by this distance,
// while the unanimated ones set the two heights directly.
constexpr float kLookShift = 30.f;
constexpr float kPlainTextY = 75.f;
constexpr float kCostTextY = 45.f;
constexpr float kCostTextScale = 0.65f;
// The weapon pages slide in from the right edge to kWeaponX (kNotchWeaponX on a screen with a notch).
constexpr float kWeaponStartX = 2380.f;
constexpr float kWeaponX = 2000.f;
constexpr float kNotchWeaponX = 1940.f;
constexpr float kWeaponYOffset = -25.f;
constexpr float kWeaponSlideSeconds = 0.2f;
constexpr float kEnglishHpNumGap = 20.f;
constexpr float kBoxingImageY = 206.f;
constexpr float kTitleBlinkSeconds = 0.4f;
constexpr int kTitleBlinks = 2;
constexpr int kWeaponDragSound = 35;

// A number written by the game into a label or a page name; anything else reads as 0.
int wholeNumber(const std::string& text) {
    // strtol stops at the first character that is not part of the number, so "3/8" would read as
    // 3. An end pointer still at the start means there was no number at all, as with an empty
    // label.
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    return static_cast<int>(value);
}

// A null parent, a missing child and a child of another type all give null, so lookups can be
// nested and checked once at the end.
template <class T> T* child(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

// Pass false for gameFont to keep the font of the layout, as the page counter and the labels that
// are read back later do.
void setText(engine::ui::Text* text, const std::string& value, bool gameFont = true) {
    if (!text) return;
    if (gameFont) text->setFontName(GM::Local::gameFont());
    text->setString(value);
}

// The player's weapon in use becomes this one, owned from now on.
void equipWeapon(const std::string& weaponId) {
    PlayerInfo* player = GM::GameManager::sharedManager()->getPlayerInfo();
    // An empty id is normal here: a duel slot without a weapon, or a book for which no weapon page
    // was chosen.
    if (!player || weaponId.empty()) return;
    if (GameItemInfo* owned = player->addOneOwnedGameItemInfoWithId(weaponId))
        player->selectAndUseWeapon(owned->id);
}

} // namespace

// ---- Costs

int SelectKungfu::fullHpCostFor(float maxHp, float currentHp) {
    // Each value is cut to a whole number before subtracting. Max 100 with HP 59.8 gives 100 - 59
    // = 41 missing, 41 × 2.625 = 107.625, so 107 gold. Max 100.9 with HP 100.2 gives 0 and costs
    // nothing.
    const int whole = static_cast<int>(maxHp) - static_cast<int>(currentHp);
    // HP above the maximum would make the refill a discount on the weapon.
    if (whole <= 0) return 0;
    return static_cast<int>(static_cast<double>(whole) * kRefillGoldPerHp);
}

float SelectKungfu::storedMaxHp() const {
    // Without a profile both HP readers return 0, so HP counts as full and no refill is priced.
    PlayerInfo* player = GM::profile();
    return player ? player->curMaxHP : 0.f;
}

float SelectKungfu::currentHp() const {
    PlayerInfo* player = GM::profile();
    return player ? player->getCurrentHP() : 0.f;
}

int SelectKungfu::totalCost() const {
    if (m_pvpMode) return weaponPrice;
    // With duel prices of 120 and 80 and a refill of 105 the total is 305, or 200 once the refill
    // is declined. Outside the duel card the slot prices play no part.
    const int weaponPart = m_index == kDuelIndex ? duelPriceA + duelPriceB : weaponPrice;
    return weaponPart + (fullHpDeclined ? 0 : fullHpCost);
}

std::string SelectKungfu::weaponTypeOf(const SkillBookInfo& book) {
    // Tested before hasWeapon, so a boxing book without a weapon of its own still lists gloves.
    if (book.categoryId == "boxing") return "gloves";
    if (!book.hasWeapon) return "";
    if (book.categoryId == "ds") return "dao";
    if (book.categoryId == "gs") return "staff";
    if (book.categoryId == "js") return "sword";
    if (book.categoryId == "qs") return "spear";
    return "";
}

// ---- The start button's looks

void SelectKungfu::stopStartButtonActions() {
    // Called before a new look starts: two looks running together would both move and scale the
    // same text.
    if (m_startTxt) m_startTxt->stopAllActions();
    if (m_startGold) m_startGold->stopAllActions();
}

void SelectKungfu::showPlainLook(bool animated, float pauseAfter) {
    // Set at the start of the change, not at its end, so a call made during the animation already
    // sees the new look.
    costShown = false;
    if (m_startButton) m_startButton->loadTextureNormal(kStartTexture);
    if (m_startTxt) m_startTxt->setString(startText);
    if (!animated) {
        if (m_startTxt) {
            m_startTxt->setScale(1.f);
            m_startTxt->setPositionY(kPlainTextY);
        }
        if (m_startGold) m_startGold->setOpacity(0);
        return;
    }
    if (m_startGold) m_startGold->runAction(engine::FadeOut::create(kLookSeconds));
    if (m_startTxt)
        m_startTxt->runAction(engine::Sequence::create(
            engine::DelayTime::create(kLookSeconds),
            engine::Spawn::create(engine::MoveBy::create(kLookSeconds, engine::Vec2(0.f, kLookShift)),
                                  engine::ScaleTo::create(kLookSeconds, 1.f)),
            pauseAfter > 0.f ? engine::DelayTime::create(pauseAfter) : nullptr));
}

// Mirror of showPlainLook: the text shrinks and drops first, and the price fades in only after
// that, once its place is free. Animated calls must come from the plain look, or the text would
// drop a second time.
void SelectKungfu::showCostLook(bool animated, float pauseAfter) {
    costShown = true;
    if (!animated) {
        if (m_startTxt) {
            m_startTxt->setScale(kCostTextScale);
            m_startTxt->setPositionY(kCostTextY);
        }
        if (m_startGold) m_startGold->setOpacity(255);
        return;
    }
    if (m_startTxt)
        m_startTxt->runAction(
            engine::Spawn::create(engine::MoveBy::create(kLookSeconds, engine::Vec2(0.f, -kLookShift)),
                                  engine::ScaleTo::create(kLookSeconds, kCostTextScale)));
    if (m_startGold)
        m_startGold->runAction(engine::Sequence::create(
            engine::DelayTime::create(kLookSeconds), engine::FadeIn::create(kLookSeconds),
            pauseAfter > 0.f ? engine::DelayTime::create(pauseAfter) : nullptr));
}

// Short of gold with a rewarded ad ready: the ad badge in place of the price.
void SelectKungfu::showAdOffer() {
    // Works through visibility and leaves opacity, scale, position and costShown alone, so
    // showGoldCost can bring the price back in whichever look the button had.
    if (m_startButton) m_startButton->loadTextureNormal(kStartTexture);
    show(m_startGold, false);
    show(m_startTxt, false);
    show(m_adImg, true);
}

void SelectKungfu::showGoldCost() {
    if (m_startButton) m_startButton->loadTextureNormal(kStartTexture);
    show(m_startGold, true);
    show(m_startTxt, true);
    show(m_adImg, false);
    if (m_startTxt) m_startTxt->setString(startText);
}

// ---- Wiring

void SelectKungfu::wireFullHp(engine::Node* node) {
    m_full = dynamic_cast<engine::ui::Layout*>(node);
    if (!m_full) return;
    // The option makes sense only when there is HP to refill and a battle to use it in; PvP mode
    // pays for the weapon alone.
    if (m_pvpMode || !(currentHp() < storedMaxHp())) {
        m_full->setVisible(false);
        costShown = false;
        return;
    }
    m_full->setVisible(true);
    if (auto* txt = child<engine::ui::Text>(m_full, "txt"))
        setText(txt, GM::Local::localString(txt->getString()));
    auto* img = child<engine::ui::ImageView>(m_full, "img");
    // This listener only plays the press animation; the switch itself happens in the click
    // listener below.
    m_full->addTouchEventListener([](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::BEGAN)
            static_cast<engine::Node*>(sender)->runAction(UIButtonAction::createBtnClick(1.f));
    });
    m_full->addClickEventListener([this, img](engine::Ref*) { isFullHp(m_full, img); });
}

void SelectKungfu::wireStartButton(engine::Node* node, int index) {
    m_startButton = dynamic_cast<engine::ui::Button*>(node);
    if (!m_startButton) return;
    m_startButton->setTag(index);
    m_startButton->addTouchEventListener([](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::BEGAN)
            static_cast<engine::Node*>(sender)->runAction(UIButtonAction::createBtnClick(1.f));
    });
    m_startTxt = child<engine::ui::Text>(m_startButton, "txt");
    setText(m_startTxt, startText);
    m_startGold = m_startButton->getChildByName("gold");
    // The gold icon fades with its amount.
    if (m_startGold) m_startGold->setCascadeOpacityEnabled(true);
    goldText = child<engine::ui::TextBMFont>(m_startGold, "gold_txt");
    // Computed before the label and the opening look below, which both depend on it.
    fullHpCost = fullHpCostFor(storedMaxHp(), currentHp());
    if (goldText) goldText->setString(std::to_string(fullHpCost));
    m_adImg = m_startButton->getChildByName("adimg");
    if (auto* adTxt = child<engine::ui::Text>(m_adImg, "txt"))
        setText(adTxt, GM::Local::localString(adTxt->getString()));

    // Runs once a second while the layer is open, so the refill price follows HP that changes in
    // the meantime.
    schedule([this, index](float dt) { updateNum(dt, index); }, kUpdateSeconds, kUpdateNumKey);

    PlayerInfo* player = GM::profile();
    const int gold = player ? player->getGold() : 0;
    if (!m_pvpMode && currentHp() != storedMaxHp()) {
        // The refill is included by default: the button opens showing its price.
        if (fullHpCost > gold && adAvailable)
            showAdOffer();
        else
            m_startButton->loadTextureNormal(kStartTexture);
        if (m_startGold) m_startGold->setOpacity(255);
        // Unanimated, because the button is only now being set up and has no earlier look to
        // change from.
        showCostLook(false);
    } else {
        m_startButton->loadTextureNormal(kStartTexture);
        if (m_startGold) m_startGold->setOpacity(0);
        showPlainLook(false);
    }
    m_startButton->addClickEventListener([this, index](engine::Ref* sender) { btnClick(sender, 0, index); });
}

// ---- Weapon pages

void SelectKungfu::buildWeaponPages(SkillBookInfo* book, int index) {
    // Builds one page per weapon of the book's type, then opens the last free one and chooses it.
    // Each page carries its own data: the tag holds its index, the name its price, and the "level"
    // and "weaponid" labels the rest. onWeaponPageEvent reads all of it back from there.
    PlayerInfo* player = GM::profile();
    engine::Node* view = engine::CSLoader::createNode(kWeaponLayoutFile);
    if (!player || !view) return;
    // Remembered so that selectKf can remove these pages when another book is tapped.
    weaponView = view;
    const float y = getContentSize().height / 2 + kWeaponYOffset;
    view->setIgnoreAnchorPointForPosition(false);
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    view->setPosition(kWeaponStartX, y);
    addChild(view);
    const float x = GM::Platform::isBangDevicePlatform() ? kNotchWeaponX : kWeaponX;
    view->runAction(engine::MoveTo::create(kWeaponSlideSeconds, engine::Vec2(x, y)));

    // A new book starts without a weapon choice; a price left from the previous book would still
    // be counted by totalCost.
    weaponPrice = 0;
    chosenWeapon.clear();
    if (index == kDuelIndex) {
        if (goldText) goldText->setString(std::to_string(duelPriceA + duelPriceB));
    } else {
        if (goldText) goldText->setString(std::to_string(fullHpCost));
        // The next page event adds the difference to this value, so for a new book it has to start
        // from 0.
        previousPrice = 0;
    }
    // HP is full and no weapon is priced, so nothing is left to pay and the price goes away.
    if (costShown && currentHp() == storedMaxHp() && previousPrice == 0) showPlainLook(true);

    auto* pages = child<engine::ui::PageView>(child<engine::Node>(view, "weaponBg"), "PageView");
    if (!pages) return;
    scrollPage(pages, index);
    const std::string packageWeapon = player->getKungfuPackageWeaponID(book->getParentKungfubookID());
    std::string freeWeapon = kNoFreeWeapon;
    int freePage = 0;
    bool anyFree = false;

    // The layout's first page serves as weapon 0 and as the pattern for the others.
    auto* templatePage = pages->getPages().empty() ? nullptr : pages->getPages().front();
    if (!templatePage) return;
    const std::vector<GameItemInfo*> weapons = player->getTotalWeaponItemInfoArrayOfType(weaponTypeOf(*book));
    const bool boxing = book->categoryId == "boxing";
    const int level = player->getLevel();
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        GameItemInfo* weapon = weapons[i];
        engine::ui::Widget* page = templatePage;
        if (i > 0) {
            // Cloned after the pattern was filled for weapon 0, so texts and visibility that
            // differ between weapons have to be set again for each page below.
            page = templatePage->clone();
            pages->addPage(page);
        }
        // onWeaponPageEvent finds the current page by comparing this tag with the page index.
        page->setTag(static_cast<int>(i));
        // Free is either the weapon that comes with the book's package or one priced 0. If weapons
        // 0 and 2 are both free, the later one wins and the pages open at index 2.
        if (weapon->id == packageWeapon || weapon->price == 0.f) {
            // The item table's own record: the weapon stays free for the rest of the run.
            weapon->requiredRoleLevel = 0;
            weapon->price = 0.f;
            freeWeapon = weapon->id;
            freePage = static_cast<int>(i);
            anyFree = true;
        }
        const int price = static_cast<int>(weapon->price);
        // The name is where the page keeps its price: 120 is stored as "120" and read back with
        // wholeNumber.
        page->setName(std::to_string(price));

        // Two ints of up to 11 characters, the slash and the terminator need 24 bytes at most.
        char pageText[32];
        std::snprintf(pageText, sizeof pageText, "%d/%d", static_cast<int>(i) + 1,
                      static_cast<int>(weapons.size()));
        setText(child<engine::ui::Text>(page, "pageTxt"), pageText, false);
        setText(child<engine::ui::Text>(page, "wuqiName"), GM::Local::localString(weapon->name));
        auto* atk = child<engine::ui::Text>(page, "wuqiAtk");
        setText(atk, GM::Local::localString("伤害"));
        setText(child<engine::ui::Text>(atk, "num"),
                std::to_string(static_cast<int>(weapon->getWeaponAtkForDisplay())));
        auto* hp = child<engine::ui::Text>(page, "wuqiHp");
        setText(hp, GM::Local::localString("耐久"));
        auto* hpNum = child<engine::ui::Text>(hp, "num");
        // Done for the first page only; the other pages are cloned from it after this move.
        if (hpNum && hp && i == 0 && GM::Local::isEnglishVersion())
            hpNum->setPositionX(hp->getContentSize().width + kEnglishHpNumGap);
        setText(hpNum, boxing ? GM::Local::localString("0")
                              : std::to_string(static_cast<int>(weapon->getWeaponHpForDisplay())));

        engine::Node* goldIcon = page->getChildByName("gold");
        if (auto* goldLabel = child<engine::ui::TextBMFont>(goldIcon, "txt"))
            goldLabel->setString(std::to_string(price));
        if (auto* image = child<engine::ui::ImageView>(page, "wuqiImg")) {
            image->loadTexture(kWeaponImageFolder + weapon->iconFileName);
            // Weapon pictures differ in size, so the widget takes the size of the one just loaded.
            image->setContentSize(image->getVirtualRendererSize());
            if (boxing && !book->hasWeapon) image->setPositionY(kBoxingImageY);
        }
        auto* lock = child<engine::ui::Text>(page, "lockTxt");
        auto* free = child<engine::ui::Text>(page, "free");
        if (lock) lock->setFontName(GM::Local::gameFont());
        setText(free, GM::Local::localString("免费"));
        show(goldIcon, price != 0);
        show(free, price == 0);
        // Hidden first on every page, then shown only where the level test below fails the player.
        show(lock, false);
        // The lock replaces both the price and the "free" text: at level 10 a weapon that needs 15
        // shows only the level notice.
        if (level < weapon->requiredRoleLevel) {
            show(goldIcon, false);
            show(free, false);
            show(lock, true);
            char lockText[64];
            // The translated text is used as the format, so each translation must keep exactly one
            // %d. Longer texts are cut to fit the buffer.
            std::snprintf(lockText, sizeof lockText, GM::Local::localString("需要%d级").c_str(),
                          weapon->requiredRoleLevel);
            setText(lock, lockText);
        }
        // Kept as plain numbers and ids, since onWeaponPageEvent reads these two labels back.
        setText(child<engine::ui::Text>(page, "level"), std::to_string(weapon->requiredRoleLevel), false);
        setText(child<engine::ui::Text>(page, "weaponid"), weapon->id, false);
    }
    // Without a free weapon nothing is chosen yet: the id stays empty and the price 0 until a page
    // event picks one.
    if (anyFree) {
        pages->setCurrentPageIndex(freePage);
        chooseWeapon(freeWeapon, 0, index);
    }
}

void SelectKungfu::scrollPage(engine::ui::PageView* weaponPages, int index) {
    if (!weaponPages) return;
    // The event type is handed on as an int because the header only forward-declares PageView, so
    // its nested EventType cannot be named in the declaration of the handler.
    weaponPages->addEventListener(
        [this, weaponPages, index](engine::Ref*, engine::ui::PageView::EventType type) {
            onWeaponPageEvent(weaponPages, static_cast<int>(type), index);
        });
}

void SelectKungfu::onWeaponPageEvent(engine::ui::PageView* pages, int eventType, int index) {
    // The start of a drag only makes a sound; the page has not changed yet, so prices stay as they
    // are.
    if (eventType == static_cast<int>(engine::ui::PageView::EventType::DRAG_BEGAN)) {
        SoundManager::sharedManager()->play(kWeaponDragSound);
        return;
    }
    const int current = pages->getCurrentPageIndex();
    engine::ui::Widget* page = nullptr;
    for (engine::ui::Widget* p : pages->getPages())
        if (p->getTag() == current) page = p;
    if (!page) return;

    weaponPrice = wholeNumber(page->getName());
    stopStartButtonActions();
    // Stored in the slot before totalCost runs, since on the duel card the total is read from the
    // slots and not from weaponPrice.
    if (index == kDuelIndex) {
        if (duelPricingA)
            duelPriceA = weaponPrice;
        else if (duelPricingB)
            duelPriceB = weaponPrice;
    }
    // Includes the refill, so a free weapon still leaves the price on the button while full HP is
    // being paid for.
    const int total = totalCost();
    if (total < 1) {
        if (m_startButton) m_startButton->loadTextureNormal(kStartTexture);
        if (m_startTxt) m_startTxt->setString(startText);
        if (costShown) showPlainLook(true);
    } else if (!costShown) {
        showCostLook(true);
    }

    UINumberTextAction::speed = true;
    const int shown = goldText ? wholeNumber(goldText->getString()) : 0;
    // Only the difference is added, which leaves the refill part in the label untouched. A label
    // of 105 with a weapon at 120 rolls to 225; turning on to one at 80 gives 225 + (80 - 120) =
    // 185.
    int target = shown + (weaponPrice - previousPrice);
    const bool slotPriced = duelPricingA || duelPricingB;
    // First price for a newly priced slot: previousPrice may belong to the other slot, so the
    // whole price is added. With 120 in the label for slot A and a weapon at 80 for slot B it
    // rolls to 200; a next page at 50 then takes the normal way, 200 + (50 - 80) = 170.
    if (index == kDuelIndex && duelRollPending && slotPriced) {
        target = shown + (duelPricingB ? duelPriceB : duelPriceA);
        duelRollPending = false;
    }
    UINumberTextAction::animationToNumber(goldText, shown, target);
    // Keeps the price of the slot now being priced, as the base for the next difference.
    previousPrice = index == kDuelIndex ? (duelPricingB ? duelPriceB : duelPriceA) : weaponPrice;

    PlayerInfo* player = GM::profile();
    const int level = player ? player->getLevel() : 0;
    auto* requiredLevel = child<engine::ui::Text>(page, "level");
    if (m_startButton) {
        // A locked weapon can be looked at but not started with. Turning to a page within the
        // player's level enables the button again.
        if (requiredLevel && level < wholeNumber(requiredLevel->getString())) {
            m_startButton->loadTextureNormal(kLockedStartTexture);
            m_startButton->setTouchEnabled(false);
        } else {
            const int gold = player ? player->getGold() : 0;
            if (gold >= total)
                showGoldCost();
            else if (adAvailable)
                showAdOffer();
            m_startButton->setTouchEnabled(true);
        }
    }
    if (auto* weaponId = child<engine::ui::Text>(page, "weaponid"))
        chooseWeapon(weaponId->getString(), weaponPrice, index);
}

// A page shown is only this battle's choice: its weapon becomes the player's when the start pays for it.
// Leaving the selection without starting keeps the weapon the player had; a free weapon is theirs at once.
void SelectKungfu::chooseWeapon(const std::string& weaponId, int price, int index) {
    // Must use the same condition as equipChosenWeapons, or a weapon would be stored in one place
    // and looked for in another. In PvP mode there is a single choice, whatever the index.
    if (index == kDuelIndex && !m_pvpMode) {
        if (duelPricingA)
            duelWeaponA = weaponId;
        else if (duelPricingB)
            duelWeaponB = weaponId;
    } else {
        chosenWeapon = weaponId;
    }
    // Nothing is left to pay for a free weapon, so it does not wait for the start.
    if (price == 0) equipWeapon(weaponId);
}

void SelectKungfu::equipChosenWeapons() {
    if (m_index == kDuelIndex && !m_pvpMode) {
        // Slot B comes second, so when both slots have a weapon its weapon is the last one
        // selected. Empty ids are skipped by equipWeapon.
        equipWeapon(duelWeaponA);
        equipWeapon(duelWeaponB);
        return;
    }
    equipWeapon(chosenWeapon);
}

// ---- Full HP

void SelectKungfu::isFullHp(engine::ui::Layout* full, engine::ui::ImageView* img) {
    // Switches the refill on or off; fullHpDeclined false means it is included. The amount in the
    // label is not rewritten here: updateNum reads the flag through totalCost and writes the new
    // total at its next run.
    if (!full) return;
    stopStartButtonActions();
    if (auto* adTxt = child<engine::ui::Text>(m_adImg, "txt"))
        adTxt->setString(GM::Local::localString(adTxt->getString()));
    PlayerInfo* player = GM::profile();
    const int gold = player ? player->getGold() : 0;
    // While the look changes the option takes no touches; it takes them again after the change and a pause.
    constexpr float kPause = 1.f;
    bool animating = false;
    full->setTouchEnabled(false);
    if (fullHpDeclined) {
        // The refill alone is already more than the player's gold, so the ad badge takes the place
        // of the price.
        if (fullHpCost > gold && adAvailable) {
            showAdOffer();
            if (m_startButton) m_startButton->setTouchEnabled(true);
        }
        if (img) img->loadTexture(kFullOnImage);
        // Nothing to animate when the total is nothing or the price is already on the button.
        if (fullHpCost + weaponPrice != 0 && !costShown) {
            showCostLook(true, kPause);
            animating = true;
        }
        fullHpDeclined = false;
    } else {
        if (m_startButton) m_startButton->setColor(engine::Color3B::WHITE);
        // Undoes a possible ad offer, which had hidden the price and the text.
        show(m_startGold, true);
        show(m_startTxt, true);
        show(m_adImg, false);
        if (img) img->loadTexture(kFullOffImage);
        // With a priced weapon the button keeps showing a price even without the refill.
        if (costShown && weaponPrice == 0) {
            showPlainLook(true, kPause);
            animating = true;
        }
        fullHpDeclined = true;
    }
    if (!animating) {
        // No look change is running, so nothing else would turn the touches back on.
        full->setTouchEnabled(true);
        return;
    }
    // 2 × 0.2 s for the two halves of the look change plus the 1 s pause makes 1.4 s, the length
    // of the action that showPlainLook or showCostLook has just started.
    full->runAction(engine::Sequence::create(engine::DelayTime::create(2 * kLookSeconds + kPause),
                                             engine::CallFuncN::create([](engine::Node* node) {
                                                 // The option comes in as the node running the
                                                 // action, so the callback needs no pointer to the
                                                 // layer.
                                                 if (auto* option = dynamic_cast<engine::ui::Widget*>(node))
                                                     option->setTouchEnabled(true);
                                             })));
}

void SelectKungfu::updateNum(float, int) {
    // Recomputed from current HP at each run. Once HP reaches the maximum the refill costs 0, the
    // label shows the weapon part alone, and with no priced weapon the button returns to the plain
    // look.
    fullHpCost = m_pvpMode ? 0 : fullHpCostFor(storedMaxHp(), currentHp());
    const int total = totalCost();
    if (goldText) goldText->setString(std::to_string(total));
    if (total == 0 && costShown) {
        showPlainLook(true);
        show(m_full, false);
    }
    // Runs after the hiding above, so the option ends up hidden only when HP is at its maximum;
    // with HP still missing it is shown again.
    if (!m_pvpMode && currentHp() != storedMaxHp()) show(m_full, true);
}

// ---- The start

void SelectKungfu::btnClick(engine::Ref*, int, int index) {
    // The gold is taken once: a second tap, after a start or a close has begun, ends here.
    if (m_leaving) return;
    PlayerInfo* player = GM::profile();
    if (!player) return;
    if (m_pvpMode) {
        startPvp();
        return;
    }
    const int total = totalCost();
    const int gold = player->getGold();
    // Short of gold closes the selection in any case; the ad follows only if one is available.
    if (total != 0 && total > gold) {
        m_leaving = true;
        // A removed node lives to the end of the frame, so the rest of this call is safe.
        removeFromParent();
        if (adAvailable) {
            GM::UMeng::event(kRewardEvent, kRewardEventValue);
            // The reward may come after this layer is gone: it holds nothing of it, and enters only while no
            // battle is on its way or running.
            GM::Admob::showRewardAd([](bool watched) {
                PlayerInfo* p = GM::GameManager::sharedManager()->getPlayerInfo();
                if (!watched || !p || p->isEnteringBattle || GameScene::getCurrent()) return;
                // The reward covers the refill and the entry only: no gold is spent and the chosen
                // weapon is not equipped, so a priced one stays unpaid and the player fights with
                // the weapon already in use.
                p->recoverFullHP(nullptr);
                p->enterGameScene();
            });
        }
        return;
    }
    // The title blinks to ask for the missing book. m_leaving is still false, so the player can
    // pick it and tap start again.
    if (index == kDuelIndex && duelBookIds.size() != 2) {
        if (titleText) titleText->runAction(engine::Blink::create(kTitleBlinkSeconds, kTitleBlinks));
        return;
    }
    startBattle(total);
}

void SelectKungfu::startBattle(int total) {
    PlayerInfo* player = GM::profile();
    if (!player) return;
    // Set before any gold is spent, so another tap cannot pay twice.
    m_leaving = true;
    // btnClick has checked that the player's gold covers this total, which may be 0.
    player->spendGold(total);
    equipChosenWeapons();
    // The refill comes before the entry: the battle saves the profile as it is made, and that save must
    // hold what the price paid for, or a killed app comes back having paid for HP it never got.
    if (!fullHpDeclined) player->recoverFullHP(nullptr);
    player->enterGameScene();
}

void SelectKungfu::startPvp() {
    PlayerInfo* player = GM::profile();
    // Too little gold leaves everything as it was, with m_leaving unset, so a cheaper weapon can
    // still be chosen. A free weapon skips the test. The player is not null here, since btnClick
    // checks it first.
    if (weaponPrice >= 1 && player->getGold() < weaponPrice) return;
    m_leaving = true;
    player->spendGold(weaponPrice);
    equipChosenWeapons();
    // No battle is entered from here and the hub stays on screen, so its gold display has to be
    // refreshed by hand.
    if (MainScene* hub = MainScene::currentScene()) hub->UpdateGold();
    // Called before the layer removes itself, because the delegate is one of its members. It may
    // be unset, and calling an empty std::function throws.
    if (m_pvpDelegate) m_pvpDelegate();
    removeFromParent();
}
