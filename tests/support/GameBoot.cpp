/*
 * Brings a test to the point where configuration and profile are in place, without the loading
 * scene. Documents are loaded into the shared manager first, then a profile is created on that
 * same manager and its caches are filled. Two helpers let a test replace one document or parse a
 * literal.
 */
#include "support/GameBoot.h"

#include <filesystem>
#include <memory>

#include <json/json.h>

#include "core/GameManager.h"
#include "records/PlayerInfo.h"
#include "support/GameHarness.h"

namespace support {

void loadBootDocuments(GM::GameManager* manager) {
    for (int type : kBootDocuments)
        manager->loadConstData(type);
}

PlayerInfo* bootForBattle() {
    GM::GameManager* manager = GM::GameManager::sharedManager();
    loadBootDocuments(manager);
    manager->initPlayerInfo(nullptr);
    PlayerInfo* profile = manager->getPlayerInfo();
    // The ids come from the skill-book document, so the documents have to be loaded before this
    // loop.
    for (const std::string& id : manager->getSkillBookConfigDoc().getMemberNames())
        profile->cacheSkillBookConstInfo(id);
    return profile;
}

PlayerInfo* bootProfile() {
    loadBootDocuments(GM::GameManager::sharedManager());
    return loadNewProfile();
}

PlayerInfo* loadNewProfile() {
    GM::GameManager* manager = GM::GameManager::sharedManager();
    manager->initPlayerInfo(nullptr);
    PlayerInfo* profile = manager->getPlayerInfo();
    profile->initSkillBookConstData();
    // Both loops include their upper bound: 179 calls with 21 to 199, then 21 calls with 0 to 20.
    for (int frame = 21; frame <= 199; ++frame)
        profile->loadSkillBookConstDataStep(frame);
    for (int step = 0; step <= 20; ++step)
        profile->loadJsonDatasStep(step);
    return profile;
}

void useDocument(const GameHarness& game, int type, const std::string& json) {
    const std::string file = GM::GameManager::constDataFileName(type);
    std::error_code ec;
    // An output stream creates no folders, so the parent must exist before the write.
    std::filesystem::create_directories(std::filesystem::path(game.writableDir() + file).parent_path(), ec);
    GameHarness::writeEnciphered(game.writableDir() + file, json);
    GM::GameManager::sharedManager()->loadConstData(type);
}

Json::Value parseJson(const std::string& text) {
    Json::Value doc;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // A failed parse may leave doc partly filled, so a fresh null value is answered instead.
    if (!reader->parse(text.data(), text.data() + text.size(), &doc, &errors)) return Json::Value();
    return doc;
}

} // namespace support
