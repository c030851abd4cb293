// The screenshot writer: its files read back as the same pixels cairo's own writer gives, packed faster.
#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/PngWriter.h"
#include "support/TempDir.h"

namespace {

// The premultiplied pixels of a PNG file as cairo reads them back, or none when it does not read.
std::vector<uint32_t> readBack(const std::string& file, int& width, int& height) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    std::vector<uint32_t> out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        width = cairo_image_surface_get_width(s);
        height = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const uint8_t* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < height; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            out.insert(out.end(), row, row + width);
        }
    }
    cairo_surface_destroy(s);
    return out;
}

TEST(PngWriterTest, ReadsBackAsCairosOwnWriterWould) {
    support::TempDir dir;
    // A stride wider than the rows (the renderer's may be), every alpha from clear to full over varied
    // colours, and opaque runs like a frame's.
    constexpr int kWidth = 67, kHeight = 41, kStride = 70 * 4;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(kStride) * kHeight, 0xee);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels.data() + static_cast<std::ptrdiff_t>(y) * kStride);
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t a = y < 20 ? 255u : static_cast<uint32_t>((x * 37 + y * 11) % 256);
            const uint32_t r = (x * 97 + y) % (a + 1), g = (x + y * 53) % (a + 1), b = (x * y) % (a + 1);
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    const std::string ours = (dir / "ours.png").string(), cairos = (dir / "cairo.png").string();
    ASSERT_TRUE(engine::writePremultipliedPNG(pixels.data(), kWidth, kHeight, kStride, ours));
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, kWidth, kHeight, kStride);
    ASSERT_EQ(cairo_surface_write_to_png(s, cairos.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);

    int w = 0, h = 0, cw = 0, ch = 0;
    const std::vector<uint32_t> read = readBack(ours, w, h);
    const std::vector<uint32_t> expected = readBack(cairos, cw, ch);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    ASSERT_EQ(read.size(), expected.size());
    EXPECT_EQ(read, expected);
    // The opaque rows come back exactly as they were drawn.
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(std::memcmp(&read[static_cast<std::size_t>(y) * kWidth],
                              pixels.data() + static_cast<std::ptrdiff_t>(y) * kStride, kWidth * 4),
                  0)
            << "row " << y;
}

TEST(PngWriterTest, RefusesWhatItCannotWrite) {
    support::TempDir dir;
    const uint32_t pixel = 0xff102030u;
    const auto* data = reinterpret_cast<const uint8_t*>(&pixel);
    EXPECT_FALSE(engine::writePremultipliedPNG(data, 1, 1, 4, (dir / "no/such/folder.png").string()));
    EXPECT_FALSE(engine::writePremultipliedPNG(nullptr, 1, 1, 4, (dir / "null.png").string()));
    EXPECT_FALSE(engine::writePremultipliedPNG(data, 1, 1, 2, (dir / "short.png").string()));
    EXPECT_TRUE(engine::writePremultipliedPNG(data, 1, 1, 4, (dir / "one.png").string()));
}

} // namespace
