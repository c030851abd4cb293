#pragma once
// Sound effects and the one background-music track. There is no sound device on the machines the game runs
// headless on, so the backend records: every call is kept (what, which file, loop, volume, id, and when on
// engine::Clock) for tests and the host's summary. A file that cannot be found is silent, like a real player
// that fails to open it: the call is still recorded, flagged missing, and an effect still gets an id.
// An output (AudioOutput.h), when one is set, hears every call whose file exists.
//
// Main thread only.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/AudioEvent.h"

namespace engine {

class AudioOutput;

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Back to a fresh engine: nothing playing, ids from 1 again, empty record.
    static void destroyInstance();

    // Ids start at 1 and are never reused in a run; 0 is never an effect id.
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                            float gain = 1.f);
    // An unknown or already stopped id is recorded and otherwise ignored.
    void stopEffect(unsigned int id);
    void stopAllEffects();
    // Looping effects still sounding (an effect played once counts as sounding until stopped: the recorder
    // has no length for it).
    std::size_t playingEffectCount() const { return m_effects.size(); }

    void playBackgroundMusic(const std::string& file, bool loop = false);
    // 0 … 1, clamped.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void stopBackgroundMusic(bool releaseData = false);
    bool isBackgroundMusicPlaying() const { return m_musicPlaying; }
    const std::string& getBackgroundMusicFile() const { return m_musicFile; }

    // The record, oldest first.
    const std::vector<AudioEvent>& getRecord() const { return m_record; }
    std::size_t countOf(AudioEvent::Action action) const;
    void clearRecord() { m_record.clear(); }

    // Not owned; null (the default) only records. The output must outlive its use or be unset first.
    void setOutput(AudioOutput* output) { m_output = output; }
    AudioOutput* getOutput() const { return m_output; }

private:
    AudioEngine() = default;
    AudioEvent& record(AudioEvent::Action action);
    static bool fileExists(const std::string& file);

    unsigned int m_nextId = 1;
    std::map<unsigned int, std::string> m_effects; // sounding effects by id
    std::string m_musicFile;
    bool m_musicPlaying = false;
    float m_musicVolume = 1.f;
    std::vector<AudioEvent> m_record;
    AudioOutput* m_output = nullptr;
};

} // namespace engine
