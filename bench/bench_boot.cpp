// The whole boot: the 250 loading frames of the boot scene on the virtual clock, with all the shipped
// content (configuration documents, profile, skill books, skeletons, hub, theme textures), in a fresh
// writable directory each time (so the profile is a new user's, saved once).
//
// Cold: the skeleton cache, the texture, sprite-frame, animation, shader and bitmap-font caches and the
// game's configuration are all dropped before each boot, as a first launch finds them. Warm: the process's
// caches stay from the boot before (the game's singletons are still new each time), as a second boot in the
// same process finds them. Each repetition is one boot; its slowest frame is reported with it, so the medians
// are those of single boots, with the slowest frame's processor time beside its wall time. Target: no loading
// frame over 4 ms on this machine.
//
// QUORLIND_BENCH_FRAMES=<ms> prints, for every boot, each frame slower than that (in wall or processor time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "BenchProcess.h"
#include "app/LoadingScene.h"
#include "engine/AnimationCache.h"
#include "engine/BMFontConfiguration.h"
#include "engine/FileUtils.h"
#include "engine/GLProgramCache.h"
#include "engine/GLProgramStateCache.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "skeleton/SkeletonCache.h"
#include "support/GameHarness.h"

namespace {

using bench_support::dropProcessCaches;
using bench_support::threadCpuMs;

void runBoot(benchmark::State& state, bool cold) {
    static const double reportOver = [] {
        const char* v = std::getenv("QUORLIND_BENCH_FRAMES");
        return v ? std::atof(v) : 0.0;
    }();
    if (!cold) { // one boot to fill the caches
        support::GameHarness game;
        engine::FileUtils::getInstance()->addSearchPath("res");
        engine::FileUtils::getInstance()->addSearchPath("res/towerGameScene");
        game.runScene(LoadingScene::createScene());
        for (int frame = 1; frame <= LoadingScene::kLoadingFrames + 1; ++frame)
            game.step();
    }
    double slowest = 0, slowestCpu = 0;
    int slowestFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) dropProcessCaches();
        auto game = std::make_unique<support::GameHarness>();
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath("res");
        files->addSearchPath("res/towerGameScene");
        game->runScene(LoadingScene::createScene());
        state.ResumeTiming();

        for (int frame = 1; frame <= LoadingScene::kLoadingFrames + 1; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuMs();
            game->step();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const double cpu = threadCpuMs() - cpuStart;
            slowestCpu = std::max(slowestCpu, cpu);
            if (ms > slowest) {
                slowest = ms;
                slowestFrame = frame;
            }
            if (reportOver > 0 && (ms > reportOver || cpu > reportOver))
                std::fprintf(stderr, "%s frame %d: %.2f ms, %.2f ms processor\n", cold ? "cold" : "warm",
                             frame, ms, cpu);
        }

        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["slowestFrameMs"] = slowest;
    state.counters["slowestFrame"] = slowestFrame;
    state.counters["slowestFrameCpuMs"] = slowestCpu;
}

void BM_BootCold(benchmark::State& state) {
    runBoot(state, true);
}
void BM_BootWarm(benchmark::State& state) {
    runBoot(state, false);
}

} // namespace

BENCHMARK(BM_BootCold)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BootWarm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
