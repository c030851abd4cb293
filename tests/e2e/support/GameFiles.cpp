#include "e2e/support/GameFiles.h"

#include <filesystem>

#include <json/json.h>

#include "bridge/AESUtils.h"
#include "bridge/JavaStandIn.h"
#include "bridge/Settings.h"
#include "e2e/support/HostRun.h"
#include "e2e/support/StandInServer.h"
#include "jsontext/JsonText.h"
#include "records/PlayerInfo.h"
#include "support/GameBoot.h"
#include "support/GameHarness.h"

namespace e2e {

namespace {

void merge(Json::Value& into, const Json::Value& from) {
    if (!from.isObject() || !into.isObject()) {
        into = from;
        return;
    }
    for (const std::string& name : from.getMemberNames())
        merge(into[name], from[name]);
}

std::string keyOf(const std::string& settingsFile) {
    return bridge::Settings::fromFile(settingsFile).cipherKey();
}

} // namespace

std::string defaultSettingsFile() {
    return sourceDir() + "/host/settings.json";
}

Json::Value jsonOf(const std::string& text) {
    Json::Value doc;
    if (!jsontext::parse(text, doc)) return Json::Value();
    return doc;
}

std::string writeSettings(const std::string& path, const Json::Value& overrides) {
    Json::Value settings = jsonOf(readFile(defaultSettingsFile()));
    if (!overrides.isNull()) merge(settings, overrides);
    Json::StreamWriterBuilder builder;
    return writeFile(path, Json::writeString(builder, settings) + "\n") ? path : std::string();
}

Json::Value serverSettings(const StandInServer& server) {
    Json::Value overrides(Json::objectValue);
    overrides["serverBaseUrl"] = server.baseUrl();
    overrides["pushEndpoint"] = server.pushEndpoint();
    return overrides;
}

std::string savePath(const std::string& writableDir) {
    std::string path = writableDir;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + PlayerInfo::kSaveFileName;
}

SaveFile readSave(const std::string& writableDir, const std::string& settingsFile) {
    SaveFile save;
    std::error_code ec;
    if (!std::filesystem::exists(savePath(writableDir), ec)) return save;
    save.state = SaveFile::State::Undecipherable;
    const std::string enciphered = readFile(savePath(writableDir));
    if (enciphered.empty()) return save;
    save.text = bridge::AESUtils::decrypt(keyOf(settingsFile), enciphered);
    if (save.text.empty()) return save;
    save.state = SaveFile::State::Unparsable;
    Json::Value doc;
    if (!jsontext::parse(save.text, doc) || !doc.isObject()) return save;
    save.doc = std::move(doc);
    save.state = SaveFile::State::Read;
    return save;
}

bool writeSave(const std::string& writableDir, const Json::Value& doc, const std::string& settingsFile) {
    Json::StreamWriterBuilder builder;
    const std::string enciphered =
        bridge::AESUtils::encrypt(keyOf(settingsFile), Json::writeString(builder, doc));
    return !enciphered.empty() && writeFile(savePath(writableDir), enciphered);
}

RestoredProfile::RestoredProfile(const std::string& writableDir, Copy copy)
    : m_game(std::make_unique<support::GameHarness>()) {
    std::error_code ec;
    const std::string from = savePath(writableDir);
    if (copy == Copy::Everything) {
        std::filesystem::copy(
            writableDir, m_game->writableDir(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
        // The key-value store is read at start: the copied one, as a launch would; and the device answers
        // with its own id (the player's uid when the save holds none).
        m_game->simulateRestart();
        bridge::JavaStandIn::instance().setWritableDirectory(m_game->writableDir());
    } else if (std::filesystem::exists(from, ec)) {
        std::filesystem::copy_file(from, savePath(m_game->writableDir()),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    m_profile = support::bootProfile();
    m_read = m_profile && !m_profile->isNewUser;
}

RestoredProfile::~RestoredProfile() = default;

} // namespace e2e
