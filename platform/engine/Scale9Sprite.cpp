/*
 * Draws one sprite frame over the node's content size, either as nine slices or stretched whole.
 * The factories and initialisers all end in setSpriteFrame, which holds the one retained frame,
 * the cap insets and the starting content size. The slices are not stored: each draw works them
 * out again from the frame, the insets and the current content size, so a change to any of these
 * shows at the next draw.
 */
#include "engine/Scale9Sprite.h"

#include <algorithm>

#include "engine/DrawContext.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

// Runs the given initialiser on a new sprite. On success the sprite goes back autoreleased, so a
// caller that keeps it must retain it; on failure it is deleted here and the caller gets null.
template <class F> static Scale9Sprite* makeScale9(F&& initFn) {
    auto* s = new Scale9Sprite();
    if (initFn(s)) return static_cast<Scale9Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Scale9Sprite* Scale9Sprite::create() {
    return createObject<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(const std::string& imageName) {
    return makeScale9([&](Scale9Sprite* s) { return s->initWithFile(imageName); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& imageName, const Rect& rect, const Rect& capInsets) {
    return makeScale9([&](Scale9Sprite* s) { return s->initWithFile(imageName, rect, capInsets); });
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& imageName) {
    return create(imageName, Rect(), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return makeScale9([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

// A null frame from the name lookup is not checked here: initWithSpriteFrame refuses it, so the
// result is null.
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName), capInsets);
}

Scale9Sprite::~Scale9Sprite() {
    if (m_frame) m_frame->release();
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& imageName, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageName);
    if (!texture) return false;
    Rect region = rect;
    // A rect with either side zero or negative means the whole texture, which is how the default
    // Rect() and the create overload without a rect work.
    if (region.size.width <= 0 || region.size.height <= 0) {
        const Size s = texture->getContentSize();
        region = Rect(0, 0, s.width, s.height);
    }
    return initWithSpriteFrame(SpriteFrame::createWithTexture(texture, region), capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame, capInsets);
    return true;
}

bool Scale9Sprite::setTexture(const std::string& imageName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageName);
    if (!texture) return false;
    const Size s = texture->getContentSize();
    setSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, s.width, s.height)), m_capInsets);
    return true;
}

// Swaps the frame and resets the content size to the new frame's size, so a preferred size must be
// set after this call, not before. A null frame changes nothing.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return;
    // Retained before the old one is released, so that setting the frame already held cannot free
    // it in between.
    frame->retain();
    if (m_frame) m_frame->release();
    m_frame = frame;
    m_capInsets = capInsets;
    setContentSize(frame->getRect().size);
}

Texture2D* Scale9Sprite::getTexture() const {
    return m_frame ? m_frame->getTexture() : nullptr;
}

Size Scale9Sprite::getOriginalSize() const {
    return m_frame ? m_frame->getRect().size : Size();
}

std::array<Scale9Sprite::Slice, 9> Scale9Sprite::getSlices() const {
    std::array<Slice, 9> out{};
    if (!m_frame) return out;
    const Rect& r = m_frame->getRect();
    const float W = r.size.width, H = r.size.height;
    Rect c = m_capInsets;
    if (c.size.width <= 0 || c.size.height <= 0) c = Rect(W / 3.f, H / 3.f, W / 3.f, H / 3.f);
    // The clamps keep the cuts in order inside the image, whatever the insets. In an image 30
    // wide, insets at x = 25 with width 10 give left = 25 and right = 0 (from -5), so the centre
    // column is the last 5 pixels.
    float left = std::clamp(c.origin.x, 0.f, W), top = std::clamp(c.origin.y, 0.f, H);
    float right = std::clamp(W - c.origin.x - c.size.width, 0.f, W - left);
    float bottom = std::clamp(H - c.origin.y - c.size.height, 0.f, H - top);
    const Size& box = getContentSize();
    // Caps wider than the box shrink in proportion; the centre then has no width.
    float l = left, rr = right, t = top, b = bottom;
    if (l + rr > box.width && l + rr > 0) {
        // Caps of 10 and 10 in a box 10 wide give k = 0.5, so each is drawn 5 wide. Only the drawn
        // sizes shrink; the source cuts below still use the full caps.
        const float k = box.width / (l + rr);
        l *= k, rr *= k;
    }
    if (t + b > box.height && t + b > 0) {
        const float k = box.height / (t + b);
        t *= k, b *= k;
    }
    const float sx[4] = {0, left, W - right, W};
    const float sy[4] = {0, top, H - bottom, H}; // image rows, top down
    const float dx[4] = {0, l, box.width - rr, box.width};
    // Source rows count down while content space counts up, so a row's lower edge is dy[row + 1].
    // With a box 50 high and caps of 10, the top row lies at y = 40 and the bottom row at y = 0.
    const float dy[4] = {box.height, box.height - t, b, 0}; // content space, y up, top first
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Slice& s = out[static_cast<std::size_t>(row * 3 + col)];
            s.source = Rect(r.origin.x + sx[col], r.origin.y + sy[row], sx[col + 1] - sx[col],
                            sy[row + 1] - sy[row]);
            s.dest = Rect(dx[col], dy[row + 1], std::max(0.f, dx[col + 1] - dx[col]),
                          std::max(0.f, dy[row] - dy[row + 1]));
        }
    }
    return out;
}

void Scale9Sprite::draw(DrawContext& context) {
    if (!m_frame) return;
    const Texture2D* texture = m_frame->getTexture();
    const std::string& name = texture ? texture->getName() : m_frame->getName();
    const Size& box = getContentSize();
    // Placeholders and rotated sheet regions are stretched whole: nine grey boxes would say nothing more.
    if (!m_scale9Enabled || !texture || !texture->hasPixels() || m_frame->isRotated()) {
        context.drawTextureRegion(texture, m_frame->getRect(), Rect(0, 0, box.width, box.height), name,
                                  m_frame->isRotated(), false, false);
        return;
    }
    for (const Slice& s : getSlices()) {
        // Parts vanish when the box squeezes them, or when the insets touch a side of the image:
        // insets starting at x = 0 leave no left column to sample.
        if (s.dest.size.width <= 0 || s.dest.size.height <= 0 || s.source.size.width <= 0 ||
            s.source.size.height <= 0)
            continue;
        context.drawTexture(texture, s.source, s.dest, name);
    }
}

std::string Scale9Sprite::describe() const {
    return "Scale9Sprite(" + (m_frame ? m_frame->getName() : std::string()) + ")";
}

} // namespace engine
