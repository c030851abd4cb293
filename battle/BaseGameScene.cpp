/*
 * Builds a tower floor's battle on top of GameScene: the theme's pages of floor strips, the layer
 * offset that brings the current floor into view, the computer fighters' entry points and the
 * choice of pillars for skills. The floor comes from the profile's curFloor, and
 * applyFloorGeometry() turns it into two globals in GM and the member baseLayerY, so that the
 * three change together. The constructor sets them before loadLevelData() places baseLayer, and
 * fixedSelectFloor() repeats this for a later floor without rebuilding the pages. Computer
 * fighters are children of baseLayer, so their positions are in tower coordinates and move with
 * it.
 */
#include "battle/BaseGameScene.h"

#include <cmath>
#include <cstdio>

#include "battle/BattleSpawner.h"
#include "battle/GameItem.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/PUSH.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/BattleRoleInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillInfo.h"

namespace {
constexpr float kDesertWidth = 3312.f, kDesertHeight = 3726.f;
constexpr uint8_t kOverlayOpacity = 125;
constexpr float kTeahouseOverlayDrop = 291.f;
constexpr int kGreenTowerTheme = 5, kDesertTheme = 3;

// A picture by name, or an empty sprite when there is none.
engine::Sprite* spriteOrEmpty(const std::string& name) {
    engine::Sprite* sprite = engine::Sprite::create(name);
    return sprite ? sprite : engine::Sprite::create();
}
} // namespace

// Height at which fighters are placed inside baseLayer: 273 for floor 1 and anything lower, 1027
// for floor 2, 1027 + 955 = 1982 for floor 3. The first step is shorter than the later ones, hence
// the special case.
float BaseGameScene::baselineForFloor(int floor) {
    return floor <= 1 ? 273.f : 1027.f + 955.f * static_cast<float>(floor - 2);
}

// Moves the tower down so that each floor lands at nearly the same place in the view. Floor 2:
// 1027 - 773.85 = 253.15; floor 3: 1982 - 1730.19 = 251.81. It has to be changed together with
// baselineForFloor().
float BaseGameScene::baseLayerYForFloor(int floor) {
    return floor <= 1 ? 0.f : -(773.85f + 956.34f * static_cast<float>(floor - 2));
}

int BaseGameScene::themeIndexForScene(int scene) {
    switch (scene) {
    case 5:
        return 2;
    case 10:
        return 3;
    case 15:
        return 4;
    case 20:
        return 5;
    default:
        return 1;
    }
}

const char* BaseGameScene::themeFolder(int themeIndex) {
    switch (themeIndex) {
    case 2:
        return "teahouse";
    case 3:
        return "desert";
    case 4:
        return "kungfuplaza";
    case 5:
        return "greentower";
    default:
        return "warehouse";
    }
}

int BaseGameScene::drawOrderForZ(int z) {
    switch (z) {
    case -2:
        return 100;
    case 1:
        return 118;
    case 2:
        return 132;
    case 3:
        return 133;
    default:
        return 110;
    }
}

std::string BaseGameScene::itemIdForPropName(const std::string& name, bool hasContainer) {
    if (name == "ver20bmbench" || name == "ver20bmtable") return "item_desk_0001";
    if (name == "pgblock") return "item_desk_0002";
    if (name == "jdtable2" && !hasContainer) return "item_desk_0003";
    if (name == "pgflagpole") return "item_pillar_0001";
    if (name == "hgtable") return "item_desk_0004";
    return {};
}

engine::Scene* BaseGameScene::createScene(Json::Value& config) {
    engine::Scene* scene = engine::Scene::create();
    if (BaseGameScene* layer = create(config)) scene->addChild(layer);
    return scene;
}

BaseGameScene* BaseGameScene::create(Json::Value& config) {
    return engine::createObjectWith<BaseGameScene>(
        [&config](BaseGameScene& layer) { return layer.initWithConfig(config); });
}

BaseGameScene::BaseGameScene() {
    PlayerInfo* p = GM::profile();
    restartFloor = p ? p->curFloor : 1;
    applyFloorGeometry(restartFloor);
    static bool chestReminderAsked = false; // the first tower floor of the process asks once
    if (!chestReminderAsked) {
        chestReminderAsked = true;
        GM::PUSH::scheduleTreasureChest();
    }
}

BaseGameScene::~BaseGameScene() = default;

void BaseGameScene::applyFloorGeometry(int floor) {
    GM::RolesPosY = baselineForFloor(floor);
    GM::defaultGroundY = groundYForFloor(floor);
    baseLayerY = baseLayerYForFloor(floor);
}

bool BaseGameScene::initWithConfig(Json::Value& config) {
    if (!GameScene::initWithConfig(config)) return false;
    setTargetSize(1);
    GM::PUSH::unScheduleHPRecoverFull();
    return true;
}

void BaseGameScene::loadLevelData() {
    const float width = getContentSize().width;
    ContentNode = engine::Node::create();
    ContentNode->setContentSize(getContentSize());
    ContentNode->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    ContentNode->setPosition(engine::Vec2(width / 2, 0.f));
    addChild(ContentNode, 5);

    PlayerInfo* p = GM::profile();
    themeIndex = themeIndexForScene(p ? p->curScene : 0);
    const std::string folder = themeFolder(themeIndex);

    if (themeIndex == kDesertTheme) {
        desertBackground = engine::Node::create();
        desertBackground->setContentSize(engine::Size(kDesertWidth, kDesertHeight));
        desertBackground->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        desertBackground->setPosition(engine::Vec2(width / 2, 0.f));
        ContentNode->addChild(desertBackground);
        for (int i = 0; i < kPageCount; ++i) {
            engine::Node* tile = engine::Node::create();
            tile->setContentSize(desertBackground->getContentSize());
            tile->setAnchorPoint(engine::Vec2(0.f, 0.f));
            tile->setPosition(engine::Vec2(kPageWidth * static_cast<float>(i) + kFirstPageX, 0.f));
            // Four pictures form a 2 by 2 block from the bottom left: j % 2 is the column and j /
            // 2 the row, so bg_3 sits one picture right and one up.
            for (int j = 0; j < 4; ++j) {
                char name[64];
                std::snprintf(name, sizeof name, "%s/bg_%d.png", folder.c_str(), j);
                engine::Sprite* image = spriteOrEmpty(name);
                image->setAnchorPoint(engine::Vec2(0.f, 0.f));
                const engine::Size size = image->getContentSize();
                image->setPosition(engine::Vec2(size.width * static_cast<float>(j % 2),
                                                size.height * static_cast<float>(j / 2)));
                tile->addChild(image);
            }
            desertBackground->addChild(tile);
            frontList.pushBack(tile);
        }
    }

    baseLayer = engine::Node::create();
    baseLayer->setContentSize(engine::Size(2208.f, kStripHeight));
    baseLayer->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    baseLayer->setPosition(engine::Vec2(width / 2, baseLayerY));
    ContentNode->addChild(baseLayer);
    // This first call moves the backdrop by 2 units at most; later calls bring it the rest of the
    // way.
    if (desertBackground) fixedDesertBackground(width / 2, baseLayerY);

    chestFloors = p ? p->getArrayForTowerLevelWithChest(themeIndex) : std::vector<int>{};
    // The last entry of the chest list sets the height of the tower, so a list ending in 15 gives
    // 15 floors; with an empty list it is 20, and the green tower has 10 regardless.
    floorCount = themeIndex == kGreenTowerTheme ? 10 : (chestFloors.empty() ? 20 : chestFloors.back());
    const float overlayDrop = folder == "teahouse" ? kTeahouseOverlayDrop : 0.f;
    engine::TextureCache* textures = engine::TextureCache::getInstance();

    for (int w = 0; w < kPageCount; ++w) {
        const engine::Vec2 at(kPageWidth * static_cast<float>(w) + kFirstPageX, 0.f);
        engine::Node* page = engine::Node::create();
        page->setContentSize(engine::Size(kPageWidth, kStripHeight));
        page->setAnchorPoint(engine::Vec2(0.f, 0.f));
        page->setPosition(at);
        baseLayer->addChild(page, 0);
        engine::Node* front = engine::Node::create();
        front->setContentSize(page->getContentSize());
        front->setAnchorPoint(engine::Vec2(0.f, 0.f));
        front->setPosition(at);
        baseLayer->addChild(front, kFrontZ);
        std::vector<engine::Node*> upper;
        for (int k = 0; k < floorCount; ++k) {
            const char* strip =
                k == 0 ? "b" : (k == floorCount - 1 && themeIndex != kGreenTowerTheme ? "t" : "m");
            for (int s = 0; s < 2; ++s) {
                char name[64];
                std::snprintf(name, sizeof name, "%s/%s_%d", folder.c_str(), strip, s);
                const std::string stripName = std::string(name) + ".png";
                // The halves meet at the page's centre: s = 0 is anchored there by its right edge,
                // s = 1 by its left.
                const engine::Vec2 anchor(1.f - static_cast<float>(s), 0.f);
                const engine::Vec2 position(kPageWidth / 2, kStripHeight * static_cast<float>(k));
                engine::Sprite* image = spriteOrEmpty(stripName);
                image->setAnchorPoint(anchor);
                image->setPosition(position);
                page->addChild(image);
                // Collects the strips from the right half of the third floor (k = 2, s = 1)
                // upwards; the entry for a strip has index 2 * k + s - 5 in its page's list.
                if (themeIndex == kGreenTowerTheme && 2 * k + s >= 5) upper.push_back(image);
                const std::string overlayName = std::string(name) + "_s.png";
                // Overlays are optional. For the warehouse theme LoadingScene adds its listed "_s"
                // pictures to the cache by frame 249.
                if (!textures->hasImage(overlayName)) continue;
                engine::Sprite* overlay = spriteOrEmpty(overlayName);
                overlay->setAnchorPoint(anchor);
                overlay->setPosition(engine::Vec2(position.x, position.y - overlayDrop));
                overlay->setOpacity(kOverlayOpacity);
                front->addChild(overlay);
            }
        }
        pageList.pushBack(page);
        if (themeIndex != kDesertTheme) frontList.pushBack(front);
        if (themeIndex == kGreenTowerTheme) upperFloorImages.push_back(std::move(upper));
    }
    placeUpperFloorImagesUpTo(restartFloor);
}

void BaseGameScene::fixedBackgroundPlace(float x) {
    GameScene::fixedBackgroundPlace(x);
    if (!desertBackground || !baseLayer) return;
    fixedDesertBackground(x, baseLayer->getPositionY());
}

// Slides the backdrop down more slowly than the tower, by at most 2 units a call, so that a change
// of floor glides instead of jumping. With a view height of 1242 the spare height is 2484; on
// floor 3 the target is 1730.19 / 20000 * 2484 = 214.9 down, reached after 108 calls from 0. For a
// view lower than the picture, the 0.99 cap keeps the picture's top edge above the view.
void BaseGameScene::fixedDesertBackground(float, float baseY) {
    if (!desertBackground || !baseLayer) return;
    const float extra = std::fabs(kDesertHeight - getContentSize().height);
    const float target = -(std::min(std::fabs(baseY) / 20000.f, 0.99f) * extra);
    float step = target - desertBackground->getPositionY();
    if (std::fabs(step) > 2.f) step = std::copysign(2.f, step);
    desertBackground->setPosition(
        engine::Vec2(baseLayer->getPositionX(), desertBackground->getPositionY() + step));
}

void BaseGameScene::fixedSelectFloor() {
    PlayerInfo* p = GM::profile();
    restartFloor = p ? p->curFloor : 1;
    applyFloorGeometry(restartFloor);
    if (GroundInfo* ground = getGroundInfo(kFloorGround)) ground->rect.origin.y = GM::defaultGroundY;
    if (baseLayer) baseLayer->setPositionY(baseLayerY);
    placeUpperFloorImagesUpTo(restartFloor);
}

MatchstickPlayer* BaseGameScene::makeCPUPlayer(BattleRoleInfo* role) {
    MatchstickPlayer* fighter = MatchstickPlayer::createCPU(this, role, "");
    if (!fighter) return nullptr;
    const auto [left, right] = getCameraWidth();
    const float mainX = mainRole ? mainRole->getPositionX() : GM::MainRoleStartPosX;
    PlayerInfo* p = GM::profile();
    float x;
    static bool testSideRight = true; // alternates for the life of the process
    // The cases are tried in this order: the side taken from the spawner, the tutorial partner,
    // test mode, then the role's or the level's own setting. The spawner is asked first every
    // time, even when a later case decides.
    if (engine::Vec2 fled; spawner->takeFleeSide(fled)) {
        x = fled.x > mainX ? right + 200.f : left - 200.f;
    } else if (p && !p->battleTutorialIsFinished()) {
        tutorialPartner = fighter;
        // Dividing by contentScale turns a share of the screen into layer units: at scale 0.5 the
        // partner stands 1.6 screen widths away in the layer, which is still 0.8 on the screen.
        x = mainX + screenWidth * 0.8f / contentScale;
    } else if (GM::GameManager::sharedManager()->m_bTestMode) {
        x = mainX + (testSideRight ? 150.f : -150.f);
        testSideRight = !testSideRight;
    } else {
        const int r = engine::Random::rand() % 200;
        BattleRoleInfo* info = fighter->getRoleInfo();
        // d counts inwards from the edge. With r = 120 it is 170, so the fighter appears 170
        // inside the view; with spawnPosOutsideScreen it is -70, which puts him 70 beyond the
        // edge.
        const float d = (info && info->spawnPosOutsideScreen) ? 50.f - r : 50.f + r;
        // The role's own side goes before the level's. Any text other than "right" and "random",
        // empty included, means left.
        std::string side = info ? info->spawnPosType : std::string();
        if (side.empty() && p && p->curBattleLevelInfo) side = p->curBattleLevelInfo->spawnEnemyPos;
        bool rightSide = side == "right";
        if (side == "random") rightSide = engine::Random::uniform() < 0.5;
        x = rightSide ? right - d : left + d;
    }
    fighter->setPosition(engine::Vec2(x, GM::RolesPosY));
    fighter->setDelegate(this);
    if (baseLayer) baseLayer->addChild(fighter, kRoleZ);
    fighter->fixDirection(x < mainX);
    fighter->showEnterBattleAnim();
    PlayersArray.pushBack(fighter);
    return fighter;
}

// Compares horizontal distance only. The strict test keeps the first of two equally near pillars,
// and without pillars the answer is null.
GameItem* BaseGameScene::getNearestPillar() {
    GameItem* best = nullptr;
    float bestDistance = 99999.f;
    const float mainX = mainRole ? mainRole->getPositionX() : 0.f;
    for (GameItem* pillar : pillars) {
        const float d = std::fabs(pillar->getPositionX() - mainX);
        if (d < bestDistance) {
            bestDistance = d;
            best = pillar;
        }
    }
    return best;
}

// Answers where the role should stand to use a pillar with this skill. The first pillar in the
// list that fits is taken, not the nearest; without one the result comes back as constructed.
UsableItemInfoStruct BaseGameScene::getUsableItemInfoForSkill(MatchstickPlayer* role, SkillInfo* skill) {
    UsableItemInfoStruct result;
    if (!role || !skill) return result;
    const int r = engine::Random::rand() % 100;
    if (itemUseChance < static_cast<float>(r)) return result;
    const float range = skill->range;
    for (GameItem* pillar : pillars) {
        const float px = pillar->getPositionX();
        const float offset =
            (skill->name == "skill_0013" || skill->replacedSkillId == "skill_0013") ? -20.f : 25.f;
        // Aims 25 past the pillar as seen from the role, or 20 short of it for skill_0013.
        const float t = px > role->getPositionX() ? px + offset : px - offset;
        const float d = t - role->getPositionX();
        const bool right = role->getdirection() == MatchstickPlayer::DirectionRight;
        if ((right && d > 0.f) || (!right && d < 0.f) || std::fabs(d) >= 700.f || std::fabs(d) < range)
            continue;
        // Stops one range short of the aim. Role at 1000, pillar at 1500, range 200: t = 1525, d =
        // 525, x = 1325. Aims nearer than the range, or 700 and farther, have been skipped above.
        result.x = d > 0.f ? t - range : t + range;
        result.y = role->curGround ? role->curGround->rect.origin.y : 0.f;
        result.found = true;
        result.item = pillar;
        return result;
    }
    return result;
}
