#pragma once
// A grid of square skill cells addressed by 1-based (column, row). Each cell shows a skill's icon in one of
// five looks (normal, highlighted, dimmed, icon hidden, selected). A skill's configured grid position names
// the cell where a tap or the end of a slide selects it. The panel also draws the tutorial's hand and
// slide-arrow hints and a flashing background.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {
class Sprite;
}
class SkillInfo;

class SkillOpGridPanel : public engine::Node {
public:
    static constexpr float kCellSize = 148.f;
    static constexpr int kBackgroundTag = 1;
    static constexpr int kIconTag = 2;
    enum GridStatus : int { Normal = 0, HighLighted = 1, Dimmed = 2, IconHidden = 3, Selected = 4 };

    // The size is not used: cells are always 148 × 148. Null when the panel cannot be made.
    static SkillOpGridPanel* create(int columns, int rows, engine::Size size);
    bool initWithGrid(int columns, int rows);

    // Grid arithmetic: cell centres, and the (column, row) under a point, whole parts truncated toward 0.
    engine::Vec2 getPosWithGridPos(engine::Vec2 gridPos) const;
    engine::Vec2 getGridPosWithPos(engine::Vec2 panelPoint) const;
    engine::Vec2 getGridPosWithWorldPos(engine::Vec2 worldPoint) const;
    bool checkIfGridPosIsValid(engine::Vec2 gridPos) const;
    bool checkIfWorldPosIsInPanel(engine::Vec2 worldPoint) const;

    // Cells: null outside 1..columns, 1..rows.
    engine::Node* getGridNodeAtGrid(int column, int row) const;
    engine::Node* showSkillIconAtGrid(int column, int row, SkillInfo* skill);
    void setAllGridNodesVisibility(bool visible);
    // Column -1: the whole row; row -1: the whole column; otherwise one cell. Missing cells are skipped.
    void setGridNodesVisibilityOfColAndRow(bool visible, int column, int row);
    void setGridStatus(engine::Node* cell, int status);
    void setGridStatus(int column, int row, int status);

    // Selection.
    void setCurHighLightedGrid(int column, int row, bool hidePrevious);
    void setCurClickedGrid(int column, int row, bool hidePrevious);
    void resetClickedGrid();
    engine::Node* getCurHighLightedGrid() const { return highLightedGrid; }
    engine::Node* getCurClickedGrid() const { return clickedGrid; }

    // Skills by id (looked up in the skill table).
    void showSkillIconForSkillId(const std::string& skillId);
    void showSlideHintForSkillId(const std::string& skillId, bool hidePrevious);
    void showClickHintForSkillId(const std::string& skillId, bool flag);

    // Hints (points in panel coordinates) and effects.
    void showSlideHint(engine::Vec2 from, engine::Vec2 to, float duration, bool flipped, bool loop,
                       std::function<void()> callback);
    void hideSlideHint();
    void hideSlideHintArrow();
    void showClickHint(engine::Vec2 point, bool flipped);
    void hideClickHint();
    // A tap's flash: the cell shows selected for 0.1 s, then dimmed.
    void showClickEffectWithGridPos(engine::Vec2 gridPos);
    void showClickEffectWithWorldPos(engine::Vec2 worldPoint);
    // The cell stays selected until the next click or reset.
    void showSlideEffectWithWorldPos(engine::Vec2 worldPoint);
    void showSlideEffectWithGridPos(engine::Vec2 gridPos);
    void addClickRipple(engine::Vec2 point, float duration);
    void showFlashEffect();
    void hideFlashEffect();
    void refreshGridsWithSkillIdArray(const std::vector<std::string>&) {}

    int getColumns() const { return columns; }
    int getRows() const { return rows; }
    engine::Size getPanelSize() const { return panelSize; }
    void setMirrored(bool flag) { mirrored = flag; }
    bool isMirrored() const { return mirrored; }
    void setSlideStartPos(engine::Vec2 point) { slideStartPos = point; }
    engine::Vec2 getSlideStartPos() const { return slideStartPos; }
    void setIconScale(float scale) { iconScale = scale; }
    engine::Sprite* getHand() const { return hand; }
    engine::Sprite* getSlideArrow() const { return slideArrow; }
    engine::Sprite* getFlashBackground() const { return flashBackground; }

private:
    int rows = 0, columns = 0;
    engine::Size gridSize;
    engine::Size panelSize;
    std::map<std::string, engine::Node*> gridNodes; // the cells, children of the panel
    engine::Node* highLightedGrid = nullptr;
    engine::Node* clickedGrid = nullptr;
    float iconScale = 1.f;
    engine::Sprite* hand = nullptr;
    engine::Sprite* slideArrow = nullptr;
    engine::Sprite* flashBackground = nullptr;
    bool mirrored = false;
    engine::Vec2 slideStartPos;
};
