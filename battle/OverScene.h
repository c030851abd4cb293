#pragma once
// The picture shown while the player leaves a battle for the hub: a cross-fade in, a short hold, a
// cross-fade to a new hub.
#include "engine/Layer.h"

namespace engine {
class Scene;
class Sprite;
} // namespace engine

class OverScene : public engine::Layer {
public:
    static constexpr float kFadeInSeconds = 0.5f;
    static constexpr float kHoldSeconds = 0.2f;
    static constexpr float kFadeOutSeconds = 0.8f;
    static constexpr const char* kImage = "LoadingScene/over.jpg";

    // A scene holding one OverScene, wrapped in the fade in (the flag has no effect).
    static engine::Scene* createScene(bool flag);
    static OverScene* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    // Replaces the running scene with a new hub, cross-fading.
    void prepareEnterMainscene();

private:
    engine::Sprite* image = nullptr;
};
