// The boot's configuration loading: every configuration document read from the enciphered content build,
// deciphered and parsed, as the boot asks for type numbers 0 to 18. Each round starts from a fresh
// configuration manager, so nothing is cached between rounds. Target: well under one frame's worth of the
// boot (20 ms for the whole set).
#include <benchmark/benchmark.h>

#include "core/GameManager.h"
#include "engine/FileUtils.h"
#include "support/GameHarness.h"

namespace {

void BM_LoadAllConfigDocuments(benchmark::State& state) {
    support::GameHarness game;
    auto* files = engine::FileUtils::getInstance();
    files->addSearchPath("res");
    files->addSearchPath("res/towerGameScene");
    GM::GameManager::sharedManager(); // the edition query is not part of the loading
    std::size_t skills = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GM::GameManager::destroyManager();
        GM::GameManager* man = GM::GameManager::sharedManager();
        state.ResumeTiming();
        for (int type = 0; type <= 18; ++type)
            man->loadConstData(type);
        skills = man->getSkillConfigDoc().size();
        benchmark::DoNotOptimize(skills);
    }
    state.counters["skills"] = static_cast<double>(skills);
}

} // namespace

BENCHMARK(BM_LoadAllConfigDocuments)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
