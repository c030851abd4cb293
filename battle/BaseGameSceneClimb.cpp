// The climb between tower floors: the next floor's level, the base layer's scroll and the stair jump, the
// recover-HP offer on landing; the restart of a floor chosen by number; the tower's top stage.
#include "battle/BaseGameScene.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleCamera.h"
#include "battle/BattleHud.h"
#include "battle/BattleSpawner.h"
#include "battle/OpHandlerForAtk.h"
#include "battle/RecoverHPView.h"
#include "battle/WinViewLayer.h"
#include "core/Admob.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "core/UINumberTextAction.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/WeakRef.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextBMFont.h"
#include "fighter/GroundInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillBookInfo.h"

namespace {

constexpr float kScrollDelay = 0.2f;
constexpr float kScrollSeconds = 1.f;
constexpr float kSecondFloorRise = 773.85f;
constexpr float kFloorRise = 956.34f;
constexpr float kRestartMoveSeconds = 1.f;
constexpr float kOfferRatio = 0.7f;
constexpr float kAdOfferRatio = 0.5f;
constexpr int kAdOffersPerBattle = 4;
constexpr int kRecoverHPViewZ = 250;
constexpr int kChestMarkerZ = 100;
constexpr float kChestResumeDelay = 1.2f;

} // namespace

// Both HP values lose their fractions before the subtraction, and the product is truncated twice.
// Floor 3 with 40.2 of 100.9 HP: 1.19 per point, 60 points missing, 1.19 x 60 x 2.5 = 178.5 cut to
// 178, then 267. With no HP missing the price is 0.
int BaseGameScene::recoverHPPrice(int floor, float maxHP, float curHP) {
    const double perHP = (floor - 1) * 0.07 + 1.05;
    const int missing = static_cast<int>(maxHP) - static_cast<int>(curHP);
    return static_cast<int>(static_cast<int>(perHP * missing * 2.5) * 1.5);
}

void BaseGameScene::willGoUPStairs() {
    climbing = true;
    PlayerInfo* p = GM::profile();
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    const int wonFloor = level ? static_cast<int>(level->battleOrder) : 0;
    if (std::find(chestFloors.begin(), chestFloors.end(), wonFloor) != chestFloors.end()) {
        // The marker placed when this floor was entered gives way to the chest view. The pointer
        // is cleared with it, because placeChestMarker() tests it before removing an older marker.
        if (chestMarker) chestMarker->removeFromParent();
        chestMarker = nullptr;
        showWinView(1);
        return;
    }
    for (engine::ui::ImageView* icon : enemyDuelIcons)
        if (icon) icon->removeFromParent();
    enemyDuelIcons.clear();
    excuteGoUPStair();
}

// Order matters: the floor numbers come first, since the strips, the chest marker, the level id
// and the geometry are all derived from them; then the next level is loaded; then scroll and jump
// start together. The end of the scroll ends the climb, the landing starts the floor.
void BaseGameScene::excuteGoUPStair() {
    PlayerInfo* p = GM::profile();
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    if (!p || !level) return;
    if (level->isTopLevel) {
        p->towerCompleted = true;
        p->unlockNextScene();
        exitToMainScene();
        return;
    }
    ++p->curFloor;
    // On a loop level the height goes on counting while the level data starts over: from curFloor
    // 12 the fighter climbs to restartFloor 13 and plays the level of floor 1. Elsewhere both
    // follow battleOrder, so after battle 4 both are 5.
    int levelFloor = 1;
    if (level->isLoopLevel) {
        restartFloor = p->curFloor;
    } else {
        restartFloor = levelFloor = static_cast<int>(level->battleOrder) + 1;
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::string key = getMaxFloorStoreKey();
    // The record only rises: a stored 8 survives the climb to floor 5. On a loop level levelFloor
    // is 1, so a stored record stays as it is.
    store->setIntegerForKey(key.c_str(), std::max({store->getIntegerForKey(key.c_str(), 1), 1, levelFloor}));
    store->flush();

    recycleUpperFloorImages();
    placeChestMarker();

    p->continueForNextBattle(PlayerInfo::getTowerLevelIdForArgs(p->curTower, levelFloor));
    BattleLevelInfo* next = p->curBattleLevelInfo;
    if (next && next->battleMode == "1vN") p->stickLocked = true;
    p->addUnlockSceneFloor(restartFloor);
    applyFloorGeometry(restartFloor);

    if (baseLayer) {
        const float rise = restartFloor == 2 ? kSecondFloorRise : kFloorRise;
        // A move relative to the present height, 0.2 s after the climb starts and 1 s long, so
        // isClimbing() turns false after about 1.2 s. The jump reports its landing on its own;
        // neither waits for the other.
        baseLayer->runAction(
            engine::Sequence::create(engine::DelayTime::create(kScrollDelay),
                                     engine::MoveBy::create(kScrollSeconds, engine::Vec2(0.f, -rise)),
                                     engine::CallFunc::create([this] {
                                         climbing = false;
                                         updateBattleTimeLabel();
                                     })));
    }
    SoundManager::sharedManager()->pauseBGM();
    if (mainRole) mainRole->jumpStair(restartFloor, [this] { landOnNewFloor(); });
    if (next && next->battleMode == "lastStand") {
        roleCount();
    } else {
        hud->removeRoleCount();
    }
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

void BaseGameScene::recycleUpperFloorImages() {
    if (upperFloorImages.empty() || restartFloor < 10) return;
    // The images of a page are reused in pairs, five floors apart: floor 10 gives index 0, floor
    // 11 gives 2, floor 14 gives 8 and floor 15 is back at 0. Floor 12 moves images 4 and 5 to 955
    // x 12 = 11460. The size test in the loop covers a page with fewer images.
    const std::size_t i = static_cast<std::size_t>(((restartFloor - 5) % 5) * 2);
    for (std::vector<engine::Node*>& page : upperFloorImages)
        for (std::size_t k = i; k < i + 2 && k < page.size(); ++k)
            if (page[k]) page[k]->setPositionY(kStripHeight * static_cast<float>(restartFloor));
}

// Replays the recycling for a floor that was not reached step by step. recycleUpperFloorImages()
// reads its floor from restartFloor, so the field is borrowed as the loop counter and put back
// afterwards. For floor 17 the pairs moved for 10 to 12 move again for 15 to 17, and the later
// height stands. Below floor 10 nothing moves.
void BaseGameScene::placeUpperFloorImagesUpTo(int floor) {
    const int current = restartFloor;
    for (restartFloor = 10; restartFloor <= floor; ++restartFloor)
        recycleUpperFloorImages();
    restartFloor = current;
}

void BaseGameScene::placeChestMarker() {
    const auto at = std::find(chestFloors.begin(), chestFloors.end(), restartFloor);
    if (at == chestFloors.end() || !baseLayer) return;
    if (chestMarker) chestMarker->removeFromParent();
    chestMarker = engine::Node::create();
    chestMarker->setContentSize(engine::Size(50.f, 50.f));
    // The marker stands midway between the two values of getCameraWidth(), 90 above a multiple of
    // the strip height: floor 3 gives 955 x 2 + 90 = 2000.
    const auto [left, right] = getCameraWidth();
    chestMarker->setPosition((left + right) * 0.5f,
                             kStripHeight * static_cast<float>(restartFloor - 1) + 90.f);
    chestMarker->setScale(0.7f);
    baseLayer->addChild(chestMarker, kChestMarkerZ);
    // The picture follows the chest floor's place in chestFloors and stops at the third: places 0,
    // 1, 2, 3 give chests 1, 2, 3, 3.
    const int chest = std::min(static_cast<int>(at - chestFloors.begin()), 2) + 1;
    for (const std::string& image :
         {std::string("winView/box_light.png"), "treasurechest/" + std::to_string(chest) + "-1.png"}) {
        engine::Sprite* sprite = engine::Sprite::create(image);
        if (!sprite) sprite = engine::Sprite::create();
        sprite->setPosition(25.f, 25.f);
        chestMarker->addChild(sprite);
    }
}

void BaseGameScene::landOnNewFloor() {
    if (!mainRole) return;
    // The floor's heights are taken from where the jump left the fighter, not computed from the
    // floor number. Landing at y 1000 gives RolesPosY 985 and ground 875, and the shadow and the
    // ground's rect follow that value. All of this is set before the floor starts.
    GM::RolesPosY = mainRole->getPositionY() - 15.f;
    GM::defaultGroundY = GM::RolesPosY - 110.f;
    if (engine::Sprite* shadow = mainRole->getShadowPic()) shadow->setPositionY(GM::defaultGroundY);
    // The side marker keeps its place at the bottom of the screen, whatever floor the base layer shows.
    if (engine::Sprite* marker = mainRole->indicator.get(); marker && baseLayer)
        marker->setPositionY(marker->getContentSize().height * 0.35f - baseLayer->getPositionY());
    if (mainRole->curGround) mainRole->curGround->rect.origin.y = GM::defaultGroundY;
    checkNeedShowRecoverHPView();
}

// Every way through ends in startNextFloor(), at once or from the view's callback; without that
// call the next level would not be started and the music paused for the climb would not resume.
void BaseGameScene::checkNeedShowRecoverHPView() {
    PlayerInfo* p = GM::profile();
    if (!mainRole || !p) {
        startNextFloor();
        return;
    }
    if (p->FullHPLost >= 1) {
        mainRole->setCurHP(mainRole->getMaxHP());
        startNextFloor();
        return;
    }
    const float maxHP = mainRole->getMaxHP();
    // A maximum of 0 counts as full health, which avoids the division. Exactly 70 of 100 still
    // gets the offer, 71 does not.
    const float ratio = maxHP > 0.f ? mainRole->getCurHP() / maxHP : 1.f;
    if (ratio > kOfferRatio) {
        startNextFloor();
        return;
    }
    const int price = recoverHPPrice(restartFloor, maxHP, mainRole->getCurHP());
    const int goldBefore = p->getGold();
    bool adOption = false;
    // The counter moves only when HP is below half and an ad is ready, and it moves whether or not
    // the offer is accepted. Values 0 to 3 allow the ad option, so the fifth qualifying offer
    // comes without it.
    if (ratio < kAdOfferRatio && GM::Admob::hasRewardAd())
        adOption = recoverHPAdOffers++ < kAdOffersPerBattle;
    RecoverHPView* view = RecoverHPView::create(price, adOption);
    if (!view) {
        startNextFloor();
        return;
    }
    addChild(view, kRecoverHPViewZ);
    view->setCallback([this, price, goldBefore](bool accepted) {
        if (accepted) {
            SoundManager::sharedManager()->play(5);
            if (mainRole) mainRole->setCurHP(mainRole->getMaxHP());
            if (price >= 1 && hud->getGoldLabel())
                if (PlayerInfo* now = GM::profile())
                    UINumberTextAction::animationToNumber(hud->getGoldLabel(), goldBefore, now->getGold());
        }
        startNextFloor();
    });
}

void BaseGameScene::startNextFloor() {
    if (PlayerInfo* p = GM::profile(); p && p->curBattleLevelInfo) p->curBattleLevelInfo->startBattle();
    enableBattleButtons();
    SoundManager::sharedManager()->resumeBGM();
}

void BaseGameScene::willGoSpecialFloor(int floor) {
    GameScene::willGoSpecialFloor(floor);
    battleRunning = false;
    PlayerInfo* p = GM::profile();
    if (p) p->curFloor = floor;
    if (ContentNode) ContentNode->stopAllActions();
    if (baseLayer) baseLayer->stopAllActions();
    unscheduleStep();
    resetFloorEntryState();

    // Everyone but the player's fighter leaves now; the player's fighter stays listed (and so retained) until
    // it is dismissed on the new floor. The ones that leave are taken out of play first.
    engine::Vector<MatchstickPlayer*> leaving;
    for (MatchstickPlayer* role : PlayersArray)
        if (role != mainRole) leaving.pushBack(role);
    for (MatchstickPlayer* role : deadPlayersArray)
        leaving.pushBack(role);
    for (MatchstickPlayer* role : leaving) {
        takeRoleOutOfPlay(role);
        role->removeFromParent();
    }
    // Clearing the array gives up its hold on the main fighter; this reference bridges the gap
    // until the fighter is added again.
    engine::RefPtr<MatchstickPlayer> keepMain(mainRole);
    PlayersArray.clear();
    deadPlayersArray.clear();
    if (mainRole) PlayersArray.pushBack(mainRole);
    setAimPlayer(nullptr);

    applyFloorGeometry(floor);
    if (!baseLayer) {
        arriveOnSpecialFloor(floor);
        return;
    }
    // An absolute move, unlike the climb's relative one, so it ends at baseLayerY from whichever
    // floor or half-done scroll it starts. x stays as it was.
    baseLayer->runAction(engine::Sequence::create(
        engine::MoveTo::create(kRestartMoveSeconds, engine::Vec2(baseLayer->getPositionX(), baseLayerY)),
        engine::CallFunc::create([this, floor] { arriveOnSpecialFloor(floor); })));
}

// The floor starts again as it was entered: no boss phase, no entrance under way (its shows stopped with
// the content node's actions, the boss's delayed entry on the layer too), input and stick free, the camera
// following both fighters at its base zoom.
void BaseGameScene::resetFloorEntryState() {
    stopActionByTag(kBossEntryTag);
    spawner->setLastStage(false);
    BossAppearInterval = false;
    leftBarHidden = rightBarHidden = false;
    if (PlayerInfo* p = GM::profile()) p->inputLocked = p->stickLocked = false;
    camera->setFocusNode(nullptr);
    camera->cancelDelay();
    setCameraCenterType(CameraCenterBetweenRoles);
    if (ContentNode) ContentNode->setScale(contentScale);
}

void BaseGameScene::arriveOnSpecialFloor(int floor) {
    PlayerInfo* p = GM::profile();
    std::string oldBook;
    // The book id has to be read while the old fighter is still there; it decides at the end
    // whether the skill buttons are updated.
    if (mainRole && mainRole->getSkillBook()) oldBook = mainRole->getSkillBook()->id;
    const bool sameBook = p && p->usingSkillBook && p->usingSkillBook->id == oldBook;
    if (mainRole) {
        engine::RefPtr<MatchstickPlayer> keep(mainRole);
        MatchstickPlayer* old = mainRole;
        takeRoleOutOfPlay(old);
        old->dismissRole();
        PlayersArray.eraseObject(old);
    }
    // The new level is made current before checkAndSpawnRole(), which is called by hand here
    // because the step is not scheduled again until further down.
    if (p) {
        p->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(
            PlayerInfo::getTowerLevelIdForArgs(p->curTower, floor));
        if (p->curBattleLevelInfo) p->curBattleLevelInfo->startBattle();
    }
    checkAndSpawnRole(0.f);
    // A duel starts over with both line-ups unbeaten.
    for (engine::ui::ImageView* icon : selfDuelIcons)
        icon->removeFromParent();
    selfDuelIcons.clear();
    loadFellowPlayers(0);
    scheduleStep();
    resumeScene(false);
    if (OpHandlerForAtk* atk = getAtkHandler(); !sameBook && atk) atk->updateSkillBtns();
}

void BaseGameScene::showWinView(int) {
    pauseScene(false, false);
    ++chestCount;
    WinViewLayer* view = WinViewLayer::create(1);
    if (!view) {
        excuteGoUPStair();
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    view->setPosition(win.width * 0.5f, win.height * 0.5f);
    view->setName(kPauseViewName);
    addChild(view, kHudZ);
    engine::Node* goldButton = getIngotButton();
    engine::Node* goldIcon = goldButton ? goldButton->getChildByName("icon") : nullptr;
    engine::Node* leftBar = findHudChild("leftBar");
    engine::Node* avatar = leftBar ? findHudChild("avatar", leftBar) : nullptr;
    auto centre = [](engine::Node* node) {
        const engine::Size& s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width * 0.5f, s.height * 0.5f));
    };
    if (avatar) view->setItemTarget(centre(avatar));
    if (goldIcon) view->setGoldTarget(centre(goldIcon));

    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 204));
    dim->setContentSize(getContentSize());
    dim->setOpacity(0);
    addChild(dim, kHudZ - 1);
    // Weak references, because the fade, the handler and the delay can outlive the view; a strong
    // one inside the view's own handler would also keep the view alive.
    engine::WeakRef<WinViewLayer> shown(view);
    dim->runAction(
        engine::Sequence::create(engine::FadeTo::create(0.2f, 204), engine::CallFunc::create([shown] {
                                     if (WinViewLayer* v = shown.get()) v->show();
                                 })));
    SoundManager::sharedManager()->play(6);
    engine::WeakRef<engine::LayerColor> dimRef(dim);
    view->setHandler([this, shown, dimRef](const std::string& text, int) {
        if (text == "gold") {
            IngotAnimation();
        } else if (text == "resume") {
            // The delay runs on the battle layer and not on the view, because its callback removes
            // the view before the climb starts.
            runAction(engine::Sequence::create(engine::DelayTime::create(kChestResumeDelay),
                                               engine::CallFunc::create([this, shown, dimRef] {
                                                   if (WinViewLayer* v = shown.get()) v->removeFromParent();
                                                   if (engine::LayerColor* d = dimRef.get())
                                                       d->removeFromParent();
                                                   excuteGoUPStair();
                                               })));
        }
    });
}
