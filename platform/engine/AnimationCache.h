#pragma once
// Named animations the game builds once and runs many times.
#include <map>
#include <string>

namespace engine {

class Animation;

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    // Retains it; a name already used is replaced.
    void addAnimation(Animation* animation, const std::string& name);
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAll();

private:
    AnimationCache() = default;
    ~AnimationCache();
    std::map<std::string, Animation*, std::less<>> m_animations;
};

} // namespace engine
