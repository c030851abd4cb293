/*
 * A line break as a rich text part; it carries a tag, colour and opacity, but its type alone
 * affects the layout.
 */
#pragma once
#include "engine/ui/RichElement.h"

namespace engine::ui {

// Ends the current line.
class RichElementNewLine : public RichElement {
public:
    static RichElementNewLine* create(int tag, const Color3B& color, uint8_t opacity) {
        return createObject<RichElementNewLine>(tag, color, opacity);
    }
    RichElementNewLine() : RichElement(Type::NEWLINE) {}
    using RichElement::init;
};

} // namespace engine::ui
