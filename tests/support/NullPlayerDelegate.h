#pragma once
// A battle delegate that answers every question with "nothing" (no ground, no item, no other fighter, every
// position in the camera's range) and ignores every notice: tests override only what they watch.
#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

#include "fighter/PlayerDelegate.h"

namespace support {

class NullPlayerDelegate : public PlayerDelegate {
public:
    // Tests derive the delegates they watch from this one.
    virtual ~NullPlayerDelegate() = default;
    bool ignoreAttackAction() override { return false; }
    void playerFleeFromGamescene(MatchstickPlayer*) override {}
    void hasKilledOneEnemy() override {}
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

} // namespace support
