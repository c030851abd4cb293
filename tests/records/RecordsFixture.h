#pragma once
// A game run for the record tests: the harness (fresh writable directory, the build's enciphered content as
// resources), the configuration manager with a new profile, and small configuration documents of a test's
// own, written enciphered into the writable directory, where the file store prefers them to the shipped ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GameManager.h"
#include "engine/FileUtils.h"
#include "records/PlayerInfo.h"
#include "support/GameBoot.h"
#include "support/GameHarness.h"

namespace records_test {

using support::kItemDoc;
using support::kSkillBookDoc;
using support::kSkillDoc;

class RecordsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->addSearchPath("res");
        man = GM::GameManager::sharedManager();
        man->initPlayerInfo(nullptr);
        profile = man->getPlayerInfo();
    }

    // Replaces the document of `type` with `json` (enciphered through the real file store).
    void useDocument(int type, const std::string& json) { support::useDocument(game, type, json); }
    // Loads the shipped document of `type` from the content build.
    void useShippedDocument(int type) {
        std::filesystem::remove(game.writableDir() + GM::GameManager::constDataFileName(type));
        man->loadConstData(type);
    }

    support::GameHarness game;
    GM::GameManager* man = nullptr;
    PlayerInfo* profile = nullptr;
};

} // namespace records_test
