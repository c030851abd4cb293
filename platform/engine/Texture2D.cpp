/*
 * Holds an image as tightly packed 32-bit premultiplied ARGB pixels, or just a name and size for a
 * placeholder. Files are decoded by decodeImageFile into a plain vector, which newWithPixels
 * checks and moves into a texture. The new... functions return a reference the caller must
 * release, while the create... functions wrap them and hand that reference to the auto-release
 * pool. A cairo surface over the same pixels is made on the first getSurface call.
 */
#include "engine/Texture2D.h"

#include <atomic>

#include <cairo.h>
#include <cstdio>
#include <cstring>

#ifdef QUORLIND_HAVE_JPEG
#include <jpeglib.h>
#include <setjmp.h>
#endif

namespace engine {
namespace {

// Only the string is lowered, so the suffix must be passed in lower case.
bool endsWithNoCase(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

bool loadPNG(const std::string& path, int& w, int& h, std::vector<uint32_t>& out) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        // Cairo reports a failed load through an error surface rather than a null pointer, and
        // that surface is destroyed like any other.
        cairo_surface_destroy(s);
        return false;
    }
    cairo_surface_t* argb = s;
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
        // Opaque PNGs come back as RGB24: repaint them into ARGB32 so every texture has one format.
        argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                          cairo_image_surface_get_height(s));
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    // Cairo requires a flush before its pixel memory is read directly, so that pending drawing has
    // reached it.
    cairo_surface_flush(argb);
    w = cairo_image_surface_get_width(argb);
    h = cairo_image_surface_get_height(argb);
    const int stride = cairo_image_surface_get_stride(argb);
    const unsigned char* data = cairo_image_surface_get_data(argb);
    out.resize(static_cast<std::size_t>(w) * h);
    // Copied row by row because the stride belongs to cairo and may exceed the w * 4 bytes of a
    // packed row.
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[static_cast<std::size_t>(y) * w], data + y * stride, w * 4u);
    cairo_surface_destroy(argb);
    return w > 0 && h > 0;
}

#ifdef QUORLIND_HAVE_JPEG
struct JpegError {
    // Must stay the first member: jpegErrorExit receives a pointer to mgr and casts it back to the
    // whole JpegError.
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// An error_exit handler must not return to libjpeg, and the default one ends the process; the jump
// turns a bad image into a false result from loadJPEG.
void jpegErrorExit(j_common_ptr info) {
    longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

bool loadJPEG(const std::string& path, int& w, int& h, std::vector<uint32_t>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        // An error can strike halfway through the rows, so the partly filled pixels are discarded.
        out.clear();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    // Asking for RGB fixes the output at three bytes per pixel, which the row buffer and the
    // packing loop rely on; greyscale images are expanded too.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    w = static_cast<int>(info.output_width);
    h = static_cast<int>(info.output_height);
    out.assign(static_cast<std::size_t>(w) * h, 0);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    while (info.output_scanline < info.output_height) {
        unsigned char* rowPtr = row.data();
        const int y = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, &rowPtr, 1);
        // The bytes 0x12, 0x34, 0x56 become 0xFF123456. Alpha is full, so the premultiplied value
        // equals the plain colour.
        for (int x = 0; x < w; ++x)
            out[static_cast<std::size_t>(y) * w + x] =
                0xff000000u | (uint32_t(row[x * 3]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return w > 0 && h > 0;
}
#endif

} // namespace

Texture2D::Texture2D() {
    static std::atomic<uint64_t> next{1};
    // Serials start at 1 and differ for every texture constructed, even across threads. Relaxed
    // order is enough because only the uniqueness of the number matters.
    m_serial = next.fetch_add(1, std::memory_order_relaxed);
}

Texture2D::~Texture2D() {
    // The surface reads from m_pixels, so it is let go here, before the members themselves are
    // destroyed.
    if (m_surface) cairo_surface_destroy(m_surface);
}

// A placeholder keeps its pixel vector empty, which getPixel answers with 0 and getSurface with
// null. Negative sizes are stored as 0.
Texture2D* Texture2D::newPlaceholder(const std::string& name, int pixelsWide, int pixelsHigh) {
    auto* t = new Texture2D();
    t->m_name = name;
    t->m_width = pixelsWide > 0 ? pixelsWide : 0;
    t->m_height = pixelsHigh > 0 ? pixelsHigh : 0;
    return t;
}

Texture2D* Texture2D::createPlaceholder(const std::string& name, int pixelsWide, int pixelsHigh) {
    return static_cast<Texture2D*>(newPlaceholder(name, pixelsWide, pixelsHigh)->autorelease());
}

Texture2D* Texture2D::newWithPixels(const std::string& name, int pixelsWide, int pixelsHigh,
                                    std::vector<uint32_t> argbPremultiplied) {
    // The exact size check is what lets getPixel and getSurface compute offsets from width and
    // height alone; a 4x3 image must bring 12 values.
    if (pixelsWide <= 0 || pixelsHigh <= 0 ||
        argbPremultiplied.size() != static_cast<std::size_t>(pixelsWide) * pixelsHigh)
        return nullptr;
    auto* t = new Texture2D();
    t->m_name = name;
    t->m_width = pixelsWide;
    t->m_height = pixelsHigh;
    t->m_pixels = std::move(argbPremultiplied);
    return t;
}

Texture2D* Texture2D::createWithPixels(const std::string& name, int pixelsWide, int pixelsHigh,
                                       std::vector<uint32_t> argbPremultiplied) {
    Texture2D* t = newWithPixels(name, pixelsWide, pixelsHigh, std::move(argbPremultiplied));
    return t ? static_cast<Texture2D*>(t->autorelease()) : nullptr;
}

Texture2D* Texture2D::createWithImageFile(const std::string& name, const std::string& fullPath) {
    Texture2D* t = newWithImageFile(name, fullPath);
    return t ? static_cast<Texture2D*>(t->autorelease()) : nullptr;
}

bool Texture2D::decodeImageFile(const std::string& fullPath, int& pixelsWide, int& pixelsHigh,
                                std::vector<uint32_t>& argbPremultiplied) {
    // The extension alone picks the decoder: any other name goes to the PNG loader, and a build
    // without JPEG support reports failure for these two.
    if (endsWithNoCase(fullPath, ".jpg") || endsWithNoCase(fullPath, ".jpeg")) {
#ifdef QUORLIND_HAVE_JPEG
        return loadJPEG(fullPath, pixelsWide, pixelsHigh, argbPremultiplied);
#else
        return false;
#endif
    }
    return loadPNG(fullPath, pixelsWide, pixelsHigh, argbPremultiplied);
}

Texture2D* Texture2D::newWithImageFile(const std::string& name, const std::string& fullPath) {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!decodeImageFile(fullPath, w, h, pixels)) return nullptr;
    return newWithPixels(name, w, h, std::move(pixels));
}

uint32_t Texture2D::getPixel(int x, int y) const {
    // Outside the image, or without pixels, the answer is 0, which is fully transparent.
    if (m_pixels.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_pixels[static_cast<std::size_t>(y) * m_width + x];
}

cairo_surface_t* Texture2D::getSurface() const {
    if (m_pixels.empty()) return nullptr;
    // Built once and kept by the texture, so callers must not destroy the returned surface. It
    // points straight into m_pixels, whose storage must not be reallocated while the surface
    // exists.
    if (!m_surface) {
        // The surface shares the texture's pixels; the texture outlives it.
        m_surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(m_pixels.data())), CAIRO_FORMAT_ARGB32,
            m_width, m_height, m_width * 4);
    }
    return m_surface;
}

} // namespace engine
