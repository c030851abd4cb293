/*
 * Gives each battle callback a fixed, neutral result so that a fighter can run without a battle
 * scene. The class holds no state: a notice leaves no trace, and a later question gets the same
 * answer as before. A test derives from it and overrides the callbacks it wants to record or
 * steer, while the rest keep their neutral results.
 */
#pragma once
// A battle delegate that answers every question with "nothing" (no ground, no item, no other fighter, every
// position in the camera's range) and ignores every notice: tests override only what they watch.
#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

#include "fighter/PlayerDelegate.h"

namespace support {

// The override marks make the compiler reject a signature here that no longer matches the
// interface, so a changed callback cannot quietly become a separate function.
class NullPlayerDelegate : public PlayerDelegate {
public:
    // Tests derive the delegates they watch from this one.
    virtual ~NullPlayerDelegate() = default;
    bool ignoreAttackAction() override { return false; }
    void playerFleeFromGamescene(MatchstickPlayer*) override {}
    void hasKilledOneEnemy() override {}
    GroundInfo* getGroundInfo(std::string) override { return nullptr; }
    FighterItem* getNearestPillar() override { return nullptr; }
    // Answers a value-initialised struct, so its contents follow from that type's own defaults.
    UsableItemInfoStruct getUsableItemInfoForSkill(MatchstickPlayer*, SkillInfo*) override { return {}; }
    // True rather than the neutral false, so a fighter counts as on camera wherever it stands.
    bool positionXIsInTheCameraRange(float) override { return true; }
    FighterItem* addGameItemWithJsonData(Json::Value&) override { return nullptr; }
    void printfDebugText(std::string) override {}
    void onPlayerAttackBegin(MatchstickPlayer*) override {}
    // The position is passed by reference and left as the caller set it.
    void playerAttackDidReachBody(MatchstickPlayer*, MatchstickPlayer*, SkillInfo*, engine::Vec2&) override {}
    void currentRoundCompleted(MatchstickPlayer*, int) override {}
    void currentHPDidChanged(MatchstickPlayer*) override {}
    void playerWillDeaded(MatchstickPlayer*) override {}
    void playerDidDeaded(MatchstickPlayer*) override {}
    void playerWillBeKnockedOut(MatchstickPlayer*) override {}
    MatchstickPlayer* getOtherPlayer(MatchstickPlayer*) override { return nullptr; }
    // Overloaded further down with a position and a range. A test class that overrides just one of
    // the two hides the other for calls made through its own type; calls through the base pointer
    // still find both.
    std::vector<MatchstickPlayer*> getNearbyPlayers(MatchstickPlayer*) override { return {}; }
    std::vector<MatchstickPlayer*> getPlayersOfDifferentTeam(MatchstickPlayer*) override { return {}; }
    std::vector<FighterItem*> getNearbyGameItems(MatchstickPlayer*) override { return {}; }
    void playerComboAtkStepFinished(MatchstickPlayer*) override {}
    // The callback is neither kept nor run, so work that waits for the end of slow motion does not
    // happen under this delegate. A test that needs it must override this and call the function
    // itself.
    void beginSlowMotion(bool, float, float, float, float, float, std::function<void()>&) override {}
    float checkIfThereIsThrowingWeaponThreat(MatchstickPlayer*, float) override { return 0.f; }
    void stopSlowMotion() override {}
    // Like the slow-motion callback, the function passed here and to startWinSlowlyAction is
    // dropped without being called.
    void showKORoleEffect(float, std::function<void()>) override {}
    void startWinSlowlyAction(std::function<void()>) override {}
    void stopWinSlowlyAction(bool, bool, bool) override {}
    void clickDropedItem() override {}
    void showBattleWinView() override {}
    void showBattleLoseView() override {}
    void setCameraCenterType(CameraCenterType) override {}
    bool checkIfThereIsValidTargetWithinRangeOfRole(MatchstickPlayer*, float) override { return false; }
    // Hands back the same role instead of null, so the caller goes on with the fighter it already
    // has; the book named is ignored.
    MatchstickPlayer* changeRoleSkillBook(MatchstickPlayer* role, std::string, bool) override { return role; }
    void showUseItemHintAtPos(FighterItem*, engine::Vec2) override {}
    void removeRole(MatchstickPlayer*, bool) override {}
    void showAndUseCurPracticeSkill() override {}
    void mainRoleWeaponBroken(std::string&) override {}
    // The layer and node getters answer null, so a test whose code attaches nodes to the battle
    // has to supply one by overriding the getter.
    engine::Node* getBattleLayer() override { return nullptr; }
    engine::Node* getbaseLayer() const override { return nullptr; }
    engine::Node* getContentNode() const override { return nullptr; }
    // A scale of 1 leaves lengths unchanged when multiplied or divided by it; 0 would collapse
    // them.
    float getContentScale() const override { return 1.f; }
    MatchstickPlayer* getMainRole() const override { return nullptr; }
    MatchstickPlayer* getOneRoleOfId(const std::string&) const override { return nullptr; }
    MatchstickPlayer* getBestFTGPlayer(MatchstickPlayer*) override { return nullptr; }
    std::vector<MatchstickPlayer*> getNearbyPlayers(MatchstickPlayer*, engine::Vec2, float, bool) override {
        return {};
    }
    const TouchGesture* getMoveGesture() const override { return nullptr; }
    const TouchGesture* getAtkGesture() const override { return nullptr; }
    SkillOpGridPanel* getRightClickPanel() const override { return nullptr; }
    SkillOpGridPanel* getSlidePanel() const override { return nullptr; }
    FighterItem* addGameItemWithItemConstId(const std::string&) override { return nullptr; }
    // An empty list agrees with the null and 0 answers of the other item queries, so a skill finds
    // no item by any of these routes.
    std::vector<FighterItem*> getUsableItemForSkillNearRole(SkillInfo*, MatchstickPlayer*, bool, float, int,
                                                            bool) override {
        return {};
    }
    float getNeedMoveDistToUseItemForSkill(MatchstickPlayer*, SkillInfo*, FighterItem*) override {
        return 0.f;
    }
    FighterItem* getNearestItemWithTags(engine::Vec2, const std::vector<std::string>&, float) override {
        return nullptr;
    }
    void cacheGameItemAttackAction(FighterItem*, MatchstickPlayer*, engine::Vec2) override {}
    void showUseGameItemHintAtPos(GameItemInfo*, engine::Vec2, float, bool) override {}
    void soldierTreasure(engine::Vec2, int, bool) override {}
    // Stays false even after beginSlowMotion, because no call is remembered.
    bool getSlowMotion() const override { return false; }
    void setCameraBlend(float, float) override {}
    void setBossAppearInterval(bool) override {}
    // Pausing and resuming have no effect here, so time goes on as the test steps its frames.
    void pauseScene(bool, bool) override {}
    void resumeScene(bool) override {}
    // Default arguments follow the static type of the call, so these apply only to calls made
    // through this class, not through the interface.
    engine::Node* showHintText(const std::string&, engine::Vec2, bool = false, int = 0) override {
        return nullptr;
    }
    void hideSlideHint() override {}
    void showComboClickHint(engine::Vec2, bool, float, float, float) override {}
    void showUseComboHint() override {}
    void updateCurSkillPrecisionLabel() override {}
};

} // namespace support
