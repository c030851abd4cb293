#pragma once
// One part of a rich text: its kind, tag, colour and opacity. The kinds are RichElementText,
// RichElementImage and RichElementNewLine.
#include <cstdint>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine::ui {

class RichElement : public Ref {
public:
    enum class Type { TEXT = 0, IMAGE = 1, CUSTOM = 2, NEWLINE = 3 };

    bool init(int tag, const Color3B& color, uint8_t opacity) {
        m_tag = tag;
        m_color = color;
        m_opacity = opacity;
        return true;
    }
    Type getType() const { return m_type; }
    int getTag() const { return m_tag; }
    const Color3B& getColor() const { return m_color; }
    uint8_t getOpacity() const { return m_opacity; }

protected:
    explicit RichElement(Type type) : m_type(type) {}

private:
    Type m_type;
    int m_tag = 0;
    Color3B m_color;
    uint8_t m_opacity = 255;
};

} // namespace engine::ui
