/*
 * Formats a message on the caller's stack, or in a string when it is long, then hands it to the
 * installed sink or to stderr. One mutex guards both the output and the replacement of the sink.
 */
#include "engine/AndroidLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// Never destroyed: code running while static objects are torn down at exit may still log.
std::mutex& logMutex() {
    static std::mutex* m = new std::mutex();
    return *m;
}

AndroidLogSink& logSink() {
    static AndroidLogSink* sink = new AndroidLogSink();
    return *sink;
}

} // namespace

int androidLog(int priority, const char* tag, const char* fmt, ...) {
    if (!fmt) return 0;
    char small[512];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    if (n < 0) return 0;

    std::string text;
    // n leaves out the terminator, so 511 characters still fit in the buffer and 512 take the
    // second pass.
    if (static_cast<size_t>(n) < sizeof small) {
        text.assign(small, static_cast<size_t>(n));
    } else {
        text.resize(static_cast<size_t>(n));
        // The first vsnprintf used up args, so the list has to be started again.
        va_start(args, fmt);
        std::vsnprintf(text.data(), text.size() + 1, fmt, args);
        va_end(args);
    }
    std::string tagText = tag ? tag : "";

    // Taken only after formatting, so threads wait for each other's output but not for the
    // formatting.
    std::lock_guard lock(logMutex());
    if (const AndroidLogSink& sink = logSink()) {
        sink(priority, tagText, text);
    } else {
        std::string line;
        line.reserve(tagText.size() + text.size() + 3);
        line.append(tagText).append(": ").append(text).push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
    return n;
}

void setAndroidLogSink(AndroidLogSink sink) {
    std::lock_guard lock(logMutex());
    logSink() = std::move(sink);
}

} // namespace engine
