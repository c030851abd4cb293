#include "engine/TurnedImageFill.h"

#include <algorithm>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The image at (u, v) in 1/65536 texel steps, filtered bilinearly between its four nearest texels, the edge
// texels repeated beyond the image.
inline uint32_t sample(const PixelImage& image, int64_t u, int64_t v) {
    const int64_t iu = u >> 16, iv = v >> 16;
    const uint32_t wu = static_cast<uint32_t>((u >> 8) & 0xff);
    const uint32_t wv = static_cast<uint32_t>((v >> 8) & 0xff);
    const int lastU = image.width - 1, lastV = image.height - 1;
    const int u0 = static_cast<int>(std::clamp<int64_t>(iu, 0, lastU));
    const int u1 = static_cast<int>(std::clamp<int64_t>(iu + 1, 0, lastU));
    const uint32_t* row0 =
        image.pixels + static_cast<std::ptrdiff_t>(std::clamp<int64_t>(iv, 0, lastV)) * image.stride;
    const uint32_t* row1 =
        image.pixels + static_cast<std::ptrdiff_t>(std::clamp<int64_t>(iv + 1, 0, lastV)) * image.stride;
    return lerp(lerp(row0[u0], row0[u1], wu), lerp(row1[u0], row1[u1], wu), wv);
}

#if defined(__SSE2__)
// `low` in the four low 16-bit lanes, `high` in the four high ones.
[[gnu::always_inline]] inline __m128i halves(short low, short high) {
    const __m128i pair =
        _mm_cvtsi32_si128(static_cast<uint16_t>(low) | static_cast<int>(static_cast<uint16_t>(high)) << 16);
    const __m128i twice = _mm_unpacklo_epi16(pair, pair); // low low high high
    return _mm_unpacklo_epi32(twice, twice);
}
#endif

// llround of a value well inside the range of int64_t, without the library call.
inline int64_t nearest(double x) {
    return x >= 0 ? static_cast<int64_t>(x + 0.5) : -static_cast<int64_t>(0.5 - x);
}

// The same as sample, for a position whose four texels all lie inside the image.
[[gnu::always_inline]] inline uint32_t sampleInside(const PixelImage& image, int64_t u, int64_t v) {
    const uint32_t wu = static_cast<uint32_t>((u >> 8) & 0xff);
    const uint32_t wv = static_cast<uint32_t>((v >> 8) & 0xff);
    const uint32_t* row0 = image.pixels + static_cast<std::ptrdiff_t>(v >> 16) * image.stride + (u >> 16);
#if defined(__SSE2__)
    // The same sums in the same order as lerp, one channel to a 16-bit lane (none exceeds 255 × 256).
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0)), zero);
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + image.stride)), zero);
    const auto su = static_cast<short>(wu), siu = static_cast<short>(256 - wu);
    const auto sv = static_cast<short>(wv), siv = static_cast<short>(256 - wv);
    const __m128i across = halves(siu, su);
    const __m128i t = _mm_mullo_epi16(top, across), b = _mm_mullo_epi16(bottom, across);
    const __m128i rows = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(t, b), _mm_unpackhi_epi64(t, b)), 8);
    const __m128i down = _mm_mullo_epi16(rows, halves(siv, sv));
    const __m128i p = _mm_srli_epi16(_mm_add_epi16(down, _mm_unpackhi_epi64(down, down)), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
#else
    const uint32_t* row1 = row0 + image.stride;
    return lerp(lerp(row0[0], row0[1], wu), lerp(row1[0], row1[1], wu), wv);
#endif
}

#if defined(__x86_64__)
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Two pixels' filter weights, one pixel to each half of the register: 256 − w in its low four 16-bit lanes,
// w in its high four.
__attribute__((target("avx2"))) inline __m256i weightPairs(uint32_t w0, uint32_t w1) {
    const __m256i w = _mm256_setr_epi64x(static_cast<int64_t>(w0), 0, static_cast<int64_t>(w1), 0);
    const __m256i lanes = _mm256_shufflelo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(256), w), 0);
    return _mm256_unpacklo_epi64(lanes, _mm256_shufflelo_epi16(w, 0));
}

// Two pixels sampled at once, the same sums as sampleInside, one pixel to each half of the register: its
// channels in the four low 16-bit lanes of its half.
__attribute__((target("avx2"))) inline __m256i samplePair(const PixelImage& image, int64_t u0, int64_t v0,
                                                          int64_t u1, int64_t v1) {
    const uint32_t* a = image.pixels + static_cast<std::ptrdiff_t>(v0 >> 16) * image.stride + (u0 >> 16);
    const uint32_t* b = image.pixels + static_cast<std::ptrdiff_t>(v1 >> 16) * image.stride + (u1 >> 16);
    const __m256i top =
        _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b))));
    const __m256i bottom = _mm256_cvtepu8_epi16(
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + image.stride)),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + image.stride))));
    const __m256i across =
        weightPairs(static_cast<uint32_t>((u0 >> 8) & 0xff), static_cast<uint32_t>((u1 >> 8) & 0xff));
    const __m256i t = _mm256_mullo_epi16(top, across), bt = _mm256_mullo_epi16(bottom, across);
    const __m256i rows =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(t, bt), _mm256_unpackhi_epi64(t, bt)), 8);
    const __m256i down = _mm256_mullo_epi16(
        rows, weightPairs(static_cast<uint32_t>((v0 >> 8) & 0xff), static_cast<uint32_t>((v1 >> 8) & 0xff)));
    return _mm256_srli_epi16(_mm256_add_epi16(down, _mm256_unpackhi_epi64(down, down)), 8);
}

// The wholly covered run of a row four pixels at a time, every texel inside the image: the same samples and
// the same blend as the pixel loop. The content position goes on by its per-pixel sums. Answers the pixels
// done.
__attribute__((target("avx2"))) int insideFours(uint32_t* out, int x, int end, const PixelImage& image,
                                                int64_t& u, int64_t& v, int64_t du, int64_t dv, float& cx,
                                                float& cy, float stepX, float stepY) {
    const __m256i order = _mm256_setr_epi32(0, 4, 2, 6, 0, 0, 0, 0);
    const __m128i alphas = _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i half = _mm256_set1_epi16(0x80);
    int64_t pu = u, pv = v;
    float px = cx, py = cy;
    for (; x + 4 <= end; x += 4) {
        const __m256i p01 = samplePair(image, pu, pv, pu + du, pv + dv);
        const __m256i p23 = samplePair(image, pu + 2 * du, pv + 2 * dv, pu + 3 * du, pv + 3 * dv);
        pu += 4 * du;
        pv += 4 * dv;
        // Pixels 0 and 2 in the low half, 1 and 3 in the high one: put back in order.
        const __m128i s =
            _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_packus_epi16(p01, p23), order));
        __m128i* at = reinterpret_cast<__m128i*>(out + x);
        const __m256i d = _mm256_cvtepu8_epi16(_mm_loadu_si128(at));
        const __m256i keep =
            _mm256_cvtepu8_epi16(_mm_xor_si128(_mm_shuffle_epi8(s, alphas), _mm_set1_epi8(-1)));
        __m256i blended = _mm256_add_epi16(_mm256_mullo_epi16(d, keep), half);
        blended = _mm256_srli_epi16(_mm256_add_epi16(blended, _mm256_srli_epi16(blended, 8)), 8);
        const __m128i under =
            _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(blended, blended), 0x08));
        _mm_storeu_si128(at, _mm_add_epi32(s, under));
        px += stepX;
        py += stepY;
        px += stepX;
        py += stepY;
        px += stepX;
        py += stepY;
        px += stepX;
        py += stepY;
    }
    u = pu;
    v = pv;
    cx = px;
    cy = py;
    return x;
}
#endif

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

    // Inside the outline by the smoothing's half-width from every side, a pixel is wholly covered: there
    // no coverage is worked out. The inner bounds are pulled in further than the float sums of the content
    // position can drift, so every pixel taken as inside is one whose coverage would come out full: the
    // shortcut changes no pixel.
    const bool hasInside = capX >= 1.f && capY >= 1.f;
    const float sizeX = std::fabs(x0) + std::fabs(x1) + mx + std::fabs(content.a) * widthLimit;
    const float sizeY = std::fabs(y0) + std::fabs(y1) + my + std::fabs(content.b) * widthLimit;

    for (int y = rowFirst; y < rowEnd; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        // The pixel centres of this row that the outline (with its smoothing) reaches.
        float lo = -1.f, hi = widthLimit + 1.f;
        const float offsetX = content.c * yc + content.tx, offsetY = content.d * yc + content.ty;
        narrow(content.a, offsetX, x0 - mx, x1 + mx, lo, hi);
        narrow(content.b, offsetY, y0 - my, y1 + my, lo, hi);
        if (!(hi >= lo)) continue;
        const int first = std::max(0, static_cast<int>(std::ceil(lo - 0.5f)));
        const int last = std::min(target.width - 1, static_cast<int>(std::floor(hi - 0.5f)));
        if (last < first) continue;
        // The wholly covered pixels of the row: [insideFirst, insideEnd).
        int insideFirst = last + 1, insideEnd = last + 1;
        if (hasInside) {
            // Each float step drifts by at most half a unit in the last place of the sum's size.
            const float steps = static_cast<float>(last - first + 8) * 1.2e-7f;
            const float slackX = 1e-3f * gx + steps * (std::fabs(offsetX) + sizeX);
            const float slackY = 1e-3f * gy + steps * (std::fabs(offsetY) + sizeY);
            float ilo = static_cast<float>(first) + 0.5f, ihi = static_cast<float>(last) + 0.5f;
            narrow(content.a, offsetX, x0 + mx + slackX, x1 - mx - slackX, ilo, ihi);
            narrow(content.b, offsetY, y0 + my + slackY, y1 - my - slackY, ilo, ihi);
            if (ihi >= ilo) {
                insideFirst = std::max(first, static_cast<int>(std::ceil(ilo - 0.5f)));
                insideEnd =
                    std::max(insideFirst, std::min(last, static_cast<int>(std::floor(ihi - 0.5f))) + 1);
            }
        }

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
        int64_t u = nearest((us - 0.5f) * kOne);
        int64_t v = nearest((vs - 0.5f) * kOne);
        const int64_t du = nearest(texel.a * kOne), dv = nearest(texel.b * kOne);
        uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
        int x = first;
        auto edgePixels = [&](int end) {
            for (; x < end; ++x, cx += content.a, cy += content.b, u += du, v += dv) {
                const float ex = std::clamp(std::min(cx - x0, x1 - cx) * ix + 0.5f, 0.f, capX);
                const float ey = std::clamp(std::min(cy - y0, y1 - cy) * iy + 0.5f, 0.f, capY);
                const uint32_t coverage = static_cast<uint32_t>(ex * ey * 256.f + 0.5f);
                if (coverage == 0) continue;
                const int64_t iu = u >> 16, iv = v >> 16;
                uint32_t p = iu >= 0 && iu < image.width - 1 && iv >= 0 && iv < image.height - 1
                                 ? sampleInside(image, u, v)
                                 : sample(image, u, v);
                if (coverage < 256) p = scale(p, coverage);
                out[x] = over(p, out[x]);
            }
        };
        edgePixels(insideFirst);
        if (x < insideEnd) {
            // The image position moves in a straight line: its two ends tell whether the whole run keeps
            // its four texels inside the image.
            const int64_t n = insideEnd - 1 - x;
            const int64_t uFirst = u >> 16, uLast = (u + du * n) >> 16;
            const int64_t vFirst = v >> 16, vLast = (v + dv * n) >> 16;
            const bool within = std::min(uFirst, uLast) >= 0 && std::max(uFirst, uLast) < image.width - 1 &&
                                std::min(vFirst, vLast) >= 0 && std::max(vFirst, vLast) < image.height - 1;
            // The content position keeps its per-pixel sums through the run, so the pixels past it see the
            // same positions as without the shortcut.
            if (within) {
#if defined(__x86_64__)
                if (hasAvx2())
                    x = insideFours(out, x, insideEnd, image, u, v, du, dv, cx, cy, content.a, content.b);
#endif
                for (; x < insideEnd; ++x, cx += content.a, cy += content.b, u += du, v += dv)
                    out[x] = over(sampleInside(image, u, v), out[x]);
            } else {
                for (; x < insideEnd; ++x, cx += content.a, cy += content.b, u += du, v += dv)
                    out[x] = over(sample(image, u, v), out[x]);
            }
        }
        edgePixels(last + 1);
    }
}

} // namespace engine
