#pragma once
// A panel: a widget that holds other widgets, with an optional background (a solid or gradient colour, and/or
// a picture) and optional clipping of its children to its content rectangle (also for touches). Touch is off
// until switched on; then it reports touches and clicks like any widget.
#include <string>

#include "engine/ClipsChildren.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

class Layout : public Widget, public ClipsChildren {
public:
    enum class BackGroundColorType { NONE = 0, SOLID = 1, GRADIENT = 2 };
    enum class ClippingType { STENCIL = 0, SCISSOR = 1 };
    // How children are placed: where the layout put them (absolute), or stacked (list views).
    enum class Type { ABSOLUTE = 0, VERTICAL = 1, HORIZONTAL = 2 };

    static Layout* create();
    bool init() override;

    void setClippingEnabled(bool on) { m_clipping = on; }
    bool isClippingEnabled() const { return m_clipping; }
    void setClippingType(ClippingType type) { m_clippingType = type; }
    ClippingType getClippingType() const { return m_clippingType; }
    bool clipsChildren() const override { return m_clipping; }
    bool isClippingChildren() const override { return m_clipping; }
    Rect getChildrenClippingRect() const override {
        return Rect(0, 0, m_contentSize.width, m_contentSize.height);
    }

    void setBackGroundColorType(BackGroundColorType type) { m_colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return m_colorType; }
    void setBackGroundColor(const Color3B& color) { m_bgColor = color; }
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackGroundColor() const { return m_bgColor; }
    const Color3B& getBackGroundStartColor() const { return m_gradientStart; }
    const Color3B& getBackGroundEndColor() const { return m_gradientEnd; }
    void setBackGroundColorOpacity(uint8_t opacity) { m_bgOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return m_bgOpacity; }
    void setBackGroundColorVector(const Vec2& vector) { m_gradientVector = vector; }
    const Vec2& getBackGroundColorVector() const { return m_gradientVector; }

    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImageFile() const { return m_bgImage.getName(); }
    void removeBackGroundImage() { m_bgImage.clear(); }
    void setBackGroundImageScale9Enabled(bool on) { m_bgScale9 = on; }
    bool isBackGroundImageScale9Enabled() const { return m_bgScale9; }
    void setBackGroundImageCapInsets(const Rect& insets) { m_bgCapInsets = insets; }
    const Rect& getBackGroundImageCapInsets() const { return m_bgCapInsets; }

    void setLayoutType(Type type) { m_layoutType = type; }
    Type getLayoutType() const { return m_layoutType; }

    void draw(DrawContext& context) override;
    std::string describe() const override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;

    bool m_clipping = false;
    ClippingType m_clippingType = ClippingType::STENCIL;
    BackGroundColorType m_colorType = BackGroundColorType::NONE;
    Color3B m_bgColor = Color3B(150, 200, 255);
    Color3B m_gradientStart = Color3B::WHITE;
    Color3B m_gradientEnd = Color3B(150, 200, 255);
    Vec2 m_gradientVector = Vec2(0.f, -1.f);
    uint8_t m_bgOpacity = 255;
    WidgetImage m_bgImage;
    bool m_bgScale9 = false;
    Rect m_bgCapInsets;
    Type m_layoutType = Type::ABSOLUTE;
};

} // namespace engine::ui
