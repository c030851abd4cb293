#pragma once
// A game with the configuration documents loaded through the real file store, a fresh profile with the
// configured books cached, and a battle delegate that records what the fighters tell it.
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "fighter/PlayerDelegate.h"
#include "records/PlayerInfo.h"
#include "support/GameHarness.h"

namespace fighter_test {

class RecordingDelegate : public PlayerDelegate {
public:
    int killsCounted = 0;

    bool ignoreAttackAction() override { return false; }
    void playerFleeFromGamescene(MatchstickPlayer*) override {}
    void hasKilledOneEnemy() override { ++killsCounted; }
    GroundInfo* getGroundInfo(std::string) override { return nullptr; }
    GameItem* getNearestPillar() override { return nullptr; }
    UsableItemInfoStruct getUsableItemInfoForSkill(MatchstickPlayer*, SkillInfo*) override { return {}; }
    bool positionXIsInTheCameraRange(float) override { return true; }
    GameItem* addGameItemWithJsonData(Json::Value&) override { return nullptr; }
    void printfDebugText(std::string) override {}
    void onPlayerAttackBegin(MatchstickPlayer*) override {}
    void playerAttackDidReachBody(MatchstickPlayer*, MatchstickPlayer*, SkillInfo*, engine::Vec2&) override {}
    void currentRoundCompleted(MatchstickPlayer*, int) override {}
    void currentHPDidChanged(MatchstickPlayer*) override {}
    void playerWillDeaded(MatchstickPlayer*) override {}
    void playerDidDeaded(MatchstickPlayer*) override {}
    void playerWillBeKnockedOut(MatchstickPlayer*) override {}
    MatchstickPlayer* getOtherPlayer(MatchstickPlayer*) override { return nullptr; }
    std::vector<MatchstickPlayer*> getNearbyPlayers(MatchstickPlayer*) override { return {}; }
    std::vector<MatchstickPlayer*> getPlayersOfDifferentTeam(MatchstickPlayer*) override { return {}; }
    std::vector<GameItem*> getNearbyGameItems(MatchstickPlayer*) override { return {}; }
    void playerComboAtkStepFinished(MatchstickPlayer*) override {}
    void beginSlowMotion(bool, float, float, float, float, float, std::function<void()>&) override {}
    float checkIfThereIsThrowingWeaponThreat(MatchstickPlayer*, float) override { return 0.f; }
    void stopSlowMotion() override {}
    void showKORoleEffect(float, std::function<void()>) override {}
    void startWinSlowlyAction(std::function<void()>) override {}
    void stopWinSlowlyAction(bool, bool, bool) override {}
    void clickDropedItem() override {}
    void showBattleWinView() override {}
    void showBattleLoseView() override {}
    void setCameraCenterType(CameraCenterType) override {}
    bool checkIfThereIsValidTargetWithinRangeOfRole(MatchstickPlayer*, float) override { return false; }
    MatchstickPlayer* changeRoleSkillBook(MatchstickPlayer* role, std::string, bool) override { return role; }
    void showUseItemHintAtPos(GameItem*, engine::Vec2) override {}
    void removeRole(MatchstickPlayer*, bool) override {}
    void showAndUseCurPracticeSkill() override {}
    void mainRoleWeaponBroken(std::string&) override {}
};

// The game as the boot leaves it for a battle: documents, a profile, the configured books.
struct FighterGame {
    support::GameHarness harness;
    GM::GameManager* manager = nullptr;
    PlayerInfo* profile = nullptr;

    FighterGame() {
        manager = GM::GameManager::sharedManager();
        for (int type : {1, 2, 3, 4, 5, 6, 8, 11})
            manager->loadConstData(type);
        manager->initPlayerInfo(nullptr);
        profile = manager->getPlayerInfo();
        for (const std::string& id : manager->getSkillBookConfigDoc().getMemberNames())
            profile->cacheSkillBookConstInfo(id);
    }
};

} // namespace fighter_test
