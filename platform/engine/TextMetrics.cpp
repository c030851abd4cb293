/*
 * Measures and wraps text without asking a font library. UTF-8 is first decoded to code points,
 * then the general layout walks them once, adding advances and closing lines at newlines or at the
 * width limit. The font-size overload supplies fixed advances to that same walk, and measure keeps
 * only its size. The functions share no state, so results depend on the arguments alone, including
 * the advance callback.
 */
#include "engine/TextMetrics.h"

#include <algorithm>

namespace engine {
namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

bool TextMetrics::isCJK(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) ||  // Hangul Jamo
           (cp >= 0x2E80 && cp <= 0xA4CF) ||  // CJK radicals … Yi
           (cp >= 0xAC00 && cp <= 0xD7A3) ||  // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||  // CJK compatibility ideographs
           (cp >= 0xFE30 && cp <= 0xFE4F) ||  // CJK compatibility forms
           (cp >= 0xFF00 && cp <= 0xFF60) ||  // full-width forms
           (cp >= 0xFFE0 && cp <= 0xFFE6) ||  // full-width signs
           (cp >= 0x20000 && cp <= 0x10FFFF); // supplementary ideographic planes and beyond
}

std::u32string TextMetrics::decodeUTF8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0, min = 0;
        // Bytes 0x80 to 0xC1 and those above 0xF4 cannot start a valid sequence; they match no
        // branch, so len stays 0 and the byte is rejected below.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2, cp = b0 & 0x1F, min = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3, cp = b0 & 0x0F, min = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4, cp = b0 & 0x07, min = 0x10000;
        }
        bool ok = len > 0 && i + len <= n;
        // Each continuation byte adds six bits: 0xC3 0xA9 starts with cp = 3 and ends as (3 << 6)
        // | 0x29 = 0xE9.
        for (int k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok) {
            out.push_back(cp);
            i += static_cast<std::size_t>(len);
        } else {
            out.push_back(kReplacement);
            // Only one byte is skipped, so decoding picks up again at the next possible lead byte.
            // A text ending in the cut-off sequence 0xE2 0x82 gives two replacement characters.
            ++i;
        }
    }
    return out;
}

std::string TextMetrics::encodeUTF8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        // Values UTF-8 cannot carry are written as U+FFFD, so the output is well formed for any
        // input.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

Size TextMetrics::measure(std::string_view utf8, float fontSize, float maxLineWidth) {
    return layout(utf8, fontSize, maxLineWidth).size;
}

TextLayout TextMetrics::layout(std::string_view utf8, float fontSize, float maxLineWidth) {
    return layout(
        utf8, [fontSize](char32_t, char32_t cp) { return advance(cp, fontSize); }, lineHeight(fontSize),
        maxLineWidth);
}

TextLayout TextMetrics::layout(std::string_view utf8, const Advance& adv, float lineHeight,
                               float maxLineWidth) {
    TextLayout out;
    out.lineHeight = lineHeight;
    const std::u32string text = decodeUTF8(utf8);
    if (text.empty()) return out;
    TextLine line;
    // Where the line may break: just after its last space (index into line.text, and the width up to it).
    std::size_t breakAt = 0;
    float widthAtBreak = 0.f;
    bool hasBreak = false;

    // Widths are summed afresh after a cut because an advance depends on the previous code point:
    // the first glyph of a moved word is now measured with 0 before it.
    auto widthOf = [&adv](const std::u32string& s) {
        float w = 0.f;
        char32_t prev = 0;
        for (char32_t c : s) {
            w += adv(prev, c);
            prev = c;
        }
        return w;
    };
    auto trimTrailingSpaces = [&widthOf](TextLine& l) {
        std::size_t end = l.text.size();
        while (end > 0 && l.text[end - 1] == U' ')
            --end;
        if (end != l.text.size()) {
            l.text.resize(end);
            l.width = widthOf(l.text);
        }
    };
    auto finishLine = [&] {
        out.lines.push_back(std::move(line));
        line = TextLine();
        // breakAt and widthAtBreak describe the line just closed, so the flag must drop with it.
        hasBreak = false;
    };

    for (char32_t cp : text) {
        if (cp == U'\n') {
            finishLine();
            continue;
        }
        // Dropping the carriage return makes "\r\n" count as one break.
        if (cp == U'\r') continue;
        const char32_t prev = line.text.empty() ? 0 : line.text.back();
        const float a = adv(prev, cp);
        // A space never starts a new line, and an empty line takes any code point, so a limit
        // narrower than one glyph still puts one on each line. The small tolerance keeps rounding
        // in the summed widths from wrapping text that fits exactly.
        if (maxLineWidth > 0.f && cp != U' ' && !line.text.empty() && line.width + a > maxLineWidth + 1e-3f) {
            // With advances of 12 and a limit of 60, "ab cdef" overflows at "e": the line is cut
            // after the space and trimmed to "ab" (24), "cd" moves down, and the next line ends as
            // "cdef" (48). A CJK code point needs no earlier break and simply starts the new line
            // itself.
            if (hasBreak && breakAt > 0 && !isCJK(cp)) {
                // Move the word after the last space to the next line.
                TextLine rest;
                rest.text = line.text.substr(breakAt);
                line.text.resize(breakAt);
                line.width = widthAtBreak;
                trimTrailingSpaces(line);
                finishLine();
                line = std::move(rest);
                line.width = widthOf(line.text);
            } else {
                trimTrailingSpaces(line);
                finishLine();
            }
        }
        // Looked up again because wrapping may have replaced the line, which changes the neighbour
        // used for kerning.
        const char32_t prev2 = line.text.empty() ? 0 : line.text.back();
        line.width += adv(prev2, cp);
        line.text.push_back(cp);
        if (cp == U' ' || isCJK(cp)) {
            breakAt = line.text.size();
            widthAtBreak = line.width;
            hasBreak = true;
        }
    }
    // The last line is added even when empty, so "a\n" has two lines and is two line heights tall.
    out.lines.push_back(std::move(line));
    float widest = 0.f;
    for (const auto& l : out.lines)
        widest = std::max(widest, l.width);
    out.size = Size(widest, lineHeight * static_cast<float>(out.lines.size()));
    return out;
}

} // namespace engine
