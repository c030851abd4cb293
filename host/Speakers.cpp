/*
 * Mixes the game's music and effects into one float stereo stream for SDL's audio device. The play
 * methods build a Voice and pass it to start(), which finds the decoded sound and adds the voice
 * to m_voices. SDL's audio thread calls mix() on that same list, so the main thread changes it
 * only under a DeviceLock. Id 0 marks the music, other ids the effects.
 */
#include "Speakers.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/FileUtils.h"

namespace {

// Locks the device for the main thread's changes to what plays.
class DeviceLock {
public:
    // SDL holds this same lock while it runs the callback, so mix() never sees a half-made change.
    // Device 0 means none is open, and then nothing is locked.
    explicit DeviceLock(SDL_AudioDeviceID device) : m_device(device) {
        if (m_device) SDL_LockAudioDevice(m_device);
    }
    ~DeviceLock() {
        if (m_device) SDL_UnlockAudioDevice(m_device);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID m_device;
};

} // namespace

Speakers::~Speakers() {
    // Closing the device ends the callbacks before the voices and sounds they read are destroyed.
    if (m_device) SDL_CloseAudioDevice(m_device);
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Speakers::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = m_rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024; // about 21 ms a buffer
    want.callback = &Speakers::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to whatever the device takes: the mix is always float stereo at m_rate.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_device) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Reserved before the callback starts, so adding voices later need not allocate while the
    // audio thread waits.
    m_voices.reserve(kMaxVoices);
    if (const char* name = SDL_GetCurrentAudioDriver()) m_driver = name;
    // SDL opens a device paused; this starts the callbacks.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void Speakers::setPaused(bool paused) {
    if (m_device) SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

// Decodes a file once to the mix's format and keeps it. The empty slot is made before reading, so
// a file that fails is remembered as null and not tried again. Voices hold the returned pointer,
// which stays valid as m_sounds grows because the Sound itself is on the heap.
const Speakers::Sound* Speakers::load(const std::string& file) {
    if (auto it = m_sounds.find(file); it != m_sounds.end()) return it->second.get();
    std::unique_ptr<Sound>& slot = m_sounds[file];
    const std::vector<std::uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(file);
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, m_rate) < 0) {
        SDL_FreeWAV(data);
        return nullptr;
    }
    // The conversion works in place and may need more room than the source; len_mult is SDL's
    // factor for the largest size on the way.
    std::vector<std::uint8_t> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    const std::size_t converted = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    auto sound = std::make_unique<Sound>();
    sound->frames.resize(converted / sizeof(float));
    std::memcpy(sound->frames.data(), work.data(), sound->frames.size() * sizeof(float));
    // Less than one stereo frame is refused: mix() would read past the end of an empty sound when
    // looping it.
    if (sound->frames.size() < 2) return nullptr;
    slot = std::move(sound);
    return slot.get();
}

void Speakers::start(Voice voice, const std::string& file) {
    if (!m_device) return;
    // Loaded before the lock is taken, so reading and decoding don't hold up the audio thread.
    voice.sound = load(file);
    if (!voice.sound) return;
    ++m_started;
    if (m_startedNames.size() < kKeptNames) m_startedNames.push_back(file);
    DeviceLock lock(m_device);
    // Finished voices are removed here, as mix() only marks them. A new music voice also replaces
    // the old one.
    std::erase_if(m_voices, [&](const Voice& v) { return v.done || (voice.id == 0 && v.id == 0); });
    // A phone's mixer has so many voices too: the oldest effect gives way.
    if (m_voices.size() >= kMaxVoices) {
        // New voices go to the end, so the first effect found is the oldest; the music is passed
        // over.
        auto oldest =
            std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.id != 0; });
        if (oldest != m_voices.end()) m_voices.erase(oldest);
    }
    m_voices.push_back(voice);
}

void Speakers::playEffect(unsigned int id, const std::string& file, bool loop, float gain, float pan) {
    // Pan -1 (left) … 1 (right): the far side fades out, the centre keeps both sides whole.
    const float p = std::clamp(pan, -1.f, 1.f);
    Voice voice;
    voice.id = id;
    voice.loop = loop;
    // With gain 0.8 and pan 0.5, the left side gets 0.4 and the right keeps 0.8.
    voice.left = gain * (p > 0 ? 1.f - p : 1.f);
    voice.right = gain * (p < 0 ? 1.f + p : 1.f);
    start(voice, file);
}

void Speakers::stopEffect(unsigned int id) {
    DeviceLock lock(m_device);
    std::erase_if(m_voices, [id](const Voice& v) { return v.id == id; });
}

void Speakers::stopAllEffects() {
    DeviceLock lock(m_device);
    std::erase_if(m_voices, [](const Voice& v) { return v.id != 0; });
}

void Speakers::playMusic(const std::string& file, bool loop, float volume) {
    stopMusic();
    Voice voice;
    voice.id = 0;
    voice.loop = loop;
    voice.left = voice.right = volume;
    start(voice, file);
}

void Speakers::setMusicVolume(float volume) {
    DeviceLock lock(m_device);
    for (Voice& v : m_voices)
        if (v.id == 0) v.left = v.right = volume;
}

void Speakers::stopMusic() {
    DeviceLock lock(m_device);
    std::erase_if(m_voices, [](const Voice& v) { return v.id == 0; });
}

void Speakers::callback(void* self, std::uint8_t* stream, int bytes) {
    // A stereo frame is two floats, 8 bytes, so 8192 bytes are 1024 frames.
    static_cast<Speakers*>(self)->mix(reinterpret_cast<float*>(stream),
                                      bytes / static_cast<int>(2 * sizeof(float)));
}

// Runs on the audio thread and adds every live voice to a silent buffer. Each voice keeps its
// place in at, counted in stereo frames, so it continues in the next buffer.
void Speakers::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.f);
    for (Voice& v : m_voices) {
        if (v.done) continue;
        const std::vector<float>& s = v.sound->frames;
        const std::size_t count = s.size() / 2;
        for (int f = 0; f < frames; ++f) {
            // Checked before reading, so a looping sound wraps in the middle of a buffer without a
            // gap.
            if (v.at >= count) {
                if (!v.loop) {
                    v.done = true;
                    break;
                }
                v.at = 0;
            }
            out[2 * f] += s[2 * v.at] * v.left;
            out[2 * f + 1] += s[2 * v.at + 1] * v.right;
            ++v.at;
        }
    }
    // Clamped only after all voices are summed: 0.8 and 0.7 together make 1.5, which goes out as
    // 1.
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.f, 1.f);
}
