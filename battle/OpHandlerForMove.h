#pragma once
// The movement stick in the lower left of the battle: a background with a knob that follows the finger within
// its radius and eight hint arrows around it. It keeps its gesture record describing the push (vector,
// angle, octant, length, kind, direction), which the battle step turns into moves of the player's fighter
// every frame (GameScene::dealWithMoveOpInfo).
#include <vector>

#include "battle/OpHandler.h"

namespace engine {
class Sprite;
}

class OpHandlerForMove : public OpHandler {
public:
    static constexpr float kRadius = 170.f;
    static constexpr float kArrowRadius = 168.f;
    static constexpr float kCentreX = 247.f, kPhoneCentreX = 300.f, kCentreY = 295.f;
    static constexpr int kZ = 134;
    static constexpr uint8_t kArrowDim = 100, kArrowLit = 255;
    // The knob must be farther than this from the centre for an arrow to light.
    static constexpr float kArrowMinLength = 3.f;

    // Null when the node cannot be made; the battle layer adds the stick as its child.
    static OpHandlerForMove* create(GameScene* scene);
    bool initWithScene(GameScene* scene);

    void onTouchBegin(engine::Vec2 point);
    void onTouchMove(engine::Vec2 point);
    void onTouchEnd(engine::Vec2 point);
    void onTouchCancel(engine::Vec2 point);
    // The stick update from a finger point: moves the knob and refills the gesture record. It runs on begin,
    // on every move and on release.
    void dealWithTouchEnd(engine::Vec2 point);
    // Releases the stick as if the finger had been lifted at the centre.
    void dealWithTouchOutBound();
    // Lights the arrow of the current octant.
    void updateHintArrows();
    // The release alone, without the stick and arrow updates.
    void dealWithTouchEnd1(engine::Vec2 point);

    void setFixed(bool fixed) { isFixed = fixed; }
    bool getFixed() const { return isFixed; }
    engine::Vec2 getCentre() const { return centre; }
    engine::Sprite* getBackground() const { return background; }
    engine::Sprite* getKnob() const { return knob; }
    const std::vector<engine::Sprite*>& getHintArrows() const { return hintArrows; }

private:
    void release(engine::Vec2 point, bool endCrouch);
    void resetTouchState();

    std::vector<engine::Sprite*> hintArrows; // children of the background
    engine::Vec2 centre;
    float radius = kRadius;
    engine::Sprite* background = nullptr; // on the battle layer
    engine::Sprite* knob = nullptr;       // on the battle layer
    bool isFixed = false;
};
