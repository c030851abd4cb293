#pragma once
// What a node may draw with. The renderer walks the running scene in drawing order, sets the node's world
// transform and displayed opacity and colour, and calls Node::draw(context); nodes draw in their own content
// space. The software renderer implements it with cairo; tests may implement it to record what was drawn.
#include <cmath>
#include <string>

#include "engine/Geometry.h"

namespace engine {

class Texture2D;

class DrawContext {
public:
    virtual ~DrawContext() = default;

    // The current node's world transform, displayed opacity (0 … 255) and displayed colour.
    virtual const AffineTransform& transform() const = 0;
    virtual uint8_t opacity() const = 0;
    virtual Color3B color() const = 0;

    // Shapes in the node's content space; colours are multiplied by the node's displayed colour and opacity
    // when `tinted` is on.
    virtual void fillRect(const Rect& rect, const Color4B& color, bool tinted = false) = 0;
    virtual void fillGradient(const Rect& rect, const Color4B& start, const Color4B& end,
                              const Vec2& direction) = 0;
    virtual void strokeLine(const Vec2& from, const Vec2& to, float width, const Color4B& color) = 0;
    virtual void fillCircle(const Vec2& centre, float radius, const Color4B& color) = 0;
    virtual void strokeCircle(const Vec2& centre, float radius, float width, const Color4B& color) = 0;
    // A texture region (`sourceRect` in texture pixels, origin top-left) drawn into `dest` (content space, y
    // up); a null texture or one without pixels draws a named placeholder.
    virtual void drawTexture(const Texture2D* texture, const Rect& sourceRect, const Rect& dest,
                             const std::string& name) = 0;
    // Text with the lower-left corner of its measured box at `origin`, in a font of the given pixel size.
    // Glyphs narrower than the measure sit within it by `align` (0 flush left, 0.5 centred, 1 flush right),
    // so centred text looks centred whatever the font.
    virtual void drawText(const std::string& utf8, const Vec2& origin, float fontSize, const Color4B& color,
                          float align) = 0;

    // A texture region with its orientation: `rotated` marks a sheet region stored turned 90° clockwise (the
    // source rect then holds the unrotated width and height); the flips mirror the image inside `dest`.
    // Contexts that do not care about orientation draw it as drawTexture.
    virtual void drawTextureRegion(const Texture2D* texture, const Rect& sourceRect, const Rect& dest,
                                   const std::string& name, bool rotated, bool flipX, bool flipY) {
        (void)rotated, (void)flipX, (void)flipY;
        drawTexture(texture, sourceRect, dest, name);
    }
    // A texture region drawn into `dest` of the space that `local` places in the node's content space (an
    // image turned with the bone it hangs from). Contexts that do not turn images draw it upright: `dest`'s
    // centre placed by `local`, its sides stretched as `local` stretches its axes.
    virtual void drawTextureTransformed(const Texture2D* texture, const Rect& sourceRect, const Rect& dest,
                                        const std::string& name, const AffineTransform& local) {
        const Vec2 centre = local.apply(Vec2(dest.getMidX(), dest.getMidY()));
        const float w = dest.size.width * std::sqrt(local.a * local.a + local.b * local.b);
        const float h = dest.size.height * std::sqrt(local.c * local.c + local.d * local.d);
        drawTexture(texture, sourceRect, Rect(centre.x - w * 0.5f, centre.y - h * 0.5f, w, h), name);
    }
    // Restricts what is drawn next to a polygon in content space (or, inverted, to everything outside it)
    // until the matching popClip. Clips nest (intersect).
    virtual void pushClip(const Vec2* polygon, int count, bool inverted) {
        (void)polygon, (void)count, (void)inverted;
    }
    virtual void popClip() {}
};

} // namespace engine
