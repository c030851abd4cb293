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

    void loadShippedDocuments() {
        for (int type : {1, 2, 3, 4, 5, 6, 8, 11})
            man->loadConstData(type);
    }

    // The boot's frames 20 to 220 for the profile: a new profile, the book cache, then steps 0..20.
    PlayerInfo* bootProfile() {
        man->initPlayerInfo(nullptr);
        profile = man->getPlayerInfo();
        profile->initSkillBookConstData();
        for (int frame = 21; frame <= 199; ++frame)
            profile->loadSkillBookConstDataStep(frame);
        for (int step = 0; step <= 20; ++step)
            profile->loadJsonDatasStep(step);
        return profile;
    }

    std::string savePath() const { return game.writableDir() + PlayerInfo::kSaveFileName; }

    // The stored save document, deciphered and parsed (null when it does not parse).
    Json::Value storedSave() const {
        const std::string text = GM::AES::getString(savePath());
        Json::Value doc;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (text.empty() || !reader->parse(text.data(), text.data() + text.size(), &doc, &errors)) return {};
        return doc;
    }

    void writeSave(const std::string& json) const { support::GameHarness::writeEnciphered(savePath(), json); }
};

} // namespace records_test
