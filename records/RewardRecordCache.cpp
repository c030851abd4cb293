#include "records/RewardRecordCache.h"

#include <cstring>

#include "process/ProcessResets.h"
#include "records/GameItemInfo.h"

namespace {

RewardRecordCache* gCurrent = nullptr; // main thread only

} // namespace

RewardRecordCache::RewardRecordCache() : m_outer(gCurrent) {
    // A cache left open by an interrupted boot must not serve the next game.
    engine::ProcessResets::add("reward-record cache", [] { gCurrent = nullptr; });
    gCurrent = this;
}

RewardRecordCache::~RewardRecordCache() {
    gCurrent = m_outer;
}

RewardRecordCache* RewardRecordCache::current() {
    return gCurrent;
}

engine::RefPtr<GameItemInfo> RewardRecordCache::retainedRecord(const std::string& itemId, float prob) {
    uint32_t bits = 0;
    std::memcpy(&bits, &prob, sizeof bits);
    engine::RefPtr<GameItemInfo>& record = m_records[{itemId, bits}];
    if (!record) {
        record = engine::makeRef<GameItemInfo>();
        record->initWithConstId(itemId);
        record->prob = prob;
    }
    return record;
}
