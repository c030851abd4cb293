// The whole boot: the 250 loading frames of the boot scene on the virtual clock, with all the shipped
// content (configuration documents, profile, skill books, skeleton caches, hub, theme textures), in a fresh
// writable directory each time (so the profile is a new user's, saved once). Reports the total and the
// slowest single frame. Target: no loading frame over 4 ms on this machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "core/LoadingScene.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "support/GameHarness.h"

namespace {

void BM_BootLoadingFrames(benchmark::State& state) {
    double slowest = 0;
    int slowestFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<support::GameHarness>();
        engine::TextureCache::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath("res");
        files->addSearchPath("res/towerGameScene");
        game->runScene(LoadingScene::createScene());
        state.ResumeTiming();

        for (int frame = 1; frame <= LoadingScene::kLoadingFrames + 1; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            game->step();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (ms > slowest) {
                slowest = ms;
                slowestFrame = frame;
            }
        }

        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["slowestFrameMs"] = slowest;
    state.counters["slowestFrame"] = slowestFrame;
}

} // namespace

BENCHMARK(BM_BootLoadingFrames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
