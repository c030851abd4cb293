#pragma once
// Text made of parts (text runs in their own font, size and colour, pictures, line breaks), laid out left to
// right in lines. With size adaptation on (the default) the content size is the laid-out text; off, lines
// wrap at the content width. Text runs measure like every system/TTF text.
#include <string>
#include <vector>

#include "engine/Vector.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

class RichText : public Widget {
public:
    static RichText* create();
    bool init() override;

    void pushBackElement(RichElement* element);
    void insertElement(RichElement* element, int index);
    void removeElement(int index);
    void removeElement(RichElement* element);
    const Vector<RichElement*>& getElements() const { return m_elements; }
    // Lays the parts out now (also done before drawing when something changed).
    void formatText();
    // Space between lines.
    void setVerticalSpace(float space);

    void ignoreContentAdaptWithSize(bool ignore) override;
    void setContentSize(const Size& size) override;
    void draw(DrawContext& context) override;
    std::string describe() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;

private:
    struct Run {
        std::string text; // empty for a picture
        float fontSize = 0.f;
        Color4B color;
        WidgetImage image;
        int line = 0;
        float x = 0.f;
        float width = 0.f;
        float height = 0.f;
        float y = 0.f; // bottom, content space (set once line heights are known)
    };

    Vector<RichElement*> m_elements;
    std::vector<Run> m_runs;
    float m_verticalSpace = 0.f;
    bool m_dirty = true;
};

} // namespace engine::ui
