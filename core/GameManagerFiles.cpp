// The JSON file store and the game record.
#include <memory>
#include <sstream>

#include "core/AES.h"
#include "core/GameManager.h"
#include "engine/FileUtils.h"

namespace GM {

namespace {

constexpr const char* kGameRecordFile = "gameRecord2.txt";

} // namespace

bool GameManager::loadJsonDataFromFile(std::string name, Json::Value* doc) {
    if (!doc) return false;
    auto* files = engine::FileUtils::getInstance();
    std::string path = files->getWritablePath() + name;
    if (!files->isFileExist(path)) {
        path = files->fullPathForFilename(name);
        if (path.empty()) return false;
    }
    const std::string text = AES::getString(path);
    if (text.empty()) return false;

    // Parsed into a temporary so that a damaged file leaves the caller's document as it was.
    Json::Value parsed;
    std::unique_ptr<Json::CharReader> reader(m_readerBuilder.newCharReader());
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors)) return false;
    *doc = std::move(parsed);
    return true;
}

void GameManager::saveJsonDataToFile(std::string name, Json::Value& doc) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    AES::setString(getStringWithJsonData(doc), path);
}

std::string GameManager::getStringWithJsonData(const Json::Value& doc) {
    Json::StreamWriterBuilder builder;
    return Json::writeString(builder, doc);
}

void GameManager::loadGameRecord() {
    auto* files = engine::FileUtils::getInstance();
    m_gameRecord = files->getValueMapFromFile(files->getWritablePath() + kGameRecordFile);
}

bool GameManager::saveGameRecord() {
    auto* files = engine::FileUtils::getInstance();
    return files->writeValueMapToFile(m_gameRecord, files->getWritablePath() + kGameRecordFile);
}

} // namespace GM
