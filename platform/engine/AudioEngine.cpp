/*
 * Turns each audio call into a record entry, updates the engine's own view of what is sounding,
 * and then forwards the call to the output if one is set. Effects are tracked by id until they are
 * stopped, while music is a single file name with a playing flag. A missing file is recorded but
 * never played.
 */
#include "engine/AudioEngine.h"

#include <algorithm>
#include <memory>

#include "engine/AudioOutput.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "process/ProcessResets.h"

namespace engine {

namespace {
std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}
} // namespace

// The music names follow the engine's method names rather than the enumerators: PlayMusic gives
// "playBackgroundMusic".
const char* AudioEvent::actionName(Action action) {
    switch (action) {
    case Action::PlayEffect:
        return "playEffect";
    case Action::StopEffect:
        return "stopEffect";
    case Action::StopAllEffects:
        return "stopAllEffects";
    case Action::PlayMusic:
        return "playBackgroundMusic";
    case Action::SetMusicVolume:
        return "setBackgroundMusicVolume";
    case Action::StopMusic:
        return "stopBackgroundMusic";
    }
    return "";
}

AudioEngine* AudioEngine::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new AudioEngine());
        // Runs for each newly built engine, so one created after destroyInstance() registers
        // again.
        ProcessResets::add("audio engine", &AudioEngine::destroyInstance);
    }
    return slot.get();
}

void AudioEngine::destroyInstance() {
    instanceSlot().reset();
}

bool AudioEngine::fileExists(const std::string& file) {
    return !file.empty() && FileUtils::getInstance()->isFileExist(file);
}

AudioEvent& AudioEngine::record(AudioEvent::Action action) {
    // The returned reference points into the vector and holds only until the next record() or
    // clearRecord(), so callers fill in the entry at once.
    AudioEvent& e = m_record.emplace_back();
    e.action = action;
    e.timeMillis = Clock::currentMillis();
    return e;
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const unsigned int id = m_nextId++;
    if (m_nextId == 0) m_nextId = 1; // after four billion effects: 0 stays "no effect"
    AudioEvent& e = record(AudioEvent::Action::PlayEffect);
    e.file = file;
    e.loop = loop;
    e.pitch = pitch;
    e.pan = pan;
    // The record keeps the gain as passed, while the output gets it clamped: 1.5 is recorded as
    // 1.5 and played at 1.
    e.volume = gain;
    e.id = id;
    e.missing = !fileExists(file);
    if (!e.missing) {
        m_effects[id] = file;
        if (m_output) m_output->playEffect(id, file, loop, std::clamp(gain, 0.f, 1.f), pan);
    }
    return id;
}

void AudioEngine::stopEffect(unsigned int id) {
    AudioEvent& e = record(AudioEvent::Action::StopEffect);
    e.id = id;
    if (auto it = m_effects.find(id); it != m_effects.end()) {
        // The name must be copied before the erase invalidates the iterator. For an unknown id the
        // entry's file stays empty and the output is not called.
        e.file = it->second;
        m_effects.erase(it);
        if (m_output) m_output->stopEffect(id);
    }
}

void AudioEngine::stopAllEffects() {
    record(AudioEvent::Action::StopAllEffects);
    m_effects.clear();
    if (m_output) m_output->stopAllEffects();
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    AudioEvent& e = record(AudioEvent::Action::PlayMusic);
    e.file = file;
    e.loop = loop;
    e.volume = m_musicVolume;
    e.missing = !fileExists(file);
    // Stored even when the file is missing, so getBackgroundMusicFile() can name a track that
    // isn't playing.
    m_musicFile = file;
    m_musicPlaying = !e.missing;
    if (m_output) {
        if (m_musicPlaying)
            m_output->playMusic(file, loop, m_musicVolume);
        else
            m_output->stopMusic(); // a track that cannot be found replaces the last one with silence
    }
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped before recording, so 1.7 is stored, recorded and forwarded as 1. The value also
    // applies to tracks started later.
    m_musicVolume = std::clamp(volume, 0.f, 1.f);
    AudioEvent& e = record(AudioEvent::Action::SetMusicVolume);
    e.volume = m_musicVolume;
    e.file = m_musicPlaying ? m_musicFile : std::string();
    if (m_output) m_output->setMusicVolume(m_musicVolume);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    AudioEvent& e = record(AudioEvent::Action::StopMusic);
    // Copied before releaseData can clear the name. Without releaseData the name is kept, and a
    // second stop records it again.
    e.file = m_musicFile;
    e.releaseData = releaseData;
    m_musicPlaying = false;
    if (releaseData) m_musicFile.clear();
    if (m_output) m_output->stopMusic();
}

std::size_t AudioEngine::countOf(AudioEvent::Action action) const {
    // Scans the whole record, so calls made before the last clearRecord() are not counted.
    return static_cast<std::size_t>(std::count_if(
        m_record.begin(), m_record.end(), [action](const AudioEvent& e) { return e.action == action; }));
}

} // namespace engine
