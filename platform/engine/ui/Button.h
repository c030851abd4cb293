#pragma once
// A push button: a normal, a pressed and a disabled picture (the normal one stands in for a missing one), an
// optional title drawn centred, and an optional nine-slice stretch. Touch is on from creation. While pressed
// it shows its pressed picture; disabled (or not bright) it shows its disabled picture.
#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

class Text;

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    // A new normal picture; with size adaptation on (the default) the button takes the picture's size.
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return m_normal.getName(); }
    const std::string& getPressedFile() const { return m_pressed.getName(); }
    const std::string& getDisabledFile() const { return m_disabled.getName(); }
    Size getNormalTextureSize() const { return m_normal.getSize(); }
    // The picture shown now: "normal", "pressed" or "disabled" (falls back to normal when that one is unset).
    const std::string& getDisplayedFile() const;

    void setScale9Enabled(bool on) { m_scale9 = on; }
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(const Rect& insets) { m_capInsets = insets; }
    const Rect& getCapInsets() const { return m_capInsets; }
    // Pressing zooms the button by the zoom scale (stored; the press look is the pressed picture).
    void setPressedActionEnabled(bool on) { m_pressedActionEnabled = on; }
    bool isPressedActionEnabled() const { return m_pressedActionEnabled; }
    void setZoomScale(float scale) { m_zoomScale = scale; }
    float getZoomScale() const { return m_zoomScale; }

    // The title: a text widget the button owns (not one of its children), drawn centred on the button.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontName(const std::string& name);
    std::string getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    // Null until a title property is first set.
    Text* getTitleRenderer() const { return m_title; }

    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    void draw(DrawContext& context) override;
    std::string describe() const override;
    ~Button() override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;

private:
    Text* title();
    void adaptSize();

    WidgetImage m_normal;
    WidgetImage m_pressed;
    WidgetImage m_disabled;
    bool m_scale9 = false;
    Rect m_capInsets;
    bool m_pressedActionEnabled = false;
    float m_zoomScale = 0.1f;
    Text* m_title = nullptr; // retained, outside the tree
};

} // namespace engine::ui
