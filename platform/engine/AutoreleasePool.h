#pragma once
#include <vector>

namespace engine {
class Ref;

// Objects handed over by autorelease(); the director drains the pool at the end of every frame.
// Main thread only.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object) { m_objects.push_back(object); }
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
    std::vector<Ref*> m_draining;
};

} // namespace engine
