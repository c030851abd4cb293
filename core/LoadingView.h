#pragma once
// The modal wait overlay over a game-server request the player waits for: it dims the screen, turns a ring
// of dots and swallows every touch. One is current at a time; the request's reply dismisses it.
#include "engine/Layer.h"

class LoadingView : public engine::Layer {
public:
    static constexpr int kDotCount = 16;
    static constexpr float kDotStepDegrees = 18.f;
    static constexpr float kRingRadius = 200.f;
    static constexpr float kTurnSeconds = 5.f;
    static constexpr const char* kDotImage = "public/dot.png";

    // Builds a new overlay, makes it current and adds it at z-order 0 to `parent`, or to the hub when parent
    // is null. An overlay still current is taken away first. Without a parent and without a hub nothing is
    // shown.
    static void show(engine::Node* parent);
    // Takes the current overlay away, if any; after a failed request (ok false) shows the network-error
    // alert, overlay or not.
    static void dismiss(bool ok);
    // An overlay that is neither current nor added anywhere; null when it cannot be built.
    static LoadingView* create();

    static LoadingView* current() { return sInstance; }

    bool init() override;
    // An overlay that goes with its parent (the scene replaced while waiting) is no longer current.
    ~LoadingView() override;

private:
    static LoadingView* sInstance; // not owned: the parent holds it
};
