// The frame that enters a battle level, drawn as the host draws it: the boot's 250 loading frames, the start
// into the hub, then the level entry the host's --level makes (towerLevel_001_0001) and the frames after it,
// each drawn at 2208 × 1242 by the software renderer attached to the director. The entry's own call is counted
// with the frame after it (the hub's button runs it inside that frame's touch on a phone). Each repetition
// reports the slowest of the entry's first frames, in processor time of this thread and wall time.
//
// Cold: the skeleton, texture, sprite-frame, animation, shader and bitmap-font caches are dropped before the
// boot, as a first launch finds them. Warm: the same process enters the level a second time, back from the
// hub, with what the first entry cached. Target: 8 ms of processor time on this machine.
//
// QUORLIND_BENCH_FRAMES=<ms> prints every entry frame slower than that, with the pages the system had to map
// for it (fresh memory touched for the first time costs a fault a page, which the processor time holds). Under callgrind, run with
// --instr-atstart=no: only the entry's frames are counted.
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sys/resource.h>

#include "BenchProcess.h"
#include "app/LoadingScene.h"
#include "engine/AnimationCache.h"
#include "engine/BMFontConfiguration.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLProgramCache.h"
#include "engine/GLProgramStateCache.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "hub/MainScene.h"
#include "skeleton/SkeletonCache.h"
#include "support/GameHarness.h"

int gameLevelEntry(const char* levelId);

namespace {

using bench_support::dropProcessCaches;
using bench_support::threadCpuMs;

constexpr const char* kLevel = "towerLevel_001_0001";
// The entry's frames watched: the battle is built and first drawn within them, its entrance begun.
constexpr int kEntryFrames = 30;

// Boots into the hub with the renderer drawing every frame; false when the hub never ran.
bool bootToHub(support::GameHarness& game) {
    auto* files = engine::FileUtils::getInstance();
    files->addSearchPath("res");
    files->addSearchPath("res/towerGameScene");
    engine::Renderer::attachToDirector(0, "", 1.f);
    LoadingScene* loading = LoadingScene::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(loading);
    game.runScene(scene);
    game.step(LoadingScene::kLoadingFrames + 1);
    loading->enterGame();
    return game.stepUntil([] { return MainScene::currentScene() != nullptr; }, 120) && (game.step(60), true);
}

// The page faults this thread has taken (minor ones: memory mapped on first touch).
long pageFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

struct EntryFrame {
    double cpuMs = 0;
    double wallMs = 0;
    int frame = 0;
};

// Enters the level from the hub and answers the slowest of its first frames.
EntryFrame enterLevel(support::GameHarness& game, const char* reportAs) {
    static const double reportOver = [] {
        const char* v = std::getenv("QUORLIND_BENCH_FRAMES");
        return v ? std::atof(v) : 0.0;
    }();
    EntryFrame slowest;
    CALLGRIND_START_INSTRUMENTATION;
    for (int frame = 1; frame <= kEntryFrames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        const long faultsStart = pageFaults();
        if (frame == 1 && gameLevelEntry(kLevel) != 1) {
            CALLGRIND_STOP_INSTRUMENTATION;
            return {};
        }
        game.step();
        const double cpu = threadCpuMs() - cpuStart;
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (cpu > slowest.cpuMs) slowest = {cpu, wall, frame};
        if (reportOver > 0 && cpu > reportOver)
            std::fprintf(stderr, "%s entry frame %d: %.2f ms processor, %.2f ms wall, %ld page faults\n",
                         reportAs, frame, cpu, wall, pageFaults() - faultsStart);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    return slowest;
}

void report(benchmark::State& state, const EntryFrame& slowest) {
    state.counters["slowestFrameCpuMs"] = slowest.cpuMs;
    state.counters["slowestFrameMs"] = slowest.wallMs;
    state.counters["slowestFrame"] = slowest.frame;
}

void BM_LevelEntryCold(benchmark::State& state) {
    EntryFrame slowest;
    for (auto _ : state) {
        state.PauseTiming();
        dropProcessCaches();
        auto game = std::make_unique<support::GameHarness>();
        if (!bootToHub(*game)) {
            state.SkipWithError("the hub never ran");
            break;
        }
        state.ResumeTiming();
        slowest = enterLevel(*game, "cold");
        state.PauseTiming();
        engine::Renderer::detachFromDirector();
        game.reset();
        state.ResumeTiming();
        if (slowest.frame == 0) state.SkipWithError("the level was not entered");
    }
    report(state, slowest);
}

void BM_LevelEntryWarm(benchmark::State& state) {
    EntryFrame slowest;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<support::GameHarness>();
        if (!bootToHub(*game) || enterLevel(*game, "first").frame == 0) {
            state.SkipWithError("the first entry failed");
            break;
        }
        game->step(120);
        engine::Director::getInstance()->replaceScene(MainScene::createScene());
        game->step(120);
        state.ResumeTiming();
        slowest = enterLevel(*game, "warm");
        state.PauseTiming();
        engine::Renderer::detachFromDirector();
        game.reset();
        state.ResumeTiming();
        if (slowest.frame == 0) state.SkipWithError("the level was not entered");
    }
    report(state, slowest);
}

} // namespace

BENCHMARK(BM_LevelEntryCold)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelEntryWarm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
