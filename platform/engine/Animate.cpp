/*
 * Maps an action's progress to a frame index and sets that frame on a sprite. Starting retains the
 * sprite's current frame, updates change the sprite only when the index changes, and the end or an
 * early stop can put the retained frame back. The animation is retained for the action's whole
 * life.
 */
#include "engine/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/Animation.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    if (a->initWithAnimation(animation)) return static_cast<Animate*>(a->autorelease());
    delete a;
    return nullptr;
}

Animate::~Animate() {
    if (m_originalFrame) m_originalFrame->release();
    if (m_animation) m_animation->release();
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    animation->retain();
    m_animation = animation;
    // Zero loops count as one. Four frames at 0.1 s with 2 loops last 0.8 s; this duration is not
    // recomputed if the animation changes later.
    const unsigned loops = std::max(1u, animation->getLoops());
    return initWithDuration(animation->getDuration() * static_cast<float>(loops));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A repeated start first drops the frame retained by the previous one.
    if (m_originalFrame) {
        m_originalFrame->release();
        m_originalFrame = nullptr;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        m_originalFrame = sprite->getSpriteFrame();
        if (m_originalFrame) m_originalFrame->retain();
    }
    // No index equals -1, so the first update sets a frame even when it is frame 0.
    m_currentFrame = -1;
    m_restored = false;
}

void Animate::stop() {
    // Covers a stop before the end. After a normal finish m_restored is already true, so a frame
    // set on the sprite since then is not overwritten.
    if (m_animation->getRestoreOriginalFrame() && !m_restored && m_originalFrame) {
        if (auto* sprite = dynamic_cast<Sprite*>(m_target)) sprite->setSpriteFrame(m_originalFrame);
        m_restored = true;
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    const auto& frames = m_animation->getFrames();
    if (!sprite || frames.empty()) return;
    const int count = static_cast<int>(frames.size());
    if (t >= 1.f && m_animation->getRestoreOriginalFrame()) {
        if (m_originalFrame) sprite->setSpriteFrame(m_originalFrame);
        m_restored = true;
        return;
    }
    const unsigned loops = std::max(1u, m_animation->getLoops());
    const int total = count * static_cast<int>(loops);
    // Frame boundaries come from elapsed time in whole delays; the tiny epsilon keeps a frame that starts
    // exactly on this tick from being shown a tick late after summed float frame times.
    int index = static_cast<int>(std::floor(static_cast<double>(t) * total + 1e-4));
    // With 4 frames and 2 loops, t = 0.5 gives index 4, which is frame 0 of the second pass. At t
    // = 1 the index would be 8 and is held at 7, the last frame.
    index = std::clamp(index, 0, total - 1);
    const int inPass = index % count;
    if (inPass != m_currentFrame) {
        m_currentFrame = inPass;
        sprite->setSpriteFrame(frames[static_cast<std::size_t>(inPass)]);
    }
}

Animate* Animate::clone() const {
    return create(m_animation);
}

} // namespace engine
