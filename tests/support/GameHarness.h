#pragma once
// Runs the game's own code headless for tests: the engine harness (virtual clock, fresh director, frames of
// 1/60 s), the build tree's enciphered content as the resource root, a fresh temporary writable directory
// with an empty key-value store, the settings of host/settings.json (so the file key matches the content
// build), the Java-layer stand-in fresh with a 16:9 device, the native entries' main-thread poster, the
// recording audio backend emptied, and every game singleton forgotten, as in a new process.
#include <memory>
#include <string>

#include "bridge/Settings.h"
#include "support/EngineHarness.h"
#include "support/TempDir.h"

namespace support {

struct GamePaths {
    std::string resourceRoot; // the build tree's res/
    std::string settingsFile; // host/settings.json
};

#if defined(QUORLIND_BINARY_DIR) && defined(QUORLIND_SOURCE_DIR)
inline GamePaths defaultGamePaths() {
    return {QUORLIND_BINARY_DIR "/res", QUORLIND_SOURCE_DIR "/host/settings.json"};
}
#endif

class GameHarness : public EngineHarness {
public:
#if defined(QUORLIND_BINARY_DIR) && defined(QUORLIND_SOURCE_DIR)
    GameHarness() : GameHarness(defaultGamePaths()) {}
#endif
    explicit GameHarness(const GamePaths& paths);
    ~GameHarness();

    const std::string& writableDir() const {
        return m_writable;
    } // ends with '/'
    const std::string& resourceRoot() const {
        return m_paths.resourceRoot;
    }

    // Writes `text` as a plain file at the writable directory's `name` (folders made as needed).
    void writeWritable(const std::string& name, const std::string& text) const;
    // Writes `text` enciphered with the file key at `path`.
    static void writeEnciphered(const std::string& path, const std::string& text);

    // A later run of the same install: the game's singletons and the Java layer's record are forgotten (the
    // device answers as before), the key-value store is read back from its file and the search paths are
    // cleared; the writable directory stays.
    void simulateRestart();

private:
    void resetGameState();
    void answerAsTheDevice();

    GamePaths m_paths;
    TempDir m_dir{"quorlind-game"};
    std::string m_writable;
};

} // namespace support
