#pragma once
// The software renderer's copies of images as they stand on screen: a texture region already stretched to its
// size in image pixels, flipped and tinted, so that a frame draws it as a plain copy of pixels instead of
// filtering every pixel through a scale (a battle's floor strips, drawn 1.3 times their size over the whole
// screen, cost most of a frame that way).
//
// A copy is made only for an image asked for at the same size two frames running, so a scale animation makes
// no copies it would throw away. Only the part of a copy that shows is made: it is cut into kTile × kTile tiles,
// and a frame makes the tiles of the part on screen it does not have yet, so a floor page many screens wide
// costs the screen's worth of pixels, and the rest only as it scrolls into view. Every tile is drawn as it
// would be in a copy made whole when the first of them was (the image placed as it stood then), so a copy made
// over many frames holds the very pixels of one made at once. Copies not drawn for kKeepFrames frames are
// dropped; past kMaxBytes of tiles no new tile is made (the image is drawn filtered, as without the cache).
// Textures are named by their serial, so a copy never stands for a later texture at the same address.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class ScaledImageCache {
public:
    static constexpr uint64_t kKeepFrames = 60;
    static constexpr std::size_t kMaxBytes = std::size_t{160} << 20;

    struct Key {
        uint64_t texture = 0; // Texture2D::getSerial
        float sourceX = 0.f, sourceY = 0.f, sourceWidth = 0.f, sourceHeight = 0.f;
        int width = 0; // image pixels
        int height = 0;
        uint8_t orientation = 0; // the region's rotation, its flips and the signs of the node's scale
        Color3B tint;
        uint8_t opacity = 255;
        bool operator==(const Key& o) const {
            return texture == o.texture && sourceX == o.sourceX && sourceY == o.sourceY &&
                   sourceWidth == o.sourceWidth && sourceHeight == o.sourceHeight && width == o.width &&
                   height == o.height && orientation == o.orientation && tint == o.tint &&
                   opacity == o.opacity;
        }
    };

    ScaledImageCache() = default;
    ~ScaledImageCache();
    ScaledImageCache(const ScaledImageCache&) = delete;
    ScaledImageCache& operator=(const ScaledImageCache&) = delete;

    // A rectangle of a copy's pixels.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The side of the square tiles a copy is made in, and looked at in for its empty parts.
    static constexpr int kTile = 32;

    struct Copy {
        cairo_surface_t* surface = nullptr;
        bool opaque = false; // every visible pixel's alpha is full: the copy may replace what is under it
        // Rectangles that together hold every pixel of the copy's visible part that is not wholly transparent
        // (a tower's front overlays are beams and cloth over a strip-sized image): blending only these gives
        // the same picture as blending the whole copy. Null for a copy held by no entry.
        const std::vector<Box>* shown = nullptr;
        // While the copy of the visible part is still being made: the boxes of it not made yet, which the
        // caller draws itself (then `shown` holds only made tiles, and `opaque` is false). Null once made.
        const std::vector<Box>* unmade = nullptr;
    };

    // Where an image stands: its node's space → the copy's pixels, and → the texture's pixels. A copy's tiles
    // are all drawn with the placement it had when its first tile was.
    struct Placement {
        AffineTransform toCopy;
        AffineTransform toPattern;
    };

    // Tiles made in one frame, over all copies (about 2 MB): a frame that brings many pictures to a standstill
    // at once (a level's first frames) shares their making out over the frames after it.
    static constexpr int kTilesPerFrame = 512;

    // The copy for `key` with the tiles that meet `visible` (a box of the copy's pixels) made, as many as this
    // frame's share allows, or none, and the caller draws the image itself. Tiles are made only for a key
    // asked for in the frame before, or one that has tiles already; `paint(surface, box, placement)` draws a
    // box of the copy into its surface (a new ARGB32 image of key's size, owned by the cache). The copy's
    // `opaque`, `shown` and `unmade` speak for `visible`.
    template <class Paint>
    Copy lookup(const Key& key, const Box& visible, const Placement& now, Paint&& paint) {
        return find(key, visible, now, paint, false);
    }
    // The whole copy, made at once whatever this frame's share (a texture tinted for its turned limbs).
    template <class Paint> Copy lookupWhole(const Key& key, const Placement& now, Paint&& paint) {
        return find(key, Box{0, 0, key.width, key.height}, now, paint, true);
    }

    // Ends a frame: drops what was not drawn for kKeepFrames frames.
    void endFrame();
    std::size_t size() const { return m_entries.size(); }
    std::size_t bytes() const { return m_bytes; }

private:
    template <class Paint>
    Copy find(const Key& key, const Box& visible, const Placement& now, Paint&& paint, bool whole) {
        Entry& entry = m_entries[key];
        const bool steady = entry.lastFrame != 0 && entry.lastFrame + 1 == m_frame;
        const bool drawnThisFrame = entry.lastFrame == m_frame;
        entry.lastFrame = m_frame;
        if (!entry.surface) {
            if (drawnThisFrame || !steady || !start(entry, key, now)) return {};
        }
        const Box part = tilesOf(entry, visible);
        if (part.width <= 0 || part.height <= 0) return {};
        if (!makeTiles(entry, part, whole,
                       [&](const Box& box) { paint(entry.surface, box, entry.placement); }))
            return {};
        return describe(entry, part);
    }

    struct Entry {
        cairo_surface_t* surface = nullptr;
        Placement placement;
        int columns = 0; // tiles across and down
        int rows = 0;
        // Per tile: kUnmade, or what its pixels are.
        std::vector<uint8_t> tiles;
        std::vector<uint8_t> scratch; // the shown tiles of the part being drawn
        std::vector<Box> shown;
        std::vector<Box> unmade;
        uint64_t lastFrame = 0;
    };
    static constexpr uint8_t kUnmade = 0, kEmpty = 1, kSome = 2, kOpaque = 3;
    // The copy's surface and its tile grid; false when it cannot be made.
    bool start(Entry& entry, const Key& key, const Placement& now);
    // The box of whole tiles that holds `visible` within the copy (empty when it misses the copy).
    static Box tilesOf(const Entry& entry, const Box& visible);
    // Makes the tiles of `part` not made yet through paint(box), within this frame's share unless `whole`;
    // false when the cache is full.
    template <class PaintBox> bool makeTiles(Entry& entry, const Box& part, bool whole, PaintBox&& paintBox) {
        const Box missing = missingIn(entry, part);
        if (missing.width <= 0) return true;
        const std::size_t bytes = tileBytes(entry, part);
        if (m_bytes + bytes > kMaxBytes) return false;
        const int tiles = static_cast<int>(bytes / (std::size_t{kTile} * kTile * 4));
        if ((whole || tiles <= m_tilesLeft) && wholeMissing(entry, missing)) {
            paintBox(missing);
            settle(entry, missing);
            m_tilesLeft -= tiles;
            return true;
        }
        // Some made already (the image scrolled), or more than this frame's share: row by row, each run of
        // missing tiles at once.
        for (int ty = missing.y; ty < missing.y + missing.height && (whole || m_tilesLeft > 0); ty += kTile) {
            const int row = ty / kTile;
            for (int c = missing.x / kTile, end = (missing.x + missing.width + kTile - 1) / kTile; c < end;) {
                if (entry.tiles[static_cast<std::size_t>(row * entry.columns + c)] != kUnmade) {
                    ++c;
                    continue;
                }
                int last = c;
                while (last < end &&
                       entry.tiles[static_cast<std::size_t>(row * entry.columns + last)] == kUnmade &&
                       (whole || last - c < m_tilesLeft))
                    ++last;
                if (last == c) break;
                const Box run = clipToCopy(entry, Box{c * kTile, ty, (last - c) * kTile, kTile});
                paintBox(run);
                settle(entry, run);
                m_tilesLeft -= last - c;
                c = last;
            }
        }
        return true;
    }
    // The box of `part`'s tiles not made yet (empty when all are).
    static Box missingIn(const Entry& entry, const Box& part);
    static bool wholeMissing(const Entry& entry, const Box& box);
    static Box clipToCopy(const Entry& entry, const Box& box);
    // Bytes the tiles of `part` not made yet would take.
    static std::size_t tileBytes(const Entry& entry, const Box& part);
    // Marks the tiles of a box just made with what their pixels are.
    void settle(Entry& entry, const Box& box);
    // The copy as it is drawn over `part` (a box of tiles, made or not).
    static Copy describe(Entry& entry, const Box& part);
    void drop(Entry& entry);

public:
    // The boxes of kTile × kTile tiles (cut short at the image's right and bottom sides) that hold a pixel
    // whose alpha is not zero, runs of them along a row of tiles joined, and runs of the same width in
    // consecutive rows of tiles joined downwards. A copy that is mostly shown is one box.
    static std::vector<Box> shownBoxes(cairo_surface_t* surface);
    // The same boxes from the tiles' marks (one byte a tile, `columns` a row, nonzero where a pixel shows) for
    // the tiles of `area` (a box of whole tiles, cut short at the copy's sides w × h), into `boxes`.
    // `wholeWhenMostly`: one box of the whole area when most of it is marked (for blending, where the rest
    // is transparent).
    static void boxesOfTiles(const uint8_t* shown, int columns, const Box& area, int w, int h,
                             std::vector<Box>& boxes, bool wholeWhenMostly = true);

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    std::unordered_map<Key, Entry, KeyHash> m_entries;
    uint64_t m_frame = 1;
    std::size_t m_bytes = 0;
    int m_tilesLeft = kTilesPerFrame;
};

} // namespace engine
