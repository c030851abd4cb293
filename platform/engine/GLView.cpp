/*
 * Fits the design resolution into the frame at one scale for both axes and maps frame pixels back
 * to design units. Scale and offset are worked out from the two sizes on each call, so nothing
 * cached can go stale after a resize.
 */
#include "engine/GLView.h"

#include <algorithm>

namespace engine {
namespace {
GLContextAttrs g_attrs;
}

GLView* GLView::create(const std::string& title) {
    return createWithRect(title, Rect(0, 0, 2208, 1242), 1.f);
}

GLView* GLView::createWithRect(const std::string& title, const Rect& rect, float zoom) {
    return createObject<GLView>(title, rect, zoom);
}

bool GLView::init(const std::string& title, const Rect& rect, float zoom) {
    m_title = title;
    m_frameSize = rect.size;
    m_designSize = rect.size;
    m_zoom = zoom;
    return true;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_attrs = attrs;
}
GLContextAttrs GLView::getGLContextAttrs() {
    return g_attrs;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // getScale divides by these, so a size that is not positive leaves the former size and policy
    // standing.
    if (width <= 0 || height <= 0) return;
    m_designSize = Size(width, height);
    m_policy = policy;
}

float GLView::getScale() const {
    const float sx = m_frameSize.width / m_designSize.width;
    const float sy = m_frameSize.height / m_designSize.height;
    return std::min(sx, sy);
}

Vec2 GLView::getViewportOrigin() const {
    const float s = getScale();
    return {(m_frameSize.width - m_designSize.width * s) / 2,
            (m_frameSize.height - m_designSize.height * s) / 2};
}

// Frame 2000x1000, design 1000x1000: scale 1, offset (500, 0), so pixel (500, 0) becomes (0,
// 1000). Pixels in the bars fall outside the design range.
Vec2 GLView::frameToDesign(const Vec2& pixel) const {
    const float s = getScale();
    const Vec2 o = getViewportOrigin();
    return {(pixel.x - o.x) / s, m_designSize.height - (pixel.y - o.y) / s};
}

} // namespace engine
