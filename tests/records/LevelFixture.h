#pragma once
// A booted profile and battle levels built from inline table entries, for the level tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <json/json.h>

#include "PlayerInfoFixture.h"
#include "records/BattleLevelInfo.h"

namespace records_test {

inline Json::Value parseEntry(const std::string& text) {
    Json::Value v = support::parseJson(text);
    EXPECT_FALSE(v.isNull()) << "does not parse: " << text;
    return v;
}

class LevelFixture : public PlayerInfoFixture {
protected:
    void SetUp() override {
        PlayerInfoFixture::SetUp();
        bootProfile();
    }
    // A level of the profile's own (so its rewards and the roster see the profile) from an entry.
    BattleLevelInfo* level(const std::string& entry) {
        owned = std::make_unique<BattleLevelInfo>();
        owned->updateWithConstJsonData(parseEntry(entry));
        return owned.get();
    }
    std::unique_ptr<BattleLevelInfo> owned;
};

} // namespace records_test
