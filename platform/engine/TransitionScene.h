#pragma once
// A scene that shows the outgoing scene giving way to the incoming one over a duration. Both scenes live (and
// run) while it does; at its end the outgoing scene exits and is released, and the incoming scene's
// onEnterTransitionDidFinish runs.
#include "engine/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* incoming);
    ~TransitionScene() override;

    Scene* getInScene() const { return m_inScene; }
    Scene* getOutScene() const { return m_outScene; }
    float getDuration() const { return m_duration; }
    // 0 at the start, 1 at the end.
    float getProgress() const;

    // The director hands over the outgoing scene and starts the transition.
    void start(Scene* outgoing);
    void update(float dt) override;
    std::string describe() const override { return "TransitionScene"; }

protected:
    Scene* m_inScene = nullptr;
    Scene* m_outScene = nullptr;
    float m_duration = 0.f;
    double m_elapsed = 0.0;
    bool m_finished = false;
};

// Cross-fade through black: the outgoing scene fades out during the first half, the incoming fades in during
// the second.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    std::string describe() const override { return "TransitionFade"; }
};

// The incoming scene slides in from the right edge.
class TransitionSlideInR : public TransitionScene {
public:
    static TransitionSlideInR* create(float duration, Scene* scene);
    // Horizontal offset of the incoming scene at the current progress.
    float incomingOffsetX() const;
    std::string describe() const override { return "TransitionSlideInR"; }
};

} // namespace engine
