/*
 * Moves a feature's unlock state between its fields and JSON: saving goes through the inherited
 * mirror, loading reads straight from the caller's value.
 */
#include "records/GameFeatureInfo.h"

#include "core/GameManager.h"

using GM::GameManager;

Json::Value GameFeatureInfo::getJsonData() {
    jsonData["isUnlocked"] = isUnlocked;
    jsonData["hasShownTutorial"] = hasShownTutorial;
    jsonData["amountValue"] = amountValue;
    return jsonData;
}

void GameFeatureInfo::updateWithJsonData(Json::Value& json) {
    GameManager::mySetStringValueWithJsonData(id, json, "id");
    GameManager::mySetBoolValueWithJsonData(&isUnlocked, json, "isUnlocked");
    GameManager::mySetBoolValueWithJsonData(&hasShownTutorial, json, "hasShownTutorial");
    // Copied back only when the read succeeds, so amountValue otherwise stays as it was.
    int amount = amountValue;
    if (GameManager::mySetIntValueWithJsonData(&amount, json, "amountValue")) amountValue = amount;
}
