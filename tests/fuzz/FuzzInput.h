#pragma once
// What every fuzz target shares: the entry point libFuzzer calls (and the corpus replay's main calls), and
// the split of one input into the parts a reader takes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input up to its first NUL byte and the rest after it (empty when there is none): how a corpus file
// holds two documents read together.
inline std::pair<std::string_view, std::string_view> splitAtNul(std::string_view input) {
    const size_t nul = input.find('\0');
    if (nul == std::string_view::npos) return {input, {}};
    return {input.substr(0, nul), input.substr(nul + 1)};
}

// A broken promise of the reader under test: stops the run so the input is kept as a crash.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace fuzz
