#pragma once
// The game as the boot leaves it, made once per fuzzing process: the targets that read into the game's
// records need its configuration documents and a profile.
#include "core/GameManager.h"
#include "records/PlayerInfo.h"
#include "support/GameBoot.h"
#include "support/GameHarness.h"

namespace fuzz {

inline PlayerInfo* bootedProfile() {
    // Kept for the whole run, as the game keeps its managers.
    static support::GameHarness* game = new support::GameHarness();
    static PlayerInfo* profile = support::bootProfile();
    (void)game;
    return profile;
}

} // namespace fuzz
