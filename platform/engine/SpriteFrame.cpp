/*
 * Builds sprite frames that share a reference-counted texture. The factories funnel into the
 * five-argument createWithTexture, which runs init and hands back an auto-released frame, or null
 * without a texture.
 */
#include "engine/SpriteFrame.h"

#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& imageName, const Rect& rect) {
    return create(imageName, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& imageName, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageName);
    if (!texture) return nullptr;
    SpriteFrame* frame = createWithTexture(texture, rect, rotated, offset, originalSize);
    if (frame) frame->m_name = imageName;
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    if (frame->init(texture, rect, rotated, offset, originalSize))
        return static_cast<SpriteFrame*>(frame->autorelease());
    delete frame;
    return nullptr;
}

SpriteFrame::~SpriteFrame() {
    if (m_texture) m_texture->release();
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture) return false;
    setTexture(texture);
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    // One non-positive side is enough to fall back: an original size of 0x0 with a 30x40 rect
    // becomes 30x40.
    m_originalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    // This default is taken only while no name is set; create and clone overwrite it once init has
    // run.
    if (m_name.empty()) m_name = texture->getName();
    return true;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    // The new texture is retained before the old one is released, and the member changes last, so
    // m_texture is never left pointing at a texture this frame no longer holds.
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = createWithTexture(m_texture, m_rect, m_rotated, m_offset, m_originalSize);
    // init has just named the copy after its texture, so the name of this frame must be put back.
    if (copy) copy->m_name = m_name;
    return copy;
}

} // namespace engine
