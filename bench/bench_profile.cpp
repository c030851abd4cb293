// The player profile's save and restore with a full profile: ten whole books each with a full usage ring of
// 100 exchanges, every configured item owned, written through the real enciphered file store. Targets: a
// save under 2 ms, a restore (read, decipher, parse and fill the profile) under 5 ms.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "core/GameManager.h"
#include "engine/FileUtils.h"
#include "records/GameItemInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"
#include "records/SkillUsageInfo.h"
#include "support/GameHarness.h"

namespace {

PlayerInfo* bootFullProfile() {
    engine::FileUtils::getInstance()->addSearchPath("res");
    GM::GameManager* man = GM::GameManager::sharedManager();
    for (int type : {1, 2, 3, 4, 5, 6, 8, 11})
        man->loadConstData(type);
    man->initPlayerInfo(nullptr);
    PlayerInfo* p = man->getPlayerInfo();
    p->initSkillBookConstData();
    for (int step = 0; step <= 20; ++step)
        p->loadJsonDatasStep(step);
    for (int i = 1; i <= 10; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "whole_book_%04d", i);
        SkillBookInfo* book = p->addSkillBook(id, false, false);
        if (!book) continue;
        for (int k = 0; k < SkillBookInfo::kSkillUsageInfoCapacity; ++k) {
            auto* usage = new SkillUsageInfo();
            usage->selfSkillId = "skill_0201";
            usage->enemySkillId = "skill_0009";
            usage->enemyRelativePosX = 120.f + static_cast<float>(k);
            usage->resultScore = static_cast<float>(k % 7);
            book->addOneSkillUsageInfo(usage);
        }
    }
    for (const auto& [id, item] : p->totalGameItemInfoMap)
        p->addOneOwnedGameItemInfoWithId(id);
    p->saveJsonData();
    return p;
}

void BM_SaveFullProfile(benchmark::State& state) {
    support::GameHarness game;
    PlayerInfo* p = bootFullProfile();
    for (auto _ : state)
        p->saveJsonData();
    state.counters["books"] = static_cast<double>(p->skillBookInfoMap.size());
    state.counters["items"] = static_cast<double>(p->gameItemInfoMap.size());
}

void BM_RestoreFullProfile(benchmark::State& state) {
    support::GameHarness game;
    PlayerInfo* p = bootFullProfile();
    for (auto _ : state)
        p->loadPlayerCustomJsonData();
    state.counters["books"] = static_cast<double>(p->skillBookInfoMap.size());
}

} // namespace

BENCHMARK(BM_SaveFullProfile)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_RestoreFullProfile)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
