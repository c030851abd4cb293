#pragma once
// The software renderer's copies of images as they stand on screen: a texture region already stretched to its
// size in image pixels, flipped and tinted, so that a frame draws it as a plain copy of pixels instead of
// filtering every pixel through a scale (a battle's floor strips, drawn 1.3 times their size over the whole
// screen, cost most of a frame that way).
//
// A copy is made only for an image asked for at the same size two frames running, so a scale animation makes
// no copies it would throw away. Copies not drawn for kKeepFrames frames are dropped; past kMaxBytes no new
// copy is made (the image is drawn filtered, as without the cache). Textures are named by their serial, so a
// copy never stands for a later texture at the same address.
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
    // The side of the square tiles a copy is looked at in for its empty parts.
    static constexpr int kTile = 32;

    struct Copy {
        cairo_surface_t* surface = nullptr;
        bool opaque = false; // every pixel's alpha is full: the copy may replace what is under it
        // Rectangles that together hold every pixel of the copy that is not wholly transparent (a tower's
        // front overlays are beams and cloth over a strip-sized image): blending only these gives the same
        // picture as blending the whole copy. Null for a copy held by no entry.
        const std::vector<Box>* shown = nullptr;
    };

    // The copy for `key`: the one held, or one `make()` draws now (a new ARGB32 image of key's size, owned by
    // the cache from then on) when the key was asked for in the frame before; otherwise none, and the
    // caller draws the image itself.
    template <class Make> Copy lookup(const Key& key, Make&& make) {
        Entry& entry = m_entries[key];
        const bool steady = entry.lastFrame != 0 && entry.lastFrame + 1 == m_frame;
        const bool drawnThisFrame = entry.lastFrame == m_frame;
        entry.lastFrame = m_frame;
        if (entry.copy.surface || drawnThisFrame || !steady) return entry.copy;
        const std::size_t bytes = bytesOf(key);
        if (m_bytes + bytes > kMaxBytes) return {};
        entry.copy.surface = make();
        if (!entry.copy.surface) return {};
        entry.copy.opaque = isOpaque(entry.copy.surface);
        entry.shown = shownBoxes(entry.copy.surface);
        entry.copy.shown = &entry.shown;
        m_bytes += bytes;
        return entry.copy;
    }

    // Ends a frame: drops what was not drawn for kKeepFrames frames.
    void endFrame();
    std::size_t size() const { return m_entries.size(); }
    std::size_t bytes() const { return m_bytes; }

private:
    struct Entry {
        Copy copy;
        std::vector<Box> shown;
        uint64_t lastFrame = 0;
    };
    static bool isOpaque(cairo_surface_t* surface);

public:
    // The boxes of kTile × kTile tiles (cut short at the image's right and bottom sides) that hold a pixel
    // whose alpha is not zero, runs of them along a row of tiles joined, and runs of the same width in
    // consecutive rows of tiles joined downwards. A copy that is mostly shown is one box.
    static std::vector<Box> shownBoxes(cairo_surface_t* surface);

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    static std::size_t bytesOf(const Key& key) {
        return static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4;
    }

    std::unordered_map<Key, Entry, KeyHash> m_entries;
    uint64_t m_frame = 1;
    std::size_t m_bytes = 0;
};

} // namespace engine
