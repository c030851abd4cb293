#pragma once
// The window as the game sees it: a frame size in pixels and a design resolution fitted into it. There is no
// real window; the host chooses the frame size (the device's shape) and the renderer draws the design space.
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8,
        multisamplingCount = 0;
};

class GLView : public Ref {
public:
    static GLView* create(const std::string& title);
    static GLView* createWithRect(const std::string& title, const Rect& rect, float frameZoomFactor = 1.f);
    bool init(const std::string& title, const Rect& rect, float zoom);

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return m_title; }
    void setFrameSize(float width, float height) { m_frameSize = Size(width, height); }
    const Size& getFrameSize() const { return m_frameSize; }
    float getFrameZoomFactor() const { return m_zoom; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    // With show-all the whole design space is visible, letter-boxed inside the frame.
    Size getVisibleSize() const { return m_designSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // Scale from design units to frame pixels and the letter-box offset (frame pixels).
    float getScale() const;
    Vec2 getViewportOrigin() const;
    // Converts a frame pixel (origin top left, y down) into design coordinates (origin bottom left).
    Vec2 frameToDesign(const Vec2& pixel) const;

private:
    std::string m_title;
    Size m_frameSize{2208, 1242};
    Size m_designSize{2208, 1242};
    ResolutionPolicy m_policy = ResolutionPolicy::SHOW_ALL;
    float m_zoom = 1.f;
};

} // namespace engine
