// The profile's inventory: owned items and the item table, granting reward items of every category, choosing
// rewards the player can still receive, skin packages and the skins of generated roles.
#include <cstdio>

#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "engine/NotificationCenter.h"
#include "engine/Random.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

using GM::GameManager;

namespace {

constexpr int kColorCount = 36;

// The size test comes first because text.size() - s.size() would wrap around for a text shorter
// than the suffix.
bool endsWith(const std::string& text, const char* suffix) {
    const std::string s(suffix);
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

} // namespace

GameItemInfo* PlayerInfo::getOneOwnedGameItemInfoWithId(const std::string& id) const {
    auto it = gameItemInfoMap.find(id);
    return it == gameItemInfoMap.end() ? nullptr : it->second.get();
}

GameItemInfo* PlayerInfo::getOneGameItemInfoFromTotalMap(const std::string& id) const {
    auto it = totalGameItemInfoMap.find(id);
    return it == totalGameItemInfoMap.end() ? nullptr : it->second.get();
}

// Returns the owned record whether it is new or was there before, and null only when the item
// table has no object for the id.
GameItemInfo* PlayerInfo::addOneOwnedGameItemInfoWithId(const std::string& id) {
    // An id the item table lacks would become an owned record with no configuration that stays in the save.
    const Json::Value& entry = GameManager::sharedManager()->getGameItemConstInfo(id);
    if (!entry.isObject()) return nullptr;
    auto item = engine::makeRef<GameItemInfo>();
    item->updateWithConstJsonData(entry);
    // The map is keyed by the record's own id, so an entry that carries none takes the id it was
    // looked up by.
    if (item->id.empty()) item->id = id;
    // Ownership is tested with the record's id, which may differ from the argument. The existing
    // record is returned untouched, so its isNew and isBeingUsed flags survive a second grant.
    if (GameItemInfo* owned = getOneOwnedGameItemInfoWithId(item->id)) return owned;
    engine::RefPtr<GameItemInfo>& slot = gameItemInfoMap[item->id];
    slot = std::move(item);
    return slot;
}

void PlayerInfo::addSkinPackage(const std::string& packageId) {
    Json::Value& skins = getSkinComponentsData();
    if (!skins.isObject()) skins = Json::Value(Json::objectValue);
    // hasOwnedTheSkin builds the same "skin_" key, so the prefix must change in both. Granting a
    // package twice just writes the 1 again.
    skins["skin_" + packageId] = 1;
}

bool PlayerInfo::hasOwnedTheSkin(const std::string& packageId) {
    return GM::jsonBool(GM::jsonMember(GM::jsonMember(srcData, "skinArray"), "skin_" + packageId));
}

// Grants one item by its category. The return value is the item passed in, not the owned record,
// and an item of a category without a branch is returned with nothing granted.
GameItemInfo* PlayerInfo::addOneRealGameItemWithItemInfo(GameItemInfo* item) {
    if (!item) return nullptr;
    const std::string& category = item->category;
    if (category == "skin") {
        addSkinPackage(item->realGameItemId);
        addOneOwnedGameItemInfoWithId(item->id);
    } else if (category == "color") {
        addOneOwnedGameItemInfoWithId(item->id);
    } else if (category == "money") {
        // The amount is rolled once per grant. Any type other than "gold" is paid in coins, and no
        // owned record is made for money.
        const int amount = item->rollMoneyAmount();
        if (item->type == "gold")
            addGold(amount);
        else
            addCoin(amount);
    } else if (category == "weapon") {
        GameItemInfo* owned = addOneOwnedGameItemInfoWithId(item->id);
        // Ids ending in "01" are not announced: item_dao_0001 stays unmarked while item_dao_0010
        // is flagged and posts the notification. A weapon owned before is flagged again, since the
        // add returns its existing record.
        if (owned && !endsWith(item->id, "01")) {
            owned->isNew = true;
            engine::NotificationCenter::getInstance()->postNotification("updataWeapon");
        }
    } else if (category == "skillbook") {
        // The book is added under the real item id, while the owned record further down uses the
        // item's own id.
        SkillBookInfo* book = addSkillBook(item->realGameItemId, false, false);
        if (book && book->isFragment()) {
            book->isNew = 1;
            bool listed = false;
            // Compares pointers, so a fragment gained several times is listed once in
            // newChipArray.
            for (SkillBookInfo* chip : newChipArray)
                listed = listed || chip == book;
            if (!listed) newChipArray.push_back(book);
        }
        addOneOwnedGameItemInfoWithId(item->id);
    }
    return item;
}

void PlayerInfo::addOneRealGameItemWithItemId(const std::string& id) {
    auto item = engine::makeRef<GameItemInfo>();
    item->initWithConstId(id);
    addOneRealGameItemWithItemInfo(item);
}

// An empty result means there is nothing left to give. Money can be received again and again, a
// group yields one member the player lacks, and any other item is valid only while it is not
// owned.
std::string PlayerInfo::getOneValidRewardItemIdWithItemInfoIfPossible(GameItemInfo* item) {
    if (!item) return {};
    if (item->category == "money") return item->id;
    if (item->category == "itemGroup") {
        std::vector<std::string> candidates;
        for (const std::string& included : item->includedItemIdArray) {
            // This entry is a placeholder, not an item: it expands to item_color_0001 through
            // item_color_0036, less the colors already owned. Each missing color is a candidate of
            // its own, so a group with many missing colors leans towards colors.
            if (included == "item_color_random") {
                for (int i = 1; i <= kColorCount; ++i) {
                    char color[32];
                    std::snprintf(color, sizeof color, "item_color_%04d", i);
                    if (!getOneOwnedGameItemInfoWithId(color)) candidates.emplace_back(color);
                }
            } else if (!getOneOwnedGameItemInfoWithId(included)) {
                candidates.push_back(included);
            }
        }
        // Must precede the draw, where a size of 0 would be a modulo by zero.
        if (candidates.empty()) return {};
        return candidates[engine::Random::arc4random() % candidates.size()];
    }
    return getOneOwnedGameItemInfoWithId(item->id) ? std::string() : item->id;
}

// Draws one weapon id from the item table. A quality below 1 accepts all qualities, and an empty
// result means no weapon passed the filters.
std::string PlayerInfo::getOneWeaponItemIdWithArgs(int quality, bool notOwnedOnly) {
    // Points at the map's keys instead of copying them, which holds as long as the item table is
    // not changed before the return.
    std::vector<const std::string*> candidates;
    for (const auto& [id, item] : totalGameItemInfoMap) {
        if (!item || item->category != "weapon") continue;
        if (quality >= 1 && item->qualityLevel != quality) continue;
        if (notOwnedOnly && getOneOwnedGameItemInfoWithId(id)) continue;
        candidates.push_back(&id);
    }
    if (candidates.empty()) return {};
    return *candidates[engine::Random::arc4random() % candidates.size()];
}

// An empty category or type matches everything, so two empty arguments grant the whole item table.
void PlayerInfo::addGameItemsForTest(const std::string& category, const std::string& type) {
    std::vector<std::string> ids;
    for (const auto& [id, item] : totalGameItemInfoMap) {
        if (!item) continue;
        if (!category.empty() && item->category != category) continue;
        if (!type.empty() && item->type != type) continue;
        ids.push_back(id);
    }
    // Granting starts only after the walk over the item table has ended, so nothing it does can
    // disturb that iteration. The reward hints are then refreshed once for the whole batch.
    for (const std::string& id : ids)
        addOneRealGameItemWithItemId(id);
    updateAllBattleLevelsRewardItemHintInfo();
}

SkinInfo PlayerInfo::createOneSkinInfoForRole(bool isBoss, const std::string& skinId) const {
    SkinInfo skin;
    // A boss uses the skin id as it is, other roles its "-1" variant. All three parts get the same
    // value, unlike the mixed parts of getRandomSkinInfo.
    const std::string part = isBoss ? skinId : skinId + "-1";
    skin.body = skin.leg = skin.arm = part;
    return skin;
}

// ---- Lookups by category, type and real item

std::vector<GameItemInfo*> PlayerInfo::getOwnedItemInfoArrayOfCategoryAndType(const std::string& category,
                                                                              const std::string& type) const {
    std::vector<GameItemInfo*> out;
    for (const auto& [id, item] : gameItemInfoMap)
        if (item && item->category == category && (type.empty() || item->type == type)) out.push_back(item);
    return out;
}

std::vector<GameItemInfo*> PlayerInfo::getOwnedWeaponItemInfoArrayOfType(const std::string& type) const {
    return getOwnedItemInfoArrayOfCategoryAndType("weapon", type);
}

std::vector<GameItemInfo*> PlayerInfo::getTotalItemInfoArrayOfCategoryAndType(const std::string& category,
                                                                              const std::string& type) const {
    std::vector<GameItemInfo*> out;
    for (const auto& [id, item] : totalGameItemInfoMap) {
        // The type must match exactly here; an empty type is no wildcard as it is in
        // getOwnedItemInfoArrayOfCategoryAndType.
        if (!item || item->category != category || item->type != type) continue;
        GameItemInfo* owned = getOneOwnedGameItemInfoWithId(id);
        // The owned record replaces the table's one, so the caller sees the player's flags for
        // items already owned.
        out.push_back(owned ? owned : item.get());
    }
    return out;
}

std::vector<GameItemInfo*> PlayerInfo::getTotalWeaponItemInfoArrayOfType(const std::string& type) const {
    return getTotalItemInfoArrayOfCategoryAndType("weapon", type);
}

std::string PlayerInfo::getGameItemIdWithRealItemId(const std::string& realId) const {
    std::string found;
    // The map is in ascending id order, so the last match is the greatest id.
    for (const auto& [id, item] : totalGameItemInfoMap)
        if (item && item->realGameItemId == realId) found = item->id;
    return found;
}

std::vector<std::string> PlayerInfo::getWeaponTypeArray() {
    return {"staff", "spear", "dao", "gloves", "sword", "throwingWeapon"};
}

GameItemInfo* PlayerInfo::getOneUsinWeaponItemInfoOfType(const std::string& type) const {
    for (const auto& [id, item] : gameItemInfoMap)
        if (item && item->category == "weapon" && item->type == type && item->isBeingUsed) return item;
    return nullptr;
}

// The book's default weapon serves to find the weapon type, and the weapon in use of that type
// wins. With item_dao_0001 as an owned default and item_dao_0010 of the same type in use, the
// result is item_dao_0010.
std::string PlayerInfo::getCurUsingWeaponConstIdWithSkillBookInfo(SkillBookInfo* book) const {
    if (!book) return {};
    const std::string& defaultWeapon = book->defaultWeaponItemId;
    const GameItemInfo* owned =
        defaultWeapon.empty() ? nullptr : getOneOwnedGameItemInfoWithId(defaultWeapon);
    // The type is read from the owned record, so a default the player does not own is returned
    // even if another weapon of its type is in use.
    if (!owned) return defaultWeapon;
    const GameItemInfo* inUse = getOneUsinWeaponItemInfoOfType(owned->type);
    return inUse ? inUse->id : defaultWeapon;
}

// ---- Changes to the owned items

void PlayerInfo::addOneOwnedGameItemInfo(GameItemInfo* item) {
    // The first record under an id stays; a later one with the same id is ignored.
    if (!item || gameItemInfoMap.count(item->id)) return;
    gameItemInfoMap[item->id] = item;
}

void PlayerInfo::addOneGameItemInfoToTotalMap(GameItemInfo* item) {
    if (!item || totalGameItemInfoMap.count(item->id)) return;
    totalGameItemInfoMap[item->id] = item;
}

bool PlayerInfo::removeOneOwnedGameItemInfoWithId(const std::string& id) {
    auto it = gameItemInfoMap.find(id);
    if (it == gameItemInfoMap.end()) return false;
    // Drops the map's reference, so a raw pointer fetched earlier stays valid only if something
    // else holds the record.
    gameItemInfoMap.erase(it);
    return true;
}

void PlayerInfo::setGameItemBeingUsed(const std::string& id, bool used) {
    // Touches this item alone; selectAndUseWeapon is the one that also clears the others of its
    // type.
    if (GameItemInfo* item = getOneOwnedGameItemInfoWithId(id)) item->isBeingUsed = used;
}

void PlayerInfo::selectAndUseWeapon(const std::string& id) {
    GameItemInfo* chosen = getOneOwnedGameItemInfoWithId(id);
    if (!chosen) return;
    // The loop clears the chosen weapon too, so its flag has to be set afterwards. This keeps one
    // weapon in use per type.
    for (GameItemInfo* weapon : getOwnedWeaponItemInfoArrayOfType(chosen->type))
        weapon->isBeingUsed = false;
    chosen->isNew = false;
    chosen->isBeingUsed = true;
}

void PlayerInfo::changeWeaponTest() {
    static constexpr const char* kTestWeapon = "item_dao_0010";
    static constexpr const char* kPlainWeapon = "item_dao_0001";
    GameItemInfo* weapon = getOneOwnedGameItemInfoWithId(kTestWeapon);
    if (!weapon) weapon = addOneOwnedGameItemInfoWithId(kTestWeapon);
    if (!weapon) return;
    // Toggles between the two weapons. If the plain one is not owned, selectAndUseWeapon returns
    // early and the test weapon stays in use.
    selectAndUseWeapon(weapon->isBeingUsed ? kPlainWeapon : kTestWeapon);
}
