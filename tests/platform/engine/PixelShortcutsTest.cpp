// The software renderer's shortcuts for speed must not change a pixel: each is checked here against the plain
// form it stands for.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "engine/BlendOver.h"
#include "engine/FadeToBlack.h"
#include "engine/ScaledImageCache.h"
#include "engine/TurnedImageFill.h"

using engine::AffineTransform;
using engine::PixelImage;
using engine::Rect;

namespace {

// ---- the turned-image fill, worked out for every pixel of every row with no shortcut

constexpr uint32_t kLanes = 0x00ff00ffu;

// Blends two pixels with weight w out of 256, two channels at a time. Each channel has a 16-bit
// lane, and as the weights add up to 256 a lane reaches at most 255 * 256 = 65280, so nothing
// carries into its neighbour. The result is cut, not rounded: halfway from 0 to 255 gives 255 *
// 128 >> 8 = 127.
uint32_t lerp(uint32_t p, uint32_t q, uint32_t w) {
    const uint32_t iw = 256u - w;
    const uint32_t rb = (((p & kLanes) * iw + (q & kLanes) * w) >> 8) & kLanes;
    const uint32_t ag = ((((p >> 8) & kLanes) * iw + ((q >> 8) & kLanes) * w) >> 8) & kLanes;
    return rb | (ag << 8);
}

// Multiplies all four channels by c / 256, so a premultiplied pixel stays premultiplied. c may run
// from 0 to 256, and 256 leaves the pixel as it is.
uint32_t scale(uint32_t p, uint32_t c) {
    return ((((p & kLanes) * c) >> 8) & kLanes) | (((((p >> 8) & kLanes) * c) >> 8) & kLanes) << 8;
}

// Source-over for premultiplied pixels: s plus d times (255 - alpha of s) / 255. Adding 128 and
// folding the high byte back in divides by 255 with rounding. For a channel of 32 and ia = 128
// that is 4096 + 128 = 4224, then (4224 + 16) >> 8 = 16. The final sum can't carry between
// channels as long as no channel of s exceeds its alpha.
uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t ia = 255u - (s >> 24);
    uint32_t rb = (d & kLanes) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    uint32_t ag = ((d >> 8) & kLanes) * ia + 0x00800080u;
    ag = ((ag + ((ag >> 8) & kLanes)) >> 8) & kLanes;
    return s + (rb | (ag << 8));
}

// Cuts the range lo..hi down to the t where slope * t + offset lies between lower and upper. A
// falling slope swaps the two ends, hence the min and max: slope -2, offset 10 and bounds 0 and 4
// give 5 and 3, so the range is 3..5. With a slope near zero the whole row is in or out, and hi
// below lo marks it empty. Later calls can only shrink the range, so an empty one stays empty.
void narrow(float slope, float offset, float lower, float upper, float& lo, float& hi) {
    if (std::fabs(slope) < 1e-12f) {
        if (!(offset > lower && offset < upper)) hi = lo - 1.f;
        return;
    }
    const float t1 = (lower - offset) / slope, t2 = (upper - offset) / slope;
    lo = std::max(lo, std::min(t1, t2));
    hi = std::min(hi, std::max(t1, t2));
}

// The reference fill. It walks the target's pixels and maps each centre back through the inverse
// of device, giving a place in dest for the edge coverage and a place in the image for the colour.
// Strides are counted in pixels, not bytes. device must be invertible.
void plainFill(const PixelImage& target, const PixelImage& image, const Rect& dest,
               const AffineTransform& device, const AffineTransform& imageFromContent) {
    const AffineTransform content = device.inverse();
    // concat applies its argument first, so this goes from target pixel to content and from there
    // to the image.
    const AffineTransform texel = imageFromContent.concat(content);
    const float x0 = dest.getMinX(), x1 = dest.getMaxX(), y0 = dest.getMinY(), y1 = dest.getMaxY();
    // How far the content x and y change over one pixel in the steepest direction. Dividing a
    // distance to an edge by this turns it into target pixels, whatever the turn or stretch.
    const float gx = std::hypot(content.a, content.c), gy = std::hypot(content.b, content.d);
    const float ix = 1.f / gx, iy = 1.f / gy;
    // A dest thinner than a pixel can't cover a whole one. A height of 0.6 at scale 1.3 is 0.78
    // pixels, so coverage across it stops at 0.78.
    const float capX = std::min(1.f, (x1 - x0) * ix), capY = std::min(1.f, (y1 - y0) * iy);
    // Half a pixel in content units: pixels whose centres lie up to that far outside an edge are
    // still partly covered.
    const float mx = 0.5f * gx, my = 0.5f * gy;
    const Rect box = device.applyToRect(dest);
    // One spare row on each side of the bounding box, then cut to the target's rows.
    const int rowFirst = std::max(0, static_cast<int>(std::floor(box.getMinY())) - 1);
    const int rowEnd = std::min(target.height, static_cast<int>(std::ceil(box.getMaxY())) + 1);
    for (int y = rowFirst; y < rowEnd; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float lo = -1.f, hi = static_cast<float>(target.width) + 1.f;
        narrow(content.a, content.c * yc + content.tx, x0 - mx, x1 + mx, lo, hi);
        narrow(content.b, content.d * yc + content.ty, y0 - my, y1 + my, lo, hi);
        if (!(hi >= lo)) continue;
        // Pixel x has its centre at x + 0.5. A range from 3.2 to 7.2 therefore gives first = 3 and
        // last = 6, the pixels with centres 3.5 and 6.5.
        const int first = std::max(0, static_cast<int>(std::ceil(lo - 0.5f)));
        const int last = std::min(target.width - 1, static_cast<int>(std::floor(hi - 0.5f)));
        if (last < first) continue;
        const float xc = static_cast<float>(first) + 0.5f;
        float cx = content.a * xc + content.c * yc + content.tx;
        float cy = content.b * xc + content.d * yc + content.ty;
        const float us = texel.a * xc + texel.c * yc + texel.tx, vs = texel.b * xc + texel.d * yc + texel.ty;
        // Image positions are kept as fixed point with 16 fraction bits. Texel centres lie at
        // halves, so taking off 0.5 makes the whole part the left texel and the fraction the
        // weight of the next one. A position of 3.75 becomes 3.25, which is texel 3 with weight 64
        // of 256.
        int64_t u = std::llround((us - 0.5f) * 65536.0);
        int64_t v = std::llround((vs - 0.5f) * 65536.0);
        const int64_t du = std::llround(texel.a * 65536.0), dv = std::llround(texel.b * 65536.0);
        uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
        // The content position is added up from the first pixel, not worked out afresh, so its
        // float rounding depends on where the row starts. Changing first or the step can change
        // the coverage of pixels further along.
        for (int x = first; x <= last; ++x, cx += content.a, cy += content.b, u += du, v += dv) {
            // Distance to the nearer edge in pixels plus a half: 0.5 for a centre right on the
            // edge, 0 from half a pixel outside, and the cap from about half a pixel inside.
            const float ex = std::clamp(std::min(cx - x0, x1 - cx) * ix + 0.5f, 0.f, capX);
            const float ey = std::clamp(std::min(cy - y0, y1 - cy) * iy + 0.5f, 0.f, capY);
            // Coverage from 0 to 256. At a corner where both factors are 0.5 it is 0.25 * 256 =
            // 64.
            const uint32_t coverage = static_cast<uint32_t>(ex * ey * 256.f + 0.5f);
            if (coverage == 0) continue;
            // The shift rounds down for negative positions too. At -0.25 the texel is -1 with
            // weight 192, and both neighbours are then clamped to texel 0, so the edge colour
            // carries on outside the image.
            const int64_t iu = u >> 16, iv = v >> 16;
            const uint32_t wu = static_cast<uint32_t>((u >> 8) & 0xff),
                           wv = static_cast<uint32_t>((v >> 8) & 0xff);
            const int u0 = static_cast<int>(std::clamp<int64_t>(iu, 0, image.width - 1));
            const int u1 = static_cast<int>(std::clamp<int64_t>(iu + 1, 0, image.width - 1));
            const uint32_t* r0 = image.pixels + std::clamp<int64_t>(iv, 0, image.height - 1) * image.stride;
            const uint32_t* r1 =
                image.pixels + std::clamp<int64_t>(iv + 1, 0, image.height - 1) * image.stride;
            // Along the two rows first, then between them. Each lerp cuts its result, so the other
            // order could give different bytes.
            uint32_t p = lerp(lerp(r0[u0], r0[u1], wu), lerp(r1[u0], r1[u1], wu), wv);
            if (coverage < 256) p = scale(p, coverage);
            out[x] = over(p, out[x]);
        }
    }
}

// A premultiplied image of every kind of texel: opaque colours, see-through ones and empty ones.
std::vector<uint32_t> limbImage(int w, int h) {
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w * h));
    // A fixed seed gives the same texels on every run; the unsigned product simply wraps.
    uint32_t seed = 12345;
    for (uint32_t& p : pixels) {
        seed = seed * 1103515245u + 12345u;
        // About one texel in four takes its alpha from the seed and the rest are opaque. Channels
        // are scaled by a / 255, so none exceeds its alpha.
        const uint32_t a = (seed >> 24) % 4 == 0 ? (seed >> 8) & 0xff : 255;
        const auto channel = [&](int shift) { return (((seed >> shift) & 0xff) * a / 255) << shift; };
        p = a << 24 | channel(16) | channel(8) | channel(0);
    }
    return pixels;
}

// Scales first, then turns, then moves. With 90 degrees, sx = 2 and a move of (5, 0), the point
// (1, 0) lands on (5, 2).
AffineTransform turned(float degrees, float sx, float sy, float tx, float ty) {
    const float r = degrees * 3.14159265f / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    return AffineTransform{c * sx, s * sx, -s * sy, c * sy, tx, ty};
}

TEST(PixelShortcutsTest, TurnedFillMatchesTheFillWorkedOutForEveryPixel) {
    const int w = 320, h = 200;
    const std::vector<uint32_t> texels = limbImage(23, 11);
    const PixelImage image{const_cast<uint32_t*>(texels.data()), 23, 11, 23};
    struct Case {
        const char* what;
        Rect dest;
        AffineTransform device;
        AffineTransform imageFromContent;
    };
    // imageFromContent maps dest onto the whole image, or onto a region inside it, or beyond its edges.
    const auto onto = [](const Rect& d, float u0, float v0, float uw, float vh) {
        // Flips vertically: the largest y of dest maps to v0 and the smallest to v0 + vh. For the
        // limb over the whole image, y = 4 gives row 0 and y = -4 gives row 11.
        return AffineTransform{uw / d.size.width,
                               0.f,
                               0.f,
                               -vh / d.size.height,
                               u0 - d.origin.x * uw / d.size.width,
                               v0 + (d.origin.y + d.size.height) * vh / d.size.height};
    };
    const Rect limb(-30.f, -4.f, 60.f, 8.f), head(-15.f, -15.f, 30.f, 30.f), sliver(-20.f, -0.3f, 40.f, 0.6f);
    const Case cases[] = {
        {"a limb aslant", limb, turned(33.f, 1.82f, 1.82f, 160.f, 100.f), onto(limb, 0.f, 0.f, 23.f, 11.f)},
        {"nearly along the rows", limb, turned(0.7f, 1.82f, -1.82f, 150.f, 90.f),
         onto(limb, 2.f, 1.f, 12.f, 6.f)},
        {"nearly across the rows", limb, turned(89.6f, 2.5f, 2.5f, 150.f, 100.f),
         onto(limb, 0.f, 0.f, 23.f, 11.f)},
        {"mirrored and stretched", head, turned(-120.f, -3.1f, 1.4f, 170.f, 110.f),
         onto(head, 3.f, 2.f, 9.f, 7.f)},
        {"sampled beyond the image", head, turned(200.f, 2.f, 2.f, 100.f, 80.f),
         onto(head, -2.f, -2.f, 27.f, 15.f)},
        {"half off the target", limb, turned(61.f, 4.f, 4.f, 310.f, 10.f), onto(limb, 0.f, 0.f, 23.f, 11.f)},
        {"thinner than a pixel", sliver, turned(17.f, 1.3f, 1.3f, 160.f, 100.f),
         onto(sliver, 0.f, 0.f, 23.f, 11.f)},
        {"far from the origin", Rect(1000.f, 2000.f, 60.f, 9.f), turned(47.f, 1.82f, 1.82f, 1540.f, -3758.f),
         onto(Rect(1000.f, 2000.f, 60.f, 9.f), 0.f, 0.f, 23.f, 11.f)},
    };
    for (const Case& c : cases) {
        for (int step = 0; step < 24; ++step) {
            // The same case moved and turned by fractions, so edges fall everywhere between pixel centres.
            const float f = static_cast<float>(step);
            // Turned about the image's own centre, so it stays on the target.
            const float mx = c.dest.getMidX(), my = c.dest.getMidY();
            // Read from the right: dest's middle goes to the origin, is turned, goes back, then
            // the case's own transform and the shift apply. Step 10 turns by 13 degrees and shifts
            // by (3.7, 2.1) pixels.
            const AffineTransform device = AffineTransform{1.f, 0.f, 0.f, 1.f, 0.37f * f, 0.21f * f}
                                               .concat(c.device)
                                               .concat(turned(1.3f * f, 1.f, 1.f, mx, my))
                                               .concat(AffineTransform{1.f, 0.f, 0.f, 1.f, -mx, -my});
            std::vector<uint32_t> fast(static_cast<std::size_t>(w * h), 0xff203040u);
            std::vector<uint32_t> plain = fast;
            engine::fillTurnedImage(PixelImage{fast.data(), w, h, w}, image, c.dest, device,
                                    c.imageFromContent);
            plainFill(PixelImage{plain.data(), w, h, w}, image, c.dest, device, c.imageFromContent);
            // drawn guards the comparison: a case that misses the target would leave both buffers
            // untouched and equal, and prove nothing.
            int differing = 0, drawn = 0;
            for (std::size_t i = 0; i < fast.size(); ++i) {
                differing += fast[i] != plain[i];
                drawn += plain[i] != 0xff203040u;
            }
            EXPECT_EQ(differing, 0) << c.what << ", step " << step;
            EXPECT_GT(drawn, 0) << c.what << ", step " << step;
        }
    }
}

// ---- the fade through black, against cairo's blend of black over the frame

// An image of every channel value in every channel, opaque and not (premultiplied), in rows whose width is
// not a multiple of the four pixels blended at once.
constexpr int kValues = 255;
// The caller owns the surface and must destroy it. Every call gives the same pixels, so two calls
// make equal starting frames.
cairo_surface_t* everyValue() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kValues, 8);
    // cairo asks for a flush before its pixels are touched directly and a dirty mark after they
    // are written.
    cairo_surface_flush(surface);
    auto* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(surface));
        // Rows 0 to 3 are opaque; rows 4 to 7 have alpha 215, 175, 135 and 95.
        const uint32_t a = y < 4 ? 255 : 255 - 40 * (y - 3);
        for (uint32_t x = 0; x < kValues; ++x) {
            // c climbs from 0 to 254 and d falls from 255 to 1, so the opaque rows hold all 256
            // values between them. Odd and even rows put them in different channels.
            const uint32_t c = x * a / 255, d = (255 - x) * a / 255, e = (x * 7 + y * 31) % 256 * a / 255;
            row[x] = y % 2 ? a << 24 | c << 16 | d << 8 | e : a << 24 | e << 16 | c << 8 | d;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

TEST(PixelShortcutsTest, FadeToBlackBlendsAsCairoDoes) {
    for (double alpha :
         {0.0, 0.001, 0.002, 0.01, 0.1234, 0.25, 0.3, 0.5, 0.5019, 0.6667, 0.75, 0.9, 0.998, 1.0}) {
        cairo_surface_t* byCairo = everyValue();
        cairo_surface_t* ours = everyValue();
        cairo_t* cr = cairo_create(byCairo);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(byCairo);
        cairo_surface_flush(ours);
        // cairo counts strides in bytes, PixelImage in pixels of four bytes. Both surfaces have
        // the same format and size, so one stride serves for both below.
        const int stride = cairo_image_surface_get_stride(ours) / 4;
        engine::fadeToBlack(
            PixelImage{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(ours)), kValues, 8, stride},
            alpha);
        int differing = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < kValues; ++x) {
                const auto at = [&](cairo_surface_t* s) {
                    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s))[y * stride + x];
                };
                differing += at(ours) != at(byCairo);
            }
        EXPECT_EQ(differing, 0) << "black at " << alpha;
        cairo_surface_destroy(byCairo);
        cairo_surface_destroy(ours);
    }
}

// ---- a scaled copy blended over the frame, against cairo's blend of the same image over it

TEST(PixelShortcutsTest, BlendOverBlendsAsCairoDoes) {
    // The image: runs of wholly transparent and wholly opaque pixels (eight at a time, and not), then every
    // alpha under every channel value.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kValues, 8);
    cairo_surface_flush(image);
    const int imageStride = cairo_image_surface_get_stride(image) / 4;
    auto* texels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
    for (int y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < kValues; ++x) {
            // The first 19 pixels are clear, two eights and three over, and the next 26 opaque,
            // three eights and two over. After that alpha jumps by 37 per pixel and 11 per row,
            // modulo 256.
            const uint32_t a = x < 19 ? 0 : x < 45 ? 255 : (x * 37 + static_cast<uint32_t>(y) * 11) % 256;
            const uint32_t c = (x * 13) % 256 * a / 255, d = (255 - x) * a / 255,
                           e = (x + 90) % 256 * a / 255;
            texels[y * imageStride + static_cast<int>(x)] = a << 24 | c << 16 | d << 8 | e;
        }
    cairo_surface_mark_dirty(image);
    // The whole image, and a part of it put elsewhere on the frame.
    struct Part {
        // x and y are the place on the frame, sx and sy the first pixel taken from the image, w
        // and h the size of both.
        int x, y, sx, sy, w, h;
    };
    for (const Part& part : {Part{0, 0, 0, 0, kValues, 8}, Part{5, 2, 3, 1, 203, 5}}) {
        cairo_surface_t* byCairo = everyValue();
        cairo_surface_t* ours = everyValue();
        cairo_t* cr = cairo_create(byCairo);
        // The offset puts image pixel (sx, sy) on frame pixel (x, y). For the second part the
        // image's corner goes to (2, 1), so its column 3 lands on column 5. The rectangle has
        // whole-pixel edges, so no edge is softened.
        cairo_set_source_surface(cr, image, part.x - part.sx, part.y - part.sy);
        cairo_rectangle(cr, part.x, part.y, part.w, part.h);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(byCairo);
        cairo_surface_flush(ours);
        const int stride = cairo_image_surface_get_stride(ours) / 4;
        engine::blendOver(
            PixelImage{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(ours)), kValues, 8, stride},
            part.x, part.y, PixelImage{texels, kValues, 8, imageStride}, part.sx, part.sy, part.w, part.h);
        const auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(ours));
        const auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(byCairo));
        int differing = 0;
        // Compares the whole frame, not only the part, so a write outside it counts as a
        // difference too.
        for (int i = 0; i < stride * 8; ++i)
            differing += a[i] != b[i];
        EXPECT_EQ(differing, 0) << "the part at " << part.x << ", " << part.y;
        cairo_surface_destroy(byCairo);
        cairo_surface_destroy(ours);
    }
    cairo_surface_destroy(image);
}

// ---- a faded still image's copy: drawn whole and then scaled by its opacity, the same bytes as cairo's blend
// through the opacity over the clear copy

TEST(PixelShortcutsTest, FadedCopiesMatchCairosBlendThroughTheOpacity) {
    cairo_surface_t* texture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 166, 30);
    {
        unsigned char* data = cairo_image_surface_get_data(texture);
        const int stride = cairo_image_surface_get_stride(texture);
        uint32_t seed = 7;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 166; ++x) {
                seed = seed * 1664525u + 1013904223u;
                // Bands of 20 columns repeat: opaque, mixed alpha, clear.
                const uint32_t a = x / 20 % 3 == 0 ? 255u : x / 20 % 3 == 1 ? seed >> 24 : 0u;
                // The remainder by a + 1 keeps each channel at or below its alpha, and gives 0
                // where alpha is 0.
                const uint32_t r = (seed >> 8) % (a + 1), g = (seed >> 16) % (a + 1), b = seed % (a + 1);
                reinterpret_cast<uint32_t*>(data + y * stride)[x] = a << 24 | r << 16 | g << 8 | b;
            }
        cairo_surface_mark_dirty(texture);
    }
    // Draws the texture stretched into a fresh surface and returns its bytes. With afterwards set,
    // it paints at full strength and then fades the result; otherwise the opacity is part of the
    // one paint.
    auto copy = [&](int opacity, bool afterwards) {
        cairo_surface_t* made = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 216, 40);
        cairo_t* cr = cairo_create(made);
        cairo_matrix_t m;
        cairo_matrix_init(&m, 1.30012, 0, 0, -1.30333, -0.37, 39.2); // a floor's page box, stretched
        cairo_set_matrix(cr, &m);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(texture);
        cairo_matrix_t pm;
        // A pattern matrix maps user space to the texture. This one flips y, undoing the flip in
        // m, so the texture comes out upright.
        cairo_matrix_init(&pm, 1, 0, 0, -1, 0, 30);
        cairo_pattern_set_matrix(pattern, &pm);
        // Repeats the edge pixels outwards, so samples past the texture's border don't mix with
        // transparent ones.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
        cairo_set_source(cr, pattern);
        if (afterwards) {
            cairo_paint(cr);
            // DEST_IN keeps what is already drawn and multiplies it by the source's alpha; the
            // black itself is not used.
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_rgba(cr, 0, 0, 0, opacity / 255.0);
            cairo_paint(cr);
        } else {
            cairo_paint_with_alpha(cr, opacity / 255.0);
        }
        cairo_pattern_destroy(pattern);
        cairo_destroy(cr);
        cairo_surface_flush(made);
        const unsigned char* data = cairo_image_surface_get_data(made);
        // Copied out because the surface and its pixels go away on the next line.
        std::vector<uint8_t> bytes(data, data + cairo_image_surface_get_stride(made) * 40);
        cairo_surface_destroy(made);
        return bytes;
    };
    for (int opacity : {1, 100, 125, 128, 254})
        EXPECT_TRUE(copy(opacity, true) == copy(opacity, false)) << "opacity " << opacity;
    cairo_surface_destroy(texture);
}

// ---- the scaled copies' shown parts: every pixel that is not wholly transparent lies in one of them

TEST(PixelShortcutsTest, ShownBoxesHoldEveryPixelThatShows) {
    struct Case {
        const char* what;
        int w, h;
        std::vector<std::array<int, 4>> marks; // x, y, w, h of pixels given some alpha
        bool whole;                            // expected to come out as one box of the whole copy
    };
    const Case cases[] = {
        {"beams and cloth",
         700,
         300,
         {{0, 250, 700, 20}, {40, 60, 30, 120}, {200, 60, 30, 120}, {650, 60, 50, 1}},
         false},
        {"a single pixel at the far corner", 97, 65, {{96, 64, 1, 1}}, false},
        {"nothing at all", 64, 64, {}, false},
        {"mostly shown", 100, 100, {{0, 0, 100, 90}}, true},
    };
    for (const Case& c : cases) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.w, c.h);
        cairo_t* cr = cairo_create(surface);
        // 0.02 * 255 is about 5, so a test for zero alpha must tell 5 from 0.
        cairo_set_source_rgba(cr, 0.2, 0.4, 0.1, 0.02); // faint, so the alpha is small but not zero
        for (const auto& m : c.marks)
            cairo_rectangle(cr, m[0], m[1], m[2], m[3]);
        cairo_fill(cr);
        cairo_destroy(cr);
        const std::vector<engine::ScaledImageCache::Box> boxes =
            engine::ScaledImageCache::shownBoxes(surface);
        std::vector<int> covered(static_cast<std::size_t>(c.w * c.h));
        long area = 0;
        for (const auto& b : boxes) {
            // An assert, not an expect: the loop below uses the box as indices into covered, so a
            // box outside the copy must end the test first.
            ASSERT_TRUE(b.x >= 0 && b.y >= 0 && b.width > 0 && b.height > 0 && b.x + b.width <= c.w &&
                        b.y + b.height <= c.h)
                << c.what;
            area += static_cast<long>(b.width) * b.height;
            for (int y = b.y; y < b.y + b.height; ++y)
                for (int x = b.x; x < b.x + b.width; ++x)
                    ++covered[static_cast<std::size_t>(y * c.w + x)];
        }
        const auto* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        int missed = 0, twice = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
                // Only a pixel with some alpha can be missed. Boxes may also hold clear pixels,
                // and the area check below limits how many.
                missed += (p >> 24) != 0 && covered[static_cast<std::size_t>(y * c.w + x)] == 0;
                twice += covered[static_cast<std::size_t>(y * c.w + x)] > 1;
            }
        EXPECT_EQ(missed, 0) << c.what;
        EXPECT_EQ(twice, 0) << c.what; // a pixel blended twice would darken
        if (c.whole) {
            EXPECT_EQ(boxes.size(), 1u) << c.what;
            EXPECT_EQ(area, static_cast<long>(c.w) * c.h) << c.what;
        } else {
            // The boxes must take up less than half of the copy. For the beams the marks cover
            // 21250 of 210000 pixels, which leaves room for loose boxes; with nothing drawn, an
            // area of 0 passes.
            EXPECT_LT(area * 2, static_cast<long>(c.w) * c.h) << c.what << ": the empty parts are left out";
        }
        cairo_surface_destroy(surface);
    }
}

} // namespace
