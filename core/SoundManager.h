#pragma once
// The one place the game plays sound: effects through the engine's effects player, the one music track
// through its music player. Keeps the player's two switches in the key-value store, maps the sound ids that
// skills and roles name ("sound_0001" ...) to file lists of which one is picked at random each time, and
// offers the numbered interface sounds (0 is the button press every screen plays). Files lie under "sound/".
//
// Made on first use, never destroyed (tests may reset it). Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "process/ProcessOwned.h"

class SoundManager {
public:
    static SoundManager* sharedManager();
    // Tests: forget the instance, as in a new process (switches are read again from the store).
    static void resetForTests();

    // Every "play" gives the effect's audio id, or 0 when effects are off or nothing was played.
    unsigned int playEventEffect(const std::string& id);
    std::string getEventEffectSoundFileName(const std::string& id) const;
    unsigned int playEventEffectWithFileName(const std::string& file);
    // The numbered interface sounds 0..35; other numbers play nothing.
    void play(int number);
    void play(const std::string& file);
    void play(const std::vector<std::string>& files);
    // The path as given, without "sound/".
    unsigned int playSound(const std::string& path);
    // Kind 0 attack, 1 hit, 2 start; pick 0 or 1, or negative for either.
    void playRandom(int kind, int pick);
    unsigned int playEffectAtIndex(int index);
    void playTableChairSound();
    void playVaseSound();
    void playBlowPaintingSound();
    void playVSSound();
    void stopSound(unsigned int id);

    void playBGM(float volume);
    void pauseBGM();
    void resumeBGM();
    void setBGMVolume(float volume);
    void stopBGM();

    void setEffectEnable(bool on);
    bool getEffectEnable() const { return m_effectEnabled; }
    void setBGMEnable(bool on);
    bool getBGMEnable() const { return m_bgmEnabled; }

    static constexpr const char* kEffectKey = "__GameSoundEffect__";
    static constexpr const char* kMusicKey = "__GameBackgroundMusic__";
    static constexpr const char* kMusicFile = "sound/bgm1.wav";
    static constexpr int kNumberedSoundCount = 36;

private:
    SoundManager();
    void initSoundConfig();
    unsigned int playFile(const std::string& path);
    const std::string* pick(const std::vector<std::string>& files) const;
    void playFamily(const char* stem, int count, const char* extension);

    static engine::ProcessOwned<SoundManager> _sm_;

    bool m_effectEnabled = true;
    bool m_bgmEnabled = true;
    std::vector<std::vector<std::string>> m_indexedEffects; // nothing fills it
    std::map<std::string, std::vector<std::string>> m_eventSounds;
};
