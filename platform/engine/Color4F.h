/*
 * Converts particle colours between float channels and bytes; only the way back to bytes clamps.
 */
#pragma once
// A colour with float channels 0 … 1 (particle colours).
#include <algorithm>

#include "engine/Geometry.h"

namespace engine {

struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    Color4B toColor4B() const {
        // Clamped before the cast, so a channel above 1 gives 255 and cannot wrap; the added half
        // rounds, so 0.5 gives 128.
        auto ch = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
        return Color4B(ch(r), ch(g), ch(b), ch(a));
    }
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

} // namespace engine
