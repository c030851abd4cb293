#pragma once
// The software renderer: draws a scene into an ARGB32 image with cairo.
//
// The walk: a node's children with z < 0, then the node, then children with z ≥ 0 (Node::getChildren() is in
// drawing order); invisible subtrees are skipped; each node draws in its content space under its world
// transform (design space, origin lower-left, y up, flipped into the y-down image); opacity and colour
// cascade where the node enables it. Clipping nodes and nodes that clip their children (ClipsChildren) clip
// by geometry. A transition scene draws its outgoing scene, then its incoming one, with the transition's fade
// or slide.
//
// Textures with pixels are drawn from them; placeholders are a light grey box with an outline and the image
// name. Text uses the bundled font (res/fonts/DejaVuSans.ttf, found through FileUtils) via FreeType, or
// cairo's own sans face when that file is missing; runs of CJK code points use res/fonts/wqy-microhei.ttc
// (WenQuanYi Micro Hei, copied from the system's fonts by the build) when it is there.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/DrawContext.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Node;
class ScaledImageCache;
class Scene;

class Renderer : public DrawContext {
public:
    // An image of the design size × scale (the window size from the director when designSize is zero).
    explicit Renderer(const Size& designSize = Size::ZERO, float scale = 1.f);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    float getScale() const { return m_scale; }
    // Background the image is cleared to before each render (opaque black by default).
    void setClearColor(const Color4B& color) { m_clear = color; }

    // A copy of an image's pixels, to be written elsewhere while the renderer draws on.
    struct Snapshot {
        int width = 0;
        int height = 0;
        int stride = 0;
        std::vector<uint8_t> pixels; // premultiplied ARGB32, rows top to bottom
    };

    // Draws the node's tree (a scene, a transition or any node) into the image.
    void render(Node* root);
    // Every name drawn as a placeholder since this renderer was made (an image the game asked for that has no
    // picture), each once: the host's summary reports them.
    const std::set<std::string>& placeholderNames() const { return m_placeholderNames; }
    // The director's frame count when the image was last drawn (UINT64_MAX before the first render).
    uint64_t getRenderedFrame() const { return m_renderedFrame; }
    // The last image's pixels. With a buffer kept (keepSnapshotBuffer), they are copied into it: taking a
    // snapshot in a frame then writes into memory already mapped, where a fresh frame-sized buffer costs
    // thousands of page faults (about 10 ms here).
    Snapshot snapshot();
    void keepSnapshotBuffer();
    // A written snapshot's buffer, back for the next snapshot.
    void recycle(Snapshot&& shot);
    // Writes a snapshot as PNG, packed for speed over size (engine/PngWriter); false when it cannot be written.
    static bool writePNG(const Snapshot& shot, const std::string& path);
    // Writes the last image; false when it cannot be written.
    bool writePNG(const std::string& path) const;
    bool renderToPNG(Node* root, const std::string& path);
    // The last image, premultiplied ARGB32, rows top to bottom; stride in bytes.
    const uint8_t* getData() const;
    int getStride() const;
    // One pixel of the last image (x right, y down), premultiplied ARGB32.
    uint32_t getPixel(int x, int y) const;

    // Host screenshots: the director renders after every frame and writes every Nth frame as
    // "<directory>/frame_<number>.png" (number zero-padded to 6). A number ≤ 0 or an empty directory only
    // renders (for captureScreen). detach removes the hook.
    static void attachToDirector(int everyNFrames, const std::string& directory, float scale = 1.f);
    static void detachFromDirector();
    // The renderer attached to the director, or null.
    static Renderer* getAttached();

    // --- DrawContext ---
    const AffineTransform& transform() const override { return m_transform; }
    uint8_t opacity() const override { return m_opacity; }
    Color3B color() const override { return m_color; }
    void fillRect(const Rect& rect, const Color4B& color, bool tinted = false) override;
    void fillGradient(const Rect& rect, const Color4B& start, const Color4B& end,
                      const Vec2& direction) override;
    void strokeLine(const Vec2& from, const Vec2& to, float width, const Color4B& color) override;
    void fillCircle(const Vec2& centre, float radius, const Color4B& color) override;
    void strokeCircle(const Vec2& centre, float radius, float width, const Color4B& color) override;
    void drawTexture(const Texture2D* texture, const Rect& sourceRect, const Rect& dest,
                     const std::string& name) override;
    void drawTextureRegion(const Texture2D* texture, const Rect& sourceRect, const Rect& dest,
                           const std::string& name, bool rotated, bool flipX, bool flipY) override;
    void drawTextureTransformed(const Texture2D* texture, const Rect& sourceRect, const Rect& dest,
                                const std::string& name, const AffineTransform& local) override;
    void drawText(const std::string& utf8, const Vec2& origin, float fontSize, const Color4B& color,
                  float align) override;
    void pushClip(const Vec2* polygon, int count, bool inverted) override;
    void popClip() override;

private:
    struct Font;
    void visit(Node* node, const AffineTransform& parent, float parentOpacity, const Color3B& parentColor);
    void drawScene(Node* scene, const AffineTransform& base, float opacity);
    void drawSceneThroughBlack(Node* scene, float opacity);
    // `image`'s pixels onto the frame's with its top-left corner at pixel (x, y), as they are.
    void copyRows(cairo_surface_t* image, int x, int y);
    // The frame's clear, put off until something other than an opaque copy draws: the pixels those copies
    // replaced need no clear (a battle's opaque floor strips cover the whole frame).
    void settleClear();
    // Clears what no opaque copy covered in one row.
    void clearRow(int row);
    uint32_t clearPixel();
    // The texture through `userToPattern` (the context's user space → texture pixels), filtered, tinted, at
    // `alpha`.
    static void paintImage(cairo_t* cr, cairo_surface_t* surface, const AffineTransform& userToPattern,
                           double alpha, const Color3B& tint);
    void applyTransform();
    void drawPlaceholder(const Rect& dest, const std::string& name);
    void setSourceTinted(const Color4B& color, bool tinted);
    void clipToQuads(const std::vector<std::array<Vec2, 4>>& quads, const AffineTransform& t, bool inverted);

    int m_width = 0;
    int m_height = 0;
    float m_scale = 1.f;
    Color4B m_clear = Color4B::BLACK;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    std::unique_ptr<Font> m_font;
    std::unique_ptr<ScaledImageCache> m_scaledImages;
    AffineTransform m_device; // design space → image pixels
    AffineTransform m_transform;
    uint8_t m_opacity = 255;
    std::set<std::string> m_placeholderNames;
    Color3B m_color;
    int m_clipDepth = 0;
    uint64_t m_renderedFrame = UINT64_MAX;
    std::vector<uint8_t> m_spare;
    // While the clear is put off: each row's run [first, end) of pixels the opaque copies replaced (none
    // when end ≤ first).
    bool m_clearPending = false;
    std::vector<std::pair<int, int>> m_covered;
    uint32_t m_clearPixel = 0;
    Color4B m_clearPixelOf = Color4B(0, 0, 0, 0);
    bool m_clearPixelKnown = false;
};

} // namespace engine
