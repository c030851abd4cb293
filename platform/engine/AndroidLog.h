#pragma once

#include <functional>
#include <string>

namespace engine {

// Priorities of the phone's system log, with its numbering.
enum AndroidLogPriority : int {
    ANDROID_LOG_UNKNOWN = 0,
    ANDROID_LOG_DEFAULT = 1,
    ANDROID_LOG_VERBOSE = 2,
    ANDROID_LOG_DEBUG = 3,
    ANDROID_LOG_INFO = 4,
    ANDROID_LOG_WARN = 5,
    ANDROID_LOG_ERROR = 6,
    ANDROID_LOG_FATAL = 7,
    ANDROID_LOG_SILENT = 8,
};

// The system log stand-in: formats printf-style and writes one line "tag: text" to stderr. Safe from any
// thread; lines from different threads never interleave. Returns the number of characters of the text.
int androidLog(int priority, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// Where lines go instead of stderr (tests read them); an empty sink restores stderr. The sink is called
// under the log's lock, so it must not log itself.
using AndroidLogSink = std::function<void(int priority, const std::string& tag, const std::string& text)>;
void setAndroidLogSink(AndroidLogSink sink);

} // namespace engine
