#pragma once
// One recorded skill exchange of a fighter, kept in its kungfu book's usage ring and saved with the book.
#include <string>

#include "records/InfoWithJsonData.h"

class SkillUsageInfo final : public InfoWithJsonData {
public:
    SkillUsageInfo() = default;
    ~SkillUsageInfo() = default;

    // Writes the four members into the mirror and answers a new object holding them.
    Json::Value getJsonData() override;
    // Texts "selfSkillId", "enemySkillId"; floats "enemyRelativePosX", "resultScore"; a missing member gives
    // an empty text or 0.
    void updateWithJsonData(Json::Value& json) override;

    std::string selfSkillId;
    std::string enemySkillId;      // empty when not recorded
    float enemyRelativePosX = 0.f; // the opponent's x minus the fighter's, negated when it faces left
    float resultScore = 0.f;
};
