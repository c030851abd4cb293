/*
 * Blends a rectangle of one premultiplied image over another, row by row. Where the processor has
 * AVX2, overEights does each row's whole groups of eight and reports how far it got, and over
 * finishes the remaining pixels; elsewhere over does the whole row. Both use the same rounding, so
 * a pixel's place in the row does not change its result.
 */
#include "engine/BlendOver.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

constexpr uint32_t kLanes = 0x00ff00ffu;

// One pixel: s over d, each channel of d times 255 − alpha(s), rounded as x·k/255 to the nearest, then s
// added, held at 255.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t ia = 255u - (s >> 24);
    // Two channels are multiplied at once, each in a 16-bit lane: 255 · 255 + 128 = 65153 still
    // fits, so nothing carries into the neighbour. For a channel of 200 and ia 100: 20128 plus its
    // upper byte 78 is 20206, whose upper byte is 78, as 20000 / 255 = 78.4 rounds.
    uint32_t rb = (d & kLanes) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    uint32_t ag = ((d >> 8) & kLanes) * ia + 0x00800080u;
    ag = ((ag + ((ag >> 8) & kLanes)) >> 8) & kLanes;
    const uint32_t under = rb | (ag << 8);
#if defined(__SSE2__)
    return static_cast<uint32_t>(_mm_cvtsi128_si32(
        _mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(s)), _mm_cvtsi32_si128(static_cast<int>(under)))));
#else
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::min(255u, ((s >> shift) & 0xffu) + ((under >> shift) & 0xffu)) << shift;
    return out;
#endif
}

#if defined(__x86_64__)
bool hasAvx2() {
    // Asked once and kept; overEights must not run without this, as its instructions would be
    // illegal there.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Eight pixels at a time: the same sums as `over`. Eight wholly transparent pixels leave the row as it is,
// eight opaque ones replace it. Answers the pixels done.
__attribute__((target("avx2"))) int overEights(uint32_t* to, const uint32_t* from, int width) {
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(0x80);
    const __m256i ones = _mm256_set1_epi8(-1), alphaBits = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    // Copies each pixel's alpha, its byte 3, over its four bytes. The shuffle works within 128-bit
    // halves, so the indices repeat.
    const __m256i alphas = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3,
                                            3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
        const __m256i a = _mm256_and_si256(s, alphaBits);
        // Rests on premultiplied pixels, whose colour is 0 where alpha is 0.
        if (_mm256_testz_si256(a, a)) continue;
        __m256i* at = reinterpret_cast<__m256i*>(to + x);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alphaBits)) == -1) {
            _mm256_storeu_si256(at, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(at);
        const __m256i keep = _mm256_xor_si256(_mm256_shuffle_epi8(s, alphas), ones);
        __m256i lo = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(keep, zero)), half);
        __m256i hi = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(keep, zero)), half);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        // Packing undoes the unpacking above within the same halves, so pixels keep their order.
        _mm256_storeu_si256(at, _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi)));
    }
    return x;
}
#endif

} // namespace

void blendOver(const PixelImage& target, int x, int y, const PixelImage& image, int sx, int sy, int w,
               int h) {
    if (!target.pixels || !image.pixels || w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row) {
        // Widened before the multiplication so a large offset does not overflow int; strides count
        // pixels, not bytes.
        uint32_t* to = target.pixels + static_cast<std::ptrdiff_t>(y + row) * target.stride + x;
        const uint32_t* from = image.pixels + static_cast<std::ptrdiff_t>(sy + row) * image.stride + sx;
        int i = 0;
#if defined(__x86_64__)
        if (hasAvx2()) i = overEights(to, from, w);
#endif
        for (; i < w; ++i)
            to[i] = over(from[i], to[i]);
    }
}

} // namespace engine
