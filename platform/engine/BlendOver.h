#pragma once
// A still image's scaled copy blended over the frame where it shows (a tower's front overlays, props, the
// HUD's images), to cairo's own rounding of a premultiplied image over another, eight pixels at a time where
// the processor has the wider registers: cairo's general compositing of those blends was a fifth of a battle
// frame's instructions.
#include "engine/TurnedImageFill.h"

namespace engine {

// The w × h pixels of `image` from (sx, sy) blended over those of `target` from (x, y), both rectangles
// inside their images: each pixel as cairo's OVER leaves it (the colour plus the pixel under it times what
// the colour's alpha leaves, rounded to the nearest, each channel held at 255).
void blendOver(const PixelImage& target, int x, int y, const PixelImage& image, int sx, int sy, int w, int h);

} // namespace engine
