#include "process/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace engine {

namespace {
// The thread that first asks, which is the process's own start: another file's start-up code may ask
// before this file's start-up has run, so the id is taken on first use rather than in a global's
// initialiser, and pinned below during start-up, before any worker exists.
std::thread::id mainThreadId() {
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}
[[maybe_unused]] const std::thread::id g_pinnedAtStart = mainThreadId();
} // namespace

void assertionFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

bool isMainThread() {
    return std::this_thread::get_id() == mainThreadId();
}

} // namespace engine
