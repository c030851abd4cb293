// One skeleton update of the stick fighter (advance, events, pose, world transforms) while a 0.2 s mix from a
// looping run into an attack is in progress. Target: under 5 µs per update, no allocation.
// And the read of the stick fighter's data (skeleton and atlas texts into a SkeletonData), as a first launch
// does it once per file pair. Target: under 2 ms.
#include <benchmark/benchmark.h>

// The counting operator new below is malloc-based and its delete frees: GCC cannot see that they pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "engine/AutoreleasePool.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonNode.h"

namespace {

std::atomic<long> g_allocations{0};

std::string readSkeletonFile(const std::string& name) {
    std::ifstream in(std::string(QUORLIND_SOURCE_DIR) + "/res/skeleton/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

constexpr float kFrame = 1.f / 60.f;
constexpr int kUpdatesPerMix = 10; // 10 frames = 0.167 s, inside the 0.2 s mix

void BM_SkeletonUpdateWithMix(benchmark::State& state) {
    auto* node =
        skeleton::SkeletonNode::createWithFile("totalAnimSL.json", "common_tex.atlas", 1.f, readSkeletonFile);
    if (!node) {
        state.SkipWithError("stick fighter skeleton does not load");
        return;
    }
    node->retain();
    node->setDefaultMix(0.2f);
    node->setFlipX(true);
    long allocations = 0;
    long updates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        node->setAnimation(0, "run", true);
        node->update(0.3f);
        node->setAnimation(0, "skill_0030", false);
        engine::AutoreleasePool::getInstance().clear();
        const long before = g_allocations.load(std::memory_order_relaxed);
        state.ResumeTiming();
        for (int i = 0; i < kUpdatesPerMix; ++i)
            node->update(kFrame);
        benchmark::DoNotOptimize(node->findBone("righthand")->getWorldX());
        state.PauseTiming();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        updates += kUpdatesPerMix;
        state.ResumeTiming();
    }
    state.counters["updates"] = benchmark::Counter(static_cast<double>(updates));
    state.counters["time_per_update"] = benchmark::Counter(
        static_cast<double>(updates), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
    state.counters["allocs_per_update"] =
        benchmark::Counter(updates ? double(allocations) / double(updates) : 0.0);
    node->release();
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_SkeletonUpdateWithMix)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SkeletonParse(benchmark::State& state) {
    const std::string skeletonText = readSkeletonFile("totalAnimSL.json");
    const std::string atlasText = readSkeletonFile("common_tex.atlas");
    for (auto _ : state) {
        auto data = skeleton::SkeletonData::parse(skeletonText, atlasText);
        if (!data) {
            state.SkipWithError("stick fighter skeleton does not parse");
            return;
        }
        benchmark::DoNotOptimize(data->getAnimations().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(skeletonText.size() + atlasText.size()));
}
BENCHMARK(BM_SkeletonParse)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// Counts every allocation of the process, so the report can show that an update makes none.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

BENCHMARK_MAIN();
