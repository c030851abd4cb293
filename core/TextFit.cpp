#include "core/TextFit.h"

#include "engine/ui/Text.h"

void TextFit::shrinkToWidth(engine::ui::Text* text, float maxWidth) {
    if (!text || maxWidth <= 0.f) return;
    const float width = text->getContentSize().width;
    if (width <= maxWidth) return;
    // Widths scale with the font size, so one step lands on the width.
    text->setFontSize(text->getFontSize() * maxWidth / width);
}
