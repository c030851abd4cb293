#pragma once
// The window's speakers: the game's sounds mixed and played through SDL's audio device, at the volumes the
// game sets (an effect's gain, the music's volume), as the audio engine's output. The engine keeps recording
// every call either way.
//
// A sound file is read once, through FileUtils, and kept decoded for the run. Files are read as WAV (RIFF,
// PCM or float, any rate and channel count SDL reads) whatever their extension; a file that is not one
// stays silent, as a player that cannot open it. The mix runs on SDL's audio thread; the main thread
// changes what plays under the device's lock. Pitch is not applied (the game plays everything at 1).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioOutput.h"

class Speakers : public engine::AudioOutput {
public:
    Speakers() = default;
    ~Speakers() override;
    Speakers(const Speakers&) = delete;
    Speakers& operator=(const Speakers&) = delete;

    // Opens SDL's audio device (SDL_AUDIODRIVER chooses the driver, e.g. "disk" or "dummy"); false with a
    // message when there is none, and the game then plays silent.
    bool open(std::string& error);
    const std::string& driver() const { return m_driver; }
    // The app in the background is silent; it sounds again as it comes back.
    void setPaused(bool paused);

    void playEffect(unsigned int id, const std::string& file, bool loop, float gain, float pan) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void playMusic(const std::string& file, bool loop, float volume) override;
    void setMusicVolume(float volume) override;
    void stopMusic() override;

    // The files that started sounding, in order (effects and music); the first kKeptNames of them by name.
    static constexpr std::size_t kKeptNames = 20;
    long started() const { return m_started; }
    const std::vector<std::string>& startedNames() const { return m_startedNames; }

private:
    struct Sound {
        std::vector<float> frames; // interleaved stereo at the device's rate
    };
    struct Voice {
        unsigned int id = 0; // 0: the music
        const Sound* sound = nullptr;
        std::size_t at = 0; // next frame
        bool loop = false;
        float left = 1.f, right = 1.f;
        bool done = false;
    };
    static constexpr std::size_t kMaxVoices = 32;

    const Sound* load(const std::string& file);
    void start(Voice voice, const std::string& file);
    static void callback(void* self, std::uint8_t* stream, int bytes);
    void mix(float* out, int frames);

    std::uint32_t m_device = 0;
    int m_rate = 48000;
    std::string m_driver;
    std::map<std::string, std::unique_ptr<Sound>> m_sounds; // null: the file is not a sound SDL reads
    std::vector<Voice> m_voices;                            // under the device's lock
    long m_started = 0;
    std::vector<std::string> m_startedNames;
};
