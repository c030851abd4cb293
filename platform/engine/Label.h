#pragma once
// A text node. Four kinds of font:
//   - system font by name and size (createWithSystemFont) and TTF file by path and size (createWithTTF):
//   measured
//     by TextMetrics, drawn by the renderer with its bundled font whatever the name;
//   - bitmap font from a .fnt file (createWithBMFont): the file's advances, drawn from its page image;
//   - character map (createWithCharMap): fixed cells of an image, code points from the first character on.
// The content size is the measured text (or the dimensions, where set). Colour: the text colour (system and
// TTF) multiplied by the node's displayed colour.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/TextAlignment.h"
#include "engine/TextMetrics.h"

namespace engine {

class BMFontConfiguration;
class Texture2D;

class Label : public Node {
public:
    enum class Type { SYSTEM, TTF, BMFONT, CHARMAP };

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // The font file need not exist: measurement does not depend on it.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null when the .fnt file is missing or unreadable.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    // Null when the image is unknown or a cell size is not positive.
    static Label* createWithCharMap(const std::string& imageName, int itemWidth, int itemHeight,
                                    int startCharMap);

    Label();
    ~Label() override;
    bool init() override;

    Type getLabelType() const { return m_type; }
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    int getStringLength() const;
    int getStringNumLines() const { return static_cast<int>(m_layout.lines.size()); }

    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return m_fontName; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return m_fontSize; }
    // The TTF path (TTF labels) or the system font name.
    const std::string& getFontName() const { return m_fontName; }
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return m_fntFile; }
    BMFontConfiguration* getBMFontConfiguration() const { return m_bmFont; }

    void setTextColor(const Color4B& color) { m_textColor = color; }
    const Color4B& getTextColor() const { return m_textColor; }
    void enableOutline(const Color4B& color, int size = -1);
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2), int blur = 0);
    void disableEffect();

    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, m_vAlignment); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(m_hAlignment, v); }
    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    TextVAlignment getVerticalAlignment() const { return m_vAlignment; }

    // A width above 0 wraps lines there and fixes the content width; a height above 0 fixes the content
    // height.
    void setDimensions(float width, float height);
    Size getDimensions() const { return m_dimensions; }
    void setWidth(float width) { setDimensions(width, m_dimensions.height); }
    float getWidth() const { return m_dimensions.width; }
    // Wraps lines at this width without fixing the content width (0 = no wrap).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return m_maxLineWidth; }
    float getLineHeight() const { return m_layout.lineHeight; }
    // The measured text (before dimensions are applied).
    const TextLayout& getTextLayout() const { return m_layout; }

    void draw(DrawContext& context) override;
    std::string describe() const override;

private:
    void relayout();
    float lineOffsetX(float lineWidth) const;
    float textTopY() const;

    Type m_type = Type::SYSTEM;
    std::string m_text;
    std::string m_fontName = "Arial";
    float m_fontSize = 12.f;
    std::string m_fntFile;
    BMFontConfiguration* m_bmFont = nullptr;
    Texture2D* m_charMapTexture = nullptr;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    int m_startChar = 0;
    Color4B m_textColor = Color4B::WHITE;
    TextHAlignment m_hAlignment = TextHAlignment::LEFT;
    TextVAlignment m_vAlignment = TextVAlignment::TOP;
    Size m_dimensions;
    float m_maxLineWidth = 0.f;
    TextLayout m_layout;
    std::vector<std::string> m_lineTexts; // m_layout's lines in UTF-8, for drawing
    Texture2D* m_pageTexture = nullptr;   // bitmap font page 0
    bool m_outline = false;
    bool m_shadow = false;
};

} // namespace engine
