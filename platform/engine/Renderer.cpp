#include "engine/Renderer.h"

#include <algorithm>
#include <cairo-ft.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ft2build.h>
#include <map>
#include FT_FREETYPE_H

#include "engine/BlendOver.h"
#include "engine/ClippingNode.h"
#include "engine/ClipsChildren.h"
#include "engine/Director.h"
#include "engine/FadeToBlack.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/PngWriter.h"
#include "engine/ScaledImageCache.h"
#include "engine/Scene.h"
#include "engine/TextMetrics.h"
#include "engine/Texture2D.h"
#include "engine/TransitionScene.h"
#include "engine/TurnedImageFill.h"

namespace engine {
namespace {

// The placeholder look: a light grey box, a darker outline, the image name in dark grey.
constexpr double kPlaceholderFill = 0.86;
constexpr double kPlaceholderOutline = 0.45;
constexpr double kPlaceholderText = 0.25;
constexpr double kPlaceholderOutlinePixels = 2.0;
// Baseline of a text line above the bottom of its 1.2 × size line box.
constexpr double kBaselinePerSize = 0.25;

const char* const kFontNames[] = {"res/fonts/DejaVuSans.ttf", "fonts/DejaVuSans.ttf"};
// Chinese text: DejaVu has no CJK glyphs, so runs of CJK code points are drawn in WenQuanYi Micro Hei, a sans
// face whose ideographs are one em wide, as the text measure counts them.
const char* const kCJKFontNames[] = {"res/fonts/wqy-microhei.ttc", "fonts/wqy-microhei.ttc"};

// The code point starting at `i` (advancing `i`), or U+FFFD for a malformed byte, as TextMetrics decodes.
char32_t nextCodePoint(const std::string& s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF)
        len = 2, cp = b0 & 0x1F;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
        len = 3, cp = b0 & 0x0F;
    else if (b0 >= 0xF0 && b0 <= 0xF4)
        len = 4, cp = b0 & 0x07;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

bool usable(const AffineTransform& t) {
    const float det = t.a * t.d - t.b * t.c;
    return std::isfinite(det) && std::fabs(det) > 1e-12f && std::isfinite(t.tx) && std::isfinite(t.ty);
}

void setColor(cairo_t* cr, const Color4B& c, float alphaScale = 1.f) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0 * alphaScale);
}

Renderer* s_attached = nullptr;

// The orientation bits of a scaled copy that is a whole texture at its own size (tinted), not a region as it
// stands on screen.
constexpr uint8_t kWholeTexture = 0x80;

// `image`'s pixels blended over the frame's with its top-left corner at pixel (x, y), only in the boxes of it
// that show.
void blendShown(cairo_surface_t* frame, cairo_surface_t* image,
                const std::vector<ScaledImageCache::Box>& shown, int x, int y) {
    const int width = cairo_image_surface_get_width(frame), height = cairo_image_surface_get_height(frame);
    cairo_surface_flush(frame);
    cairo_surface_flush(image);
    const PixelImage target{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(frame)), width, height,
                            cairo_image_surface_get_stride(frame) / 4};
    const PixelImage from{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image)),
                          cairo_image_surface_get_width(image), cairo_image_surface_get_height(image),
                          cairo_image_surface_get_stride(image) / 4};
    for (const ScaledImageCache::Box& b : shown) {
        const int left = std::max(0, x + b.x), right = std::min(width, x + b.x + b.width);
        const int top = std::max(0, y + b.y), bottom = std::min(height, y + b.y + b.height);
        if (right <= left || bottom <= top) continue;
        blendOver(target, left, top, from, left - x, top - y, right - left, bottom - top);
        cairo_surface_mark_dirty_rectangle(frame, left, top, right - left, bottom - top);
    }
}

} // namespace

// Font faces live for the whole process: cairo keeps scaled fonts of a face in caches beyond the last user's
// release, so a face (and its FreeType library) freed with a renderer could still be reached by the next one.
static cairo_font_face_t* sharedFace(const std::string& path) {
    static FT_Library library = nullptr;
    static std::map<std::string, cairo_font_face_t*>* faces = new std::map<std::string, cairo_font_face_t*>();
    if (auto it = faces->find(path); it != faces->end()) return it->second;
    cairo_font_face_t* face = nullptr;
    if (library || FT_Init_FreeType(&library) == 0) {
        FT_Face ftFace = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &ftFace) == 0) {
            face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
            if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
                cairo_font_face_destroy(face);
                face = nullptr;
                FT_Done_Face(ftFace);
            }
        }
    }
    (*faces)[path] = face;
    return face;
}

struct Renderer::Font {
    cairo_font_face_t* face = nullptr;    // shared, not owned
    cairo_font_face_t* cjkFace = nullptr; // shared, not owned; null: CJK runs use `face`
    bool tried = false;
    std::string run; // one run of a line, reused so drawing text allocates nothing once it has grown

    template <std::size_t N> static cairo_font_face_t* find(const char* const (&names)[N]) {
        for (const char* name : names) {
            const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
            if (!path.empty()) return sharedFace(path);
        }
        return nullptr;
    }
    void load() {
        tried = true;
        face = find(kFontNames);
        cjkFace = find(kCJKFontNames);
    }
};

Renderer::Renderer(const Size& designSize, float scale)
    : m_font(std::make_unique<Font>()), m_scaledImages(std::make_unique<ScaledImageCache>()) {
    Size size = designSize;
    if (size.width <= 0 || size.height <= 0) size = Director::getInstance()->getWinSize();
    if (size.width <= 0 || size.height <= 0) size = Size(Director::kDesignWidth, 1242.f);
    m_scale = scale > 0.f ? scale : 1.f;
    m_width = std::max(1, static_cast<int>(std::lround(size.width * m_scale)));
    m_height = std::max(1, static_cast<int>(std::lround(size.height * m_scale)));
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    m_cr = cairo_create(m_surface);
    // Design space (y up) to image pixels (y down).
    m_device = AffineTransform{m_scale, 0.f, 0.f, -m_scale, 0.f, size.height * m_scale};
}

Renderer::~Renderer() {
    if (s_attached == this) s_attached = nullptr;
    m_font.reset();
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

// ---------------------------------------------------------------- the walk

void Renderer::render(Node* root) {
    m_renderedFrame = Director::getInstance()->getTotalFrames();
    cairo_reset_clip(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
    m_clipDepth = 0;
    m_clearPending = true;
    m_covered.assign(static_cast<std::size_t>(m_height), {0, 0});
    if (!root) {
        settleClear();
        return;
    }
    if (auto* transition = dynamic_cast<TransitionScene*>(root)) {
        const float p = transition->getProgress();
        Scene* out = transition->getOutScene();
        Scene* in = transition->getInScene();
        if (dynamic_cast<TransitionFade*>(transition)) {
            // Through black: the old scene fades out in the first half, the new one fades in during the
            // second.
            if (p < 0.5f) {
                if (out) drawSceneThroughBlack(out, 1.f - 2.f * p);
            } else if (in) {
                drawSceneThroughBlack(in, 2.f * p - 1.f);
            }
        } else if (auto* slide = dynamic_cast<TransitionSlideInR*>(transition)) {
            if (out) drawScene(out, m_device, 1.f);
            AffineTransform shifted = m_device;
            shifted.tx += slide->incomingOffsetX() * m_scale;
            if (in) drawScene(in, shifted, 1.f);
        } else {
            if (out) drawScene(out, m_device, 1.f);
            if (in) drawScene(in, m_device, 1.f);
        }
        // The transition scene's own children (rare) on top.
        for (Node* child : transition->getChildren())
            visit(child, m_device, 1.f, Color3B::WHITE);
    } else {
        drawScene(root, m_device, 1.f);
    }
    while (m_clipDepth > 0)
        popClip();
    settleClear();
    m_scaledImages->endFrame();
    cairo_surface_flush(m_surface);
}

void Renderer::drawScene(Node* scene, const AffineTransform& base, float opacity) {
    if (opacity <= 0.f) return;
    if (opacity >= 1.f) {
        visit(scene, base, 1.f, Color3B::WHITE);
        return;
    }
    cairo_push_group(m_cr);
    visit(scene, base, 1.f, Color3B::WHITE);
    cairo_pop_group_to_source(m_cr);
    settleClear();
    cairo_identity_matrix(m_cr);
    cairo_paint_with_alpha(m_cr, opacity);
}

void Renderer::drawSceneThroughBlack(Node* scene, float opacity) {
    if (!(m_clear == Color4B::BLACK) || opacity <= 0.f || opacity >= 1.f) {
        drawScene(scene, m_device, opacity);
        return;
    }
    // On the opaque black the image was cleared to, the scene at opacity a over black is the scene drawn
    // whole with black at 1 - a over it: one pass of a solid colour instead of a full-size group to clear,
    // fill and blend every frame of the fade.
    visit(scene, m_device, 1.f, Color3B::WHITE);
    settleClear();
    if (m_clipDepth == 0 && cairo_get_group_target(m_cr) == m_surface) {
        cairo_surface_flush(m_surface);
        fadeToBlack(PixelImage{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface)), m_width,
                               m_height, cairo_image_surface_get_stride(m_surface) / 4},
                    1.0 - opacity);
        cairo_surface_mark_dirty(m_surface);
        return;
    }
    cairo_identity_matrix(m_cr);
    cairo_set_source_rgba(m_cr, 0, 0, 0, 1.0 - opacity);
    cairo_paint(m_cr);
}

void Renderer::visit(Node* node, const AffineTransform& parent, float parentOpacity,
                     const Color3B& parentColor) {
    if (!node->isVisible()) return;
    const AffineTransform t = parent.concat(node->getNodeToParentTransform());
    // A node scaled to nothing shows nothing, nor do its children (and cairo refuses such matrices).
    if (!usable(t)) return;
    const float opacity = parentOpacity * (node->getOpacity() / 255.f);
    const Color3B& own = node->getColor();
    const Color3B color(static_cast<uint8_t>(own.r * parentColor.r / 255),
                        static_cast<uint8_t>(own.g * parentColor.g / 255),
                        static_cast<uint8_t>(own.b * parentColor.b / 255));
    const float childOpacity = node->isCascadeOpacityEnabled() ? opacity : 1.f;
    const Color3B childColor = node->isCascadeColorEnabled() ? color : Color3B::WHITE;

    bool clipped = false;
    if (auto* clipping = dynamic_cast<ClippingNode*>(node)) {
        const auto quads = clipping->getStencilQuads();
        if (quads.empty() && !clipping->isInverted()) return; // an empty stencil shows nothing
        if (!quads.empty()) {
            clipToQuads(quads, t, clipping->isInverted());
            clipped = true;
        }
    }

    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(children[i], t, childOpacity, childColor);

    m_transform = t;
    m_opacity = static_cast<uint8_t>(std::clamp(opacity, 0.f, 1.f) * 255.f + 0.5f);
    m_color = color;
    node->draw(*this);

    bool childClip = false;
    if (i < children.size()) {
        if (auto* clipper = dynamic_cast<ClipsChildren*>(node); clipper && clipper->isClippingChildren()) {
            const Rect r = clipper->getChildrenClippingRect();
            clipToQuads({{Vec2(r.getMinX(), r.getMinY()), Vec2(r.getMaxX(), r.getMinY()),
                          Vec2(r.getMaxX(), r.getMaxY()), Vec2(r.getMinX(), r.getMaxY())}},
                        t, false);
            // Only children with z ≥ 0 are clipped: the ones below the node are drawn before its own
            // rectangle is known to matter, and clipping containers keep their content at z ≥ 0.
            childClip = true;
        }
    }
    for (; i < children.size(); ++i)
        visit(children[i], t, childOpacity, childColor);
    if (childClip) popClip();
    if (clipped) popClip();
}

void Renderer::clipToQuads(const std::vector<std::array<Vec2, 4>>& quads, const AffineTransform& t,
                           bool inverted) {
    cairo_save(m_cr);
    ++m_clipDepth;
    cairo_new_path(m_cr);
    cairo_identity_matrix(m_cr);
    for (const auto& q : quads) {
        Vec2 p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = t.apply(q[k]);
        // One winding direction for every quad, so overlapping quads unite under the non-zero rule.
        const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (area < 0) std::swap(p[1], p[3]);
        cairo_move_to(m_cr, p[0].x, p[0].y);
        for (int k = 1; k < 4; ++k)
            cairo_line_to(m_cr, p[k].x, p[k].y);
        cairo_close_path(m_cr);
    }
    if (inverted) {
        // Everything outside the quads: the outside of a reversed-winding frame around the image.
        cairo_move_to(m_cr, -1, -1);
        cairo_line_to(m_cr, -1, m_height + 1);
        cairo_line_to(m_cr, m_width + 1, m_height + 1);
        cairo_line_to(m_cr, m_width + 1, -1);
        cairo_close_path(m_cr);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    } else {
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    }
    cairo_clip(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
}

void Renderer::pushClip(const Vec2* polygon, int count, bool inverted) {
    cairo_save(m_cr);
    ++m_clipDepth;
    cairo_new_path(m_cr);
    cairo_identity_matrix(m_cr);
    for (int k = 0; k < count; ++k) {
        const Vec2 p = m_transform.apply(polygon[k]);
        if (k == 0)
            cairo_move_to(m_cr, p.x, p.y);
        else
            cairo_line_to(m_cr, p.x, p.y);
    }
    cairo_close_path(m_cr);
    if (inverted) {
        cairo_rectangle(m_cr, -1, -1, m_width + 2, m_height + 2);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    cairo_clip(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
}

void Renderer::popClip() {
    if (m_clipDepth <= 0) return;
    --m_clipDepth;
    cairo_restore(m_cr);
}

// ---------------------------------------------------------------- primitives

void Renderer::applyTransform() {
    const cairo_matrix_t m = toCairo(m_transform);
    cairo_set_matrix(m_cr, &m);
}

void Renderer::setSourceTinted(const Color4B& c, bool tinted) {
    if (!tinted) {
        setColor(m_cr, c);
        return;
    }
    cairo_set_source_rgba(m_cr, c.r * m_color.r / 65025.0, c.g * m_color.g / 65025.0,
                          c.b * m_color.b / 65025.0, c.a / 255.0 * m_opacity / 255.0);
}

void Renderer::fillRect(const Rect& rect, const Color4B& color, bool tinted) {
    settleClear();
    applyTransform();
    setSourceTinted(color, tinted);
    cairo_rectangle(m_cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(m_cr);
}

void Renderer::fillGradient(const Rect& rect, const Color4B& start, const Color4B& end,
                            const Vec2& direction) {
    settleClear();
    applyTransform();
    float len = direction.length();
    Vec2 u = len > 0 ? Vec2(direction.x / len, direction.y / len) : Vec2(0, -1);
    const float half = std::fabs(u.x) * rect.size.width * 0.5f + std::fabs(u.y) * rect.size.height * 0.5f;
    const Vec2 c(rect.getMidX(), rect.getMidY());
    const Vec2 a = c - u * half, b = c + u * half;
    cairo_pattern_t* pattern = cairo_pattern_create_linear(a.x, a.y, b.x, b.y);
    cairo_pattern_add_color_stop_rgba(pattern, 0, start.r / 255.0, start.g / 255.0, start.b / 255.0,
                                      start.a / 255.0);
    cairo_pattern_add_color_stop_rgba(pattern, 1, end.r / 255.0, end.g / 255.0, end.b / 255.0, end.a / 255.0);
    cairo_set_source(m_cr, pattern);
    cairo_rectangle(m_cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(m_cr);
    cairo_pattern_destroy(pattern);
}

void Renderer::strokeLine(const Vec2& from, const Vec2& to, float width, const Color4B& color) {
    settleClear();
    applyTransform();
    setColor(m_cr, color);
    cairo_set_line_width(m_cr, width);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(m_cr, from.x, from.y);
    cairo_line_to(m_cr, to.x, to.y);
    cairo_stroke(m_cr);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
}

void Renderer::fillCircle(const Vec2& centre, float radius, const Color4B& color) {
    settleClear();
    if (radius <= 0) return;
    applyTransform();
    setColor(m_cr, color);
    cairo_new_path(m_cr);
    cairo_arc(m_cr, centre.x, centre.y, radius, 0, 2 * M_PI);
    cairo_fill(m_cr);
}

void Renderer::strokeCircle(const Vec2& centre, float radius, float width, const Color4B& color) {
    settleClear();
    if (radius <= 0) return;
    applyTransform();
    setColor(m_cr, color);
    cairo_set_line_width(m_cr, width);
    cairo_new_path(m_cr);
    cairo_arc(m_cr, centre.x, centre.y, radius, 0, 2 * M_PI);
    cairo_stroke(m_cr);
}

void Renderer::drawTexture(const Texture2D* texture, const Rect& sourceRect, const Rect& dest,
                           const std::string& name) {
    drawTextureRegion(texture, sourceRect, dest, name, false, false, false);
}

void Renderer::drawTextureRegion(const Texture2D* texture, const Rect& src, const Rect& dest,
                                 const std::string& name, bool rotated, bool flipX, bool flipY) {
    if (dest.size.width <= 0 || dest.size.height <= 0) return;
    cairo_surface_t* surface = texture ? texture->getSurface() : nullptr;
    if (!surface || src.size.width <= 0 || src.size.height <= 0) {
        drawPlaceholder(dest, name.empty() && texture ? texture->getName() : name);
        return;
    }
    // Drawing that lands wholly outside the image costs nothing (a battle's floor pages reach far beyond
    // the screen).
    const Rect box = m_transform.applyToRect(dest);
    if (!(box.getMaxX() > 0.f && box.getMaxY() > 0.f && box.getMinX() < static_cast<float>(m_width) &&
          box.getMinY() < static_cast<float>(m_height)))
        return;
    // Content point → (u, v) in the unrotated image (y down) → pixel of the texture.
    const float W = src.size.width, H = src.size.height;
    const float ku = W / dest.size.width, kv = H / dest.size.height;
    AffineTransform toUV;
    toUV.a = flipX ? -ku : ku;
    toUV.tx = flipX ? W + dest.origin.x * ku : -dest.origin.x * ku;
    toUV.d = flipY ? kv : -kv;
    toUV.ty = flipY ? -dest.origin.y * kv : (dest.origin.y + dest.size.height) * kv;
    AffineTransform toSheet;
    if (rotated) {
        // Stored turned 90° clockwise: image (u, v) sits at (H − v, u) inside the region.
        toSheet = AffineTransform{0.f, 1.f, -1.f, 0.f, src.origin.x + H, src.origin.y};
    } else {
        toSheet = AffineTransform{1.f, 0.f, 0.f, 1.f, src.origin.x, src.origin.y};
    }
    const AffineTransform userToPattern = toSheet.concat(toUV);

    cairo_save(m_cr);
    if (m_transform.b == 0.f && m_transform.c == 0.f) {
        // Upright: the image covers whole pixels. A clip with fractional edges would need a coverage mask
        // for every image drawn, and the image's own pixels are blended at its edges anyway.
        const double x0 = std::round(box.getMinX()), x1 = std::round(box.getMaxX());
        const double y0 = std::round(box.getMinY()), y1 = std::round(box.getMaxY());
        if (x1 <= x0 || y1 <= y0) {
            cairo_restore(m_cr);
            return;
        }
        const int w = static_cast<int>(x1 - x0), h = static_cast<int>(y1 - y0);
        ScaledImageCache::Key key;
        key.texture = texture->getSerial();
        key.sourceX = src.origin.x;
        key.sourceY = src.origin.y;
        key.sourceWidth = W;
        key.sourceHeight = H;
        key.width = w;
        key.height = h;
        key.orientation = static_cast<uint8_t>(rotated | flipX << 1 | flipY << 2 |
                                               (m_transform.a < 0.f) << 3 | (m_transform.d < 0.f) << 4);
        key.tint = m_color;
        key.opacity = m_opacity;
        // The copy's pixel grid is the box's: content → image pixels → the copy's pixels. Only its part on
        // the frame is made.
        const AffineTransform toCopy{w / box.size.width,
                                     0.f,
                                     0.f,
                                     h / box.size.height,
                                     -box.getMinX() * (w / box.size.width),
                                     -box.getMinY() * (h / box.size.height)};
        const ScaledImageCache::Placement placement{toCopy.concat(m_transform), userToPattern};
        const int left = static_cast<int>(x0), top = static_cast<int>(y0);
        // A tinted copy is made whole: cairo's blend of the tint in a group of the part's size can land a
        // level off the whole's at a part's edge.
        const bool plain = m_color == Color3B::WHITE;
        const ScaledImageCache::Box visible =
            plain ? ScaledImageCache::Box{std::max(0, -left), std::max(0, -top),
                                          std::min(w, m_width - left) - std::max(0, -left),
                                          std::min(h, m_height - top) - std::max(0, -top)}
                  : ScaledImageCache::Box{0, 0, w, h};
        const ScaledImageCache::Copy copy = m_scaledImages->lookup(
            key, visible, placement,
            [&](cairo_surface_t* made, const ScaledImageCache::Box& part,
                const ScaledImageCache::Placement& at) {
                cairo_t* cr = cairo_create(made);
                cairo_rectangle(cr, part.x, part.y, part.width, part.height);
                // cairo rounds the image's place about the middle of what it draws:
                // a pixel at each of the part's opposite corners turned about the
                // copy's middle keeps that middle the whole copy's, so each part
                // comes out as it would in the whole.
                // Each pixel is drawn once over a clear one, as in the whole: the
                // part may hold such pixels of earlier parts, and those two may
                // have been made already, so all are cleared first.
                if (part.width < w || part.height < h) {
                    const int cx[2] = {w - part.x - part.width, w - part.x - 1};
                    const int cy[2] = {h - part.y - part.height, h - part.y - 1};
                    cairo_surface_flush(made);
                    unsigned char* data = cairo_image_surface_get_data(made);
                    const int stride = cairo_image_surface_get_stride(made);
                    for (int y = part.y; y < part.y + part.height; ++y)
                        std::memset(data + static_cast<std::ptrdiff_t>(y) * stride +
                                        static_cast<std::ptrdiff_t>(part.x) * 4,
                                    0, static_cast<std::size_t>(part.width) * 4);
                    cairo_surface_mark_dirty_rectangle(made, part.x, part.y, part.width, part.height);
                    for (int i = 0; i < 2; ++i) {
                        reinterpret_cast<uint32_t*>(data +
                                                    static_cast<std::ptrdiff_t>(cy[i]) * stride)[cx[i]] = 0;
                        cairo_surface_mark_dirty_rectangle(made, cx[i], cy[i], 1, 1);
                        cairo_rectangle(cr, cx[i], cy[i], 1, 1);
                    }
                }
                cairo_clip(cr);
                const cairo_matrix_t m = toCairo(at.toCopy);
                cairo_set_matrix(cr, &m);
                if (plain && m_opacity < 255) {
                    // Faded: drawn whole, then its pixels scaled by the opacity, the same bytes as cairo's
                    // blend of the image through the opacity over a clear copy, which takes its slow path
                    // and several times as long (the battle's half-seen page boxes).
                    paintImage(cr, surface, at.toPattern, 1.0, m_color);
                    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
                    cairo_set_source_rgba(cr, 0, 0, 0, m_opacity / 255.0);
                    cairo_paint(cr);
                } else {
                    paintImage(cr, surface, at.toPattern, m_opacity / 255.0, m_color);
                }
                cairo_destroy(cr);
            });
        cairo_identity_matrix(m_cr);
        if (copy.surface) {
            // The node's opacity is in the copy. An opaque copy replaces the pixels under it (the same as
            // blending it over them, at the cost of a copy of memory).
            if (copy.opaque && m_clipDepth == 0 && cairo_get_group_target(m_cr) == m_surface) {
                // Unclipped, straight onto the frame: the rows copied as they are.
                copyRows(copy.surface, static_cast<int>(x0), static_cast<int>(y0));
                cairo_restore(m_cr);
                return;
            }
            settleClear();
            if (!copy.opaque && copy.shown && m_clipDepth == 0 && cairo_get_group_target(m_cr) == m_surface &&
                cairo_image_surface_get_format(copy.surface) == CAIRO_FORMAT_ARGB32) {
                // Unclipped, straight onto the frame: blended over it where it shows.
                blendShown(m_surface, copy.surface, *copy.shown, static_cast<int>(x0), static_cast<int>(y0));
            } else {
                cairo_set_source_surface(m_cr, copy.surface, x0, y0);
                if (copy.opaque) {
                    cairo_rectangle(m_cr, x0, y0, x1 - x0, y1 - y0);
                    cairo_clip(m_cr);
                    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
                    cairo_paint(m_cr);
                } else if (copy.shown) {
                    // Blended over what is under it only where it shows: a wholly transparent pixel blended
                    // over another leaves it as it was.
                    cairo_new_path(m_cr);
                    for (const ScaledImageCache::Box& b : *copy.shown)
                        cairo_rectangle(m_cr, x0 + b.x, y0 + b.y, b.width, b.height);
                    cairo_fill(m_cr);
                } else {
                    cairo_paint(m_cr);
                }
            }
            if (!copy.unmade) {
                cairo_restore(m_cr);
                return;
            }
            // The part of the copy not made yet (this frame's share of the making is spent) is drawn through
            // the filtered path, as before there was a copy.
            cairo_new_path(m_cr);
            for (const ScaledImageCache::Box& b : *copy.unmade)
                cairo_rectangle(m_cr, x0 + b.x, y0 + b.y, b.width, b.height);
            cairo_clip(m_cr);
        }
        settleClear();
        cairo_rectangle(m_cr, x0, y0, x1 - x0, y1 - y0);
        cairo_clip(m_cr);
        applyTransform(); // the pattern is placed in the node's space
    } else {
        settleClear();
        applyTransform();
        cairo_rectangle(m_cr, dest.origin.x, dest.origin.y, dest.size.width, dest.size.height);
        if (m_opacity >= 255) {
            // Turned and opaque (a fighter's limbs): the box filled with the image in one pass, without a
            // clip mask made for it first.
            cairo_surface_t* source = surface;
            if (!(m_color == Color3B::WHITE)) {
                // Tinted (a team colour): the texture tinted once, drawn as it is from then on.
                ScaledImageCache::Key key;
                key.texture = texture->getSerial();
                key.sourceWidth = static_cast<float>(texture->getPixelsWide());
                key.sourceHeight = static_cast<float>(texture->getPixelsHigh());
                key.width = texture->getPixelsWide();
                key.height = texture->getPixelsHigh();
                key.orientation = kWholeTexture;
                key.tint = m_color;
                source =
                    m_scaledImages
                        ->lookupWhole(key, ScaledImageCache::Placement{},
                                      [&](cairo_surface_t* made, const ScaledImageCache::Box&,
                                          const ScaledImageCache::Placement&) {
                                          cairo_t* cr = cairo_create(made);
                                          paintImage(cr, surface, AffineTransform::IDENTITY, 1.0, m_color);
                                          cairo_destroy(cr);
                                      })
                        .surface;
            }
            if (source && m_clipDepth == 0 && cairo_get_group_target(m_cr) == m_surface &&
                cairo_image_surface_get_format(source) == CAIRO_FORMAT_ARGB32) {
                // Straight onto the frame's pixels: only those the image covers.
                cairo_new_path(m_cr);
                cairo_surface_flush(m_surface);
                cairo_surface_flush(source);
                PixelImage target{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface)),
                                  m_width, m_height, cairo_image_surface_get_stride(m_surface) / 4};
                PixelImage image{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(source)),
                                 cairo_image_surface_get_width(source),
                                 cairo_image_surface_get_height(source),
                                 cairo_image_surface_get_stride(source) / 4};
                fillTurnedImage(target, image, dest, m_transform, userToPattern);
                const Rect covered = m_transform.applyToRect(dest);
                const int bx = std::max(0, static_cast<int>(std::floor(covered.getMinX())) - 1);
                const int by = std::max(0, static_cast<int>(std::floor(covered.getMinY())) - 1);
                const int bw = std::min(m_width, static_cast<int>(std::ceil(covered.getMaxX())) + 1) - bx;
                const int bh = std::min(m_height, static_cast<int>(std::ceil(covered.getMaxY())) + 1) - by;
                if (bw > 0 && bh > 0) cairo_surface_mark_dirty_rectangle(m_surface, bx, by, bw, bh);
                cairo_restore(m_cr);
                return;
            }
            if (source) {
                cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
                const cairo_matrix_t pm = toCairo(userToPattern);
                cairo_pattern_set_matrix(pattern, &pm);
                cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
                cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
                cairo_set_source(m_cr, pattern);
                cairo_fill(m_cr);
                cairo_pattern_destroy(pattern);
                cairo_restore(m_cr);
                return;
            }
        }
        cairo_clip(m_cr);
    }
    paintImage(m_cr, surface, userToPattern, m_opacity / 255.0, m_color);
    cairo_restore(m_cr);
}

void Renderer::copyRows(cairo_surface_t* image, int x, int y) {
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int left = std::max(0, x), right = std::min(m_width, x + w);
    const int top = std::max(0, y), bottom = std::min(m_height, y + h);
    if (right <= left || bottom <= top) return;
    cairo_surface_flush(m_surface);
    cairo_surface_flush(image);
    unsigned char* to = cairo_image_surface_get_data(m_surface);
    const unsigned char* from = cairo_image_surface_get_data(image);
    const int toStride = cairo_image_surface_get_stride(m_surface),
              fromStride = cairo_image_surface_get_stride(image);
    const auto bytes = static_cast<std::size_t>(right - left) * 4;
    if (m_clearPending) {
        // The copy's pixels need no clear: each row's covered run grows by it. A copy apart from the run
        // already covered leaves a gap between them, so that row is cleared now, the run's pixels kept.
        for (int row = top; row < bottom; ++row) {
            auto& [first, end] = m_covered[static_cast<std::size_t>(row)];
            if (end <= first) {
                first = left;
                end = right;
            } else if (left <= end && right >= first) {
                first = std::min(first, left);
                end = std::max(end, right);
            } else {
                clearRow(row);
                cairo_surface_mark_dirty_rectangle(m_surface, 0, row, m_width, 1);
            }
        }
    }
    for (int row = top; row < bottom; ++row)
        std::memcpy(to + static_cast<std::ptrdiff_t>(row) * toStride + static_cast<std::ptrdiff_t>(left) * 4,
                    from + static_cast<std::ptrdiff_t>(row - y) * fromStride +
                        static_cast<std::ptrdiff_t>(left - x) * 4,
                    bytes);
    cairo_surface_mark_dirty_rectangle(m_surface, left, top, right - left, bottom - top);
}

uint32_t Renderer::clearPixel() {
    if (!m_clearPixelKnown || !(m_clearPixelOf == m_clear)) {
        // The pixel cairo's paint of the colour leaves, as the clear painted the frame before.
        cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(one);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        setColor(cr, m_clear);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(one);
        m_clearPixel = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(one));
        cairo_surface_destroy(one);
        m_clearPixelOf = m_clear;
        m_clearPixelKnown = true;
    }
    return m_clearPixel;
}

void Renderer::clearRow(int row) {
    auto& [first, end] = m_covered[static_cast<std::size_t>(row)];
    uint32_t* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface) +
                                                   static_cast<std::ptrdiff_t>(row) * getStride());
    const uint32_t pixel = clearPixel();
    if (end <= first) {
        std::fill(pixels, pixels + m_width, pixel);
    } else {
        std::fill(pixels, pixels + first, pixel);
        std::fill(pixels + end, pixels + m_width, pixel);
    }
    first = 0;
    end = m_width;
}

void Renderer::settleClear() {
    if (!m_clearPending) return;
    m_clearPending = false;
    cairo_surface_flush(m_surface);
    bool cleared = false;
    for (int row = 0; row < m_height; ++row) {
        const auto [first, end] = m_covered[static_cast<std::size_t>(row)];
        if (first <= 0 && end >= m_width) continue;
        clearRow(row);
        cleared = true;
    }
    if (cleared) cairo_surface_mark_dirty(m_surface);
}

void Renderer::drawTextureTransformed(const Texture2D* texture, const Rect& sourceRect, const Rect& dest,
                                      const std::string& name, const AffineTransform& local) {
    const AffineTransform node = m_transform;
    m_transform = node.concat(local);
    if (usable(m_transform)) drawTextureRegion(texture, sourceRect, dest, name, false, false, false);
    m_transform = node;
}

void Renderer::paintImage(cairo_t* cr, cairo_surface_t* surface, const AffineTransform& userToPattern,
                          double alpha, const Color3B& tint) {
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    const cairo_matrix_t pm = toCairo(userToPattern);
    cairo_pattern_set_matrix(pattern, &pm);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    if (tint == Color3B::WHITE) {
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
    } else {
        // Multiply by the colour inside the image's own coverage (exact for opaque and empty pixels).
        cairo_push_group(cr);
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgb(cr, tint.r / 255.0, tint.g / 255.0, tint.b / 255.0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_pattern_destroy(pattern);
}

void Renderer::drawPlaceholder(const Rect& dest, const std::string& name) {
    if (!name.empty()) m_placeholderNames.insert(name);
    // The name, as large as fits the box (within limits), centred.
    const float byWidth =
        dest.size.width * 0.9f / (0.6f * static_cast<float>(std::max<std::size_t>(name.size(), 1)));
    const float size = std::min({byWidth, dest.size.height * 0.4f, 40.f});
    const float textWidth = 0.6f * size * static_cast<float>(name.size());
    // A box that lands wholly outside the image costs nothing: a battle's floor pages are placeholders
    // many screens wide. The reach is generous: the outline and its smoothing lie within two pixels of the
    // box, and glyphs, which can be wider than the text's measure, within a size's reach of its line.
    {
        const Rect box = m_transform.applyToRect(dest);
        const Rect text =
            m_transform.applyToRect(Rect(dest.getMidX() - textWidth - size * 2.f, dest.getMidY() - size * 2.f,
                                         textWidth * 2.f + size * 4.f, size * 4.f));
        constexpr float kReach = 3.f;
        const float minX = std::min(box.getMinX(), text.getMinX()) - kReach;
        const float maxX = std::max(box.getMaxX(), text.getMaxX()) + kReach;
        const float minY = std::min(box.getMinY(), text.getMinY()) - kReach;
        const float maxY = std::max(box.getMaxY(), text.getMaxY()) + kReach;
        if (!(maxX > 0.f && maxY > 0.f && minX < static_cast<float>(m_width) &&
              minY < static_cast<float>(m_height)))
            return;
    }
    settleClear();
    applyTransform();
    const double alpha = m_opacity / 255.0;
    const double r = m_color.r / 255.0, g = m_color.g / 255.0, b = m_color.b / 255.0;
    cairo_rectangle(m_cr, dest.origin.x, dest.origin.y, dest.size.width, dest.size.height);
    cairo_set_source_rgba(m_cr, kPlaceholderFill * r, kPlaceholderFill * g, kPlaceholderFill * b, alpha);
    cairo_fill_preserve(m_cr);
    // The outline keeps one width in image pixels whatever the node's scale.
    cairo_identity_matrix(m_cr);
    cairo_set_line_width(m_cr, kPlaceholderOutlinePixels);
    cairo_set_source_rgba(m_cr, kPlaceholderOutline * r, kPlaceholderOutline * g, kPlaceholderOutline * b,
                          alpha);
    cairo_stroke(m_cr);
    if (name.empty()) return;
    const float devicePixels =
        size * std::sqrt(std::fabs(m_transform.a * m_transform.d - m_transform.b * m_transform.c));
    if (devicePixels < 5.f) return;
    const Color4B ink(static_cast<uint8_t>(255 * kPlaceholderText * r),
                      static_cast<uint8_t>(255 * kPlaceholderText * g),
                      static_cast<uint8_t>(255 * kPlaceholderText * b), m_opacity);
    drawText(name, Vec2(dest.getMidX() - textWidth * 0.5f, dest.getMidY() - size * 0.6f), size, ink, 0.f);
}

void Renderer::drawText(const std::string& utf8, const Vec2& origin, float fontSize, const Color4B& color,
                        float align) {
    if (utf8.empty() || fontSize <= 0.f || color.a == 0) return;
    settleClear();
    if (!m_font->tried) m_font->load();
    auto selectFace = [this, fontSize](bool cjk) {
        cairo_font_face_t* face = cjk && m_font->cjkFace ? m_font->cjkFace : m_font->face;
        if (face)
            cairo_set_font_face(m_cr, face);
        else
            cairo_select_font_face(m_cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(m_cr, fontSize);
    };
    // Runs of CJK and of other code points, each in its face; `show` gets each run's text (null-terminated).
    auto forEachRun = [this, &utf8](auto&& show) {
        std::size_t i = 0;
        std::size_t runStart = 0;
        bool runCJK = false;
        while (i < utf8.size()) {
            const std::size_t at = i;
            const bool cjk = TextMetrics::isCJK(nextCodePoint(utf8, i));
            if (at == 0) {
                runCJK = cjk;
            } else if (cjk != runCJK) {
                m_font->run.assign(utf8, runStart, at - runStart);
                show(m_font->run.c_str(), runCJK);
                runStart = at;
                runCJK = cjk;
            }
        }
        if (runStart == 0) {
            show(utf8.c_str(), runCJK);
        } else {
            m_font->run.assign(utf8, runStart, std::string::npos);
            show(m_font->run.c_str(), runCJK);
        }
    };

    // Layouts place and size text by its measure; glyphs wider than it (DejaVu's capitals and digits are)
    // would run into what stands next to the text, so such a line is drawn narrower, to its measured width.
    float measured = 0.f;
    for (std::size_t i = 0; i < utf8.size();)
        measured += TextMetrics::advance(nextCodePoint(utf8, i), fontSize);
    double natural = 0.0;
    forEachRun([&](const char* text, bool cjk) {
        selectFace(cjk);
        cairo_text_extents_t extents;
        cairo_text_extents(m_cr, text, &extents);
        natural += extents.x_advance;
    });
    const float squeeze = natural > measured && natural > 0.0 ? static_cast<float>(measured / natural) : 1.f;
    // A line narrower than its measure would otherwise hug the left of its box, and centred text would look
    // off centre; the slack goes where the line's alignment puts it.
    const float slack = natural < measured ? measured - static_cast<float>(natural) : 0.f;
    const float shift = slack * std::clamp(align, 0.f, 1.f);

    AffineTransform t = m_transform;
    // Glyphs are drawn y-down from their baseline.
    t = t.concat(AffineTransform{squeeze, 0.f, 0.f, -1.f, origin.x + shift,
                                 origin.y + fontSize * static_cast<float>(kBaselinePerSize)});
    const cairo_matrix_t m = toCairo(t);
    cairo_set_matrix(m_cr, &m);
    setColor(m_cr, color);
    cairo_move_to(m_cr, 0, 0);
    // The pen goes on from one run to the next.
    forEachRun([&](const char* text, bool cjk) {
        selectFace(cjk);
        cairo_show_text(m_cr, text);
    });
    cairo_new_path(m_cr);
}

// ---------------------------------------------------------------- output

bool Renderer::writePNG(const std::string& path) const {
    cairo_surface_flush(m_surface);
    return cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void Renderer::keepSnapshotBuffer() {
    m_spare.assign(static_cast<std::size_t>(getStride()) * static_cast<std::size_t>(m_height), 0);
}

Renderer::Snapshot Renderer::snapshot() {
    cairo_surface_flush(m_surface);
    Snapshot shot;
    shot.width = m_width;
    shot.height = m_height;
    shot.stride = getStride();
    const uint8_t* data = getData();
    const std::size_t size = static_cast<std::size_t>(shot.stride) * static_cast<std::size_t>(m_height);
    if (m_spare.size() == size) shot.pixels.swap(m_spare);
    if (shot.pixels.size() == size)
        std::memcpy(shot.pixels.data(), data, size);
    else
        shot.pixels.assign(data, data + size);
    return shot;
}

void Renderer::recycle(Snapshot&& shot) {
    if (m_spare.empty() &&
        shot.pixels.size() == static_cast<std::size_t>(getStride()) * static_cast<std::size_t>(m_height))
        m_spare.swap(shot.pixels);
}

bool Renderer::writePNG(const Snapshot& shot, const std::string& path) {
    if (shot.pixels.empty()) return false;
    return writePremultipliedPNG(shot.pixels.data(), shot.width, shot.height, shot.stride, path);
}

bool Renderer::renderToPNG(Node* root, const std::string& path) {
    render(root);
    return writePNG(path);
}

const uint8_t* Renderer::getData() const {
    return cairo_image_surface_get_data(m_surface);
}
int Renderer::getStride() const {
    return cairo_image_surface_get_stride(m_surface);
}

uint32_t Renderer::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    const uint8_t* row = getData() + static_cast<std::ptrdiff_t>(y) * getStride();
    return reinterpret_cast<const uint32_t*>(row)[x];
}

void Renderer::attachToDirector(int everyNFrames, const std::string& directory, float scale) {
    detachFromDirector();
    s_attached = new Renderer(Size::ZERO, scale);
    Renderer* renderer = s_attached;
    renderer->keepSnapshotBuffer();
    const bool writing = everyNFrames > 0 && !directory.empty();
    std::string folder = directory;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    Director::getInstance()->setRenderHook([renderer, writing, everyNFrames, folder](Scene* scene) {
        if (!writing) {
            renderer->render(scene);
            return;
        }
        // Frames counted from 1: the director counts this one once the hook returns.
        const uint64_t frame = Director::getInstance()->getTotalFrames() + 1;
        if (frame % static_cast<uint64_t>(everyNFrames) != 0) return;
        renderer->render(scene);
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frame));
        renderer->writePNG(folder + name);
    });
}

void Renderer::detachFromDirector() {
    if (!s_attached) return;
    Director::getInstance()->setRenderHook(nullptr);
    delete s_attached;
    s_attached = nullptr;
}

Renderer* Renderer::getAttached() {
    return s_attached;
}

} // namespace engine
