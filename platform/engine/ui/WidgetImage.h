#pragma once
// One picture a widget shows: looked up by name as a sprite frame first (names from loaded sheets), then as
// an image file through the texture cache (a real file or a placeholder of the size res/images.json gives).
// An unknown name keeps the name with no texture and a zero size; the renderer then draws a named
// placeholder.
#include <string>

#include "engine/Geometry.h"

namespace engine {
class Texture2D;
class DrawContext;
} // namespace engine

namespace engine::ui {

enum class TextureResType { LOCAL = 0, PLIST = 1 };

class WidgetImage {
public:
    WidgetImage() = default;
    ~WidgetImage();
    WidgetImage(const WidgetImage& other);
    WidgetImage& operator=(const WidgetImage& other);

    // Answers whether the picture is known (as a frame or an image).
    bool load(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void clear();

    bool empty() const { return m_name.empty(); }
    bool isLoaded() const { return m_texture != nullptr; }
    const std::string& getName() const { return m_name; }
    TextureResType getResType() const { return m_type; }
    Texture2D* getTexture() const { return m_texture; }
    // The region of the texture shown (pixels, origin top left) and its size.
    const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& rect);
    Size getSize() const { return m_rect.size; }

    // Draws the picture stretched over `dest` (content space).
    void draw(DrawContext& context, const Rect& dest) const;
    // Nine-slice: the corners keep their size, the edges and centre stretch. `capInsets` is the centre
    // rectangle in the picture's pixels; an empty one means the middle third.
    void drawNineSlice(DrawContext& context, const Rect& dest, const Rect& capInsets) const;

private:
    void setTexture(Texture2D* texture);

    std::string m_name;
    TextureResType m_type = TextureResType::LOCAL;
    Texture2D* m_texture = nullptr; // retained
    Rect m_rect;
};

} // namespace engine::ui
