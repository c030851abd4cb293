#pragma once
// Numbers that roll toward a new value instead of jumping, and a time label that counts up in minutes and
// seconds. The rolling state lives in a repeating action on the label itself: the label's text is the
// current value and is read back at each step, so a text changed meanwhile is rolled on from.
namespace engine {
class Node;
namespace ui {
class Text;
class TextBMFont;
} // namespace ui
} // namespace engine

class UINumberTextAction {
public:
    // Set once by the pre-battle selection and never cleared: from then on rolls step twice as often.
    static bool speed;

    static constexpr int kSteps = 30;
    static constexpr float kStepDelay = 0.01f;
    static constexpr float kFastStepDelay = 0.005f;

    // Stops the node's actions, then rolls it when it is a bitmap-font or plain text label; other nodes and
    // null are left alone.
    static void animationToNumber(engine::Node* node, int from, int to);
    // Shows `from`, then steps by max(1, |to - from| / 30) toward `to` and stops there.
    static void textToNumber(engine::ui::TextBMFont* label, int from, int to);
    static void textToNumber(engine::ui::Text* label, int from, int to);
    // Counts "00:00" up to `to` seconds ("%02d:%02d"); `from` only sets the step size. A negative target
    // counts as 0.
    static void textToTime(engine::ui::Text* label, int from, int to);
};
