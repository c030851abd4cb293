#include "process/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace engine {

namespace {
// Taken while the process starts, before any worker exists.
const std::thread::id g_mainThread = std::this_thread::get_id();
} // namespace

void assertionFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

bool isMainThread() {
    return std::this_thread::get_id() == g_mainThread;
}

} // namespace engine
