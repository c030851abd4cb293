/*
 * Measures a string into lines and draws those lines aligned inside a box. Text, font size and
 * area feed one measurement in updateSize, which refills m_layout and m_lineTexts and then sets
 * the content size, so a change to one of these inputs has to end there. Drawing measures nothing:
 * it pairs the two by index, so they must be rebuilt together. Colour and alignment are read at
 * draw time and need no new measurement.
 */
#include "engine/ui/Text.h"

#include "engine/DrawContext.h"
#include "engine/TextMetrics.h"

namespace engine::ui {

Text* Text::create() {
    return createObject<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createObject<Text>(text, fontName, fontSize);
}

bool Text::init() {
    return init("", "", 10.f);
}

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    updateSize();
    return true;
}

void Text::setString(const std::string& text) {
    m_text = text;
    updateSize();
}

std::size_t Text::getStringLength() const {
    return TextMetrics::decodeUTF8(m_text).size();
}

void Text::setFontName(const std::string& name) {
    m_fontName = name;
    updateSize();
}

void Text::setFontSize(float size) {
    m_fontSize = size;
    updateSize();
}

// A width or height of zero or less leaves that side to the text: with an area of 200 × 0 the
// lines wrap at 200 and the height comes from the measured lines.
void Text::setTextAreaSize(const Size& size) {
    m_areaSize = size;
    updateSize();
}

void Text::enableOutline(const Color4B& color, int size) {
    m_outlineColor = color;
    m_outlineSize = size;
}

void Text::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    m_shadow = true;
    m_shadowColor = color;
    m_shadowOffset = offset;
    m_shadowBlur = blurRadius;
}

// The colours, shadow offset and blur stay stored; only the outline size and the shadow flag
// decide whether an effect counts as enabled.
void Text::disableEffect() {
    m_outlineSize = 0;
    m_shadow = false;
}

Size Text::getAutoRenderSize() const {
    return m_layout.size;
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    // The base call stores the flag that updateSize then reads. Without a text area, switching it
    // on resizes at once, while switching it off keeps the current size.
    Widget::ignoreContentAdaptWithSize(ignore);
    updateSize();
}

void Text::updateSize() {
    // A text area's width is the lines' width: its text wraps there, as a label's dimensions do.
    m_layout = TextMetrics::layout(m_text, m_fontSize, m_areaSize.width > 0.f ? m_areaSize.width : 0.f);
    // The lines are encoded back to UTF-8 here, once per change, so that drawing can reuse the
    // strings.
    m_lineTexts.clear();
    for (const TextLine& line : m_layout.lines)
        m_lineTexts.push_back(TextMetrics::encodeUTF8(line.text));
    if (m_areaSize.width > 0.f || m_areaSize.height > 0.f) {
        Size area = m_areaSize;
        const Size natural = getAutoRenderSize();
        if (area.width <= 0.f) area.width = natural.width;
        if (area.height <= 0.f) area.height = natural.height;
        setContentSize(area);
    } else if (m_ignoreSize) {
        setContentSize(getAutoRenderSize());
    }
}

void Text::draw(DrawContext& context) {
    drawInBox(context, Rect(0, 0, m_contentSize.width, m_contentSize.height), context.opacity());
}

void Text::drawInBox(DrawContext& context, const Rect& box, uint8_t parentOpacity) const {
    if (m_text.empty()) return;
    const TextLayout& layout = m_layout;
    const float lineH = layout.lineHeight;
    // Y grows upwards, so top is the upper edge of the whole block and lines go down from it. In a
    // box from 0 to 100, two centred lines of height 12 give a block of 24, top 62 and baselines
    // 50 and 38.
    const float blockH = lineH * static_cast<float>(layout.lines.size());
    float top = box.getMaxY();
    if (m_vAlign == TextVAlignment::CENTER)
        top = box.getMidY() + blockH / 2.f;
    else if (m_vAlign == TextVAlignment::BOTTOM)
        top = box.getMinY() + blockH;
    Color4B color = m_textColor;
    // The two opacities multiply: 128 under a parent of 128 gives 64, rounded down.
    color.a = static_cast<uint8_t>(color.a * parentOpacity / 255u);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        float x = box.getMinX();
        if (m_hAlign == TextHAlignment::CENTER)
            x = box.getMidX() - line.width / 2.f;
        else if (m_hAlign == TextHAlignment::RIGHT)
            x = box.getMaxX() - line.width;
        const float baseline = top - lineH * static_cast<float>(i + 1);
        context.drawText(m_lineTexts[i], Vec2(x, baseline), m_fontSize, color, alignFraction(m_hAlign));
    }
}

std::string Text::describe() const {
    return "Text \"" + m_text + "\"";
}

Widget* Text::createCloneInstance() const {
    return Text::create();
}

void Text::copySpecialProperties(const Widget* from) {
    Widget::copySpecialProperties(from);
    auto* t = dynamic_cast<const Text*>(from);
    // A source of another kind passes on only its widget state.
    if (!t) return;
    m_text = t->m_text;
    m_fontName = t->m_fontName;
    m_fontSize = t->m_fontSize;
    m_textColor = t->m_textColor;
    m_areaSize = t->m_areaSize;
    m_hAlign = t->m_hAlign;
    m_vAlign = t->m_vAlign;
    m_outlineSize = t->m_outlineSize;
    m_outlineColor = t->m_outlineColor;
    m_shadow = t->m_shadow;
    m_shadowColor = t->m_shadowColor;
    m_shadowOffset = t->m_shadowOffset;
    m_shadowBlur = t->m_shadowBlur;
    // The fields above were written directly, so the lines must be measured once after all of them
    // are in place.
    updateSize();
}

} // namespace engine::ui
