#pragma once
// The battle's camera: the x it centres on in each mode, how fast the base layer slides there, and a mode
// switch that waits a few seconds. It knows nothing of the battle's lists: the battle hands it the fighters
// it follows and moves its base layer to the x the camera answers.
#include <utility>

#include "core/InPlay.h"
#include "engine/WeakRef.h"
#include "fighter/PlayerDelegate.h"

namespace engine {
class Node;
} // namespace engine
class MatchstickPlayer;

class BattleCamera {
public:
    // Base-layer units a second at zoom 1 (six times that while a focus node is followed, three times on a
    // long way).
    static constexpr float kSpeed = 600.f;

    // Back to how a battle starts: between the fighters, no switch waiting.
    void reset();

    CameraCenterType getCenterType() const { return centerType; }
    void setCenterType(CameraCenterType type) { centerType = type; }
    void setCenterTypeWithDelay(CameraCenterType type, float seconds) {
        pendingType = type;
        typeDelay = seconds;
    }
    // Counts a waiting switch down; true (with the mode in `due`) in the frame it falls due.
    bool stepDelay(float dt, CameraCenterType& due);
    void cancelDelay() { typeDelay = 0.f; }

    // Mode 6: the main fighter's x × factor + x × (1 - factor).
    void setBlend(float x, float factor) {
        blendX = x;
        blendFactor = factor;
    }
    // The node followed in modes 4 and 5; it answers null once its node is gone.
    void setFocusNode(engine::Node* node) { focusNode = node; }
    engine::Node* getFocusNode() const { return focusNode.get(); }

    // The x the camera centres on this frame, or false when it stays where it is (fixed, or nothing to
    // follow).
    bool targetX(const MatchstickPlayer& mainRole, const MatchstickPlayer* aim, float& target) const;
    // The base layer's next x on its way to `wanted`: at once without smoothing, else at most the camera's
    // speed for this frame.
    float follow(float current, double wanted, float dt, float zoom, bool smooth) const;
    // The visible x range in base-layer units of a view `width` wide over a base layer at `baseLayerX`.
    static std::pair<float, float> visibleRange(float width, float baseLayerX);

private:
    CameraCenterType centerType = CameraCenterBetweenRoles;
    CameraCenterType pendingType = CameraCenterBetweenRoles;
    float speed = kSpeed;
    float typeDelay = 0.f;
    float blendX = 0.f, blendFactor = 0.5f;
    InPlayRef<engine::Node> focusNode; // null once it left play or went
};
