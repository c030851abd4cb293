#pragma once
// A level's unlock state.
#include <string>

#include "records/InfoWithJsonData.h"

class LevelInfo final : public InfoWithJsonData {
public:
    LevelInfo() = default;
    ~LevelInfo() = default;

    // Writes "unLocked" and "constId" into the mirror and answers a new object with the same two members.
    Json::Value getJsonData() override;
    // Plain reads: a missing member gives false and an empty text.
    void updateWithJsonData(Json::Value& json) override;

    bool unLocked = false;
    std::string constId;
};
