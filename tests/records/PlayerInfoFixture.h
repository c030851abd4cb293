#pragma once
// A profile as the boot builds it: the shipped configuration documents loaded by type number, the skill-book
// cache walked, and the profile's numbered loading steps run, all through the real enciphered file store in
// the harness's temporary writable directory.
#include <gtest/gtest.h>

#include <string>

#include <json/json.h>

#include "RecordsFixture.h"
#include "core/AES.h"
#include "core/GameManager.h"
#include "engine/FileUtils.h"
#include "records/PlayerInfo.h"

namespace records_test {

class PlayerInfoFixture : public RecordsFixture {
protected:
    void SetUp() override {
        RecordsFixture::SetUp();
        loadShippedDocuments();
    }

    void loadShippedDocuments() { support::loadBootDocuments(man); }

    // The boot's frames 20 to 220 for the profile: a new profile, the book cache, then steps 0..20.
    PlayerInfo* bootProfile() {
        profile = support::loadNewProfile();
        return profile;
    }

    std::string savePath() const { return game.writableDir() + PlayerInfo::kSaveFileName; }

    // The stored save document, deciphered and parsed (null when it does not parse).
    Json::Value storedSave() const { return support::parseJson(GM::AES::getString(savePath())); }

    void writeSave(const std::string& json) const { support::GameHarness::writeEnciphered(savePath(), json); }
};

} // namespace records_test
