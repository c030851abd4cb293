#pragma once

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Where a line's drawn glyphs sit within the width the layout measured for it: 0 flush left, 0.5 centred,
// 1 flush right.
constexpr float alignFraction(TextHAlignment h) {
    return h == TextHAlignment::CENTER ? 0.5f : h == TextHAlignment::RIGHT ? 1.f : 0.f;
}

} // namespace engine
