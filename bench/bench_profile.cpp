// The player profile's save and restore with a full profile: ten whole books each with a full usage ring of
// 100 exchanges, every configured item owned, written through the real enciphered file store. Targets: a
// save under 2 ms, a restore (read, decipher, parse and fill the profile) under 5 ms.
//
// The save in two parts besides the whole: its CPU part (the document, its text and its encipherment) is
// the same save into a folder in memory (/dev/shm), where a file sync has nothing to wait for; its sync part
// is the durable write alone (temporary file, file sync, rename, folder sync) of a text of the save's size
// into the same folder on disk as the whole save.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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
            auto usage = std::make_unique<SkillUsageInfo>();
            usage->selfSkillId = "skill_0201";
            usage->enemySkillId = "skill_0009";
            usage->enemyRelativePosX = 120.f + static_cast<float>(k);
            usage->resultScore = static_cast<float>(k % 7);
            book->addOneSkillUsageInfo(std::move(usage));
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

void BM_SaveFullProfileCpuPart(benchmark::State& state) {
    support::GameHarness game;
    PlayerInfo* p = bootFullProfile();
    std::string pattern = "/dev/shm/quorlind-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no folder in memory");
        return;
    }
    auto* files = engine::FileUtils::getInstance();
    const std::string onDisk = files->getWritablePath();
    files->setWritablePath(pattern + "/");
    for (auto _ : state)
        p->saveJsonData();
    files->setWritablePath(onDisk);
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}

void BM_SaveFullProfileSyncPart(benchmark::State& state) {
    support::GameHarness game;
    PlayerInfo* p = bootFullProfile();
    auto* files = engine::FileUtils::getInstance();
    const std::string saved = files->getStringFromFile(files->getWritablePath() + PlayerInfo::kSaveFileName);
    const std::string path = files->getWritablePath() + "durableWrite.json";
    for (auto _ : state)
        engine::FileUtils::writeStringToFile(saved, path);
    state.counters["bytes"] = static_cast<double>(saved.size());
    (void)p;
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
BENCHMARK(BM_SaveFullProfileCpuPart)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveFullProfileSyncPart)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RestoreFullProfile)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
