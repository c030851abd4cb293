/*
 * Shows one sprite frame, and turns every other source into one: file names go through the texture
 * cache, frame names through the frame cache, and textures or rects are wrapped in a new
 * SpriteFrame. All of these end in setSpriteFrame, which owns the reference to the frame and sets
 * the content size. draw then combines the frame's region with the box computed by getDrawRect. A
 * sprite from the plain create has no frame yet, so the readers handle null.
 */
#include "engine/Sprite.h"

#include "engine/DrawContext.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {
// Gives getTextureRect something that outlives the call to refer to when there is no frame.
const Rect kNoRect;
}

Sprite* Sprite::create() {
    return createObject<Sprite>();
}

// Shared by the factories: a failed init deletes the object and answers null, a successful one
// hands it to the autorelease pool. Callers spell out the parameter types, which picks the right
// init overload and keeps strings and rects passed by reference.
template <class... Args> static Sprite* makeSprite(bool (Sprite::*initFn)(Args...), Args... args) {
    auto* s = new Sprite();
    if ((s->*initFn)(args...)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::create(const std::string& imageName) {
    return makeSprite<const std::string&>(&Sprite::initWithFile, imageName);
}
Sprite* Sprite::create(const std::string& imageName, const Rect& rect) {
    return makeSprite<const std::string&, const Rect&>(&Sprite::initWithFile, imageName, rect);
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite<Texture2D*>(&Sprite::initWithTexture, texture);
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite<Texture2D*, const Rect&, bool>(&Sprite::initWithTexture, texture, rect, rotated);
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite<SpriteFrame*>(&Sprite::initWithSpriteFrame, frame);
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    // An unknown name needs no check here: the null frame makes initWithSpriteFrame fail, so the
    // result is null.
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

Sprite::~Sprite() {
    if (m_frame) m_frame->release();
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& imageName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageName);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& imageName, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageName);
    return texture && initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    const Size s = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, s.width, s.height), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    // init runs before the frame is set, so the middle anchor is in place when the content size
    // changes.
    if (!texture || !init()) return false;
    // Zero offset and an original size equal to the rect's describe an untrimmed image, so the
    // content size becomes the rect's size.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, Vec2::ZERO, rect.size);
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

// True means the name was found, even if that texture was already showing and nothing changed.
bool Sprite::setTexture(const std::string& imageName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageName);
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture || (m_frame && m_frame->getTexture() == texture)) return;
    const Size s = texture->getContentSize();
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, s.width, s.height));
    if (frame) setSpriteFrame(frame);
}

Texture2D* Sprite::getTexture() const {
    return m_frame ? m_frame->getTexture() : nullptr;
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// Keeps the current texture and does nothing on a sprite without a frame, as there is no texture
// to cut from. untrimmedSize becomes the content size.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    if (!m_frame) return;
    // The frame may be shared with a cache or another sprite: change a private copy.
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(m_frame->getTexture(), rect, rotated, Vec2::ZERO, untrimmedSize);
    if (frame) setSpriteFrame(frame);
}

const Rect& Sprite::getTextureRect() const {
    return m_frame ? m_frame->getRect() : kNoRect;
}
bool Sprite::isTextureRectRotated() const {
    return m_frame && m_frame->isRotated();
}

// Setting the frame already shown returns early and so keeps a content size changed by hand; a
// different frame resets the size to its own original size.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame || frame == m_frame) return;
    // The new frame is retained before the old one is released, in case the old frame holds the
    // last reference to something the new one needs.
    frame->retain();
    if (m_frame) m_frame->release();
    m_frame = frame;
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

// A different frame object also counts as displayed if it has the same texture and rect; rotation,
// offset and original size are not compared.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame || !m_frame) return false;
    return frame == m_frame ||
           (frame->getTexture() == m_frame->getTexture() && frame->getRect() == m_frame->getRect());
}

Rect Sprite::getDrawRect() const {
    if (!m_frame) return Rect();
    const Size& box = getContentSize();
    const Rect& r = m_frame->getRect();
    const Vec2& o = m_frame->getOffset();
    const Size& orig = m_frame->getOriginalSize();
    // Scale when the content size was changed from the frame's original size.
    const float sx = orig.width > 0 ? box.width / orig.width : 1.f;
    const float sy = orig.height > 0 ? box.height / orig.height : 1.f;
    // The offset is measured from the centred position, and a flip negates it. For an original
    // width of 100, a region 60 wide and an offset of 10, x is 20 + 10 = 30, or 20 - 10 = 10 when
    // flipped. If the content width was set to 200, sx is 2, giving x = 60 and a width of 120
    // unflipped.
    const float x = (orig.width - r.size.width) * 0.5f + (m_flippedX ? -o.x : o.x);
    const float y = (orig.height - r.size.height) * 0.5f + (m_flippedY ? -o.y : o.y);
    return Rect(x * sx, y * sy, r.size.width * sx, r.size.height * sy);
}

void Sprite::draw(DrawContext& context) {
    if (!m_frame) return;
    const Texture2D* texture = m_frame->getTexture();
    // The rect is passed unmirrored along with the flip flags: getDrawRect has moved the box for a
    // flip, while mirroring the image inside it is left to the context.
    context.drawTextureRegion(texture, m_frame->getRect(), getDrawRect(),
                              texture ? texture->getName() : m_frame->getName(), m_frame->isRotated(),
                              m_flippedX, m_flippedY);
}

std::string Sprite::describe() const {
    return "Sprite(" + (m_frame ? m_frame->getName() : std::string()) + ")";
}

} // namespace engine
