#pragma once
// A region of a texture shown by a sprite: the rectangle in the texture (pixels, origin top-left), whether
// the region is stored turned 90° clockwise in its sheet, the trim offset and the untrimmed (original) size.
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // By image name through the texture cache; null when the image is unknown.
    static SpriteFrame* create(const std::string& imageName, const Rect& rect);
    static SpriteFrame* create(const std::string& imageName, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);

    SpriteFrame() = default;
    ~SpriteFrame() override;
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

    Texture2D* getTexture() const { return m_texture; }
    void setTexture(Texture2D* texture);
    // The region in the texture; for a rotated frame its width and height are those of the unrotated image.
    const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    // Centre of the trimmed region relative to the centre of the original image (y up).
    const Vec2& getOffset() const { return m_offset; }
    void setOffset(const Vec2& offset) { m_offset = offset; }
    const Size& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const Size& size) { m_originalSize = size; }
    // The name it was registered under in the frame cache (or its image name).
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    SpriteFrame* clone() const;

private:
    Texture2D* m_texture = nullptr;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
    std::string m_name;
};

} // namespace engine
