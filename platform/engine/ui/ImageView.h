#pragma once
// A picture widget. With size adaptation on (the default) its content size is the picture's (or the texture
// rectangle's) size; off, the picture is stretched (or nine-sliced) over the size it was given.
#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& name, TextureResType type);

    // An image file or a sprite-frame name from a loaded sheet.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return m_image.getName(); }
    bool hasTexture() const { return m_image.isLoaded(); }
    // Shows only this region of the picture (pixels, origin top left).
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_image.getRect(); }
    Size getVirtualRendererSize() const { return m_image.getSize(); }

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(const Rect& insets) { m_capInsets = insets; }
    const Rect& getCapInsets() const { return m_capInsets; }

    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(DrawContext& context) override;
    std::string describe() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;

private:
    void adaptSize();

    WidgetImage m_image;
    bool m_scale9 = false;
    Rect m_capInsets;
};

} // namespace engine::ui
