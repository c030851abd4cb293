#pragma once
// While one is alive, the battle levels' reward tables share their records: table elements of the same item
// and chance get the same record, each list still holding its own reference. A reward record is never changed
// once built and the item table does not change while the cache lives, so the shared record equals the one
// each table would build. The profile keeps one alive while it builds its hundreds of levels at boot, whose
// tables name a handful of items some four hundred times.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/RefPtr.h"

class GameItemInfo;

class RewardRecordCache {
public:
    RewardRecordCache();
    ~RewardRecordCache();
    RewardRecordCache(const RewardRecordCache&) = delete;
    RewardRecordCache& operator=(const RewardRecordCache&) = delete;

    // The innermost cache alive now, or null.
    static RewardRecordCache* current();

    // A record of the item with that chance, filled from the item table on first use.
    engine::RefPtr<GameItemInfo> retainedRecord(const std::string& itemId, float prob);

private:
    RewardRecordCache* m_outer;
    // The chance by its bits: an exact match.
    std::map<std::pair<std::string, uint32_t>, engine::RefPtr<GameItemInfo>> m_records;
};
