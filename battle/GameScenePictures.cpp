// The pictures every battle opens with, decoded on worker threads while the hub is shown, so that the frame
// entering a level takes them ready instead of decoding them.
#include "battle/GameScene.h"
#include "engine/TextureCache.h"
#include "engine/ui/CSLoader.h"

namespace {

// What the battle's first frame asks for besides its HUD layout, whatever the floor: the move pad, the
// fighters' shadows and marks, the HUD's own pieces, the hints, the fonts' pages, the kungfu bag and the
// skill grid. A name left here after its picture went out of use costs a decode nobody takes, nothing more.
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
};

} // namespace

void GameScene::prefetchPictures() {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    cache->prefetchImages(engine::CSLoader::getImageNames(kHudLayout));
    for (const char* name : kOpeningPictures)
        cache->prefetchImage(name);
}
