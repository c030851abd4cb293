#pragma once
// A profile set up for the tests of its operations: the shipped role, skill, kungfu-book and item documents
// (enciphered, through the real file store), the profile's caches filled as the boot fills them, a restored
// (empty) save document so the data fighter exists, and a way to count how often "playerInfo.json" is
// written.
#include <filesystem>
#include <string>

#include <json/json.h>

#include "RecordsFixture.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "records/PlayerInfo.h"

namespace records_test {

using support::kBattleLevelDoc;
using support::kRoleDoc;

// Tower 1: three floors up to its top level (chests on 2 and 3) and a fourth never reached; tower 2: one
// floor; tower 4: a loop level on floor 2 that ends the walk; the tutorial level.
constexpr const char* kBattleLevels = R"({
  "towerLevel_001_0001": {"id": "towerLevel_001_0001", "diffLevel": 1, "battleOrder": 1, "timeLimit": 60},
  "towerLevel_001_0002": {"id": "towerLevel_001_0002", "diffLevel": 1, "battleOrder": 9,
                          "chestRewardConfigJson": {}},
  "towerLevel_001_0003": {"id": "towerLevel_001_0003", "diffLevel": 1, "battleOrder": 10, "isTopLevel": true,
                          "chestRewardConfigJson": {}, "bossId": "role_boss_0001"},
  "towerLevel_001_0004": {"id": "towerLevel_001_0004", "diffLevel": 1, "battleOrder": 11,
                          "chestRewardConfigJson": {}},
  "towerLevel_002_0001": {"id": "towerLevel_002_0001", "diffLevel": 1, "battleOrder": 2,
                          "expectedMainRoleLevel": 3},
  "towerLevel_004_0001": {"id": "towerLevel_004_0001", "diffLevel": 1, "battleOrder": 0},
  "towerLevel_004_0002": {"id": "towerLevel_004_0002", "diffLevel": 1, "battleOrder": 0, "isLoopLevel": true,
                          "chestRewardConfigJson": {}},
  "towerLevel_004_0003": {"id": "towerLevel_004_0003", "diffLevel": 1, "battleOrder": 0,
                          "chestRewardConfigJson": {}},
  "mapLevel_tutorial_0001": {"id": "mapLevel_tutorial_0001", "diffLevel": 1, "isSpecial": true,
                             "tutorialPackId": "tutorialPack1"}
})";

class ProfileOpsFixture : public RecordsFixture {
protected:
    void SetUp() override {
        RecordsFixture::SetUp();
        for (int type : {kRoleDoc, kSkillDoc, kSkillBookDoc, kItemDoc})
            useShippedDocument(type);
        profile->initSkillBookConstData();
        for (int frame = 21; frame <= 199; ++frame)
            profile->loadSkillBookConstDataStep(frame);
        profile->initGameItemConstData();
        restoreFrom("{}");
        forgetSaves();
        engine::AudioEngine::getInstance()->clearRecord();
    }

    // The battle levels above, built into the profile as the boot builds them.
    void useBattleLevels() {
        useDocument(kBattleLevelDoc, kBattleLevels);
        profile->initBattleLevelInfoData();
    }

    // Restores the profile from a save document given as text (builds the data fighter for its level).
    void restoreFrom(const std::string& json) {
        profile->srcData = parse(json);
        profile->loadDataFromPlayerJson();
    }

    static Json::Value parse(const std::string& text) { return support::parseJson(text); }

    // ---- Save counting: each call answers the writes since the last call (0 or 1: a write replaces the
    // file).
    std::string savePath() const { return game.writableDir() + PlayerInfo::kSaveFileName; }
    void forgetSaves() { std::filesystem::remove(savePath()); }
    int savesSinceLastCheck() {
        const bool written = std::filesystem::exists(savePath());
        forgetSaves();
        return written ? 1 : 0;
    }
    // The save document as the file store reads it back.
    Json::Value savedDocument() {
        Json::Value doc;
        man->loadJsonDataFromFile(PlayerInfo::kSaveFileName, &doc);
        return doc;
    }

    // How often a numbered interface sound has played since the record was last cleared; clears it.
    int playsOfUiSound(int number) {
        auto* audio = engine::AudioEngine::getInstance();
        const std::vector<engine::AudioEvent> before = audio->getRecord();
        SoundManager::sharedManager()->play(number);
        const std::string file = audio->getRecord().back().file;
        int plays = 0;
        for (const auto& e : before)
            if (e.action == engine::AudioEvent::Action::PlayEffect && e.file == file) ++plays;
        audio->clearRecord();
        return plays;
    }
};

} // namespace records_test
