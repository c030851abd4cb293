#pragma once
// The deterministic text measurement every label and text widget uses, so layout arithmetic (a box sized to a
// label, a name placed by half a label's width) comes out the same on every machine:
//   - system and TTF fonts: each code point is 0.6 × font size wide, CJK code points 1.0 × font size;
//     a line is 1.2 × font size high;
//   - bitmap fonts: the .fnt advances (plus kerning) summed per line, lineHeight per line;
//   - '\n' breaks a line; with a maximum line width, lines also break at the last space that fits (or before
//     the code point that overflows when there is none); the width is the widest line.
// UTF-8 is decoded safely: a malformed sequence counts as one U+FFFD per bad byte.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

struct TextLine {
    std::u32string text;
    float width = 0.f;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float lineHeight = 0.f;
    // Widest line × (lines × line height); an empty text has no lines and a zero size.
    Size size;
};

class TextMetrics {
public:
    static constexpr float kWidthPerSize = 0.6f;
    static constexpr float kCJKWidthPerSize = 1.0f;
    static constexpr float kLineHeightPerSize = 1.2f;

    // Advance of `cp` following `previous` (0 at a line start), for bitmap fonts with kerning.
    using Advance = std::function<float(char32_t previous, char32_t cp)>;

    static bool isCJK(char32_t cp);
    static std::u32string decodeUTF8(std::string_view utf8);
    static std::string encodeUTF8(std::u32string_view text);

    // System and TTF fonts.
    static float advance(char32_t cp, float fontSize) {
        return (isCJK(cp) ? kCJKWidthPerSize : kWidthPerSize) * fontSize;
    }
    static float lineHeight(float fontSize) { return kLineHeightPerSize * fontSize; }
    static Size measure(std::string_view utf8, float fontSize, float maxLineWidth = 0.f);
    static TextLayout layout(std::string_view utf8, float fontSize, float maxLineWidth = 0.f);
    // Any font: its advance function and line height.
    static TextLayout layout(std::string_view utf8, const Advance& advance, float lineHeight,
                             float maxLineWidth);
};

} // namespace engine
