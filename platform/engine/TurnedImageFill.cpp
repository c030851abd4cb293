#include "engine/TurnedImageFill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Two 8-bit channels are worked on at once, 16 bits apart (red and blue, then alpha and green).
constexpr uint32_t kLanes = 0x00ff00ffu;

// p and q weighed by `w` (0..256, q's share).
inline uint32_t lerp(uint32_t p, uint32_t q, uint32_t w) {
    const uint32_t iw = 256u - w;
    const uint32_t rb = (((p & kLanes) * iw + (q & kLanes) * w) >> 8) & kLanes;
    const uint32_t ag = ((((p >> 8) & kLanes) * iw + ((q >> 8) & kLanes) * w) >> 8) & kLanes;
    return rb | (ag << 8);
}

// p at coverage `c` (0..256).
inline uint32_t scale(uint32_t p, uint32_t c) {
    const uint32_t rb = (((p & kLanes) * c) >> 8) & kLanes;
    const uint32_t ag = ((((p >> 8) & kLanes) * c) >> 8) & kLanes;
    return rb | (ag << 8);
}

// Premultiplied s over d.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t ia = 255u - (s >> 24);
    if (ia == 0) return s;
    uint32_t rb = (d & kLanes) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    uint32_t ag = ((d >> 8) & kLanes) * ia + 0x00800080u;
    ag = ((ag + ((ag >> 8) & kLanes)) >> 8) & kLanes;
    return s + (rb | (ag << 8));
}

// Narrows [lo, hi] to the x where lower < slope·x + offset < upper.
void narrow(float slope, float offset, float lower, float upper, float& lo, float& hi) {
    if (std::fabs(slope) < 1e-12f) {
        if (!(offset > lower && offset < upper)) hi = lo - 1.f; // no x at all
        return;
    }
    const float t1 = (lower - offset) / slope, t2 = (upper - offset) / slope;
    lo = std::max(lo, std::min(t1, t2));
    hi = std::min(hi, std::max(t1, t2));
}

} // namespace

void fillTurnedImage(const PixelImage& target, const PixelImage& image, const Rect& dest,
                     const AffineTransform& deviceFromContent, const AffineTransform& imageFromContent) {
    if (!target.pixels || !image.pixels || image.width <= 0 || image.height <= 0) return;
    const float det = deviceFromContent.a * deviceFromContent.d - deviceFromContent.b * deviceFromContent.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return;
    const AffineTransform content = deviceFromContent.inverse(); // content from device
    const AffineTransform texel = imageFromContent.concat(content);
    for (float f : {content.a, content.b, content.c, content.d, content.tx, content.ty, texel.a, texel.b,
                    texel.c, texel.d, texel.tx, texel.ty})
        if (!std::isfinite(f)) return;

    const float x0 = dest.getMinX(), x1 = dest.getMaxX(), y0 = dest.getMinY(), y1 = dest.getMaxY();
    // Content units per device pixel across the image's sides: a content distance to a side over it is
    // the distance in device pixels. The outline is smoothed over one pixel centred on each side.
    const float gx = std::hypot(content.a, content.c), gy = std::hypot(content.b, content.d);
    if (!(gx > 0.f && gy > 0.f)) return;
    const float ix = 1.f / gx, iy = 1.f / gy;
    const float capX = std::min(1.f, (x1 - x0) * ix), capY = std::min(1.f, (y1 - y0) * iy);
    const float mx = 0.5f * gx, my = 0.5f * gy;

    const Rect box = deviceFromContent.applyToRect(dest);
    const int rowFirst = std::max(0, static_cast<int>(std::floor(box.getMinY())) - 1);
    const int rowEnd = std::min(target.height, static_cast<int>(std::ceil(box.getMaxY())) + 1);
    const float widthLimit = static_cast<float>(target.width);
    const int lastU = image.width - 1, lastV = image.height - 1;

    for (int y = rowFirst; y < rowEnd; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        // The pixel centres of this row that the outline (with its smoothing) reaches.
        float lo = -1.f, hi = widthLimit + 1.f;
        narrow(content.a, content.c * yc + content.tx, x0 - mx, x1 + mx, lo, hi);
        narrow(content.b, content.d * yc + content.ty, y0 - my, y1 + my, lo, hi);
        if (!(hi >= lo)) continue;
        const int first = std::max(0, static_cast<int>(std::ceil(lo - 0.5f)));
        const int last = std::min(target.width - 1, static_cast<int>(std::floor(hi - 0.5f)));
        if (last < first) continue;

        const float xc = static_cast<float>(first) + 0.5f;
        float cx = content.a * xc + content.c * yc + content.tx;
        float cy = content.b * xc + content.d * yc + content.ty;
        // The image position in 1/65536 pixel steps (offset by half a pixel to the texel centres): whole
        // texel and filter weights by shifts, without a floor per pixel.
        constexpr double kOne = 65536.0;
        const float us = texel.a * xc + texel.c * yc + texel.tx, vs = texel.b * xc + texel.d * yc + texel.ty;
        if (!(std::fabs(us) < 1e9f && std::fabs(vs) < 1e9f && std::fabs(texel.a) < 1e6f &&
              std::fabs(texel.b) < 1e6f))
            continue; // an image stretched beyond reason: nothing worth drawing
        int64_t u = std::llround((us - 0.5f) * kOne);
        int64_t v = std::llround((vs - 0.5f) * kOne);
        const int64_t du = std::llround(texel.a * kOne), dv = std::llround(texel.b * kOne);
        uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
        for (int x = first; x <= last; ++x, cx += content.a, cy += content.b, u += du, v += dv) {
            const float ex = std::clamp(std::min(cx - x0, x1 - cx) * ix + 0.5f, 0.f, capX);
            const float ey = std::clamp(std::min(cy - y0, y1 - cy) * iy + 0.5f, 0.f, capY);
            const uint32_t coverage = static_cast<uint32_t>(ex * ey * 256.f + 0.5f);
            if (coverage == 0) continue;

            const int64_t iu = u >> 16, iv = v >> 16;
            const uint32_t wu = static_cast<uint32_t>((u >> 8) & 0xff);
            const uint32_t wv = static_cast<uint32_t>((v >> 8) & 0xff);
            const int u0 = static_cast<int>(std::clamp<int64_t>(iu, 0, lastU));
            const int u1 = static_cast<int>(std::clamp<int64_t>(iu + 1, 0, lastU));
            const uint32_t* row0 =
                image.pixels + static_cast<std::ptrdiff_t>(std::clamp<int64_t>(iv, 0, lastV)) * image.stride;
            const uint32_t* row1 =
                image.pixels +
                static_cast<std::ptrdiff_t>(std::clamp<int64_t>(iv + 1, 0, lastV)) * image.stride;
            uint32_t p = lerp(lerp(row0[u0], row0[u1], wu), lerp(row1[u0], row1[u1], wu), wv);
            if (coverage < 256) p = scale(p, coverage);
            out[x] = over(p, out[x]);
        }
    }
}

} // namespace engine
