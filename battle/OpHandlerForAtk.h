#pragma once
// The attack side of the battle screen: each touch of the right zone becomes a tap or a slide in the
// handler's gesture record, which the player's fighter matches to a skill in manual mode, and the handler
// owns the seven skill buttons on the right edge: six for the skills of the fighter's kungfu book and a
// seventh, shown only while opposing fighters stand on both sides, for a skill that hits both ways.
#include <string>
#include <vector>

#include "battle/OpHandler.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
class Button;
}
class SkillInfo;

class OpHandlerForAtk : public OpHandler {
public:
    static constexpr int kButtonCount = 7;
    static constexpr int kBothSidesButton = 6;
    static constexpr int kIconTag = 2;
    static constexpr int kZ = 134;
    // Button 6 shows while opposing fighters stand within this distance on both sides.
    static constexpr float kBothSidesRange = kHitBothSidesRange;
    // Offsets of the buttons: x leftward from the right edge, y upward from the bottom.
    static constexpr float kButtonOffsets[kButtonCount][2] = {{190.f, 250.f}, {110.f, 496.f}, {273.f, 468.f},
                                                              {400.f, 365.f}, {505.f, 244.f}, {400.f, 126.f},
                                                              {463.f, 550.f}};
    static constexpr float kNotchInset = 70.f;

    // Null when the node cannot be made.
    static OpHandlerForAtk* create(GameScene* scene);

    void onTouchBegin(engine::Vec2 point);
    void onTouchMove(engine::Vec2 point);
    void onTouchEnd(engine::Vec2 point);
    void onTouchCancel(engine::Vec2 point);
    // End and cancel: the tap, long press or slide of the touch.
    void dealWithTouchEnd(engine::Vec2 point);

    // Builds the position table, fills the buttons and starts the per-frame update.
    void initSkillBtns();
    // Refills the buttons from the main fighter's current kungfu book.
    void updateSkillBtns();
    // Creates or refreshes one button for a skill.
    void initOneSkillBtn(int index, SkillInfo* skill);
    // Flashes buttons 0 to 5.
    void showSkillBtnsRefreshHint();
    // The flash, then the buttons refilled 0.5 s later.
    void showSkillBtnsRefreshHintAndUpdateSkillBtns();
    // Shows or hides button 6.
    void update(float dt) override;

    // A skill button's touch event: the icon grows while pressed; a release uses the button's skill (for
    // button 6 the fighter's hit-both-sides skill of the moment) unless input is locked or the battle is
    // not under way, and counts as a combo input while the fighter waits for one.
    void onSkillButton(int index, engine::ui::Button* button, const std::string& skillId,
                       engine::ui::Widget::TouchEventType event);

    // Button of an index, or null when it was not made.
    engine::ui::Button* getSkillButton(int index) const;
    const std::vector<engine::Vec2>& getButtonPositions() const { return buttonPositions; }

private:
    // Buttons by index; a slot stays null for a skill the book does not have.
    std::vector<engine::ui::Button*> skillBtns;
    std::vector<engine::Vec2> buttonPositions;
};
