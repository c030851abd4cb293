#pragma once
// The last step of a fade through black: the frame darkened as black at some alpha blended over it (cairo's
// own blend of a solid colour, to the same rounding), in one pass over the pixels. A battle screen fades in
// and out over a whole 2208 × 1242 frame, and cairo's general compositing of a colour over it was a fifth of
// such a frame.
#include "engine/TurnedImageFill.h"

namespace engine {

// Black at `alpha` (0 … 1) over every pixel of `image` (premultiplied ARGB32), as
// cairo_set_source_rgba(cr, 0, 0, 0, alpha) and cairo_paint(cr) blend it.
void fadeToBlack(const PixelImage& image, double alpha);

} // namespace engine
