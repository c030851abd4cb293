#pragma once
// A node showing a texture region (a sprite frame). Its content size is the frame's original size; flips
// mirror the image inside that box; colour and opacity tint it. A sprite made from a name the texture cache
// does not know answers null.
#include <string>

#include "engine/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& imageName);
    static Sprite* create(const std::string& imageName, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Through the sprite-frame cache; null when no frame has the name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    Sprite() = default;
    ~Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& imageName);
    bool initWithFile(const std::string& imageName, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // The whole image of that name becomes the frame (content size follows); false (and no change) when
    // unknown.
    bool setTexture(const std::string& imageName);
    // Keeps the texture rect when the texture is the same; a new texture shows whole.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const;
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const;
    bool isTextureRectRotated() const;

    void setSpriteFrame(SpriteFrame* frame);
    // Through the sprite-frame cache; an unknown name changes nothing.
    void setSpriteFrame(const std::string& frameName);
    // The frame shown (never null once initialised).
    SpriteFrame* getSpriteFrame() const { return m_frame; }
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    // Where the frame's trimmed region sits inside the content box (content space, y up).
    Rect getDrawRect() const;
    void draw(DrawContext& context) override;
    std::string describe() const override;

private:
    SpriteFrame* m_frame = nullptr;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

} // namespace engine
