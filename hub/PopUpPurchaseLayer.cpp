/*
 * Offers one book package at a time, paid in gold, for a limited period kept in UserDefault. init
 * settles the offer through RecordingTime, which either keeps the stored book and end time or has
 * RandomKungfu pick a new book, and then loads the layout; loadContent fills that layout from
 * m_book and needs both steps done. The countdown is worked out from m_endTime every second.
 * BuyClick spends the gold, hands the package to the profile and clears the stored book, so that
 * the next popup starts a new offer.
 */
#include "hub/PopUpPurchaseLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/GameManager.h"
#include "core/Local.h"
#include "core/SoundManager.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "hub/MainScene.h"
#include "hub/PopupChrome.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

namespace {

constexpr const char* kPackagePrefix = "com.tarnwillow.";
// Stored ids of this length or shorter count as no offer, and so does the empty string left by a
// purchase.
constexpr std::size_t kShortestStoredId = 4;
constexpr float kStatsFontSize = 20.f;
constexpr float kGoldIconScale = 0.6f;

struct FamilyCode {
    const char* family;
    const char* code;
};
constexpr FamilyCode kFamilies[] = {{"sl", "sl"}, {"cq", "cq"},  {"gs", "gs"}, {"boxing", "qj"},
                                    {"tq", "tq"}, {"yc", "yc"},  {"ds", "ds"}, {"qs", "qs"},
                                    {"js", "js"}, {"ksd", "ksd"}};

struct PackageWeapon {
    const char* book;
    const char* weapon;
};
constexpr PackageWeapon kPackageWeapons[] = {{"whole_book_0007", "item_dao_0012"},
                                             {"whole_book_0008", "item_spear_0010"},
                                             {"whole_book_0009", "item_sword_0010"},
                                             {"whole_book_0003", "item_staff_0011"},
                                             {"whole_book_0004", "item_gloves_0008"}};

double now() {
    return static_cast<double>(GM::GameManager::sharedManager()->getCurrentTime());
}

// A book whose fragments are complete counts as owned even before it is assembled, so the offer
// passes it over.
bool ownedInFull(const SkillBookInfo* book) {
    return book && (book->isWholeKungfu() || book->canAssemble());
}

std::string packagePriceText(const std::string& category) {
    PlayerInfo* p = GM::profile();
    const int price = p ? p->getKungfuPackagePrice(PopUpPurchaseLayer::getIapProductWithKungfu(category)) : 0;
    // Integer division drops the rest: 12500 is shown as 12K.
    return std::to_string(price / 1000) + "K";
}

} // namespace

bool compareSort1(const bookCountData& a, const bookCountData& b) {
    return a.count > b.count;
}

PopUpPurchaseLayer* PopUpPurchaseLayer::create() {
    return engine::createObject<PopUpPurchaseLayer>();
}

// The argument is matched with the left column of kFamilies, so boxing is found and qj is not. A
// category outside the table gives an empty id.
std::string PopUpPurchaseLayer::getIapProductWithKungfu(const std::string& familyCode) {
    for (const FamilyCode& f : kFamilies)
        if (familyCode == f.family) return std::string(kPackagePrefix) + f.code;
    return {};
}

// Nothing here is random: the choice is the most used book that is not owned in full. With uses of
// 9, 9 and 3 the stable sort keeps the two nines in the map's order, and if the first is owned the
// second is taken. Without a profile or any use on record it returns null and leaves the store
// alone; when no book qualifies it returns null and stores an empty id.
SkillBookInfo* PopUpPurchaseLayer::RandomKungfu() {
    PlayerInfo* p = GM::profile();
    if (!p || p->usedSkillBookMap.empty()) return nullptr;
    std::vector<bookCountData> counts;
    counts.reserve(p->usedSkillBookMap.size());
    for (const auto& [id, count] : p->usedSkillBookMap)
        counts.push_back({id, count});
    std::stable_sort(counts.begin(), counts.end(), compareSort1);
    SkillBookInfo* chosen = nullptr;
    for (const bookCountData& entry : counts) {
        SkillBookInfo* book = p->getOneSkillBookConstInfoWithConstId(entry.id);
        // A used id whose book is no longer configured is passed over.
        if (book && !ownedInFull(book)) {
            chosen = book;
            break;
        }
    }
    auto* store = engine::UserDefault::getInstance();
    store->setStringForKey(kBookKey, chosen ? chosen->id : std::string());
    store->flush();
    return chosen;
}

// Takes seconds and drops the smaller units. Before translation, 93784 s is 1 day and 26 % 24 = 2
// hours, giving 1天02时; 7384 s gives 02时 and 1500 s gives 25分. In the last branch less than an hour
// is left, so the minutes need no remainder.
std::string PopUpPurchaseLayer::countdownText(long long remaining) {
    char buffer[96];
    const long long hours = (remaining / 3600) % 24;
    if (remaining >= 86400) {
        std::snprintf(buffer, sizeof buffer, "%lld%s%02lld%s", remaining / 86400,
                      GM::Local::localString("天").c_str(), hours, GM::Local::localString("时").c_str());
    } else if (hours >= 1) {
        std::snprintf(buffer, sizeof buffer, "%02lld%s", hours, GM::Local::localString("时").c_str());
    } else {
        std::snprintf(buffer, sizeof buffer, "%02lld%s", remaining / 60,
                      GM::Local::localString("分").c_str());
    }
    return buffer;
}

bool PopUpPurchaseLayer::init() {
    if (!BasicLayer::init()) return false;
    RecordingTime();
    m_rootNode = loadLayout(kLayoutFile);
    loadUI();
    return true;
}

// With nothing stored, a new offer gets a full period; a lapsed end draws a new book; a running
// offer is kept unless its book is gone or has been completed meanwhile, which starts afresh.
// RandomKungfu stores the book id itself, so only the end time is written here.
void PopUpPurchaseLayer::RecordingTime() {
    const double t = now();
    auto* store = engine::UserDefault::getInstance();
    double end = store->getDoubleForKey(kEndKey, 0.0);
    const std::string stored = store->getStringForKey(kBookKey);
    if (end <= 0.0 || stored.size() <= kShortestStoredId) {
        m_book = RandomKungfu();
        end = t + kPeriod;
    } else if (end < t) {
        // Whole periods, counted rather than stepped: a stored time far in the past costs nothing.
        end += std::ceil((t - end) / kPeriod) * kPeriod;
        // Moving the end by whole periods keeps the rhythm of the offers: an end 2.5 periods in
        // the past moves on by 3 and lies half a period ahead, so this book gets the rest of that
        // period, not a full one.
        m_book = RandomKungfu();
    } else {
        PlayerInfo* p = GM::profile();
        SkillBookInfo* book = p ? p->getOneSkillBookConstInfoWithConstId(stored) : nullptr;
        if (!book || ownedInFull(book)) {
            m_book = RandomKungfu();
            end = t + kPeriod;
        } else {
            m_book = book;
        }
    }
    m_endTime = end;
    store->setDoubleForKey(kEndKey, end);
    store->flush();
}

void PopUpPurchaseLayer::loadUI() {
    if (!m_rootNode) return;
    for (engine::Node* child : m_rootNode->getChildren()) {
        const std::string& name = child->getName();
        if (name == "cover") {
            PopupChrome::fitCover(child, m_rootNode);
        } else if (name == "layout") {
            m_contentNode = child;
        } else if (name == "btn_close" || name == "btn_layer") {
            if (auto* button = dynamic_cast<engine::ui::Button*>(child))
                button->addClickEventListener(
                    [this](engine::Ref* sender) { PopupChrome::close(this, m_rootNode, sender, false); });
        }
    }
}

void PopUpPurchaseLayer::addStatsText(const std::string& text, const engine::Vec2& at) {
    auto* label = engine::ui::Text::create(text, GM::Local::gameFont(), kStatsFontSize);
    if (!label) return;
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    label->setPosition(at);
    m_contentNode->addChild(label);
}

// Run it once per popup, after init: each run adds stats labels and a gold icon, and moves the qs
// weapon icon again.
void PopUpPurchaseLayer::loadContent() {
    SkillBookInfo* book = m_book.get();
    PlayerInfo* p = GM::profile();
    if (!book || !m_contentNode || !p) return;
    for (const PackageWeapon& pair : kPackageWeapons)
        if (book->id == pair.book) m_weapon = p->getOneGameItemInfoFromTotalMap(pair.weapon);
    GameItemInfo* weapon = m_weapon.get();
    const bool hasWeapon = !book->defaultWeaponItemId.empty() && weapon;
    const std::string& category = book->categoryId;
    auto whole = [](float v) { return std::to_string(static_cast<long long>(v)); };

    // A copy, because addStatsText adds labels to the same node inside the loop; walking the live
    // list would change it under the iteration.
    const engine::Vector<engine::Node*> children = m_contentNode->getChildren();
    for (engine::Node* child : children) {
        const std::string& name = child->getName();
        auto* text = dynamic_cast<engine::ui::Text*>(child);
        if (text && PopupChrome::nameHas(name, "Text_")) {
            text->setFontName(GM::Local::gameFont());
            if (name == "Text_name") {
                text->setString(GM::Local::localString(book->bookName));
            } else if (name == "Text_blood" || name == "Text_blood_detail" || name == "Text_glods_detail") {
                text->setVisible(false);
            } else if (name == "Text_glods") {
                if (!hasWeapon) {
                    text->setVisible(false);
                    continue;
                }
                text->setString(GM::Local::localString(weapon->name));
                const std::string stats = GM::Local::localString("伤害") + whole(weapon->attack) + " " +
                                          GM::Local::localString("耐久") + whole(weapon->maxHp);
                // Read after the new name is set, so the offset follows its real width: for ds, js
                // and gs, a name at x 100 with a width of 180 has its stats begin at 330.
                const engine::Vec2 pos = text->getPosition();
                const engine::Size size = text->getContentSize();
                engine::Vec2 at(0.f, 0.f);
                if (category == "ds" || category == "js" || category == "gs")
                    at = engine::Vec2(pos.x + size.width + 50.f, pos.y - 8.f);
                else if (category == "qs")
                    at = engine::Vec2(pos.x, pos.y - size.height + 10.f);
                addStatsText(stats, at);
            } else if (name == "Text_name_details") {
                text->setString(GM::Local::localString("含全套碎片"));
                text->setFontName("Helvetica");
            } else if (name == "Text_time_lab") {
                text->setString(GM::Local::localString("剩余时间"));
            } else if (name == "Text_time_num") {
                // Called once directly so the label is right before the first tick. The repeat
                // count, at one tick a second, lasts about 68 years. The lambda holds the bare
                // label, which must stay in the layout as long as the timer runs.
                UpdateTime(text);
                schedule([this, text](float) { UpdateTime(text); }, 1.f, 2147483647u, 0.f, kCountdownTimer);
            }
            continue;
        }
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite) {
            if (name == "icon_1") {
                sprite->setTexture("fragment/" + category + "/inApp_icon.png");
            } else if (name == "icon_2") {
                sprite->setVisible(false);
            } else if (name == "icon_3") {
                if (hasWeapon)
                    sprite->setTexture("clickPage/specialOffer/inapp_wenp.png");
                else
                    sprite->setVisible(false);
            } else if (name == "lead_back") {
                sprite->setTexture("fragment/" + category + "/inApp_back.png");
            } else if (name == "weapon_icon") {
                if (!hasWeapon) {
                    sprite->setVisible(false);
                    continue;
                }
                sprite->setVisible(true);
                sprite->setTexture("fragment/" + category + "/inapp_weapon.png");
                if (category == "qs") sprite->setPosition(sprite->getPosition() + engine::Vec2(-15.f, -15.f));
                if (category == "boxing") {
                    // Two lines to the right of the icon, 10 above and 10 below its position: an
                    // icon at (300, 100) and 120 wide puts them at (430, 110) and (430, 90).
                    const engine::Vec2 pos = sprite->getPosition();
                    const engine::Size size = sprite->getContentSize();
                    addStatsText(GM::Local::localString("伤害") + whole(weapon->attack),
                                 engine::Vec2(pos.x + size.width + 10.f, pos.y + 10.f));
                    addStatsText(GM::Local::localString("耐久") + whole(weapon->maxHp),
                                 engine::Vec2(pos.x + size.width + 10.f, pos.y - 10.f));
                }
            }
            continue;
        }
        if (name == "buy_btn") {
            auto* button = dynamic_cast<engine::ui::Button*>(child);
            if (!button) continue;
            button->addClickEventListener([this](engine::Ref* sender) { BuyClick(sender); });
            // init does not offer a book owned in full, so this catches one completed between init
            // and this call.
            const bool owned = ownedInFull(book);
            if (owned) {
                button->setEnabled(false);
                button->setTouchEnabled(false);
            }
            PopupChrome::setLocalised(button->getChildByName<engine::ui::Text*>("Text_lab"),
                                      owned ? "已拥有" : "限时折扣");
            if (auto* price = button->getChildByName<engine::ui::TextBMFont*>("text_numb")) {
                price->setString(packagePriceText(category));
                if (auto* gold = engine::Sprite::create("public/icon_gold1.png")) {
                    gold->setAnchorPoint(engine::Vec2(0.f, 0.5f));
                    gold->setPosition(20.f, price->getPositionY());
                    gold->setScale(kGoldIconScale);
                    button->addChild(gold);
                }
            }
        }
    }
}

void PopUpPurchaseLayer::UpdateTime(engine::ui::Text* label) {
    if (!label) return;
    // Worked out from the end time on every tick rather than counted down, so a late or skipped
    // tick causes no drift.
    const long long remaining = static_cast<long long>(m_endTime - now());
    label->setString(countdownText(remaining));
}

void PopUpPurchaseLayer::BuyClick(engine::Ref* sender) {
    SoundManager::sharedManager()->play(0);
    PopupChrome::press(sender);
    PlayerInfo* p = GM::profile();
    SkillBookInfo* book = m_book.get();
    if (!p || !book) return;
    const std::string id = getIapProductWithKungfu(book->categoryId);
    const int price = p->getKungfuPackagePrice(id);
    // Having exactly the price is enough. The checks come before the gold is spent, so a refused
    // purchase leaves gold, button and stored offer untouched.
    if (p->getGold() < price) return;
    p->spendGold(price);
    p->processIAPKungfuPackage(id);
    if (auto* button = dynamic_cast<engine::ui::Button*>(sender)) {
        // Disabled at once, as m_book still names the bought package and a second click would
        // charge for it again.
        button->setEnabled(false);
        button->setTouchEnabled(false);
        PopupChrome::setLocalised(button->getChildByName<engine::ui::Text*>("Text_lab"), "已购买");
    }
    auto* store = engine::UserDefault::getInstance();
    // With no stored book, RecordingTime takes its first branch at the next opening, whatever time
    // was left, and starts a new offer with a full period.
    store->setStringForKey(kBookKey, std::string());
    store->flush();
    if (MainScene* hub = MainScene::currentScene()) hub->UpdateGold();
}
