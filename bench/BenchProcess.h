#pragma once
// What the cold-start benchmarks share: this thread's processor time and a process with no caches warm.

#include <ctime>

#include "engine/AnimationCache.h"
#include "engine/BMFontConfiguration.h"
#include "engine/GLProgramCache.h"
#include "engine/GLProgramStateCache.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "skeleton/SkeletonCache.h"

namespace bench_support {

// This thread's processor time: what a frame costs the game, whatever else the machine runs at the time (the
// wall time of a frame also holds the moments another process had the core).
inline double threadCpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The caches a cold process starts without, emptied so a run measures what a first start costs.
inline void dropProcessCaches() {
    skeleton::SkeletonCache::getInstance().clear();
    engine::TextureCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::AnimationCache::destroyInstance();
    engine::GLProgramStateCache::destroyInstance();
    engine::GLProgramCache::destroyInstance();
    engine::BMFontConfiguration::purgeCache();
}

} // namespace bench_support
