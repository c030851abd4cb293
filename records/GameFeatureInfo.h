#pragma once
// A game feature's unlock state: whether it is open, whether its tutorial was shown, and an amount.
#include <cstdint>
#include <string>

#include "records/InfoWithJsonData.h"

class GameFeatureInfo final : public InfoWithJsonData {
public:
    GameFeatureInfo() = default;
    ~GameFeatureInfo() = default;

    // Writes "isUnlocked", "hasShownTutorial" and "amountValue" into the mirror and answers a copy of the
    // whole mirror (so "id" travels only when the mirror already holds it).
    Json::Value getJsonData() override;
    // "id", "isUnlocked", "hasShownTutorial", "amountValue"; a missing key leaves its field.
    void updateWithJsonData(Json::Value& json) override;

    std::string id;
    bool isUnlocked = false;
    bool hasShownTutorial = false;
    int32_t amountValue = 0;
};
