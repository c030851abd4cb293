#pragma once
// Long English names on cells and items made for two or three Chinese characters: a text is drawn smaller
// until it fits the width it has, so it never runs into its neighbour.
namespace engine::ui {
class Text;
}

class TextFit {
public:
    // Lowers the text's font size (never raises it) until its measured width is at most `maxWidth`; a text
    // that fits, an empty text or a width of 0 or less is left as it is.
    static void shrinkToWidth(engine::ui::Text* text, float maxWidth);
};
