/*
 * Darkens a frame in place, row by row: each channel is scaled by `keep` = 255 - `black`, then
 * `black` is added to the alpha byte. On x86-64 with AVX2 the row starts in steps of eight pixels,
 * SSE2 goes on in fours, and a plain loop finishes the rest. All three share one `x` and give the
 * same rounding, so a change to the sum in one must be made in the others.
 */
#include "engine/FadeToBlack.h"

#include <algorithm>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

#if defined(__x86_64__)
// Eight pixels at a time where the processor has the wider registers: the same sums as the four-pixel loop.
__attribute__((target("avx2"))) int fadeEights(uint32_t* row, int width, uint32_t keep, uint32_t black) {
    // The pixels are unpacked to 16 bits per channel; the largest product plus half, 255 · 254 +
    // 128 = 64898, still fits. The high half of t · 0x0101 equals (t + (t >> 8)) >> 8, the scalar
    // loop's division by 255. Unpack and pack both work within 128-bit lanes, so the pixels return
    // to their own places.
    const __m256i zero = _mm256_setzero_si256(), k = _mm256_set1_epi16(static_cast<short>(keep));
    const __m256i half = _mm256_set1_epi16(0x80), div = _mm256_set1_epi16(0x0101);
    const __m256i srcAlpha = _mm256_set1_epi32(static_cast<int>(black << 24));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256i* p = reinterpret_cast<__m256i*>(row + x);
        const __m256i v = _mm256_loadu_si256(p);
        const __m256i lo = _mm256_mulhi_epu16(
            _mm256_adds_epu16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), k), half), div);
        const __m256i hi = _mm256_mulhi_epu16(
            _mm256_adds_epu16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), k), half), div);
        _mm256_storeu_si256(p, _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), srcAlpha));
    }
    // The first pixel not done, where the narrower loops go on: a width of 15 leaves 8 to 14.
    return x;
}

// Must be asked before fadeEights is called, as a processor without AVX2 cannot run its
// instructions. The answer is kept after the first call.
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

void fadeToBlack(const PixelImage& image, double alpha) {
    if (!image.pixels || image.width <= 0 || image.height <= 0) return;
    // cairo keeps a colour's alpha in 16 bits, rounded, and blends with its top 8.
    const auto alpha16 = static_cast<uint32_t>(std::clamp(alpha, 0.0, 1.0) * 65535.0 + 0.5);
    // An alpha of 0.5 gives alpha16 = 32768, `black` = 128 and `keep` = 127.
    const uint32_t black = alpha16 >> 8, keep = 255u - black;
    // Below 256 in alpha16 the blend would leave each pixel as it is.
    if (black == 0) return;
    for (int y = 0; y < image.height; ++y) {
        // The stride counts pixels, not bytes.
        uint32_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
        int x = 0;
#if defined(__x86_64__)
        if (hasAvx2()) x = fadeEights(row, image.width, keep, black);
#endif
#if defined(__SSE2__)
        // Each channel times `keep`, rounded as x·k/255 to the nearest, four pixels at a time.
        const __m128i zero = _mm_setzero_si128(), k = _mm_set1_epi16(static_cast<short>(keep));
        const __m128i half = _mm_set1_epi16(0x80), div = _mm_set1_epi16(0x0101);
        const __m128i srcAlpha = _mm_set1_epi32(static_cast<int>(black << 24));
        for (; x + 4 <= image.width; x += 4) {
            __m128i* p = reinterpret_cast<__m128i*>(row + x);
            const __m128i v = _mm_loadu_si128(p);
            const __m128i lo =
                _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), k), half), div);
            const __m128i hi =
                _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), k), half), div);
            _mm_storeu_si128(p, _mm_adds_epu8(_mm_packus_epi16(lo, hi), srcAlpha));
        }
#endif
        for (; x < image.width; ++x) {
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // With `keep` = 127 a channel of 200 gives t = 25528, and (25528 + 99) >> 8 = 100.
                const uint32_t t = ((row[x] >> shift) & 0xffu) * keep + 0x80u;
                out |= ((t + (t >> 8)) >> 8) << shift;
            }
            // The scaled alpha is at most `keep`, so adding `black` cannot pass 255 and carry out
            // of the byte.
            row[x] = out + (black << 24);
        }
    }
}

} // namespace engine
