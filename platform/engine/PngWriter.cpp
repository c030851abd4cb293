/*
 * Turns a premultiplied ARGB32 frame into an RGBA PNG file through libpng, one row at a time. The
 * public function checks the sizes, then owns the file and a single row buffer, while the encoder
 * borrows both and reuses the buffer for each row.
 */
#include "engine/PngWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

namespace engine {
namespace {

// One row of premultiplied native-endian ARGB32 as straight RGBA bytes, rounded as cairo's writer rounds.
void unpremultiplyRow(const uint32_t* in, uint8_t* out, int width) {
    for (int x = 0; x < width; ++x, out += 4) {
        const uint32_t p = in[x];
        const uint32_t a = p >> 24;
        if (a == 0xff) {
            out[0] = static_cast<uint8_t>(p >> 16);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p);
            out[3] = 0xff;
        } else if (a == 0) {
            // A clear pixel has no colour to recover, and the division below needs a non-zero
            // alpha.
            std::memset(out, 0, 4);
        } else {
            // Adding a / 2 rounds to nearest: channel 64 at alpha 128 gives (64 * 255 + 64) / 128
            // = 128.
            out[0] = static_cast<uint8_t>((((p >> 16) & 0xff) * 255 + a / 2) / a);
            out[1] = static_cast<uint8_t>((((p >> 8) & 0xff) * 255 + a / 2) / a);
            out[2] = static_cast<uint8_t>(((p & 0xff) * 255 + a / 2) / a);
            out[3] = static_cast<uint8_t>(a);
        }
    }
}

// libpng reports a failure by jumping back here; only plain values live between the jump and its target.
bool encode(std::FILE* file, const uint8_t* pixels, int width, int height, int stride, uint8_t* row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error in any later call lands here with a non-zero result, skipping destructors on
    // its way, which is why the row buffer belongs to the caller.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Widening y before the multiplication keeps the byte offset of a large frame from
        // overflowing int.
        unpremultiplyRow(reinterpret_cast<const uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride),
                         row, width);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool writePremultipliedPNG(const uint8_t* pixels, int width, int height, int stride,
                           const std::string& path) {
    if (!pixels || width <= 0 || height <= 0 || stride < width * 4) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::vector<uint8_t> row(static_cast<std::size_t>(width) * 4);
    const bool encoded = encode(file, pixels, width, height, stride, row.data());
    // Closing flushes the last buffered bytes, so a full disk may show up only here; it also runs
    // when encoding failed.
    const bool closed = std::fclose(file) == 0;
    return encoded && closed;
}

} // namespace engine
