#include "records/GameItemInfo.h"

#include <algorithm>

#include "core/GameManager.h"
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

void GameItemInfo::updateWithConstJsonData(const Json::Value& entry) {
    if (&entry != &jsonData) jsonData = entry; // refilling from the record's own mirror copies nothing
    const Json::Value& m = jsonData;
    GameManager::mySetStringValueWithJsonData(id, m, "id");
    GameManager::mySetStringValueWithJsonData(name, m, "name");
    GameManager::mySetStringValueWithJsonData(category, m, "category");
    GameManager::mySetStringValueWithJsonData(type, m, "type");
    GameManager::mySetStringValueWithJsonData(iconFileName, m, "iconFileName");
    if (iconFileName.find('.') == std::string::npos) iconFileName += ".png";

    GameManager::mySetStringValueWithJsonData(equipRequiredSkillBookConstId, m,
                                              "equipRequiredSkillBookConstId");
    GameManager::mySetStringValueWithJsonData(bgFileName, m, "bgFileName");
    GameManager::mySetStringValueWithJsonData(equipTexFileName, m, "equipTexFileName");
    GameManager::mySetStringArrayWithJsonData(includedItemIdArray, m, "includedItemIdArray");
    GameManager::mySetStringValueWithJsonData(realGameItemId, m, "realGameItemId");

    std::vector<std::string> rgb;
    if (GameManager::mySetStringArrayWithJsonData(rgb, m, "colorRGBValueArray") && rgb.size() == 3)
        color = {GM::textToFloat(rgb[0]), GM::textToFloat(rgb[1]), GM::textToFloat(rgb[2])};

    GameManager::mySetFloatArrayWithJsonData(valueRangeArray, m, "valueRangeArray");
    GameManager::mySetBoolValueWithJsonData(&ignoreDamage, m, "ignoreDamage");
    GameManager::mySetFloatValueWithJsonData(&maxHp, m, "maxHp");
    maxHp = static_cast<float>(static_cast<double>(maxHp) * kMaxHpFactor);
    curHp = maxHp;

    GameManager::mySetFloatValueWithJsonData(&bonusAtkFactor, m, "bonusAtkFactor");
    GameManager::mySetFloatValueWithJsonData(&basicAtkFactor, m, "basicAtkFactor");
    GameManager::mySetIntValueWithJsonData(&requiredStarNum, m, "requiredStarNum");
    GameManager::mySetIntValueWithJsonData(&requiredRoleLevel, m, "requiredRoleLevel");
    GameManager::mySetFloatValueWithJsonData(&price, m, "price");
    GameManager::mySetFloatValueWithJsonData(&attack, m, "attack");
    GameManager::mySetIntValueWithJsonData(&qualityLevel, m, "qualityLevel");
}

Json::Value GameItemInfo::getJsonData() {
    Json::Value out;
    SaveForm::writeGameItem(*this, out);
    return out;
}

void GameItemInfo::updateWithJsonData(Json::Value& json) {
    GameManager::mySetStringValueWithJsonData(id, json, "id");
    updateWithConstJsonData(GameManager::sharedManager()->getGameItemConstInfo(id));
    GameManager::mySetBoolValueWithJsonData(&isBeingUsed, json, "isBeingUsed");
    GameManager::mySetBoolValueWithJsonData(&isNew, json, "isNew");
    GameManager::mySetIntValueWithJsonData(&itemStatus, json, "itemStatus");
}

int32_t GameItemInfo::rollMoneyAmount() {
    int64_t value = 0;
    if (valueRangeArray.size() == 2) {
        auto whole = [](float v) {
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
    amount = static_cast<float>(value);
    return static_cast<int32_t>(value);
}
