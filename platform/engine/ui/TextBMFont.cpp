/*
 * Shows a string through a label that stays outside the node tree and supplies both the drawing
 * and the content size. A new font replaces the label, while a new string updates the existing
 * one; both then take over its size. Without a label the text is still kept, the size is zero and
 * nothing is drawn.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/Label.h"
#include "engine/TextMetrics.h"

namespace engine::ui {

TextBMFont* TextBMFont::create() {
    return createObject<TextBMFont>();
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    return createObject<TextBMFont>(text, fntFile);
}

TextBMFont::~TextBMFont() {
    if (m_label) m_label->release();
}

bool TextBMFont::init() {
    return init("", "");
}

bool TextBMFont::init(const std::string& text, const std::string& fntFile) {
    if (!Widget::init()) return false;
    // The text must be stored first, because setFntFile builds the label from m_text.
    m_text = text;
    setFntFile(fntFile);
    return true;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    m_fntFile = fntFile;
    if (m_label) {
        m_label->release();
        m_label = nullptr;
    }
    if (!fntFile.empty()) {
        m_label = Label::createWithBMFont(fntFile, m_text);
        // No parent holds this label, so this reference keeps it alive until the font changes or
        // the widget is destroyed.
        if (m_label) m_label->retain();
    }
    relayout();
}

void TextBMFont::setString(const std::string& text) {
    m_text = text;
    if (m_label) m_label->setString(text);
    relayout();
}

std::size_t TextBMFont::getStringLength() const {
    return TextMetrics::decodeUTF8(m_text).size();
}

void TextBMFont::relayout() {
    setContentSize(m_label ? m_label->getContentSize() : Size::ZERO);
}

void TextBMFont::draw(DrawContext& context) {
    // The label lays its text out in the same box this widget has.
    if (m_label) m_label->draw(context);
}

std::string TextBMFont::describe() const {
    return "TextBMFont \"" + m_text + "\"";
}

Widget* TextBMFont::createCloneInstance() const {
    return TextBMFont::create();
}

void TextBMFont::copySpecialProperties(const Widget* from) {
    Widget::copySpecialProperties(from);
    auto* t = dynamic_cast<const TextBMFont*>(from);
    if (!t) return;
    // Assigned directly, since the setFntFile call below creates the label with this text and
    // sizes the widget.
    m_text = t->m_text;
    setFntFile(t->m_fntFile);
}

} // namespace engine::ui
