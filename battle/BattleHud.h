#pragma once
// The battle's HUD of "GameUI.csb": its root on the battle layer and the readouts the battle keeps current —
// the gold, the level and experience ring, the kungfu icon, the clock and floor labels, the pause button,
// the two side bars (HP with its trailing bar, and power) and the enemy-count block of last-stand levels.
// The nodes belong to the node tree; the HUD only points at them.
#include <string>

namespace engine {
class Label;
class Node;
class ProgressTimer;
class Sprite;
namespace ui {
class ImageView;
class Text;
class TextBMFont;
class Widget;
} // namespace ui
} // namespace engine
class MatchstickPlayer;

class BattleHud {
public:
    // The layout loaded (bare when it cannot be) at the top left of a layer `height` high.
    void load(float height);
    engine::Node* getRoot() const { return root; }
    // A child by name anywhere under `parent` (the root by default), or null.
    engine::Node* findChild(const std::string& name, engine::Node* parent = nullptr) const;

    // One side bar, "leftBar" (the player's) or "rightBar" (the opponent's); without a fighter the whole bar
    // is hidden. `decided`: the battle is decided, and the trailing bar keeps up at once.
    void updateBar(const std::string& barName, float hp, float maxHp, float power, float maxPower,
                   MatchstickPlayer* fighter, bool show, bool fast, bool decided);
    // The experience ring, the clock (`battleClock`, or the time left of a timed battle; the last minute
    // blinks through actions on `blinkHost`) and the floor label.
    void updateClockAndFloor(float battleClock, engine::Node& blinkHost);
    // The enemy-count block beside the pause button, built anew; removed again off last-stand levels.
    void showRoleCount(int drawOrder);
    void removeRoleCount();
    // The block's by-time countdown and enemies still to come.
    void updateRoleCountLabels();

    engine::ui::TextBMFont* getGoldLabel() const { return goldLabel; }
    void setGoldLabel(engine::ui::TextBMFont* label) { goldLabel = label; }
    engine::ui::TextBMFont* getLevelLabel() const { return levelLabel; }
    void setLevelLabel(engine::ui::TextBMFont* label) { levelLabel = label; }
    engine::ProgressTimer* getExpProgressBar() const { return expProgressBar; }
    void setExpProgressBar(engine::ProgressTimer* bar) { expProgressBar = bar; }
    engine::ui::ImageView* getKungfuIcon() const { return kungfuIcon; }
    void setKungfuIcon(engine::ui::ImageView* icon) { kungfuIcon = icon; }
    engine::ui::TextBMFont* getTimeLabel() const { return timeLabel; }
    void setTimeLabel(engine::ui::TextBMFont* label) { timeLabel = label; }
    engine::ui::Text* getFloorLabel() const { return floorLabel; }
    void setFloorLabel(engine::ui::Text* label) { floorLabel = label; }
    engine::ui::Widget* getPauseBtn() const { return pauseBtn; }
    void setPauseBtn(engine::ui::Widget* button) { pauseBtn = button; }
    engine::Sprite* getRoleCountSprite() const { return roleCountSprite; }
    engine::Label* getRoleCountdownLabel() const { return roleCountdownLabel; }
    engine::Label* getRoleCountNumLabel() const { return roleCountNumLabel; }

private:
    engine::Node* root = nullptr; // child of the battle layer
    engine::ui::TextBMFont* goldLabel = nullptr;
    engine::ui::TextBMFont* levelLabel = nullptr;
    engine::ProgressTimer* expProgressBar = nullptr;
    engine::ui::ImageView* kungfuIcon = nullptr;
    engine::ui::TextBMFont* timeLabel = nullptr;
    engine::ui::Text* floorLabel = nullptr;
    engine::ui::Widget* pauseBtn = nullptr;
    engine::Sprite* roleCountSprite = nullptr;   // beside the pause button
    engine::Label* roleCountdownLabel = nullptr; // child of roleCountSprite
    engine::Label* roleCountNumLabel = nullptr;  // child of roleCountSprite
};
