// The battle level's rewards: the first-win and later-win tables, reward hints, the one-time unlock reward,
// the chests of chest floors and endless floors, and the entry check.
#include <algorithm>
#include <cstdio>

#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "core/RandomShuffle.h"
#include "engine/Random.h"
#include "records/BattleLevelInfo.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/RewardRecordCache.h"
#include "records/SkillBookInfo.h"

using GM::GameManager;

namespace {

// The result is unsigned, so a remainder such as roll() % 100 lies in 0 to 99 and cannot be
// negative.
uint32_t roll() {
    return engine::Random::arc4random();
}

// The one validity test for hints, reward tables and the unlock reward: the profile must answer a
// non-empty item id for the record. A null profile or a null record counts as not valid, so
// callers may pass either.
bool isValidReward(PlayerInfo* p, GameItemInfo* item) {
    return p && item && !p->getOneValidRewardItemIdWithItemInfoIfPossible(item).empty();
}

engine::RefPtr<GameItemInfo> moneyRecord(const std::string& type, float amount) {
    auto money = engine::makeRef<GameItemInfo>();
    money->category = "money";
    money->type = type;
    money->amount = amount;
    return money;
}

} // namespace

// Parses both win tables afresh and keeps the hint and unlock ids as plain strings. Records for
// those ids are built later by updateRewardItemHintInfo, because their validity depends on what
// the player has at that moment.
void BattleLevelInfo::readRewardConfig(const Json::Value& entry) {
    firstWinRewardItemArray.clear();
    normalWinRewardItemArray.clear();
    const Json::Value& firstWin = GM::jsonMember(entry, "firstWinItemRewardConfigJson");
    const Json::Value& normalWin = GM::jsonMember(entry, "normalWinItemRewardConfigJson");
    firstWinRewardItemArray = getRewardItemInfoArrayWithJsonData(firstWin);
    normalWinRewardItemArray = getRewardItemInfoArrayWithJsonData(normalWin);
    GameManager::mySetIntValueWithJsonData(&firstWinMaxDropNum, firstWin, "maxDropNum");
    GameManager::mySetIntValueWithJsonData(&normalWinMaxDropNum, normalWin, "maxDropNum");
    GameManager::mySetStringValueWithJsonData(unlockReward, entry, "unlockReward");
    GameManager::mySetStringValueWithJsonData(fixedItemRewardHint, entry, "fixedItemRewardHint");
    GameManager::mySetStringValueWithJsonData(itemRewardHint, entry, "itemRewardHint");
}

void BattleLevelInfo::copyRewardConfig(const BattleLevelInfo& from) {
    // The same tables read into the same records: each list holds its own references to them.
    firstWinRewardItemArray = from.firstWinRewardItemArray;
    // Configuration alone is copied. The win count, the earned flag and the records derived from
    // the ids stay as they are in this level, so the hints need an updateRewardItemHintInfo call
    // to match the new ids.
    normalWinRewardItemArray = from.normalWinRewardItemArray;
    firstWinMaxDropNum = from.firstWinMaxDropNum;
    normalWinMaxDropNum = from.normalWinMaxDropNum;
    unlockReward = from.unlockReward;
    fixedItemRewardHint = from.fixedItemRewardHint;
    itemRewardHint = from.itemRewardHint;
}

// Drops the records but keeps the id strings, so updateRewardItemHintInfo can rebuild the hints
// and an unearned unlock reward. The two tables have to come from readRewardConfig or
// copyRewardConfig again.
void BattleLevelInfo::releaseRewardRecords() {
    firstWinRewardItemArray.clear();
    normalWinRewardItemArray.clear();
    unlockRewardItem = nullptr;
    fixedRewardHintItem = nullptr;
    rewardHintItem = nullptr;
}

// Builds one table in the order of its "itemList"; a missing or malformed list gives an empty
// table. The ownership test runs at reading time, so the result reflects the profile as it was
// then.
std::vector<engine::RefPtr<GameItemInfo>>
BattleLevelInfo::getRewardItemInfoArrayWithJsonData(const Json::Value& table) {
    std::vector<engine::RefPtr<GameItemInfo>> out;
    const Json::Value& list = GM::jsonMember(table, "itemList");
    if (!list.isArray()) return out;
    PlayerInfo* p = GM::profile();
    for (const Json::Value& element : list) {
        const std::string itemId = GM::jsonString(GM::jsonMember(element, "itemId"));
        // An item the player owns already is left out; its record need not be built first.
        if (p && p->getOneOwnedGameItemInfoWithId(itemId)) continue;
        const float prob = GM::jsonFloat(GM::jsonMember(element, "prob"));
        // While a shared cache is current, the record comes from it, looked up by id and
        // probability. Otherwise this table gets a new record of its own.
        if (RewardRecordCache* shared = RewardRecordCache::current()) {
            out.push_back(shared->retainedRecord(itemId, prob));
            continue;
        }
        auto item = engine::makeRef<GameItemInfo>();
        item->initWithConstId(itemId);
        item->prob = prob;
        out.push_back(std::move(item));
    }
    return out;
}

void BattleLevelInfo::updateRewardItemHintInfo() {
    using Record = engine::RefPtr<GameItemInfo>;
    // An empty hint id leaves the matching record untouched; it does not clear it.
    if (!fixedItemRewardHint.empty())
        fixedRewardHintItem = getOneValidRewardItemHintInfoIfPossible(fixedItemRewardHint);
    if (!itemRewardHint.empty()) rewardHintItem = getOneValidRewardItemHintInfoIfPossible(itemRewardHint);
    if (!hasEarnedUnlockReward && !unlockReward.empty()) {
        // Cleared before the test, so a reward that has stopped being valid does not linger from
        // an earlier refresh. Once the reward is earned this block is skipped altogether.
        unlockRewardItem = nullptr;
        Record item = engine::makeRef<GameItemInfo>(unlockReward);
        if (isValidReward(GM::profile(), item)) unlockRewardItem = std::move(item);
    }
}

// Prefers the configured item. If the player can't receive it, the first valid entry of a
// later-win table stands in: this level's table first, then those of its variants 2 and 3. Null
// means there is nothing to hint at.
engine::RefPtr<GameItemInfo>
BattleLevelInfo::getOneValidRewardItemHintInfoIfPossible(const std::string& itemId) {
    PlayerInfo* p = GM::profile();
    auto hint = engine::makeRef<GameItemInfo>(itemId);
    if (isValidReward(p, hint)) return hint;
    hint = nullptr;
    if (!p) return nullptr;

    std::vector<BattleLevelInfo*> candidates{this};
    for (int j = 2; j <= 3; ++j) {
        char variantId[256];
        // A level with id "a" looks for "a_2" and "a_3"; variants the profile does not have are
        // passed over.
        std::snprintf(variantId, sizeof variantId, "%s_%d", id.c_str(), j);
        if (BattleLevelInfo* variant = p->getOneBattleLevelInfoWithId(variantId))
            candidates.push_back(variant);
    }
    for (BattleLevelInfo* level : candidates) {
        for (GameItemInfo* item : level->normalWinRewardItemArray) {
            // The configured id has just failed the validity test, so a table entry with the same
            // id is not tried again.
            if (!item || item->id == itemId) continue;
            // This is the table's own record, not a copy, so a change made through the hint would
            // show in the table as well.
            if (isValidReward(p, item)) return item;
        }
    }
    return nullptr;
}

// Prunes both tables in place. Without a profile no entry passes the test, so both end up empty.
void BattleLevelInfo::updateRewardItemArrays() {
    PlayerInfo* p = GM::profile();
    for (auto* list : {&normalWinRewardItemArray, &firstWinRewardItemArray})
        std::erase_if(*list,
                      [p](const engine::RefPtr<GameItemInfo>& item) { return !isValidReward(p, item); });
}

// Hands out the reward staged by updateRewardItemHintInfo. Null comes back when nothing was staged
// or the profile no longer names a valid item for it.
engine::RefPtr<GameItemInfo> BattleLevelInfo::earnUnlockReward() {
    PlayerInfo* p = GM::profile();
    engine::RefPtr<GameItemInfo> granted;
    if (unlockRewardItem) {
        const std::string rewardId =
            p ? p->getOneValidRewardItemIdWithItemInfoIfPossible(unlockRewardItem) : "";
        if (!rewardId.empty()) {
            // The grant uses a new record built from the id the profile answered, which may differ
            // from the staged one.
            granted = engine::makeRef<GameItemInfo>(rewardId);
            p->addOneRealGameItemWithItemInfo(granted);
        }
        // Set before the refresh below, so that updateRewardItemHintInfo does not stage the same
        // reward again.
        hasEarnedUnlockReward = true;
        unlockRewardItem = nullptr;
    }
    if (p) p->updateAllBattleLevelsRewardItemHintInfo();
    return granted;
}

// Works in two passes: each entry of the table first rolls its own chance, then the winners are
// shuffled and granted up to the drop limit. The shuffle keeps entries early in the table from
// being favoured when more win than may drop.
std::vector<engine::RefPtr<GameItemInfo>> BattleLevelInfo::earnBattleReward() {
    PlayerInfo* p = GM::profile();
    // A lasting empty vector lets the reference below bind to one of three existing objects
    // without copying a table.
    static const std::vector<engine::RefPtr<GameItemInfo>> kNoRewards;
    const bool pk = battleMode == "pk";
    const std::vector<engine::RefPtr<GameItemInfo>>& table =
        pk ? kNoRewards : (winTimes == 0 ? firstWinRewardItemArray : normalWinRewardItemArray);
    const int limit = pk ? 0 : (winTimes == 0 ? firstWinMaxDropNum : normalWinMaxDropNum);
    // Counted after the table and limit are chosen; counting earlier would make the first win read
    // the later-win values. A "pk" battle is counted too, though it yields nothing.
    ++winTimes;

    std::vector<std::string> candidates;
    for (GameItemInfo* item : table) {
        // prob is a percentage compared in hundredths: 25 becomes 2500, which beats the rolls 0 to
        // 2499 out of 10000. At 100 the entry passes every roll, at 0 none.
        if (!item || !(item->prob * 100.f > static_cast<float>(roll() % 10000))) continue;
        const std::string rewardId = p ? p->getOneValidRewardItemIdWithItemInfoIfPossible(item) : "";
        if (!rewardId.empty()) candidates.push_back(rewardId);
    }
    GM::shuffleWithRandom(candidates);

    std::vector<engine::RefPtr<GameItemInfo>> granted;
    for (const std::string& rewardId : candidates) {
        auto item = engine::makeRef<GameItemInfo>();
        item->initWithConstId(rewardId);
        granted.push_back(item);
        // p cannot be null here, because without a profile no candidate is collected above.
        p->addOneRealGameItemWithItemInfo(item);
        if (static_cast<int>(granted.size()) >= limit) break;
    }
    // The grants change what the player owns, so hints on all levels are worked out again.
    if (p) p->updateAllBattleLevelsRewardItemHintInfo();
    return granted;
}

std::vector<engine::RefPtr<GameItemInfo>> BattleLevelInfo::earnBattleRewardForPk() {
    return {};
}

std::vector<engine::RefPtr<GameItemInfo>> BattleLevelInfo::getChestRewardItemInfoArray() {
    std::vector<engine::RefPtr<GameItemInfo>> out;
    const Json::Value& chest = configValue("chestRewardConfigJson");
    // Endless floors use the chest configuration just as a switch: if it is present, the contents
    // are computed from the floor number.
    if (isInfiniteLevel) {
        if (hasConfigValue("chestRewardConfigJson")) return getChestRewardItemInfoArrayForInfiniteLevel();
        return out;
    }
    PlayerInfo* p = GM::profile();
    if (!p) return out;
    // -1 stands for no cap; a configured 0 empties the chest.
    int maxDrop = -1;
    GameManager::mySetIntValueWithJsonData(&maxDrop, chest, "maxDropNum");
    const Json::Value& list = GM::jsonMember(chest, "itemList");
    if (list.isArray()) {
        for (const Json::Value& element : list) {
            const std::string category = GM::jsonString(GM::jsonMember(element, "category"));
            const int num = GM::jsonInt(GM::jsonMember(element, "num"));
            if (category == "skin") {
                for (int i = 0; i < num; ++i) {
                    const std::string part = std::to_string(roll() % 10 + 1);
                    if (auto skin = p->createOneSkinItemInfoWithId(part)) out.push_back(std::move(skin));
                }
            } else if (category == "money") {
                const float lo = static_cast<float>(GM::jsonInt(GM::jsonMember(element, "minNum")));
                const float hi = static_cast<float>(GM::jsonInt(GM::jsonMember(element, "maxNum")));
                // With minNum 100 and maxNum 300, a roll of 50 gives 200. The top roll, 99, gives
                // 298, so maxNum itself is not reached. A money entry makes a single record and
                // ignores "num".
                const float amount = lo + static_cast<float>(roll() % 100) / 100.f * (hi - lo);
                out.push_back(moneyRecord(GM::jsonString(GM::jsonMember(element, "type")), amount));
            } else if (category == "weapon") {
                const int quality = GM::jsonInt(GM::jsonMember(element, "qualityLevel"));
                for (int i = 0; i < num; ++i) {
                    const std::string weaponId = p->getOneWeaponItemIdWithArgs(quality, true);
                    // An empty id means no weapon was found for this quality, and the chest simply
                    // holds one item fewer.
                    if (weaponId.empty()) continue;
                    if (auto weapon = p->createOneWeaponItemInfoWithId(weaponId))
                        out.push_back(std::move(weapon));
                }
            } else if (category == "skillbook") {
                const std::string hasWeapon = GM::jsonString(GM::jsonMember(element, "hasWeapon"));
                for (int i = 0; i < num; ++i) {
                    const std::string bookId = p->getOneSkillBookConstIdForRole("", hasWeapon, "", true);
                    if (bookId.empty()) continue;
                    if (auto book = p->createOneSkillBookItemInfoWithSkillBookConstId(bookId))
                        out.push_back(std::move(book));
                }
            }
        }
    }
    // Shuffled before the cut, so which items survive maxDropNum is random and not decided by the
    // order of the configuration.
    GM::shuffleWithRandom(out);
    if (maxDrop >= 0 && static_cast<int>(out.size()) > maxDrop) out.resize(static_cast<std::size_t>(maxDrop));
    return out;
}

std::vector<engine::RefPtr<GameItemInfo>> BattleLevelInfo::getChestRewardItemInfoArrayForInfiniteLevel() {
    std::vector<engine::RefPtr<GameItemInfo>> out;
    PlayerInfo* p = GM::profile();
    if (!p) return out;
    const int floor = p->curFloor;
    // Rewards grow in steps of ten floors. On floor 25, k is 2, so gold runs from 800 to 1493.
    const int k = floor / 10;
    const float gold = static_cast<float>(200 * k + 400) +
                       static_cast<float>(roll() % 100) / 100.f * static_cast<float>(100 * k + 500);
    out.push_back(moneyRecord("gold", gold));

    // One book up to floor 29, two from floor 30, three from floor 40.
    const int books = floor >= 20 ? k - 1 : 1;
    for (int i = 0; i < books; ++i) {
        const std::string bookId = p->getOneSkillBookConstIdForRole("", "", "", true);
        if (bookId.empty()) continue;
        if (auto book = p->createOneSkillBookItemInfoWithSkillBookConstId(bookId))
            out.push_back(std::move(book));
    }
    // The quality starts at 1 below floor 10 and stops rising at 4, from floor 30 on.
    const std::string weaponId = p->getOneWeaponItemIdWithArgs(std::min(k, 3) + 1, true);
    if (!weaponId.empty())
        if (auto weapon = p->createOneWeaponItemInfoWithId(weaponId)) out.push_back(std::move(weapon));
    return out;
}

// An empty string means there is no objection; any other text is the message for the player. A
// required book is settled first, and without a profile it counts as not owned.
std::string BattleLevelInfo::checkIfCanEnter() {
    PlayerInfo* p = GM::profile();
    if (!requireMainRoleSkillBookId.empty()) {
        if (p && p->getOneSkillBookWithConstId(requireMainRoleSkillBookId)) return {};
        // The message names the book; a book the configuration lacks is named by its id.
        const SkillBookInfo* book =
            p ? p->getOneSkillBookConstInfoWithConstId(requireMainRoleSkillBookId) : nullptr;
        const std::string bookName = book ? book->localBookName : requireMainRoleSkillBookId;
        return "进入关卡必须具有" + bookName;
    }
    if (battleMode == "duel" && selfRoleNum > 0) return "必须修炼" + std::to_string(selfRoleNum) + "套功夫 ";
    return {};
}
