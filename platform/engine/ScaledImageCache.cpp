#include "engine/ScaledImageCache.h"

#include <algorithm>
#include <bit>
#include <cairo.h>

namespace engine {

ScaledImageCache::~ScaledImageCache() {
    for (auto& [key, entry] : m_entries)
        if (entry.copy.surface) cairo_surface_destroy(entry.copy.surface);
}

bool ScaledImageCache::isOpaque(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (!data) return false;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        uint32_t all = 0xff000000u;
        for (int x = 0; x < w; ++x)
            all &= row[x];
        if ((all & 0xff000000u) != 0xff000000u) return false;
    }
    return true;
}

std::vector<ScaledImageCache::Box> ScaledImageCache::shownBoxes(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    std::vector<Box> boxes;
    if (!data || w <= 0 || h <= 0) return boxes;
    const int columns = (w + kTile - 1) / kTile;
    std::vector<uint8_t> shown(static_cast<std::size_t>(columns));
    std::vector<std::size_t> open; // boxes reaching the row of tiles above, which may grow down into this one
    std::vector<std::size_t> nextOpen;
    long shownArea = 0;
    for (int ty = 0; ty < h; ty += kTile) {
        const int rows = std::min(kTile, h - ty);
        std::fill(shown.begin(), shown.end(), 0);
        for (int y = ty; y < ty + rows; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int c = 0; c < columns; ++c) {
                if (shown[static_cast<std::size_t>(c)]) continue;
                uint32_t any = 0;
                for (int x = c * kTile, end = std::min(w, x + kTile); x < end; ++x)
                    any |= row[x];
                shown[static_cast<std::size_t>(c)] = (any >> 24) != 0;
            }
        }
        nextOpen.clear();
        for (int c = 0; c < columns;) {
            if (!shown[static_cast<std::size_t>(c)]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns && shown[static_cast<std::size_t>(end)])
                ++end;
            const int x = c * kTile, width = std::min(w, end * kTile) - x;
            shownArea += static_cast<long>(width) * rows;
            std::size_t index = boxes.size();
            for (std::size_t o : open)
                if (boxes[o].x == x && boxes[o].width == width) index = o;
            if (index < boxes.size())
                boxes[index].height += rows;
            else
                boxes.push_back({x, ty, width, rows});
            nextOpen.push_back(index);
            c = end;
        }
        open.swap(nextOpen);
    }
    // Past this much of the copy, one blend of the whole is cheaper than many smaller ones.
    if (shownArea * 4 > static_cast<long>(w) * h * 3) return {Box{0, 0, w, h}};
    return boxes;
}

std::size_t ScaledImageCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.texture * 0x9E3779B97F4A7C15ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
    mix(std::bit_cast<uint32_t>(k.sourceX));
    mix(std::bit_cast<uint32_t>(k.sourceY));
    mix(std::bit_cast<uint32_t>(k.sourceWidth));
    mix(std::bit_cast<uint32_t>(k.sourceHeight));
    mix(static_cast<uint64_t>(static_cast<uint32_t>(k.width)) << 32 | static_cast<uint32_t>(k.height));
    mix(uint64_t{k.opacity} << 32 | uint64_t{k.orientation} << 24 | uint64_t{k.tint.r} << 16 |
        uint64_t{k.tint.g} << 8 | k.tint.b);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

void ScaledImageCache::endFrame() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.lastFrame + kKeepFrames > m_frame) {
            ++it;
            continue;
        }
        if (it->second.copy.surface) {
            cairo_surface_destroy(it->second.copy.surface);
            m_bytes -= bytesOf(it->first);
        }
        it = m_entries.erase(it);
    }
    ++m_frame;
}

} // namespace engine
