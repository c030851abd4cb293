#pragma once
// Writes a frame's premultiplied ARGB32 pixels as a PNG file, quickly: the fastest deflate level and a filter
// that costs one subtraction a byte, so a full-screen screenshot is written in a few milliseconds instead of
// the tens that the default settings take. The file holds the same pixels cairo's writer would give (colours
// unpremultiplied, alpha kept), only packed less tightly.
#include <cstdint>
#include <string>

namespace engine {

// Rows top to bottom, `stride` bytes apart. False when the file cannot be written (it may then be partial).
bool writePremultipliedPNG(const uint8_t* pixels, int width, int height, int stride, const std::string& path);

} // namespace engine
