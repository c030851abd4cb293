#pragma once
// A second music channel that this platform does not have; the game's music is SoundManager's.
#include <string>

namespace GM {

class BGM {
public:
    static void play(const std::string&) {}
    static void stop() {}
    static void setVolume(float) {}
    static void pause() {}
    static void resume() {}
};

} // namespace GM
