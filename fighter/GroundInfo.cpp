/*
 * Numbers new grounds through an atomic counter, so concurrent constructions get different ids.
 */
#include "fighter/GroundInfo.h"

#include <atomic>

namespace {
std::atomic<int> g_groundCounter{0};
}

GroundInfo::GroundInfo()
    : groundId("autoGroundId" + std::to_string(g_groundCounter++)), rect(0.f, 0.f, -1.f, -1.f) {}
