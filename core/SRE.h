#pragma once
// The app's run time, and a screen recorder that nothing on this platform starts (so it never records).
#include <cstdint>
#include <functional>
#include <string>

namespace GM {

class SRE {
public:
    static void resetAppRunTime();
    static int64_t getAppRunBase();
    static int64_t getAppRunDuration();

    static bool getIsRecording();
    static void startRecord(const std::string& name);
    static void cancelRecording();
    static void stopRecord(std::function<void(bool)> callback);
    static void respondCallback(bool ok);
    static bool hasVideoFile() { return false; }
    static void removeCacheVideo() {}
    static void pauseRecord() {}
    static void resumeRecord() {}

    static void resetForTests();
};

} // namespace GM
