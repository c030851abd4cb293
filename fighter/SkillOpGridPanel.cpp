/*
 * Lays out a grid of cell nodes and turns points or skill ids into cells whose look it changes.
 * World points become panel points, then a (column, row), which gridNodes resolves to a cell; an
 * id gets its cell from the skill's configured position. Looks change in setGridStatus, while
 * highLightedGrid and clickedGrid remember one cell each so that it can be put back later. One
 * hand sprite serves both the slide and the click hint, so starting either stops the other's
 * movement.
 */
#include "fighter/SkillOpGridPanel.h"

#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/SpriteOrBlank.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "records/PlayerInfo.h"
#include "records/SkillInfo.h"

namespace {
// Draw order from the back: flash, cells, slide arrow, hand, ripples. The flash can show through
// the cells because their backgrounds are only partly opaque.
constexpr int kHandZ = 3, kArrowZ = 2, kFlashZ = 0, kCellZ = 1, kRippleZ = 137;
constexpr uint8_t kCellBackgroundOpacity = 100;
constexpr float kClickFlash = 0.1f;

// Column 2, row 3 gives "2,3"; the comma keeps 1,12 and 11,2 apart. A position outside the grid
// still makes a key, which is simply not found.
std::string cellKey(int column, int row) {
    char key[32];
    std::snprintf(key, sizeof key, "%d,%d", column, row);
    return key;
}
bool inLongDistAttackStep() {
    PlayerInfo* p = GM::GameManager::sharedManager()->getPlayerInfo();
    return p && p->curTutorialId == "longDistAttack";
}
} // namespace

SkillOpGridPanel* SkillOpGridPanel::create(int columns, int rows, engine::Size) {
    return engine::createObjectWith<SkillOpGridPanel>(
        [columns, rows](SkillOpGridPanel& panel) { return panel.initWithGrid(columns, rows); });
}

bool SkillOpGridPanel::initWithGrid(int cols, int rowCount) {
    if (!engine::Node::init()) return false;
    rows = rowCount;
    columns = cols;
    // Must be set before the loop, because getPosWithGridPos multiplies by it. A panel of 4
    // columns and 3 rows measures 592 × 444, with row 1 at the lowest y.
    gridSize = engine::Size(kCellSize, kCellSize);
    panelSize = engine::Size(columns * kCellSize, rows * kCellSize);
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            engine::Node* cell = engine::Node::create();
            addChild(cell, kCellZ);
            engine::Sprite* background = spriteOrBlank("skillGridNormal.png");
            background->setOpacity(kCellBackgroundOpacity);
            cell->addChild(background, 0, kBackgroundTag);
            cell->setPosition(
                getPosWithGridPos(engine::Vec2(static_cast<float>(column), static_cast<float>(row))));
            // The map and the two selection pointers only borrow the cells. A cell taken out of
            // the panel would have to be dropped from all three as well.
            gridNodes[cellKey(column, row)] = cell;
        }
    }
    hand = spriteOrBlank("novice/hand.png");
    hand->setVisible(false);
    addChild(hand, kHandZ);
    slideArrow = spriteOrBlank("slideHintArrow.png");
    // Anchored at the middle of its left edge, the arrow stretches and turns about the start of
    // the slide.
    slideArrow->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    slideArrow->setVisible(false);
    addChild(slideArrow, kArrowZ);
    flashBackground = spriteOrBlank("skillPanelFlashBg.png");
    flashBackground->setPosition(engine::Vec2(panelSize.width / 2, panelSize.height / 2));
    flashBackground->setVisible(false);
    // The flash covers 110% of the panel and so sticks out 5% on each side: a 592-wide panel and a
    // 296-wide image give an x scale of 2.2. An image without size is left unscaled to avoid
    // dividing by zero.
    const engine::Size image = flashBackground->getContentSize();
    if (image.width > 0.f && image.height > 0.f) {
        flashBackground->setScaleX(1.1f * panelSize.width / image.width);
        flashBackground->setScaleY(1.1f * panelSize.height / image.height);
    }
    addChild(flashBackground, kFlashZ);
    return true;
}

// Subtracting 0.5 from the 1-based number gives the cell's centre: column 2 lies at 1.5 × 148 =
// 222.
engine::Vec2 SkillOpGridPanel::getPosWithGridPos(engine::Vec2 gridPos) const {
    return engine::Vec2((gridPos.x - 0.5f) * gridSize.width, (gridPos.y - 0.5f) * gridSize.height);
}

// For x = 222, 222 / 148 + 1 = 2.5 gives column 2; x = 148 is already column 2. The result is not
// limited to the grid: x = -10 gives 0.93, so column 0, which checkIfGridPosIsValid rejects.
engine::Vec2 SkillOpGridPanel::getGridPosWithPos(engine::Vec2 p) const {
    return engine::Vec2(std::trunc(p.x / gridSize.width + 1.f), std::trunc(p.y / gridSize.height + 1.f));
}

engine::Vec2 SkillOpGridPanel::getGridPosWithWorldPos(engine::Vec2 worldPoint) const {
    return getGridPosWithPos(convertToNodeSpace(worldPoint));
}

bool SkillOpGridPanel::checkIfGridPosIsValid(engine::Vec2 gridPos) const {
    const int column = static_cast<int>(gridPos.x), row = static_cast<int>(gridPos.y);
    return column >= 1 && column <= columns && row >= 1 && row <= rows;
}

bool SkillOpGridPanel::checkIfWorldPosIsInPanel(engine::Vec2 worldPoint) const {
    return checkIfGridPosIsValid(getGridPosWithWorldPos(worldPoint));
}

engine::Node* SkillOpGridPanel::getGridNodeAtGrid(int column, int row) const {
    auto it = gridNodes.find(cellKey(column, row));
    return it == gridNodes.end() ? nullptr : it->second;
}

engine::Node* SkillOpGridPanel::showSkillIconAtGrid(int column, int row, SkillInfo* skill) {
    engine::Node* cell = getGridNodeAtGrid(column, row);
    if (!cell || !skill) return cell;
    const std::string image = "iconSkill/" + skill->chName + ".png";
    auto* icon = dynamic_cast<engine::Sprite*>(cell->getChildByTag(kIconTag));
    if (icon) {
        icon->setTexture(image);
    } else {
        icon = spriteOrBlank(image);
        cell->addChild(icon, 0, kIconTag);
    }
    const engine::Size size = icon->getContentSize();
    if (size.width > 0.f && size.height > 0.f) {
        // Width and height scale separately, so the icon fills its square whatever the image's
        // shape: 296 × 148 at iconScale 1 gives 0.5 and 1. A later change of iconScale or mirrored
        // takes effect when the icon is next shown.
        const float sx = iconScale * kCellSize / size.width;
        icon->setScaleX(mirrored ? -sx : sx);
        icon->setScaleY(iconScale * kCellSize / size.height);
    }
    return cell;
}

void SkillOpGridPanel::setAllGridNodesVisibility(bool visible) {
    for (auto& [key, cell] : gridNodes)
        cell->setVisible(visible);
}

void SkillOpGridPanel::setGridNodesVisibilityOfColAndRow(bool visible, int column, int row) {
    auto show = [visible](engine::Node* cell) {
        if (cell) cell->setVisible(visible);
    };
    // Column is tested first, so with both at -1 the loop looks for cells in row -1, finds none
    // and changes nothing.
    if (column == -1) {
        for (int c = 1; c <= columns; ++c)
            show(getGridNodeAtGrid(c, row));
    } else if (row == -1) {
        for (int r = 1; r <= rows; ++r)
            show(getGridNodeAtGrid(column, r));
    } else {
        show(getGridNodeAtGrid(column, row));
    }
}

// Every look sets both the background image and the icon opacity, so nothing of the previous look
// remains: an icon hidden at 0 returns to 255 when its cell is selected. An unknown status changes
// nothing.
void SkillOpGridPanel::setGridStatus(engine::Node* cell, int status) {
    if (!cell) return;
    auto* background = dynamic_cast<engine::Sprite*>(cell->getChildByTag(kBackgroundTag));
    if (!background) return;
    const char* image = nullptr;
    uint8_t iconOpacity = 255;
    switch (status) {
    case Normal:
        image = "skillGridNormal.png";
        break;
    case HighLighted:
        image = "skillGridHighLighted.png";
        break;
    case Dimmed:
        image = "skillGridNormal.png";
        iconOpacity = 100;
        break;
    case IconHidden:
        image = "skillGridNormal.png";
        iconOpacity = 0;
        break;
    case Selected:
        image = "skillGridSelected.png";
        break;
    default:
        return;
    }
    background->setTexture(image);
    if (engine::Node* icon = cell->getChildByTag(kIconTag)) icon->setOpacity(iconOpacity);
}

void SkillOpGridPanel::setGridStatus(int column, int row, int status) {
    setGridStatus(getGridNodeAtGrid(column, row), status);
}

void SkillOpGridPanel::setCurHighLightedGrid(int column, int row, bool hidePrevious) {
    // The old cell is put back before the new one lights up, so highlighting the same cell twice
    // leaves it highlighted. A position outside the grid just ends the highlight.
    if (highLightedGrid) setGridStatus(highLightedGrid, hidePrevious ? IconHidden : Dimmed);
    engine::Node* cell = getGridNodeAtGrid(column, row);
    if (cell) setGridStatus(cell, HighLighted);
    highLightedGrid = cell;
}

void SkillOpGridPanel::setCurClickedGrid(int column, int row, bool hidePrevious) {
    engine::Node* cell = getGridNodeAtGrid(column, row);
    // In this tutorial step only the highlighted cell can be selected; a click elsewhere also
    // drops the earlier selection. The highlight therefore has to be set before the click.
    if (inLongDistAttackStep() && cell != highLightedGrid) {
        if (clickedGrid) setGridStatus(clickedGrid, Dimmed);
        clickedGrid = nullptr;
        return;
    }
    if (clickedGrid) setGridStatus(clickedGrid, hidePrevious ? IconHidden : Dimmed);
    if (cell) setGridStatus(cell, Selected);
    clickedGrid = cell;
}

void SkillOpGridPanel::resetClickedGrid() {
    if (!clickedGrid) return;
    setGridStatus(clickedGrid, Dimmed);
    clickedGrid = nullptr;
}

namespace {
// The skill's cell, from a temporary record of the skill table.
bool skillCell(const std::string& skillId, SkillInfo& skill, int& column, int& row) {
    skill.initWithSkillId(skillId);
    column = static_cast<int>(skill.opGridPos.x);
    row = static_cast<int>(skill.opGridPos.y);
    return true;
}
} // namespace

void SkillOpGridPanel::showSkillIconForSkillId(const std::string& skillId) {
    SkillInfo skill;
    int column = 0, row = 0;
    skillCell(skillId, skill, column, row);
    // The icon comes first because setGridStatus can only dim an icon that exists. The record may
    // be local, as showSkillIconAtGrid reads its name and does not keep the pointer.
    showSkillIconAtGrid(column, row, &skill);
    setGridStatus(column, row, Dimmed);
}

void SkillOpGridPanel::showSlideHintForSkillId(const std::string& skillId, bool hidePrevious) {
    // An empty id ends only the highlight; hideSlideHint is what stops the hand and hides the
    // arrow.
    if (skillId.empty()) {
        if (highLightedGrid) setGridStatus(highLightedGrid, Dimmed);
        highLightedGrid = nullptr;
        return;
    }
    SkillInfo skill;
    int column = 0, row = 0;
    skillCell(skillId, skill, column, row);
    showSkillIconAtGrid(column, row, &skill);
    setCurHighLightedGrid(column, row, hidePrevious);
    const engine::Vec2 to =
        getPosWithGridPos(engine::Vec2(static_cast<float>(column), static_cast<float>(row)));
    showSlideHint(slideStartPos, to, 1.f, false, true, nullptr);
}

void SkillOpGridPanel::showClickHintForSkillId(const std::string& skillId, bool) {
    if (skillId.empty()) {
        if (highLightedGrid) setGridStatus(highLightedGrid, Dimmed);
        highLightedGrid = nullptr;
        return;
    }
    SkillInfo skill;
    int column = 0, row = 0;
    skillCell(skillId, skill, column, row);
    showSkillIconAtGrid(column, row, &skill);
    showClickHint(getPosWithGridPos(engine::Vec2(static_cast<float>(column), static_cast<float>(row))),
                  false);
}

void SkillOpGridPanel::showSlideHint(engine::Vec2 from, engine::Vec2 to, float duration, bool flipped,
                                     bool loop, std::function<void()> callback) {
    hand->stopAllActions();
    const engine::Vec2 d = to - from;
    const float arrowWidth = slideArrow->getContentSize().width;
    // Only the x scale changes, so the arrow grows longer but not thicker: a slide of 444 with a
    // 148-wide image gives 3.
    if (arrowWidth > 0.f) slideArrow->setScaleX(d.length() / arrowWidth);
    // With x passed first, atan2 measures from straight up. Subtracting 90 gives about 0 for a
    // slide to the right and -90 for one straight up.
    slideArrow->setRotation(static_cast<float>(std::atan2(d.x, d.y) / 3.14 * 180.0 - 90.0));
    slideArrow->setPosition(from);
    slideArrow->setVisible(true);
    hand->setFlippedX(flipped);
    hand->setPosition(from);
    hand->setVisible(true);
    // An endless repeat would never get past its sequence to a callback, so a second action on the
    // hand makes the call once, after the first pass. Hiding or restarting the hint before then
    // cancels the call, since both stop all the hand's actions.
    if (loop) {
        hand->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(duration, d), engine::Place::create(from))));
        if (callback)
            hand->runAction(engine::Sequence::create(engine::DelayTime::create(duration),
                                                     engine::CallFunc::create(std::move(callback))));
    } else {
        hand->runAction(engine::Sequence::create(engine::MoveBy::create(duration, d),
                                                 engine::Place::create(from),
                                                 engine::CallFunc::create([callback] {
                                                     if (callback) callback();
                                                 })));
    }
}

void SkillOpGridPanel::hideSlideHint() {
    slideArrow->setVisible(false);
    hand->setVisible(false);
    hand->stopAllActions();
}

void SkillOpGridPanel::hideSlideHintArrow() {
    slideArrow->setVisible(false);
}

void SkillOpGridPanel::showClickHint(engine::Vec2 point, bool flipped) {
    hand->stopAllActions();
    hand->setFlippedX(flipped);
    // The hand starts 80 to the side of the point and 80 below it, and the first move ends exactly
    // on it: for (222, 74) unflipped, from (302, -6) by (-80, 80).
    hand->setPosition(engine::Vec2(point.x + (flipped ? -80.f : 80.f), point.y - 80.f));
    hand->setScale(1.f);
    hand->setVisible(true);
    const engine::Vec2 down(flipped ? 80.f : -80.f, 80.f);
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(0.3f, down), engine::ScaleTo::create(0.3f, 0.8f)),
        engine::CallFunc::create([this, point] { showClickEffectWithGridPos(getGridPosWithPos(point)); }),
        engine::Spawn::create(engine::MoveBy::create(0.3f, -down), engine::ScaleTo::create(0.3f, 1.2f)))));
}

// A cell flash already begun runs on the panel, not on the hand, so it still ends by itself.
void SkillOpGridPanel::hideClickHint() {
    hand->setVisible(false);
    hand->stopAllActions();
}

void SkillOpGridPanel::showClickEffectWithGridPos(engine::Vec2 gridPos) {
    setCurClickedGrid(static_cast<int>(gridPos.x), static_cast<int>(gridPos.y), false);
    // Removes the timer of an earlier tap, which would cut this flash short: with taps at 0 and
    // 0.06 s it would fire 0.04 s into the second. Other actions running on the panel node itself
    // stop too, so longer animations belong on a child.
    stopAllActions();
    // No cell has the position (-1, -1), so the delayed call dims the clicked cell and selects
    // nothing.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kClickFlash),
                                 engine::CallFunc::create([this] { setCurClickedGrid(-1, -1, false); })));
}

void SkillOpGridPanel::showClickEffectWithWorldPos(engine::Vec2 worldPoint) {
    const engine::Vec2 gridPos = getGridPosWithWorldPos(worldPoint);
    if (checkIfGridPosIsValid(gridPos)) showClickEffectWithGridPos(gridPos);
}

void SkillOpGridPanel::showSlideEffectWithWorldPos(engine::Vec2 worldPoint) {
    const engine::Vec2 gridPos = getGridPosWithWorldPos(worldPoint);
    if (checkIfGridPosIsValid(gridPos)) showSlideEffectWithGridPos(gridPos);
}

void SkillOpGridPanel::showSlideEffectWithGridPos(engine::Vec2 gridPos) {
    setCurClickedGrid(static_cast<int>(gridPos.x), static_cast<int>(gridPos.y), false);
}

void SkillOpGridPanel::addClickRipple(engine::Vec2 point, float duration) {
    engine::Sprite* ripple = spriteOrBlank("clickEffect.png");
    ripple->setPosition(point);
    addChild(ripple, kRippleZ);
    ripple->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(duration, 1.5f), engine::FadeOut::create(duration)),
        engine::RemoveSelf::create()));
}

void SkillOpGridPanel::showFlashEffect() {
    // Without this, a repeated call would leave two fades working on the same sprite.
    flashBackground->stopAllActions();
    flashBackground->setVisible(true);
    flashBackground->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(0.25f), engine::FadeOut::create(0.25f))));
}

void SkillOpGridPanel::hideFlashEffect() {
    flashBackground->stopAllActions();
    flashBackground->setVisible(false);
}
