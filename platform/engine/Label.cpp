/*
 * Turns a string into measured lines and draws them with the renderer's text, a bitmap font or the
 * cells of an image. Setters that affect measurement end in relayout(), which stores the lines,
 * their UTF-8 copies and the content size; draw() reads those results and measures nothing itself.
 * Alignment is left out of the layout and applied as offsets at draw time. Fonts and textures are
 * held by reference count from assignment until the destructor or a replacement.
 */
#include "engine/Label.h"

#include "engine/BMFontConfiguration.h"
#include "engine/DrawContext.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

// Points an owning slot at another object; either side may be null. The new value is retained
// before the old one is released, so a destruction set off by that release cannot take the new
// value with it.
template <class T> void assignRetained(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

// The label comes back without autorelease, so the calling factory owns it: it must either
// autorelease it or, on a later failure, delete it.
Label* makeLabel() {
    auto* l = new Label();
    if (l->init()) return l;
    delete l;
    return nullptr;
}

} // namespace

Label::Label() = default;

Label::~Label() {
    if (m_bmFont) m_bmFont->release();
    if (m_charMapTexture) m_charMapTexture->release();
    if (m_pageTexture) m_pageTexture->release();
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    return true;
}

Label* Label::create() {
    return createObject<Label>();
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    Label* l = makeLabel();
    if (!l) return nullptr;
    l->m_type = Type::SYSTEM;
    l->m_fontName = font;
    l->m_fontSize = fontSize;
    l->m_dimensions = dimensions;
    l->m_hAlignment = h;
    l->m_vAlignment = v;
    l->m_text = text;
    // The fields above are written directly rather than through setters, so the text is measured
    // once, with all of them in place.
    l->relayout();
    return static_cast<Label*>(l->autorelease());
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    Label* l = createWithSystemFont(text, fontFile, fontSize, dimensions, h, v);
    // Changing the type after the layout is fine, because relayout() measures SYSTEM and TTF in
    // the same way.
    if (l) l->m_type = Type::TTF;
    return l;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment h,
                               int maxLineWidth) {
    Label* l = makeLabel();
    if (!l) return nullptr;
    l->m_hAlignment = h;
    l->m_maxLineWidth = static_cast<float>(maxLineWidth > 0 ? maxLineWidth : 0);
    l->m_text = text;
    if (!l->setBMFontFilePath(fntFile)) {
        // A plain delete is right here, as the label has not been handed to autorelease yet.
        delete l;
        return nullptr;
    }
    return static_cast<Label*>(l->autorelease());
}

Label* Label::createWithCharMap(const std::string& imageName, int itemWidth, int itemHeight,
                                int startCharMap) {
    // Cell sizes must be positive: draw() divides the image's width and height by them.
    if (itemWidth <= 0 || itemHeight <= 0) return nullptr;
    Texture2D* texture = TextureCache::getInstance()->addImage(imageName);
    if (!texture) return nullptr;
    Label* l = makeLabel();
    if (!l) return nullptr;
    l->m_type = Type::CHARMAP;
    assignRetained(l->m_charMapTexture, texture);
    l->m_itemWidth = itemWidth;
    l->m_itemHeight = itemHeight;
    l->m_startChar = startCharMap;
    l->relayout();
    return static_cast<Label*>(l->autorelease());
}

void Label::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    relayout();
}

int Label::getStringLength() const {
    // Counts decoded code points, not bytes, so a two-byte UTF-8 character counts once.
    return static_cast<int>(TextMetrics::decodeUTF8(m_text).size());
}

void Label::setSystemFontName(const std::string& font) {
    m_fontName = font;
    relayout();
}

void Label::setSystemFontSize(float size) {
    m_fontSize = size;
    relayout();
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    BMFontConfiguration* config = BMFontConfiguration::getOrLoad(fntFile);
    // Nothing has been changed at this point, so a failed load leaves the label with its former
    // font and type.
    if (!config) return false;
    m_type = Type::BMFONT;
    m_fntFile = fntFile;
    assignRetained(m_bmFont, config);
    Texture2D* page = nullptr;
    if (auto it = config->getPages().find(0); it != config->getPages().end())
        page = TextureCache::getInstance()->addImage(it->second);
    // The page may be null, when the font has no page 0 or its image does not load. The label
    // still measures with the font's advances, and draw() falls back to the renderer's text.
    assignRetained(m_pageTexture, page);
    relayout();
    return true;
}

void Label::enableOutline(const Color4B&, int) {
    m_outline = true;
}
void Label::enableShadow(const Color4B&, const Size&, int) {
    m_shadow = true;
}
void Label::disableEffect() {
    m_outline = m_shadow = false;
}

void Label::setAlignment(TextHAlignment h) {
    setAlignment(h, m_vAlignment);
}

// No relayout() is needed: lineOffsetX() and textTopY() read the alignment at each draw, and
// neither line breaks nor content size depend on it.
void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    m_hAlignment = h;
    m_vAlignment = v;
}

void Label::setDimensions(float width, float height) {
    // Zero means "not set" for either side, and negative values are stored as zero.
    m_dimensions = Size(width > 0 ? width : 0, height > 0 ? height : 0);
    relayout();
}

void Label::setMaxLineWidth(float width) {
    m_maxLineWidth = width > 0 ? width : 0;
    relayout();
}

void Label::relayout() {
    // A fixed width takes precedence over the maximum line width; with neither set, wrap is 0.
    const float wrap = m_dimensions.width > 0 ? m_dimensions.width : m_maxLineWidth;
    switch (m_type) {
    case Type::SYSTEM:
    case Type::TTF:
        m_layout = TextMetrics::layout(m_text, m_fontSize, wrap);
        break;
    case Type::BMFONT: {
        // Never null here: the BMFONT type is set only in setBMFontFilePath(), after the
        // configuration has loaded and before relayout() runs.
        const BMFontConfiguration* font = m_bmFont;
        m_layout = TextMetrics::layout(
            m_text, [font](char32_t prev, char32_t cp) { return font->advance(prev, cp); },
            font->getLineHeight(), wrap);
        break;
    }
    case Type::CHARMAP: {
        const float w = static_cast<float>(m_itemWidth);
        m_layout = TextMetrics::layout(
            m_text, [w](char32_t, char32_t) { return w; }, static_cast<float>(m_itemHeight), wrap);
        break;
    }
    }
    m_lineTexts.clear();
    for (const auto& line : m_layout.lines)
        m_lineTexts.push_back(TextMetrics::encodeUTF8(line.text));
    // Each dimension that is set replaces the measured one. Text measuring 80 by 20 with
    // dimensions (200, 0) gives a content size of 200 by 20.
    Size size = m_layout.size;
    if (m_dimensions.width > 0) size.width = m_dimensions.width;
    if (m_dimensions.height > 0) size.height = m_dimensions.height;
    setContentSize(size);
}

float Label::lineOffsetX(float lineWidth) const {
    const float box = getContentSize().width;
    switch (m_hAlignment) {
    case TextHAlignment::CENTER:
        return (box - lineWidth) * 0.5f;
    case TextHAlignment::RIGHT:
        return box - lineWidth;
    case TextHAlignment::LEFT:
        break;
    }
    return 0.f;
}

// Gives the y of the text block's top edge, with y growing upwards from the bottom of the box. A
// block 40 high in a box of 100 starts at 100 for TOP, 70 for CENTER and 40 for BOTTOM.
float Label::textTopY() const {
    const float box = getContentSize().height;
    const float text = m_layout.size.height;
    switch (m_vAlignment) {
    case TextVAlignment::CENTER:
        return (box + text) * 0.5f;
    case TextVAlignment::BOTTOM:
        return text;
    case TextVAlignment::TOP:
        break;
    }
    return box;
}

void Label::draw(DrawContext& context) {
    if (m_layout.lines.empty()) return;
    const float lineHeight = m_layout.lineHeight;
    float top = textTopY();
    const Texture2D* glyphs = m_type == Type::BMFONT ? m_pageTexture : m_charMapTexture;
    const bool drawGlyphs =
        (m_type == Type::BMFONT || m_type == Type::CHARMAP) && glyphs && glyphs->hasPixels();
    for (std::size_t i = 0; i < m_layout.lines.size(); ++i) {
        const TextLine& line = m_layout.lines[i];
        const float x0 = lineOffsetX(line.width);
        // Bottom edge of line i. With top at 100 and a line height of 20, the first line sits at
        // 80 and the second at 60.
        const float y0 = top - lineHeight * static_cast<float>(i + 1);
        if (!drawGlyphs) {
            // System and TTF text, and bitmap fonts whose image is a placeholder: the renderer's font at a
            // size whose line height matches.
            const float size = (m_type == Type::SYSTEM || m_type == Type::TTF)
                                   ? m_fontSize
                                   : lineHeight / TextMetrics::kLineHeightPerSize;
            // The text colour applies to system and TTF labels only; a bitmap font or character
            // map drawn this way starts from white and takes just the node's tint.
            Color4B c = (m_type == Type::SYSTEM || m_type == Type::TTF) ? m_textColor : Color4B::WHITE;
            const Color3B tint = context.color();
            // Channels multiply on a 0 to 255 scale: 200 under a tint of 128 becomes 100.
            c.r = static_cast<uint8_t>(c.r * tint.r / 255);
            c.g = static_cast<uint8_t>(c.g * tint.g / 255);
            c.b = static_cast<uint8_t>(c.b * tint.b / 255);
            c.a = static_cast<uint8_t>(c.a * context.opacity() / 255);
            context.drawText(m_lineTexts[i], Vec2(x0, y0), size, c, alignFraction(m_hAlignment));
            continue;
        }
        float pen = x0;
        char32_t prev = 0;
        for (char32_t cp : line.text) {
            if (m_type == Type::BMFONT) {
                const BMFontChar* ch = m_bmFont->getChar(cp);
                // A prev of 0 marks the start of a line, which has no kerning. A character the
                // font lacks draws nothing and adds no advance, but still becomes prev for the
                // next one.
                pen += prev ? m_bmFont->getKerning(prev, cp) : 0.f;
                prev = cp;
                if (!ch) continue;
                // Only page 0 is loaded, so a glyph on another page, like one with an empty
                // rectangle, moves the pen without being drawn.
                if (ch->page == 0 && ch->rect.size.width > 0 && ch->rect.size.height > 0) {
                    const float lineTop = y0 + lineHeight;
                    // The glyph's yOffset runs down from the line's top, while the rectangle's y
                    // is its bottom edge. With lineTop 100, yOffset 4 and a height of 12, y is 84.
                    const Rect dest(pen + ch->xOffset, lineTop - ch->yOffset - ch->rect.size.height,
                                    ch->rect.size.width, ch->rect.size.height);
                    context.drawTexture(glyphs, ch->rect, dest, std::string());
                }
                pen += ch->xAdvance;
            } else {
                // Cells are numbered row by row from the first character. With a start of 48, code
                // point 54 has index 6; in an image four cells wide that is column 2 of row 1.
                // Code points outside the grid draw nothing but still take up a cell's width.
                const int index = static_cast<int>(cp) - m_startChar;
                const int cols = glyphs->getPixelsWide() / m_itemWidth;
                const int rows = glyphs->getPixelsHigh() / m_itemHeight;
                if (index >= 0 && cols > 0 && index < cols * rows) {
                    const Rect src(static_cast<float>((index % cols) * m_itemWidth),
                                   static_cast<float>((index / cols) * m_itemHeight),
                                   static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
                    context.drawTexture(
                        glyphs, src,
                        Rect(pen, y0, static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight)),
                        std::string());
                }
                pen += static_cast<float>(m_itemWidth);
            }
        }
    }
}

std::string Label::describe() const {
    return "Label(" + m_text + ")";
}

} // namespace engine
