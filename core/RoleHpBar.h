#pragma once
// The small HP bar that floats over a fighter. It stays hidden and shows for one second after each change,
// as a horizontal bar of the remaining fraction. A boss shows its HP as a stack of layers ("HPBar/bar<k>.png"
// for layer k), so a large pool empties layer by layer: the layer below the current one is drawn full behind
// the progress bar.
#include <string>

#include "engine/Node.h"

namespace engine {
class ProgressTimer;
class Sprite;
} // namespace engine

class RoleHpBar : public engine::Node {
public:
    static constexpr float kShowSeconds = 1.f;

    RoleHpBar() = default;
    ~RoleHpBar() override = default;

    // Builds the frame, the lower-layer sprite (hidden) and the progress bar (bar type, shrinking toward its
    // left edge) from the two images, sets the bar full and hides the node. A missing image gives an empty
    // sprite, so the bar still works without its art.
    bool initWithBgSpriteAndProgBar(std::string bg, std::string bar);

    // Shows `fraction` of the maximum (clamped to [0, 1]; not a number counts as 0) and hides the bar again
    // kShowSeconds later; a new update within that time restarts it. In layered mode with `layers` >= 1 the
    // fraction is split into that many layers; fewer than one layer falls back to the plain bar. A layer
    // image the content lacks falls back to the highest layer image below it that exists.
    void updateWithValue(float fraction, bool layered, int layers);

    engine::Sprite* getBgSprite() const { return m_bgSprite; }
    engine::Sprite* getLowerLayerSprite() const { return m_lowerSprite; }
    engine::ProgressTimer* getProgressBar() const { return m_progressBar; }
    // The layer images last put on the lower sprite and the progress bar's sprite ("" when none was set).
    const std::string& getLowerLayerImage() const { return m_lowerImage; }
    const std::string& getProgressImage() const { return m_progressImage; }

    static std::string layerImageName(int layer);

private:
    // Puts the layer image on the sprite, or the highest existing one below it; answers the name it used.
    static std::string setLayerImage(engine::Sprite* sprite, int layer);

    engine::Sprite* m_bgSprite = nullptr;
    engine::Sprite* m_lowerSprite = nullptr;
    engine::ProgressTimer* m_progressBar = nullptr;
    std::string m_lowerImage;
    std::string m_progressImage;
};
