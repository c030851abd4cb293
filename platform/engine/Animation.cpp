/*
 * Builds and copies lists of sprite frames together with their timing and loop settings. Frames
 * come from a ready list, one at a time, or from a whole image loaded through the texture cache.
 */
#include "engine/Animation.h"

#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

Animation* Animation::create() {
    return createObject<Animation>();
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    auto* a = new Animation();
    if (a->initWithSpriteFrames(frames, delayPerUnit, loops))
        return static_cast<Animation*>(a->autorelease());
    delete a;
    return nullptr;
}

bool Animation::initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                     unsigned int loops) {
    m_frames = frames;
    m_delayPerUnit = delayPerUnit;
    m_loops = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Null frames are dropped here, so a failed frame lookup adds nothing to the list or the
    // duration.
    if (frame) m_frames.pushBack(frame);
}

bool Animation::addSpriteFrameWithFile(const std::string& imageName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageName);
    if (!texture) return false;
    const Size s = texture->getContentSize();
    // The rectangle starts at 0, 0 and spans the texture's full content size.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, s.width, s.height));
    if (!frame) return false;
    addSpriteFrame(frame);
    return true;
}

Animation* Animation::clone() const {
    Animation* a = createWithSpriteFrames(m_frames, m_delayPerUnit, m_loops);
    // The factory has no parameter for this flag, so it is copied separately.
    if (a) a->m_restoreOriginalFrame = m_restoreOriginalFrame;
    return a;
}

} // namespace engine
