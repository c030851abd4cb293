#pragma once
// The game's shuffles: Fisher–Yates drawing from the platform's one random source, so a seeded run always sees
// the same order.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/Random.h"

namespace GM {

template <class T> void shuffleWithRandom(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i)
        std::swap(v[i - 1], v[engine::Random::arc4random() % i]);
}

} // namespace GM
