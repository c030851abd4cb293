#pragma once
// The software renderer's own fill for an opaque image turned on screen (a fighter's limbs, which turn with
// their bones every frame). cairo composites a turned image over the whole bounding box of its outline,
// through a coverage mask made for each image, which for a thin limb lying aslant is many times the pixels it
// covers; this fill touches only the pixels the image covers, filters the image bilinearly and smooths its
// outline by each pixel's distance to the edges.
#include <cstdint>

#include "engine/Geometry.h"

namespace engine {

// 32-bit premultiplied pixels (cairo's ARGB32), `stride` in pixels.
struct PixelImage {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Blends (over) the rectangle `dest` of content space, placed on `target` by `deviceFromContent`, filled
// with `image` sampled through `imageFromContent` (content point → image pixel coordinates, the image's
// edge pixels repeated beyond it). Nothing is drawn for a transform that cannot be inverted.
void fillTurnedImage(const PixelImage& target, const PixelImage& image, const Rect& dest,
                     const AffineTransform& deviceFromContent, const AffineTransform& imageFromContent);

} // namespace engine
