/*
 * Draws of every kind go through next32(), which takes the oldest scripted value or else steps one
 * shared 64-bit Mersenne Twister, with a single mutex guarding both.
 */
#include "engine/Random.h"

#include <deque>
#include <mutex>
#include <random>

namespace engine {
namespace {

struct RandomState {
    std::mutex mutex;
    std::mt19937_64 engine{std::random_device{}()};
    std::deque<uint32_t> scripted;
};

// Built on first use, so draws made during static initialisation elsewhere find it ready.
RandomState& state() {
    static RandomState s;
    return s;
}

uint32_t next32() {
    RandomState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.scripted.empty()) {
        uint32_t v = s.scripted.front();
        s.scripted.pop_front();
        return v;
    }
    return static_cast<uint32_t>(s.engine() >> 32);
}

} // namespace

int32_t Random::rand() {
    // Clearing the top bit keeps the result non-negative: 0xffffffff gives 0x7fffffff.
    return static_cast<int32_t>(next32() & 0x7fffffffu);
}
int32_t Random::random() {
    return static_cast<int32_t>(next32() & 0x7fffffffu);
}
uint32_t Random::arc4random() {
    return next32();
}
double Random::uniform() {
    // Dividing by 2^32 keeps the largest draw below 1; a scripted 0x80000000 gives exactly 0.5.
    return static_cast<double>(next32()) / 4294967296.0;
}

void Random::seed(uint64_t seed) {
    RandomState& s = state();
    std::lock_guard lock(s.mutex);
    s.engine.seed(seed);
    // Leftover scripted values would otherwise come out before the newly seeded sequence.
    s.scripted.clear();
}

void Random::script(const std::vector<uint32_t>& values) {
    RandomState& s = state();
    std::lock_guard lock(s.mutex);
    // Appends, so a second script waits behind values not yet drawn.
    s.scripted.insert(s.scripted.end(), values.begin(), values.end());
}

void Random::reseedFromEntropy() {
    RandomState& s = state();
    std::lock_guard lock(s.mutex);
    s.engine.seed(std::random_device{}());
    s.scripted.clear();
}

} // namespace engine
