#pragma once
// Where the audio engine's calls go to be heard. The engine always records what the game asks for; with an
// output set (the desktop host's window sets its speakers), each call that names a file found among the
// resources is also passed on, so the sound is mixed and played. Headless runs and tests set none.
//
// Main thread only, as the engine.
#include <string>

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // `file` is the name the game passed (found through FileUtils); `id` the engine's effect id. `gain` is
    // the effect's volume, 0 … 1.
    virtual void playEffect(unsigned int id, const std::string& file, bool loop, float gain, float pan) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void stopAllEffects() = 0;
    // The one music track: a new one replaces the last; `volume` 0 … 1.
    virtual void playMusic(const std::string& file, bool loop, float volume) = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void stopMusic() = 0;
};

} // namespace engine
