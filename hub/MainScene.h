#pragma once
// The hub between battles, as far as the start-up and lifecycle code uses it: finding the live hub, making a
// hub scene, and the refresh on return to the foreground.
//
// For now the smallest hub: a layer named "MainScene" that registers itself while it exists, with no menus.
// The hub's own issue replaces this with the whole layer.
#include "engine/Layer.h"

namespace engine {
class Scene;
}

class MainScene : public engine::Layer {
public:
    static constexpr const char* kLayerName = "MainScene";

    // An auto-released scene holding a new hub layer named "MainScene".
    static engine::Scene* createScene();
    static MainScene* create();

    // The hub registered in the scene registry, else the running scene's child "MainScene" when it is a hub,
    // else null.
    static MainScene* currentScene();

    // On return to the foreground: looks for a friend's challenge, else shows a full-screen ad.
    void reloadMoreGameItem();

    bool init() override;
    ~MainScene() override;
};
