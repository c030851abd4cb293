// The JSON file store and the game record.
#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

#include "core/AES.h"
#include "core/CompactJsonWriter.h"
#include "core/GameManager.h"
#include "engine/AndroidLog.h"
#include "engine/FileUtils.h"
#include "jsontext/JsonText.h"

namespace GM {

namespace {

constexpr const char* kGameRecordFile = "gameRecord2.txt";

std::atomic<int>& failedSaves() {
    static std::atomic<int> count{0};
    return count;
}

} // namespace

std::string GameManager::readJsonTextFromFile(const std::string& name) {
    auto* files = engine::FileUtils::getInstance();
    std::string path = files->getWritablePath() + name;
    if (!files->isFileExist(path)) {
        path = files->fullPathForFilename(name);
        if (path.empty()) return {};
    }
    return AES::getString(path);
}

bool GameManager::loadJsonDataFromFile(std::string name, Json::Value* doc) {
    if (!doc) return false;
    const std::string text = readJsonTextFromFile(name);
    if (text.empty()) return false;

    // A damaged file leaves the caller's document as it was.
    return jsontext::parse(text, *doc);
}

bool GameManager::saveJsonDataToFile(std::string name, Json::Value& doc) {
    return saveJsonDataToFile(std::move(name), doc, {});
}

bool GameManager::saveJsonDataToFile(std::string name, const Json::Value& doc,
                                     std::span<const CompactJsonWriter::MemberText> byOwner) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    // Every stored document is read back by the library's reader, which takes the compact form as it takes
    // the indented one; the compact text is about a third smaller to encipher, write and parse again.
    thread_local std::size_t sizeHint = 4096;
    std::string text;
    CompactJsonWriter(text, sizeHint).write(doc, byOwner);
    sizeHint = std::max(sizeHint, text.size() + text.size() / 8);
    int error = 0;
    if (AES::setString(text, path, error)) return true;
    // Nothing here keeps the document back: each save point writes it whole, so the next one tries again.
    failedSaves().fetch_add(1, std::memory_order_relaxed);
    engine::androidLog(engine::ANDROID_LOG_ERROR, "GameManager", "could not save %s: %s", path.c_str(),
                       error ? std::strerror(error) : "the file cipher failed");
    return false;
}

int GameManager::getFailedSaveCount() {
    return failedSaves().load(std::memory_order_relaxed);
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

// The host's seam (host/GameEntry.cpp): it knows the game only through such entry points.
int gameFailedSaveCount() {
    return GM::GameManager::getFailedSaveCount();
}
