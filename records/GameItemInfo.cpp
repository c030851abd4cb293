/*
 * Fills an item record from its configuration entry, saves and restores it, and rolls money
 * amounts. Construction and loading both look the entry up by id and pass through
 * updateWithConstJsonData, which keeps the entry as the mirror and reads the fields from it. A
 * save is written by SaveForm from the record, not from that mirror.
 */
#include "records/GameItemInfo.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "engine/Random.h"
#include "records/SaveForm.h"

using GM::GameManager;

GameItemInfo::GameItemInfo(const std::string& itemId) {
    initWithConstId(itemId);
}

void GameItemInfo::initWithConstId(const std::string& itemId) {
    amount = 0.f;
    id = itemId;
    updateWithConstJsonData(GameManager::sharedManager()->getGameItemConstInfo(id));
}

namespace {

// The colour changes only when the value reads as exactly three texts; otherwise the item keeps
// the one it has.
void readColor(GameItemInfo& item, const Json::Value& value) {
    std::vector<std::string> rgb;
    if (GM::readTextArray(rgb, value) && rgb.size() == 3)
        item.color = {GM::textToFloat(rgb[0]), GM::textToFloat(rgb[1]), GM::textToFloat(rgb[2])};
}

// Reward tables build over a thousand item records during the boot, so an entry is read in one pass.
const GM::JsonFieldTable<GameItemInfo>& configurationKeys() {
    using I = GameItemInfo;
    // Built once, on the first call, and shared by later fills.
    static const GM::JsonFieldTable<I> table{
        {"id", &I::id},
        {"name", &I::name},
        {"category", &I::category},
        {"type", &I::type},
        {"iconFileName", &I::iconFileName},
        {"equipRequiredSkillBookConstId", &I::equipRequiredSkillBookConstId},
        {"bgFileName", &I::bgFileName},
        {"equipTexFileName", &I::equipTexFileName},
        {"includedItemIdArray", &I::includedItemIdArray},
        {"realGameItemId", &I::realGameItemId},
        {"colorRGBValueArray", &readColor},
        {"valueRangeArray", &I::valueRangeArray},
        {"ignoreDamage", &I::ignoreDamage},
        {"maxHp", &I::maxHp},
        {"bonusAtkFactor", &I::bonusAtkFactor},
        {"basicAtkFactor", &I::basicAtkFactor},
        {"requiredStarNum", &I::requiredStarNum},
        {"requiredRoleLevel", &I::requiredRoleLevel},
        {"price", &I::price},
        {"attack", &I::attack},
        {"qualityLevel", &I::qualityLevel},
    };
    return table;
}

} // namespace

void GameItemInfo::updateWithConstJsonData(const Json::Value& entry) {
    if (&entry != &jsonData) jsonData = entry; // refilling from the record's own mirror copies nothing
    configurationKeys().read(*this, jsonData);
    // A name with no dot gets the extension, so "sword" becomes "sword.png"; a refill finds the
    // dot and does not add it again.
    if (iconFileName.find('.') == std::string::npos) iconFileName += ".png";
    // Scaled on every fill, also when the entry has no "maxHp".
    maxHp = static_cast<float>(static_cast<double>(maxHp) * kMaxHpFactor);
    curHp = maxHp;
}

Json::Value GameItemInfo::getJsonData() {
    Json::Value out;
    SaveForm::writeGameItem(*this, out);
    return out;
}

// The id is read first because it selects the configuration entry; without a saved id the current
// one is used. Values such as price and attack therefore follow the configuration, and curHp
// starts full again.
void GameItemInfo::updateWithJsonData(Json::Value& json) {
    GameManager::mySetStringValueWithJsonData(id, json, "id");
    updateWithConstJsonData(GameManager::sharedManager()->getGameItemConstInfo(id));
    GameManager::mySetBoolValueWithJsonData(&isBeingUsed, json, "isBeingUsed");
    GameManager::mySetBoolValueWithJsonData(&isNew, json, "isNew");
    GameManager::mySetIntValueWithJsonData(&itemStatus, json, "itemStatus");
}

// Anything but a two-value range grants 0. For 10 to 12 the span is 3, so a random 7 adds 7 % 3 =
// 1 and grants 11.
int32_t GameItemInfo::rollMoneyAmount() {
    int64_t value = 0;
    if (valueRangeArray.size() == 2) {
        auto whole = [](float v) {
            // Clamped as a double, which holds both 32-bit limits exactly, before the cast. The
            // 64-bit results keep hi - lo + 1 from overflowing even for the full range.
            return static_cast<int64_t>(std::clamp(static_cast<double>(v), -2147483648.0, 2147483647.0));
        };
        const int64_t lo = whole(valueRangeArray[0]);
        const int64_t hi = whole(valueRangeArray[1]);
        value = lo;
        // A range written the wrong way round, or a single value, grants its low end.
        if (hi > lo)
            value =
                lo + static_cast<int64_t>(engine::Random::arc4random() % static_cast<uint64_t>(hi - lo + 1));
    }
    // A float holds whole numbers exactly only up to 16777216, so for larger rolls the returned
    // integer is the exact figure.
    amount = static_cast<float>(value);
    return static_cast<int32_t>(value);
}
