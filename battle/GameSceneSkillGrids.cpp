// The battle layer's three skill grid panels: the two 3 × 3 click panels in the lower corners (taps are
// matched against the right one) and the slide panel that travels with the player's fighter.
#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "core/Platform.h"
#include "fighter/MatchstickPlayer.h"
#include "fighter/SkillOpGridPanel.h"
#include "records/PlayerInfo.h"

namespace {
constexpr float kPanelX = 25.f, kNotchPanelX = 65.f, kPanelY = 80.f;
const engine::Vec2 kSlideOffset(50.f, -160.f);
} // namespace

void GameScene::addSkillOpGrid() {
    // The old panels leave the scene first, so the method can be called again without stacking
    // panels.
    if (leftClickPanel) leftClickPanel->removeFromParent();
    if (rightClickPanel) rightClickPanel->removeFromParent();
    // Cleared before creation, because a failed create must not leave a pointer to a removed
    // panel.
    leftClickPanel = rightClickPanel = nullptr;
    const engine::Vec2 base(GM::Platform::isBangDevicePlatform() ? kNotchPanelX : kPanelX, kPanelY);
    leftClickPanel = SkillOpGridPanel::create(3, 3, engine::Size());
    if (leftClickPanel) {
        leftClickPanel->setPosition(base);
        addChild(leftClickPanel, kHudZ);
    }
    rightClickPanel = SkillOpGridPanel::create(3, 3, engine::Size());
    if (rightClickPanel) {
        // The right panel is the left one mirrored: with a screen 1000 wide and a margin of 25 it
        // sits at x 975, and the negative scale makes it grow toward the middle.
        rightClickPanel->setPosition(engine::Vec2(screenWidth - base.x, base.y));
        rightClickPanel->setScaleX(-1.f);
        rightClickPanel->setMirrored(true);
        addChild(rightClickPanel, kHudZ);
    }
}

void GameScene::addSkillOpGrid2() {
    if (slidePanel) slidePanel->removeFromParent();
    slidePanel = nullptr;
    slidePanelOffset = kSlideOffset;
    PlayerInfo* p = GM::GameManager::sharedManager()->getPlayerInfo();
    const int columns = !p || p->battleTutorialIsFinished() ? 5 : 3;
    slidePanel = SkillOpGridPanel::create(columns, 3, engine::Size());
    if (!slidePanel) return;
    // The panel sits at the offset from the fighter, so the negated offset, (-50, 160), leads from
    // the panel back to the fighter.
    slidePanel->setSlideStartPos(-slidePanelOffset);
    addChild(slidePanel, kHudZ);
}

void GameScene::updateSkillGridPanelForSlide() {
    if (!slidePanel || !mainRole) return;
    engine::Vec2 offset = slidePanelOffset;
    float scaleX = 1.f;
    if (mainRole->getdirection() == MatchstickPlayer::DirectionLeft) {
        offset.x = -offset.x;
        scaleX = -1.f;
    }
    // Going through world space keeps the panel on the fighter although the two belong to
    // differently placed parents. Facing left turns the x offset from 50 to -50.
    slidePanel->setPosition(convertToNodeSpace(mainRole->convertToWorldSpace(offset)));
    slidePanel->setScaleX(scaleX);
}
