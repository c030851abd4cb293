#pragma once
// A game with the configuration documents loaded through the real file store, a fresh profile with the
// configured books cached, and a battle delegate that records what the fighters tell it.
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "fighter/PlayerDelegate.h"
#include "records/PlayerInfo.h"
#include "support/GameBoot.h"
#include "support/GameHarness.h"
#include "support/NullPlayerDelegate.h"

namespace fighter_test {

class RecordingDelegate : public support::NullPlayerDelegate {
public:
    int killsCounted = 0;

    void hasKilledOneEnemy() override { ++killsCounted; }
};

// The game as the boot leaves it for a battle: documents, a profile, the configured books.
struct FighterGame {
    support::GameHarness harness;
    GM::GameManager* manager = nullptr;
    PlayerInfo* profile = nullptr;

    FighterGame() {
        profile = support::bootForBattle();
        manager = GM::GameManager::sharedManager();
    }
};

} // namespace fighter_test
