/*
 * Keeps one retained animation per name in a lazily created singleton. Replacing, removing or
 * clearing an entry releases the cache's reference.
 */
#include "engine/AnimationCache.h"

#include "engine/Animation.h"

namespace engine {
namespace {
AnimationCache* s_instance = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!s_instance) s_instance = new AnimationCache();
    return s_instance;
}

void AnimationCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

AnimationCache::~AnimationCache() {
    removeAll();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    // Retained before the old entry is released, so adding the same animation again under its name
    // cannot destroy it in between.
    animation->retain();
    auto [it, inserted] = m_animations.emplace(name, animation);
    if (!inserted) {
        it->second->release();
        it->second = animation;
    }
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = m_animations.find(name);
    // The caller gets no reference of its own and must retain the animation to keep it beyond its
    // removal from the cache.
    return it == m_animations.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimation(const std::string& name) {
    auto it = m_animations.find(name);
    if (it == m_animations.end()) return;
    it->second->release();
    m_animations.erase(it);
}

void AnimationCache::removeAll() {
    // The map is emptied before the releases, so a destructor they trigger finds no stale entries.
    auto old = std::move(m_animations);
    m_animations.clear();
    for (auto& [name, a] : old)
        a->release();
}

} // namespace engine
