#pragma once
// One call made on the audio engine, as the recording backend keeps it.
#include <cstdint>
#include <string>

namespace engine {

struct AudioEvent {
    enum class Action { PlayEffect, StopEffect, StopAllEffects, PlayMusic, SetMusicVolume, StopMusic };

    Action action = Action::PlayEffect;
    std::string file;     // the name as passed (effects, music); for StopEffect the effect's file, if known
    bool loop = false;    // PlayEffect, PlayMusic
    float volume = 1.f;   // gain of an effect; music volume for PlayMusic and SetMusicVolume
    float pitch = 1.f;    // PlayEffect
    float pan = 0.f;      // PlayEffect
    unsigned int id = 0;  // PlayEffect: the id handed out; StopEffect: the id asked for
    bool missing = false; // the file was not found among the resources (nothing would sound)
    bool releaseData = false;    // StopMusic
    std::int64_t timeMillis = 0; // engine::Clock::currentMillis() at the call

    static const char* actionName(Action action);
};

} // namespace engine
