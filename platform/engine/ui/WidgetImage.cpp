/*
 * Holds one named image, either a part of a shared texture or a whole one, and draws it stretched
 * or in nine slices. Loading sets the name, texture and source rectangle that both drawing methods
 * read. The texture reference changes only through setTexture, so copies of this object each hold
 * their own.
 */
#include "engine/ui/WidgetImage.h"

#include <algorithm>

#include "engine/DrawContext.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine::ui {

WidgetImage::~WidgetImage() {
    setTexture(nullptr);
}

WidgetImage::WidgetImage(const WidgetImage& other)
    : m_name(other.m_name), m_type(other.m_type), m_rect(other.m_rect) {
    setTexture(other.m_texture);
}

WidgetImage& WidgetImage::operator=(const WidgetImage& other) {
    if (this == &other) return *this;
    m_name = other.m_name;
    m_type = other.m_type;
    m_rect = other.m_rect;
    setTexture(other.m_texture);
    return *this;
}

void WidgetImage::setTexture(Texture2D* texture) {
    // The same texture again leaves the count alone. Null is allowed and just releases the current
    // texture.
    if (texture == m_texture) return;
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
}

void WidgetImage::clear() {
    m_name.clear();
    m_rect = Rect();
    setTexture(nullptr);
}

bool WidgetImage::load(const std::string& name, TextureResType type) {
    // The name is kept even when loading fails, while the old texture and rectangle are dropped so
    // that no earlier image remains.
    m_name = name;
    m_type = type;
    m_rect = Rect();
    setTexture(nullptr);
    if (name.empty()) return false;
    // Sprite frames are searched first whatever the type; with PLIST the search ends there,
    // otherwise the name is also tried as an image file.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        setTexture(frame->getTexture());
        m_rect = frame->getRect();
        return m_texture != nullptr;
    }
    if (type == TextureResType::PLIST) return false;
    if (Texture2D* texture = TextureCache::getInstance()->addImage(name)) {
        setTexture(texture);
        m_rect = Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
        return true;
    }
    return false;
}

void WidgetImage::setRect(const Rect& rect) {
    m_rect = rect;
}

void WidgetImage::draw(DrawContext& context, const Rect& dest) const {
    // The name is tested, not the texture, so after a failed load the context still receives the
    // name with a null texture.
    if (m_name.empty() || dest.size.width <= 0.f || dest.size.height <= 0.f) return;
    context.drawTexture(m_texture, m_rect, dest, m_name);
}

void WidgetImage::drawNineSlice(DrawContext& context, const Rect& dest, const Rect& capInsets) const {
    const Size src = m_rect.size;
    // Without a source size there is nothing to slice, so the plain draw handles it.
    if (m_name.empty() || src.width <= 0.f || src.height <= 0.f) {
        draw(context, dest);
        return;
    }
    Rect centre = capInsets;
    // Empty insets mean the middle third: a 90 × 60 image gets a centre of 30 × 20 starting at 30,
    // 20.
    if (centre.size.width <= 0.f || centre.size.height <= 0.f)
        centre = Rect(src.width / 3.f, src.height / 3.f, src.width / 3.f, src.height / 3.f);
    // Source columns and rows (x from the left, y from the top, as the texture stores them).
    const float sx[4] = {0.f, centre.getMinX(), centre.getMaxX(), src.width};
    const float sy[4] = {0.f, centre.getMinY(), centre.getMaxY(), src.height};
    // Destination columns from the left and rows from the top; corners keep their size unless the
    // destination is too small, in which case they shrink together.
    const float left = sx[1], right = src.width - sx[2], top = sy[1], bottom = src.height - sy[2];
    // With caps of 30 and 30 and a destination 40 wide, the factor is 2/3: each cap becomes 20
    // wide and no middle is left. The small minimum avoids dividing by zero when there are no
    // caps.
    const float kx = std::min(1.f, dest.size.width / std::max(left + right, 1e-3f));
    const float ky = std::min(1.f, dest.size.height / std::max(top + bottom, 1e-3f));
    const float dx[4] = {dest.getMinX(), dest.getMinX() + left * kx, dest.getMaxX() - right * kx,
                         dest.getMaxX()};
    // The destination's y grows upwards while source rows count downwards, so these edges run from
    // high to low and row 0 is the top in both.
    const float dyTop[4] = {dest.getMaxY(), dest.getMaxY() - top * ky, dest.getMinY() + bottom * ky,
                            dest.getMinY()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float w = dx[col + 1] - dx[col];
            const float h = dyTop[row] - dyTop[row + 1];
            if (w <= 0.f || h <= 0.f) continue;
            // The insets are relative to the image, so the origin of m_rect is added to find the
            // slice inside a shared texture.
            const Rect source(m_rect.origin.x + sx[col], m_rect.origin.y + sy[row], sx[col + 1] - sx[col],
                              sy[row + 1] - sy[row]);
            context.drawTexture(m_texture, source, Rect(dx[col], dyTop[row + 1], w, h), m_name);
        }
    }
}

} // namespace engine::ui
