/*
 * Keeps the pixels, tile marks and byte count behind the cache's lookups. A lookup starts an
 * entry's surface, rounds the visible box out to whole tiles, has the missing ones painted,
 * settles them and then describes the result as boxes to blend. The tile marks drive all of this:
 * a tile goes from kUnmade to a made state once, and m_bytes counts it at that moment until the
 * entry is dropped. endFrame must run once a frame, since the frame number decides both which
 * images are steady and which copies are too old.
 */
#include "engine/ScaledImageCache.h"

#include <algorithm>
#include <bit>
#include <cairo.h>

namespace engine {

ScaledImageCache::~ScaledImageCache() {
    for (auto& [key, entry] : m_entries)
        drop(entry);
}

// Gives back the surface and the bytes of the tiles made in it. An entry that never got a surface
// has nothing counted, hence the early return. Tiles cut short at the sides count in full, just as
// settle added them.
void ScaledImageCache::drop(Entry& entry) {
    if (!entry.surface) return;
    cairo_surface_destroy(entry.surface);
    entry.surface = nullptr;
    for (uint8_t t : entry.tiles)
        if (t != kUnmade) m_bytes -= std::size_t{kTile} * kTile * 4;
}

bool ScaledImageCache::start(Entry& entry, const Key& key, const Placement& now) {
    if (key.width <= 0 || key.height <= 0) return false;
    // The pixels are zeroed pages the system maps only as tiles are drawn into them: a copy many screens wide
    // costs what is made of it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, key.width, key.height);
    // Cairo reports failure through an error surface, not a null pointer, and that surface is
    // destroyed like any other.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    entry.surface = surface;
    entry.placement = now;
    // Rounded up, so a copy 100 pixels wide has 4 columns, the last only 4 pixels wide.
    entry.columns = (key.width + kTile - 1) / kTile;
    entry.rows = (key.height + kTile - 1) / kTile;
    entry.tiles.assign(static_cast<std::size_t>(entry.columns) * static_cast<std::size_t>(entry.rows),
                       kUnmade);
    entry.scratch.assign(entry.tiles.size(), 0);
    return true;
}

ScaledImageCache::Box ScaledImageCache::clipToCopy(const Entry& entry, const Box& box) {
    const int w = cairo_image_surface_get_width(entry.surface),
              h = cairo_image_surface_get_height(entry.surface);
    const int x0 = std::max(0, box.x), y0 = std::max(0, box.y);
    const int x1 = std::min(w, box.x + box.width), y1 = std::min(h, box.y + box.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

ScaledImageCache::Box ScaledImageCache::tilesOf(const Entry& entry, const Box& visible) {
    // Clipped before rounding because integer division rounds towards zero, which would move a
    // negative edge the wrong way.
    const Box inside = clipToCopy(entry, visible);
    if (inside.width <= 0) return {};
    const int x0 = inside.x / kTile * kTile, y0 = inside.y / kTile * kTile;
    const int x1 = (inside.x + inside.width + kTile - 1) / kTile * kTile;
    const int y1 = (inside.y + inside.height + kTile - 1) / kTile * kTile;
    // Rounding up can pass the copy's side: in a copy 100 wide, a visible part from 90 to 100
    // grows to 64 to 128 and is cut back to 100.
    return clipToCopy(entry, Box{x0, y0, x1 - x0, y1 - y0});
}

// Finds the smallest box around the unmade tiles. Made tiles can lie inside it, so makeTiles asks
// wholeMissing before painting it in one go.
ScaledImageCache::Box ScaledImageCache::missingIn(const Entry& entry, const Box& part) {
    int c0 = entry.columns, c1 = -1, r0 = entry.rows, r1 = -1;
    const int cEnd = (part.x + part.width + kTile - 1) / kTile,
              rEnd = (part.y + part.height + kTile - 1) / kTile;
    for (int r = part.y / kTile; r < rEnd; ++r)
        for (int c = part.x / kTile; c < cEnd; ++c)
            if (entry.tiles[static_cast<std::size_t>(r * entry.columns + c)] == kUnmade) {
                c0 = std::min(c0, c), c1 = std::max(c1, c);
                r0 = std::min(r0, r), r1 = std::max(r1, r);
            }
    if (c1 < 0) return {};
    return clipToCopy(entry, Box{c0 * kTile, r0 * kTile, (c1 + 1 - c0) * kTile, (r1 + 1 - r0) * kTile});
}

// Guards the single paint of a box: a made tile inside it would be painted again and counted twice
// in m_bytes.
bool ScaledImageCache::wholeMissing(const Entry& entry, const Box& box) {
    const int cEnd = (box.x + box.width + kTile - 1) / kTile, rEnd = (box.y + box.height + kTile - 1) / kTile;
    for (int r = box.y / kTile; r < rEnd; ++r)
        for (int c = box.x / kTile; c < cEnd; ++c)
            if (entry.tiles[static_cast<std::size_t>(r * entry.columns + c)] != kUnmade) return false;
    return true;
}

// Counts whole tiles even at the cut sides, so makeTiles can divide the result back into an exact
// number of tiles.
std::size_t ScaledImageCache::tileBytes(const Entry& entry, const Box& part) {
    std::size_t bytes = 0;
    const int cEnd = (part.x + part.width + kTile - 1) / kTile,
              rEnd = (part.y + part.height + kTile - 1) / kTile;
    for (int r = part.y / kTile; r < rEnd; ++r)
        for (int c = part.x / kTile; c < cEnd; ++c)
            if (entry.tiles[static_cast<std::size_t>(r * entry.columns + c)] == kUnmade)
                bytes += std::size_t{kTile} * kTile * 4;
    return bytes;
}

// Reads back what was painted and classes each tile. The box must start on a tile boundary and
// hold only unmade tiles, because each tile in it is added to m_bytes.
void ScaledImageCache::settle(Entry& entry, const Box& box) {
    // Cairo may hold back drawing, so the pixels are only up to date in memory after a flush.
    cairo_surface_flush(entry.surface);
    const unsigned char* data = cairo_image_surface_get_data(entry.surface);
    const int stride = cairo_image_surface_get_stride(entry.surface);
    const int cEnd = (box.x + box.width + kTile - 1) / kTile;
    for (int ty = box.y; ty < box.y + box.height; ty += kTile) {
        const int rows = std::min(kTile, box.y + box.height - ty);
        for (int c = box.x / kTile; c < cEnd; ++c) {
            const int x0 = c * kTile, x1 = std::min(box.x + box.width, x0 + kTile);
            uint32_t any = 0, all = 0xff000000u;
            for (int y = ty; y < ty + rows; ++y) {
                const auto* row =
                    reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
                for (int x = x0; x < x1; ++x) {
                    any |= row[x];
                    all &= row[x];
                }
            }
            uint8_t& tile = entry.tiles[static_cast<std::size_t>((ty / kTile) * entry.columns + c)];
            // Alpha is the top byte of an ARGB32 pixel. Alphas 0xff and 0x80 in one tile leave
            // 0x80 in all and 0xff in any, which makes it kSome; only a tile with every alpha at
            // 0xff is kOpaque.
            tile = (all & 0xff000000u) == 0xff000000u ? kOpaque : (any >> 24) != 0 ? kSome : kEmpty;
            m_bytes += std::size_t{kTile} * kTile * 4;
        }
    }
}

// Builds the answer for the caller from the tile marks. The box lists belong to the entry: the
// next call for the same entry rewrites them, and dropping the entry ends them, so a Copy must be
// used within the frame.
ScaledImageCache::Copy ScaledImageCache::describe(Entry& entry, const Box& part) {
    bool opaque = true, made = true;
    const int cEnd = (part.x + part.width + kTile - 1) / kTile,
              rEnd = (part.y + part.height + kTile - 1) / kTile;
    for (int r = part.y / kTile; r < rEnd; ++r)
        for (int c = part.x / kTile; c < cEnd; ++c) {
            const std::size_t i = static_cast<std::size_t>(r * entry.columns + c);
            entry.scratch[i] = entry.tiles[i] != kEmpty && entry.tiles[i] != kUnmade;
            opaque = opaque && entry.tiles[i] == kOpaque;
            made = made && entry.tiles[i] != kUnmade;
        }
    const int w = cairo_image_surface_get_width(entry.surface),
              h = cairo_image_surface_get_height(entry.surface);
    Copy copy;
    copy.surface = entry.surface;
    copy.opaque = opaque;
    if (opaque)
        entry.shown.assign(1, part);
    else
        boxesOfTiles(entry.scratch.data(), entry.columns, part, w, h, entry.shown, made);
    copy.shown = &entry.shown;
    // The scratch marks can be reused here because the shown boxes are already built. Neither list
    // may be widened to the whole part now, or the shown and unmade boxes would overlap and pixels
    // would be drawn twice.
    if (!made) {
        for (int r = part.y / kTile; r < rEnd; ++r)
            for (int c = part.x / kTile; c < cEnd; ++c) {
                const std::size_t i = static_cast<std::size_t>(r * entry.columns + c);
                entry.scratch[i] = entry.tiles[i] == kUnmade;
            }
        boxesOfTiles(entry.scratch.data(), entry.columns, part, w, h, entry.unmade, false);
        copy.unmade = &entry.unmade;
    }
    return copy;
}

void ScaledImageCache::boxesOfTiles(const uint8_t* shown, int columns, const Box& area, int w, int h,
                                    std::vector<Box>& boxes, bool wholeWhenMostly) {
    boxes.clear();
    // Pixels under marked tiles, for the test at the end. The whole area is taken only above three
    // quarters: three marked tiles out of four full ones stay separate boxes.
    long shownArea = 0;
    const int c0 = area.x / kTile, cEnd = (area.x + area.width + kTile - 1) / kTile;
    for (int ty = area.y; ty < area.y + area.height; ty += kTile) {
        const int rows = std::min(kTile, h - ty);
        const uint8_t* marks = shown + static_cast<std::ptrdiff_t>(ty / kTile) * columns;
        for (int c = c0; c < cEnd;) {
            if (!marks[c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < cEnd && marks[end])
                ++end;
            // Only the last column can be cut by w, so runs over the same columns have equal x and
            // width in each row and can be joined downwards.
            const int x = c * kTile, width = std::min(w, end * kTile) - x;
            shownArea += static_cast<long>(width) * rows;
            // A box of the same run in the row of tiles above grows down into this one.
            std::size_t index = boxes.size();
            for (std::size_t o = 0; o < boxes.size(); ++o)
                if (boxes[o].x == x && boxes[o].width == width && boxes[o].y + boxes[o].height == ty)
                    index = o;
            if (index < boxes.size())
                boxes[index].height += rows;
            else
                boxes.push_back({x, ty, width, rows});
            c = end;
        }
    }
    // Past this much of the area, one blend of the whole is cheaper than many smaller ones.
    if (wholeWhenMostly && shownArea * 4 > static_cast<long>(area.width) * area.height * 3)
        boxes.assign(1, area);
}

std::vector<ScaledImageCache::Box> ScaledImageCache::shownBoxes(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    std::vector<Box> boxes;
    if (!data || w <= 0 || h <= 0) return boxes;
    const int columns = (w + kTile - 1) / kTile, rows = (h + kTile - 1) / kTile;
    std::vector<uint8_t> shown(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        uint8_t* marks = shown.data() + static_cast<std::ptrdiff_t>(y / kTile) * columns;
        for (int c = 0; c < columns; ++c) {
            // One visible pixel settles a tile, so later pixel rows skip it.
            if (marks[c]) continue;
            uint32_t any = 0;
            for (int x = c * kTile, end = std::min(w, x + kTile); x < end; ++x)
                any |= row[x];
            marks[c] = (any >> 24) != 0;
        }
    }
    boxesOfTiles(shown.data(), columns, Box{0, 0, w, h}, w, h, boxes);
    return boxes;
}

std::size_t ScaledImageCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.texture * 0x9E3779B97F4A7C15ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
    mix(std::bit_cast<uint32_t>(k.sourceX));
    mix(std::bit_cast<uint32_t>(k.sourceY));
    mix(std::bit_cast<uint32_t>(k.sourceWidth));
    mix(std::bit_cast<uint32_t>(k.sourceHeight));
    // The casts to unsigned keep a negative height from spreading its sign bits over the width.
    mix(static_cast<uint64_t>(static_cast<uint32_t>(k.width)) << 32 | static_cast<uint32_t>(k.height));
    mix(uint64_t{k.opacity} << 32 | uint64_t{k.orientation} << 24 | uint64_t{k.tint.r} << 16 |
        uint64_t{k.tint.g} << 8 | k.tint.b);
    // Multiplying carries only upwards, so the high bits are folded down for tables that pick a
    // bucket from the low ones.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

void ScaledImageCache::endFrame() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // A copy last asked for in frame 10 survives the end of frame 69 and goes at the end of
        // frame 70. Entries that never got a surface age out the same way.
        if (it->second.lastFrame + kKeepFrames > m_frame) {
            ++it;
            continue;
        }
        // An Entry does not free its surface by itself, so drop must come before the erase.
        drop(it->second);
        it = m_entries.erase(it);
    }
    ++m_frame;
    // Set afresh, not added to: unused share is not saved up, and a whole copy that took it below
    // zero does not burden the next frame.
    m_tilesLeft = kTilesPerFrame;
}

} // namespace engine
