/*
 * Checks the size of text and labels, and where a label puts its lines, against numbers worked out
 * by hand. For system and TTF text the expected numbers follow one rule: a Latin character is 0.6
 * of the font size wide, a CJK one the full font size, and a line is 1.2 of the font size high.
 * TextMetrics is tested directly, then through labels that must agree with it. Bitmap fonts and
 * character maps instead take their widths from a font file or a fixed cell. Drawing is checked
 * with a context that records lines and paints nothing.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "VisualTestFixture.h"
#include "engine/BMFontConfiguration.h"
#include "engine/DrawContext.h"
#include "engine/Label.h"
#include "engine/TextMetrics.h"

using engine::Label;
using engine::Size;
using engine::TextMetrics;

namespace {

// Adds nothing to the shared fixture but the suite's name; the helpers `write` and
// `writeImageSizes` are inherited.
class LabelTest : public visual_test::VisualTest {};

struct SizeCase {
    const char* what;
    const char* text;
    float fontSize;
    // 0 means no limit, so the text breaks only at its newlines.
    float maxWidth;
    Size expected;
};

TEST_F(LabelTest, SystemTextMeasuresByCodePointAndLine) {
    const SizeCase cases[] = {
        {"ASCII", "Hello", 20, 0, {60, 24}},
        {"Chinese is one font size per character", "你好世界", 30, 0, {120, 36}},
        {"two lines: the widest wins", "ab\ncde", 10, 0, {18, 24}},
        {"mixed Latin and CJK", "A你", 10, 0, {16, 12}},
        {"full-width punctuation and Hangul are CJK", "！한", 10, 0, {20, 12}},
        {"supplementary ideograph", "\xF0\xA0\x80\x80", 10, 0, {10, 12}},
        {"trailing newline adds an empty line", "ab\n", 10, 0, {12, 24}},
        {"empty text has no size", "", 10, 0, {0, 0}},
        {"wraps at the last space that fits", "hello world", 10, 40, {30, 24}},
        {"a word longer than the width breaks inside", "abcdefgh", 10, 30, {30, 24}},
        {"CJK wraps between any two characters", "你好世界", 10, 25, {20, 24}},
    };
    // Two of the wrapping cases, traced: "hello world" at size 10 has letters 6 wide, and six of
    // them fit into 40, so it breaks at the space. Both lines measure 30, as the space itself
    // isn't counted. "abcdefgh" with a limit of 30 puts exactly five letters on the first line, so
    // a line as wide as the limit still fits.
    for (const SizeCase& c : cases) {
        EXPECT_EQ(TextMetrics::measure(c.text, c.fontSize, c.maxWidth), c.expected) << c.what;
    }
    Label* label = Label::createWithSystemFont("Hello", "Arial", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(60, 24));
    label->setString("你好世界\n第二行");
    // The first line is the wider one with 4 × 20, and two lines of 24 make 48.
    EXPECT_EQ(label->getContentSize(), Size(80, 48));
    EXPECT_EQ(label->getStringNumLines(), 2);
    // TTF labels measure the same way, and need not find their font file.
    Label* ttf = Label::createWithTTF("abc", "font/MarkerFelt.ttf", 30);
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(ttf->getContentSize(), Size(54, 36));
    EXPECT_EQ(ttf->getLabelType(), Label::Type::TTF);
}

TEST_F(LabelTest, MalformedUtf8CountsOneReplacementPerBadByte) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string expected;
    };
    // Decoding goes on at the very next byte after a bad one. "\xE4\xBD" therefore gives two
    // replacements, one for the lead byte without its third byte and one for the continuation byte
    // left over, and a surrogate half gives three.
    const Case cases[] = {
        {"stray continuation", "a\x80z", U"a\uFFFDz"},
        {"truncated three-byte sequence at the end", "a\xE4\xBD", U"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate half", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"valid 4-byte", "\xF0\x9F\x98\x80", U"\U0001F600"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextMetrics::decodeUTF8(c.bytes), c.expected) << c.what;
    EXPECT_EQ(TextMetrics::encodeUTF8(TextMetrics::decodeUTF8("你好 ok")), "你好 ok");
    // Both bytes are bad, and each replacement character measures like a Latin one: 2 × 6.
    EXPECT_EQ(TextMetrics::measure("\xff\xfe", 10).width, 12.f);
}

TEST_F(LabelTest, DimensionsFixTheBoxAndAlignmentPlacesLines) {
    Label* label =
        Label::createWithSystemFont("ab\nabcd", "Helvetica", 10, Size(100, 50),
                                    engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(100, 50));
    // Zero in both directions gives up the fixed box, and the label is as large as its text again:
    // four letters of 6 by two lines of 12.
    label->setDimensions(0, 0);
    EXPECT_EQ(label->getContentSize(), Size(24, 24));
    label->setMaxLineWidth(13);
    EXPECT_EQ(label->getStringNumLines(), 3); // "ab", "abcd" breaks after its second character
}

// Where each line of text is asked to be drawn.
class TextRecorder : public engine::DrawContext {
public:
    // In the order they were drawn, with the origin exactly as the label passed it. Nothing
    // empties the list between two draws, so a test that draws again has to clear it.
    std::vector<std::pair<std::string, engine::Vec2>> lines;
    const engine::AffineTransform& transform() const override { return m_t; }
    uint8_t opacity() const override { return 255; }
    engine::Color3B color() const override { return engine::Color3B::WHITE; }
    void fillRect(const engine::Rect&, const engine::Color4B&, bool) override {}
    void fillGradient(const engine::Rect&, const engine::Color4B&, const engine::Color4B&,
                      const engine::Vec2&) override {}
    void strokeLine(const engine::Vec2&, const engine::Vec2&, float, const engine::Color4B&) override {}
    void fillCircle(const engine::Vec2&, float, const engine::Color4B&) override {}
    void strokeCircle(const engine::Vec2&, float, float, const engine::Color4B&) override {}
    void drawTexture(const engine::Texture2D*, const engine::Rect&, const engine::Rect&,
                     const std::string&) override {}
    void drawText(const std::string& text, const engine::Vec2& origin, float, const engine::Color4B&,
                  float) override {
        lines.emplace_back(text, origin);
    }

private:
    engine::AffineTransform m_t;
};

TEST_F(LabelTest, CentredMultiLineTextPlacesEachLineInTheMiddle) {
    Label* label = Label::createWithSystemFont("ab\nabcd", "Arial", 10);
    ASSERT_NE(label, nullptr);
    label->setAlignment(engine::TextHAlignment::CENTER);
    TextRecorder drawn;
    label->draw(drawn);
    ASSERT_EQ(drawn.lines.size(), 2u);
    EXPECT_EQ(drawn.lines[0].first, "ab");
    EXPECT_EQ(drawn.lines[0].second, engine::Vec2(6, 12)); // (24 − 12) / 2 in, top line
    // The y axis points up, so the last line lies at 0 and the one before it at 12. This line is
    // the widest and has no room to be shifted.
    EXPECT_EQ(drawn.lines[1].second, engine::Vec2(0, 0));
    label->setAlignment(engine::TextHAlignment::RIGHT);
    drawn.lines.clear();
    label->draw(drawn);
    EXPECT_EQ(drawn.lines[0].second.x, 12);
}

TEST_F(LabelTest, BitmapFontWidthIsTheSumOfAdvancesWithKerning) {
    Label* label = Label::createWithBMFont("digits.fnt", "12");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelType(), Label::Type::BMFONT);
    // 20 + 22 − 3 (kerning of "1" then "2").
    EXPECT_EQ(label->getContentSize(), Size(39, 30));
    label->setString("21 1\n22");
    // "21 1": 22 + 20 + 10 + 20 (no kerning for 2→1); "22": 44.
    EXPECT_EQ(label->getContentSize(), Size(72, 60));
    label->setString("1x2"); // an unknown character advances nothing, and breaks the kerning pair
    // 20 + 0 + 22. With the kerning of −3 it would be 39.
    EXPECT_EQ(label->getContentSize().width, 42);

    const auto* font = engine::BMFontConfiguration::getOrLoad("digits.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getLineHeight(), 30);
    EXPECT_EQ(font->getPages().at(0), "digits.png");
    ASSERT_NE(font->getChar(U'2'), nullptr);
    // The glyph's picture is 18 wide but its advance is 22, so the widths above can't be taken
    // from this rectangle.
    EXPECT_EQ(font->getChar(U'2')->rect, engine::Rect(18, 0, 18, 24));

    EXPECT_EQ(Label::createWithBMFont("missing.fnt", "1"), nullptr);
    write("broken.fnt", "this is not a font\n\x01\x02 id=");
    EXPECT_EQ(Label::createWithBMFont("broken.fnt", "1"), nullptr);
}

TEST_F(LabelTest, CharMapCellsAreFixedWidth) {
    // Declares the picture's size, which the label needs to cut it into cells: 970 / 97 gives ten
    // cells in one row, starting at '+'.
    writeImageSizes(R"({"res/comboNumberFont.png": [970, 148]})");
    Label* label = Label::createWithCharMap("res/comboNumberFont.png", 97, 148, '+');
    ASSERT_NE(label, nullptr);
    label->setString("+12");
    // Three characters of 97 each, whatever their shape.
    EXPECT_EQ(label->getContentSize(), Size(291, 148));
    EXPECT_EQ(Label::createWithCharMap("res/unknown.png", 97, 148, '+'), nullptr);
    // A cell width of 0 would leave nothing to divide the picture by, so the label is refused.
    EXPECT_EQ(Label::createWithCharMap("res/comboNumberFont.png", 0, 148, '+'), nullptr);
}

} // namespace
