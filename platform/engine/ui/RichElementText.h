/*
 * Carries a string with its font name and size; RichText cuts it into runs at line breaks and at
 * the wrap width, so one element may cover several lines.
 */
#pragma once
#include <string>

#include "engine/ui/RichElement.h"

namespace engine::ui {

// A run of text in one font, size and colour.
class RichElementText : public RichElement {
public:
    static RichElementText* create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize) {
        return createObject<RichElementText>(tag, color, opacity, text, fontName, fontSize);
    }
    RichElementText() : RichElement(Type::TEXT) {}
    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
              const std::string& fontName, float fontSize) {
        m_text = text;
        m_fontName = fontName;
        m_fontSize = fontSize;
        return RichElement::init(tag, color, opacity);
    }
    // Decoded as UTF-8; a '\n' inside it ends the line just as a newline element does.
    const std::string& getText() const { return m_text; }
    const std::string& getFontName() const { return m_fontName; }
    // Decides both the advance of each code point and the height of the run.
    float getFontSize() const { return m_fontSize; }

private:
    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 0.f;
};

} // namespace engine::ui
