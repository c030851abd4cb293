#pragma once
// A text widget in a system or TTF font (by name or file path) and size. Its size comes from the shared text
// measurement (each code point 0.6 × the font size wide, CJK 1.0 ×, lines 1.2 × the font size high), unless a
// text area size is set, in which case the text is laid out (aligned) inside that area. Outline and shadow
// are stored for the renderer and for tests.
#include <string>
#include <vector>

#include "engine/TextAlignment.h"
#include "engine/TextMetrics.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    // Code points in the text.
    std::size_t getStringLength() const;
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setTextColor(const Color4B& color) { m_textColor = color; }
    const Color4B& getTextColor() const { return m_textColor; }

    // A fixed area (0 × 0 for none): the content size becomes the area; lines are aligned inside it.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return m_areaSize; }
    void setTextHorizontalAlignment(TextHAlignment alignment) { m_hAlign = alignment; }
    TextHAlignment getTextHorizontalAlignment() const { return m_hAlign; }
    void setTextVerticalAlignment(TextVAlignment alignment) { m_vAlign = alignment; }
    TextVAlignment getTextVerticalAlignment() const { return m_vAlign; }

    void enableOutline(const Color4B& color, int size = 1);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void disableEffect();
    bool isOutlineEnabled() const { return m_outlineSize > 0; }
    int getOutlineSize() const { return m_outlineSize; }
    const Color4B& getOutlineColor() const { return m_outlineColor; }
    bool isShadowEnabled() const { return m_shadow; }
    const Color4B& getShadowColor() const { return m_shadowColor; }
    const Size& getShadowOffset() const { return m_shadowOffset; }
    int getShadowBlurRadius() const { return m_shadowBlur; }

    // The size the text itself needs, whatever the content size.
    Size getAutoRenderSize() const;

    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(DrawContext& context) override;
    // Draws the lines aligned inside `box` (content space of the node being drawn).
    void drawInBox(DrawContext& context, const Rect& box, uint8_t parentOpacity = 255) const;
    std::string describe() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;

private:
    void updateSize();

    // The measured lines, kept for drawing.
    TextLayout m_layout;
    std::vector<std::string> m_lineTexts;
    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 10.f;
    Color4B m_textColor = Color4B::WHITE;
    Size m_areaSize;
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    int m_outlineSize = 0;
    Color4B m_outlineColor;
    bool m_shadow = false;
    Color4B m_shadowColor = Color4B(0, 0, 0, 128);
    Size m_shadowOffset = Size(2, -2);
    int m_shadowBlur = 0;
};

} // namespace engine::ui
