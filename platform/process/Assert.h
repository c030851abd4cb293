#pragma once
// Checks of the rules a caller must keep (a reference given back once too often, a weak handle used after its
// object went, a main-thread-only object touched from a worker). Active in the debug and sanitizer builds
// (no NDEBUG); the release build compiles them away without evaluating the condition.

namespace engine {

// Prints the failed check with its place and aborts.
[[noreturn]] void assertionFailed(const char* condition, const char* message, const char* file, int line);

// True on the thread that started the process (the one that runs the frame loop).
bool isMainThread();

} // namespace engine

#ifdef NDEBUG
#define QUORLIND_ASSERT(condition, message) ((void)sizeof(!(condition)))
#else
#define QUORLIND_ASSERT(condition, message)                                                                  \
    ((condition) ? (void)0 : ::engine::assertionFailed(#condition, (message), __FILE__, __LINE__))
#endif

#define QUORLIND_ASSERT_MAIN_THREAD(what)                                                                    \
    QUORLIND_ASSERT(::engine::isMainThread(), what " is main-thread only")
