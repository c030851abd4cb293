#pragma once
// The game as the boot leaves it, made once per fuzzing process: the targets that read into the game's
// records need its configuration documents and a profile.
#include "core/GameManager.h"
#include "engine/AutoreleasePool.h"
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

// Drains the pool when an input is done, as the frame after it would in the game: what the input (or the
// boot before the first one) handed to the pool goes then, and whatever stays was kept by its owner.
struct EndOfFrame {
    EndOfFrame() = default;
    EndOfFrame(const EndOfFrame&) = delete;
    EndOfFrame& operator=(const EndOfFrame&) = delete;
    ~EndOfFrame() { engine::AutoreleasePool::getInstance().clear(); }
};

} // namespace fuzz
