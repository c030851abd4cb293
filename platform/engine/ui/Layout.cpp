/*
 * Draws a panel's background: a solid or gradient colour first, then an optional picture over it,
 * both filling the content box. The setters just store values that draw reads, so they can be
 * called in any order.
 */
#include "engine/ui/Layout.h"

#include "engine/DrawContext.h"

namespace engine::ui {

Layout* Layout::create() {
    return createObject<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) return false;
    // A panel is placed by its origin corner and keeps the size it is given, whatever its
    // background picture measures.
    m_anchorPoint = Vec2::ZERO;
    m_ignoreSize = false;
    return true;
}

void Layout::setBackGroundColor(const Color3B& start, const Color3B& end) {
    // Sets the gradient's ends alone; the solid colour and the background type stay as they were.
    m_gradientStart = start;
    m_gradientEnd = end;
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    // Here an empty name removes the picture, while ImageView and Button ignore one.
    if (name.empty()) {
        m_bgImage.clear();
        return;
    }
    m_bgImage.load(name, type);
}

void Layout::draw(DrawContext& context) {
    const Rect box(0, 0, m_contentSize.width, m_contentSize.height);
    if (m_colorType == BackGroundColorType::SOLID) {
        context.fillRect(box, Color4B(m_bgColor, m_bgOpacity), true);
    } else if (m_colorType == BackGroundColorType::GRADIENT) {
        // One opacity serves both ends; it is not applied to the picture below.
        context.fillGradient(box, Color4B(m_gradientStart, m_bgOpacity), Color4B(m_gradientEnd, m_bgOpacity),
                             m_gradientVector);
    }
    if (!m_bgImage.empty()) {
        if (m_bgScale9)
            m_bgImage.drawNineSlice(context, box, m_bgCapInsets);
        else
            m_bgImage.draw(context, box);
    }
}

std::string Layout::describe() const {
    return "Layout";
}

Widget* Layout::createCloneInstance() const {
    return Layout::create();
}

void Layout::copySpecialProperties(const Widget* from) {
    Widget::copySpecialProperties(from);
    auto* l = dynamic_cast<const Layout*>(from);
    if (!l) return;
    m_clipping = l->m_clipping;
    m_clippingType = l->m_clippingType;
    m_colorType = l->m_colorType;
    m_bgColor = l->m_bgColor;
    m_gradientStart = l->m_gradientStart;
    m_gradientEnd = l->m_gradientEnd;
    m_gradientVector = l->m_gradientVector;
    m_bgOpacity = l->m_bgOpacity;
    m_bgImage = l->m_bgImage;
    m_bgScale9 = l->m_bgScale9;
    m_bgCapInsets = l->m_bgCapInsets;
    m_layoutType = l->m_layoutType;
}

} // namespace engine::ui
