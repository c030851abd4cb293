#pragma once
// Text in a bitmap font (.fnt): sized by the font's advances, drawn as a label of that font. An unknown font
// file keeps the text with a zero size.
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    ~TextBMFont() override;
    bool init() override;
    bool init(const std::string& text, const std::string& fntFile);

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return m_fntFile; }
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    std::size_t getStringLength() const;
    // The label that draws the text (outside the tree); null without a readable font.
    Label* getVirtualRenderer() const { return m_label; }

    void draw(DrawContext& context) override;
    std::string describe() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;

private:
    void relayout();

    std::string m_text;
    std::string m_fntFile;
    Label* m_label = nullptr; // retained
};

} // namespace engine::ui
