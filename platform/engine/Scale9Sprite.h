#pragma once
// A nine-slice sprite: the image is cut by its cap insets (the centre rectangle, in image pixels from the
// top-left) into corners that keep their size, edges that stretch one way and a centre that stretches both,
// laid out over the content size. Cap insets of zero size take the middle third of each side.
#include <array>
#include <string>

#include "engine/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Scale9Sprite : public Node {
public:
    struct Slice {
        Rect source; // texture pixels, origin top-left
        Rect dest;   // content space, y up
    };

    static Scale9Sprite* create();
    // Null when the image is unknown.
    static Scale9Sprite* create(const std::string& imageName);
    static Scale9Sprite* create(const std::string& imageName, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& imageName);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                   const Rect& capInsets = Rect());

    Scale9Sprite() = default;
    ~Scale9Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& imageName, const Rect& rect = Rect(),
                      const Rect& capInsets = Rect());
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());

    bool setTexture(const std::string& imageName);
    void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    SpriteFrame* getSpriteFrame() const { return m_frame; }
    Texture2D* getTexture() const;
    void setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }
    const Rect& getCapInsets() const { return m_capInsets; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The image region's size.
    Size getOriginalSize() const;
    // Off: the image stretches whole over the content size.
    void setScale9Enabled(bool enabled) { m_scale9Enabled = enabled; }
    bool isScale9Enabled() const { return m_scale9Enabled; }

    // The nine parts in row order from the top-left; parts squeezed to nothing have zero size.
    std::array<Slice, 9> getSlices() const;
    void draw(DrawContext& context) override;
    std::string describe() const override;

private:
    SpriteFrame* m_frame = nullptr;
    Rect m_capInsets;
    bool m_scale9Enabled = true;
};

} // namespace engine
