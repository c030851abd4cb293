#pragma once
// The files a host run reads and leaves behind, written and read as the game does.
//
// Settings: a copy of host/settings.json (so the cipher key is the development key the content was
// enciphered with) with fields overridden; objects are merged member by member, so
//   e2e::writeSettings(file, e2e::serverSettings(server));                       // the stand-in's addresses
//   e2e::writeSettings(file, e2e::jsonOf(R"({"javaLayer": {"friendGameUid": "abc"}})"));
//
// Saves: "playerInfo.json" of a writable directory, enciphered with the settings' cipher key.
//   e2e::writeSave(writable, e2e::jsonOf(R"({"gold": 900})"));          // start a road from a profile
//   e2e::SaveFile save = e2e::readSave(writable);                       // the game's reader: decipher, parse
//   ASSERT_EQ(save.state, e2e::SaveFile::State::Read) << save.text;
//   e2e::RestoredProfile restored(writable);                            // the boot's own restore, in-process
//   ASSERT_TRUE(restored.readTheSave());
//   EXPECT_EQ(restored.profile()->uuid, ...);
#include <memory>
#include <string>

#include <json/value.h>

class PlayerInfo;

namespace support {
class GameHarness;
}

namespace e2e {

class StandInServer;

// host/settings.json of the source tree.
std::string defaultSettingsFile();
// The JSON document of `text` (null when it does not parse).
Json::Value jsonOf(const std::string& text);
// host/settings.json with `overrides` merged in, written at `path`; answers `path` ("" on failure).
std::string writeSettings(const std::string& path, const Json::Value& overrides = Json::Value());
// The overrides that point the game at the stand-in: serverBaseUrl and pushEndpoint.
Json::Value serverSettings(const StandInServer& server);

// The writable directory's save file (the directory given with or without a trailing '/').
std::string savePath(const std::string& writableDir);

struct SaveFile {
    enum class State {
        Missing,        // no "playerInfo.json"
        Undecipherable, // present, but it does not decipher with the key
        Unparsable,     // deciphered, but not a JSON object under the game's reading rules
        Read,
    };
    State state = State::Missing;
    std::string text; // the deciphered text
    Json::Value doc;  // the document when Read
};

// Reads the save as the game's file store does (the settings' cipher key, the game's JSON rules).
SaveFile readSave(const std::string& writableDir, const std::string& settingsFile = defaultSettingsFile());
// Writes `doc` as the save, enciphered as quorlind-encipher does; false on failure.
bool writeSave(const std::string& writableDir, const Json::Value& doc,
               const std::string& settingsFile = defaultSettingsFile());

// The game's own restore of a writable directory's save, in this process: a headless game (the build
// tree's content, the development key), the save copied into its writable directory, and the boot's
// loading of the profile. One at a time; the profile lives as long as this object.
// With Copy::Everything the device's other files come along too (key-value store, PvP records, device id),
// so the game in this process goes on as that device's next launch would, e.g. with a server request:
//   e2e::RestoredProfile a(writableOfA, e2e::RestoredProfile::Copy::Everything);
//   NetWork::sharedInstance()->pkData(a.profile()->getUUID(), ...);  a.game().step(); ...
class RestoredProfile {
public:
    enum class Copy { Save, Everything };
    explicit RestoredProfile(const std::string& writableDir, Copy copy = Copy::Save);
    ~RestoredProfile();
    RestoredProfile(const RestoredProfile&) = delete;
    RestoredProfile& operator=(const RestoredProfile&) = delete;

    // True when the boot read the save (false: it started a new player, as for a missing or broken save).
    bool readTheSave() const { return m_read; }
    PlayerInfo* profile() const { return m_profile; }
    // The headless game the profile lives in (its writable directory holds the copies).
    support::GameHarness& game() const { return *m_game; }

private:
    std::unique_ptr<support::GameHarness> m_game;
    PlayerInfo* m_profile = nullptr;
    bool m_read = false;
};

} // namespace e2e
