#pragma once
// The tower floor: the one concrete battle layer. It builds a tower's scenery from its theme (a stack of
// floor strips, six pages wide, recycled sideways by the camera), stands the props of the level data on it
// one item page at a time, keeps the base layer at the current floor's height and places computer fighters.
#include <functional>
#include <vector>

#include "battle/GameScene.h"

class BaseGameScene : public GameScene {
public:
    static constexpr float kPageWidth = 3312.f;
    static constexpr float kFirstPageX = -7176.f;
    static constexpr float kStripHeight = 955.f;
    static constexpr int kPageCount = 6;
    static constexpr int kRoleZ = 113;
    static constexpr int kFrontZ = 118;

    // Floor geometry of floor n (1-based).
    static float baselineForFloor(int floor);
    static float groundYForFloor(int floor) { return baselineForFloor(floor) - 110.f; }
    static float baseLayerYForFloor(int floor);
    // The theme index (1..5) and its image folder for a map scene (0, 5, 10, 15, 20).
    static int themeIndexForScene(int scene);
    static const char* themeFolder(int themeIndex);
    // A prop's "z" to its draw order on the base layer.
    static int drawOrderForZ(int z);
    // The item-table entry a prop name is built from, or empty.
    static std::string itemIdForPropName(const std::string& name, bool hasContainer);

    // An engine scene holding the battle layer, or (when the layer cannot be built) an empty one.
    static engine::Scene* createScene(Json::Value& config);
    static BaseGameScene* create(Json::Value& config);

    BaseGameScene();
    ~BaseGameScene() override;

    bool initWithConfig(Json::Value& config) override;
    GameItem* getNearestPillar() override;
    UsableItemInfoStruct getUsableItemInfoForSkill(MatchstickPlayer* role, SkillInfo* skill) override;
    MatchstickPlayer* makeCPUPlayer(BattleRoleInfo* role) override;
    void loadLevelData() override;
    void loadGameItems() override;
    void fixedBackgroundPlace(float x) override;
    int getRestartFloor() override { return restartFloor; }

    // ---- Climbing between floors (BaseGameSceneClimb.cpp)
    // A won floor: the chest view on a chest floor, else the climb.
    void willGoUPStairs() override;
    // The chest view of a won chest floor; the climb follows its "resume".
    void showWinView(int chestLevel);
    // The next floor's level, the scroll and the stair jump; on the top stage the tower ends instead.
    void excuteGoUPStair();
    // After the stair jump: the recover-HP offer when HP is at most 70 % of the maximum, then the floor starts.
    void checkNeedShowRecoverHPView();
    // The battle restarts on floor `floor` of the tower with a new main fighter.
    void willGoSpecialFloor(int floor) override;
    // int(int(((floor - 1) x 0.07 + 1.05) x (int(max) - int(cur)) x 2.5) x 1.5).
    static int recoverHPPrice(int floor, float maxHP, float curHP);
    bool isClimbing() const { return climbing; }
    engine::Node* getChestMarker() const { return chestMarker; }
    void fixedSelectFloor() override;
    void checkAndSpawnRole(float dt) override { GameScene::checkAndSpawnRole(dt); }
    virtual void currentFocusPageChanged(int) {}

    // ---- The battle tutorial (BaseGameSceneTutorial.cpp); every hook does nothing once the profile reports
    // the tutorial finished, as it always does in play.
    void checkTutorialState() override;
    void showTutorialIfNeeded() override;
    void hideTutorialIfNeeded() override;
    void prepareForNextTutorialIfNeeded() override;
    void showAllTutorialFinishEffect() override;
    void moveProperDistForNormalBattle() override;
    void finishTutorialAndExit() override;
    // The partner of role "role_tutorial_0001", 0.8 of the screen width right of the player's fighter.
    MatchstickPlayer* makeCPUPlayerForTutorial();
    MatchstickPlayer* getTutorialPartner() const { return tutorialPartner; }
    bool isClickPanelLearnt() const { return clickPanelLearnt; }

    void loadItemsAtPage(int page);
    void checkSceneCenterChanged(float);
    void fixedDesertBackground(float x, float baseY);

    int getFloorCount() const { return floorCount; }
    float getBaseLayerY() const { return baseLayerY; }
    int getThemeIndex() const { return themeIndex; }
    engine::Node* getDesertBackground() const { return desertBackground; }
    const std::vector<int>& getLoadedItemPages() const { return loadedItemPages; }

protected:
    std::vector<int> loadedItemPages;
    int restartFloor = 1;
    int floorCount = 12;
    float baseLayerY = 0.f;
    int themeIndex = 1;
    engine::Node* desertBackground = nullptr;
    std::vector<std::vector<engine::Node*>> upperFloorImages;
    int recoverHPAdOffers = 0;
    bool climbing = false;
    engine::Node* chestMarker = nullptr; // on the base layer
    bool clickPanelLearnt = false;

private:
    void applyFloorGeometry(int floor);
    void recycleUpperFloorImages();
    void placeChestMarker();
    void landOnNewFloor();
    void startNextFloor();
    void arriveOnSpecialFloor(int floor);
    void resetFloorEntryState();
    // The tutorial step's skill reach in x and y (100 each without a skill).
    engine::Vec2 tutorialSkillRange() const;
    engine::Vec2 mainRoleWorldPos() const;
    void stopPartnerFollowing();
    // The partner keeps `distance` from the player's fighter; `arrived` runs once it stands there.
    void partnerFollowsMainRole(float distance, std::function<void()> arrived);
    void prepareItemLesson(TutorialInfo* step);
    void prepareDodgeLesson();
};
