#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/DrawContext.h"

namespace engine::ui {

LoadingBar* LoadingBar::create() {
    return createObject<LoadingBar>();
}

LoadingBar* LoadingBar::create(const std::string& texture, float percentage) {
    return createObject<LoadingBar>(texture, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& texture, TextureResType type, float percentage) {
    return createObject<LoadingBar>(texture, type, percentage);
}

bool LoadingBar::init() {
    return init("", TextureResType::LOCAL, 100.f);
}

bool LoadingBar::init(const std::string& texture, TextureResType type, float percentage) {
    if (!Widget::init()) return false;
    loadTexture(texture, type);
    setPercent(percentage);
    return true;
}

void LoadingBar::loadTexture(const std::string& texture, TextureResType type) {
    if (texture.empty()) return;
    m_image.load(texture, type);
    adaptSize();
}

void LoadingBar::setPercent(float percent) {
    m_percent = std::clamp(percent, 0.f, 100.f);
}

void LoadingBar::adaptSize() {
    if (m_ignoreSize && !m_image.empty()) setContentSize(m_image.getSize());
}

void LoadingBar::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    adaptSize();
}

Rect LoadingBar::getFilledRect() const {
    const float w = m_contentSize.width * m_percent / 100.f;
    const float x = m_direction == Direction::LEFT ? 0.f : m_contentSize.width - w;
    return Rect(x, 0, w, m_contentSize.height);
}

void LoadingBar::draw(DrawContext& context) {
    const Rect filled = getFilledRect();
    if (filled.size.width <= 0.f || m_image.empty()) return;
    if (m_scale9) {
        m_image.drawNineSlice(context, filled, m_capInsets);
        return;
    }
    // The visible part of the picture, cut (not squeezed) at the percentage.
    Rect source = m_image.getRect();
    const float fraction = m_percent / 100.f;
    if (m_direction == Direction::RIGHT) source.origin.x += source.size.width * (1.f - fraction);
    source.size.width *= fraction;
    context.drawTexture(m_image.getTexture(), source, filled, m_image.getName());
}

std::string LoadingBar::describe() const {
    return "LoadingBar " + m_image.getName();
}

Widget* LoadingBar::createCloneInstance() const {
    return LoadingBar::create();
}

void LoadingBar::copySpecialProperties(const Widget* from) {
    Widget::copySpecialProperties(from);
    auto* b = dynamic_cast<const LoadingBar*>(from);
    if (!b) return;
    m_image = b->m_image;
    m_percent = b->m_percent;
    m_direction = b->m_direction;
    m_scale9 = b->m_scale9;
    m_capInsets = b->m_capInsets;
}

} // namespace engine::ui
