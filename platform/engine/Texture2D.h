#pragma once
// An image the renderer can draw: a name, a size in pixels and, for images loaded from real files, the pixels
// themselves. A texture without pixels is a placeholder: the renderer draws it as a grey box with its name.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Texture2D : public Ref {
public:
    // A placeholder of the given size (no pixels).
    static Texture2D* createPlaceholder(const std::string& name, int pixelsWide, int pixelsHigh);
    // Premultiplied ARGB32 pixels, rows top to bottom, `pixelsWide` per row; null when the size does not
    // match.
    static Texture2D* createWithPixels(const std::string& name, int pixelsWide, int pixelsHigh,
                                       std::vector<uint32_t> argbPremultiplied);
    // Decodes a PNG (or, when the library is present, a JPEG) file; null when it cannot be read.
    static Texture2D* createWithImageFile(const std::string& name, const std::string& fullPath);

    // The same, answering a reference the caller owns (not auto-released): the texture cache's way.
    static Texture2D* newPlaceholder(const std::string& name, int pixelsWide, int pixelsHigh);
    static Texture2D* newWithImageFile(const std::string& name, const std::string& fullPath);
    // Pixels already decoded by decodeImageFile; null when the size does not match.
    static Texture2D* newWithPixels(const std::string& name, int pixelsWide, int pixelsHigh,
                                    std::vector<uint32_t> argbPremultiplied);
    // The decoding newWithImageFile does, on any thread (it touches nothing shared): false when the file
    // cannot be read.
    static bool decodeImageFile(const std::string& fullPath, int& pixelsWide, int& pixelsHigh,
                                std::vector<uint32_t>& argbPremultiplied);

    Texture2D();
    ~Texture2D() override;
    bool init() { return true; }

    // The name the texture was asked for (its key in the cache).
    const std::string& getName() const { return m_name; }
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(static_cast<float>(m_width), static_cast<float>(m_height)); }
    Size getContentSizeInPixels() const { return getContentSize(); }

    bool hasPixels() const { return !m_pixels.empty(); }
    bool isPlaceholder() const { return m_pixels.empty(); }
    // Premultiplied ARGB32, row-major from the top row; null for a placeholder.
    const uint32_t* getPixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    // One pixel (x right, y down from the top-left corner); 0 outside the image or for a placeholder.
    uint32_t getPixel(int x, int y) const;

    // The renderer's view of the pixels (created on first use, owned by the texture); null for a placeholder.
    cairo_surface_t* getSurface() const;
    // A number no other texture of the process has: what outlives the texture (the renderer's scaled
    // copies) names it by this, never by its address, which a later texture may reuse.
    uint64_t getSerial() const { return m_serial; }

private:
    std::string m_name;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
    mutable cairo_surface_t* m_surface = nullptr;
    uint64_t m_serial;
};

} // namespace engine
