#pragma once
// What a player sees of a text on the screen: the box it takes, the plate it is drawn on, and how well it reads
// against what lies under it, from the software renderer's own drawing of the running scene.
#include <string>

#include "engine/Node.h"
#include "engine/Renderer.h"

namespace support {

constexpr float kFrameWidth = 2208.f;
constexpr float kFrameHeight = 1242.f;
// Large text reads at a contrast of 3 : 1 between its strokes and what lies under them.
constexpr double kLeastContrast = 3.0;

struct ScreenBox {
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    // Edges closer than half a unit are touching, not crossing.
    bool within(const ScreenBox& outer) const;
    std::string describe() const;
};

// A node's content box on the screen, through every parent's place and scale (the camera's zoom too).
ScreenBox onScreen(const engine::Node* node);

// The text drawn into the renderer's frame (design size 2208 × 1242 at any scale) with the scene as it stands,
// once without the text and once with it: over the pixels its strokes change, the contrast of each against the
// same pixel without the text, taken at the strokes' cores (the upper quartile: anti-aliased edges blend into
// the ground). 0 when the text changes no pixel.
double contrastOf(engine::Renderer& renderer, engine::Node* scene, engine::Node* text);

// Every failure of a shown text, each naming it: it reaches past the frame, past the picture or button it is
// placed on, or reads below the least contrast. Empty when it fits and reads.
std::string whereTextFails(engine::Renderer& renderer, engine::Node* scene, engine::Node* text,
                           const std::string& what);

} // namespace support
