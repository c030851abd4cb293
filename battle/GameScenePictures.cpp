// The pictures every battle opens with, decoded on worker threads while the hub is shown, so that the frame
// entering a level takes them ready instead of decoding them.
#include <json/json.h>

#include "battle/BaseGameScene.h"
#include "battle/GameScene.h"
#include "battle/SceneObject.h"
#include "core/GameManager.h"
#include "core/JsonRead.h"
#include "engine/TextureCache.h"
#include "engine/ui/CSLoader.h"

namespace {

// What the battle's first frame asks for besides its HUD layout, whatever the floor: the move pad, the
// fighters' shadows and marks, the HUD's own pieces, the hints, the fonts' pages, the kungfu bag, the
// skill grid and the test panel's button. A name left here after its picture went out of use costs a decode nobody takes, nothing more.
constexpr const char* kOpeningPictures[] = {
    "handleRocker/moveOpPanelBg.png",
    "handleRocker/moveOpPanelSprite.png",
    "handleRocker/moveOpPanelHintArrow.png",
    "handleRocker/moveOpPanelHintArrow2.png",
    "playerShadow.png",
    "indicator_self.png",
    "indicator_enemy.png",
    "playerinfobar/expcircle.png",
    "res/curOpHintArrowBg.png",
    "res/curOpHintArrow.png",
    "res/curOpHintDot.png",
    "res/curOpHintDotShining.png",
    "novice/hand.png",
    "slideHintArrow.png",
    "res/comboNumberFont.png",
    "clickNumTok.png",
    "gameTurnBg.png",
    "ui/font/gameFontHand_0.png",
    "kongfuBagBG.png",
    "clickPage/kungfu/selectKungfu/select.png",
    "handleRocker/skillBtnBig.png",
    "handleRocker/skillBtn.png",
    "skillGridNormal.png",
    "skillPanelFlashBg.png",
    "res/curOpHintDotBg.png",
    "res/skillHint.png",
    "Default/Button_Normal.png",
};

} // namespace

void GameScene::prefetchPictures() {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    cache->prefetchImages(engine::CSLoader::getImageNames(kHudLayout));
    for (const char* name : kOpeningPictures)
        cache->prefetchImage(name);
    // The floor's props, read from the same table the battle places them from (every battle's floor has the
    // one table): the plain props' pictures and their fragments'; props made from an item entry are left to
    // the battle.
    const Json::Value& subScenes =
        GM::jsonMember(GM::GameManager::sharedManager()->getLevelInfo(""), "sub_scenes");
    if (!subScenes.isArray()) return;
    for (const Json::Value& subScene : subScenes) {
        const Json::Value& entries = GM::jsonMember(subScene, "items");
        if (!entries.isArray()) continue;
        for (const Json::Value& entry : entries) {
            const std::string name = GM::jsonString(GM::jsonMember(entry, "name"));
            const bool inContainer = !GM::jsonString(GM::jsonMember(entry, "container")).empty();
            if (!BaseGameScene::itemIdForPropName(name, inContainer).empty()) continue;
            cache->prefetchImages(SceneObject::pictureNames(SceneObject::typeForItemName(name)));
        }
    }
}
