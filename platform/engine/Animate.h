#pragma once
// Runs a frame animation on a sprite: frame i of the pass shows from i × delay to (i + 1) × delay, the passes
// repeat `loops` times, and with restore-original-frame the sprite's frame from before the action comes back
// when it ends or is stopped. Wrap it in RepeatForever to loop without end.
#include "engine/Action.h"

namespace engine {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    Animate() = default;
    ~Animate() override;
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return m_animation; }
    // Index (within one pass) of the frame last shown, -1 before the first.
    int getCurrentFrameIndex() const { return m_currentFrame; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;

private:
    Animation* m_animation = nullptr;
    SpriteFrame* m_originalFrame = nullptr;
    int m_currentFrame = -1;
    bool m_restored = false;
};

} // namespace engine
