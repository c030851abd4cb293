#pragma once
// The few lookups and rolls every part of the fighter's action code shares: the profile, the level being
// fought, and the random draws, all through the platform's one random source.
#include <cstdint>
#include <string>

#include "core/GameManager.h"
#include "engine/Random.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"

namespace fighter_rules {

inline bool levelModeIs(const char* mode) {
    BattleLevelInfo* level = currentBattleLevel();
    return level && level->battleMode == mode;
}

// The early floors of the first tower, where the game goes easy on stamina: a "normal" level while the
// player's highest floor of scene 0 is below 4.
inline bool isEasyNormalFloor() {
    PlayerInfo* p = GM::profile();
    return levelModeIs("normal") && p && p->getFloorForScene(0) < 4;
}

// A random number modulo n (0 for an empty range, so a roll over nothing never divides by zero).
inline int randomIndex(int n) {
    return n > 0 ? static_cast<int>(engine::Random::rand() % n) : 0;
}

// A roll 0..99.
inline int percentRoll() {
    return randomIndex(100);
}

// rand() × 2^-31: uniform in [0, 1).
inline double unitRoll() {
    return static_cast<double>(engine::Random::rand()) / 2147483648.0;
}

} // namespace fighter_rules
