#pragma once
// The one random source of the process. The game's rolls ("rand", "random" and the 32-bit call) all draw from
// it. It is seeded from entropy unless a test seeds it or scripts the next values; the game never seeds it.
#include <cstdint>
#include <vector>

namespace engine {

class Random {
public:
    static constexpr int32_t kRandMax = 0x7fffffff; // rand() and random() answer 0 … 2^31 − 1

    static int32_t rand();
    static int32_t random();
    static uint32_t arc4random();
    // Uniform in [0, 1).
    static double uniform();

    static void seed(uint64_t seed);
    // The next calls answer these raw 32-bit values, in order (rand/random take the low 31 bits); after them
    // the seeded sequence continues.
    static void script(const std::vector<uint32_t>& values);
    static void reseedFromEntropy();
};

} // namespace engine
