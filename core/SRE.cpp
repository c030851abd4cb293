/*
 * Keeps one process-wide record: the run-time base in whole wall-clock seconds, and the recorder's
 * flags, name and stop callback. The run duration is the current second minus that base, so
 * resetAppRunTime must come first; until then the base is 0 and the duration is the whole clock
 * reading.
 */
#include "core/SRE.h"

#include "engine/Clock.h"
#include "process/ProcessResets.h"

namespace GM {

namespace {

struct Recorder {
    int64_t runBase = 0;
    bool recording = false;
    bool cancelled = false;
    std::string name;
    std::function<void(bool)> stopCallback;
};

Recorder& recorder() {
    static Recorder r;
    // A static initialiser runs once, so the reset is added on the first access and not again on
    // later ones.
    static const bool registered =
        (engine::ProcessResets::add("screen recorder", [] { r = Recorder{}; }), true);
    (void)registered;
    return r;
}

int64_t wallSecondsNow() {
    return static_cast<int64_t>(engine::Clock::wallSeconds());
}

} // namespace

void SRE::resetAppRunTime() {
    recorder().runBase = wallSecondsNow();
}
int64_t SRE::getAppRunBase() {
    return recorder().runBase;
}
int64_t SRE::getAppRunDuration() {
    return wallSecondsNow() - recorder().runBase;
}

bool SRE::getIsRecording() {
    return recorder().recording;
}

void SRE::startRecord(const std::string& name) {
    Recorder& r = recorder();
    r.name = name;
    r.stopCallback = nullptr;
    r.recording = true;
}

void SRE::cancelRecording() {
    Recorder& r = recorder();
    if (r.recording && !r.cancelled) {
        r.cancelled = true;
        r.stopCallback = nullptr;
    }
}

void SRE::stopRecord(std::function<void(bool)> callback) {
    Recorder& r = recorder();
    if (r.recording && !r.cancelled) {
        r.stopCallback = std::move(callback);
        // The callback stays stored after this call, so respondCallback can call it again with its
        // own result.
        if (r.stopCallback) r.stopCallback(false);
    }
}

void SRE::respondCallback(bool ok) {
    if (recorder().stopCallback) recorder().stopCallback(ok);
}

void SRE::resetForTests() {
    recorder() = Recorder{};
}

} // namespace GM
