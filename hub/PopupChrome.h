#pragma once
// What the hub's economy pop-ups share: the backdrop cover stretched over a wide screen, the press action,
// texts in the game font, and the close that tells the delegate, fades the panel out and removes the screen.
#include <string>

class BasicLayer;

namespace engine {
class Node;
class Ref;
namespace ui {
class Text;
class Widget;
} // namespace ui
} // namespace engine

class PopupChrome {
public:
    static constexpr float kCoverWidth = 2208.f;
    static constexpr float kCoverHeight = 750.f;
    static constexpr float kFadeOutSeconds = 0.1f;

    // The horizontal scale of a backdrop on this device: max(1, 1242 ÷ device height).
    static float wideScale();
    // Centred on root, 2208 × 750, stretched by wideScale.
    static void fitCover(engine::Node* cover, engine::Node* root);
    // The delegate hears first; the root fades out in 0.1 s and then the layer removes itself.
    static void close(BasicLayer* layer, engine::Node* root, engine::Ref* sender, bool sound);
    // The button-press action on a node (null-safe).
    static void press(engine::Ref* sender);
    // A touch listener on the widget: when a touch begins, sound 0 (when asked) and the press action.
    static void pressOnTouch(engine::ui::Widget* widget, bool sound);
    // Game font, text passed through the localisation table.
    static void localise(engine::ui::Text* text);
    // Game font and the localised form of key.
    static void setLocalised(engine::ui::Text* text, const std::string& key);
    static bool nameHas(const std::string& name, const char* part) {
        return name.find(part) != std::string::npos;
    }
};
