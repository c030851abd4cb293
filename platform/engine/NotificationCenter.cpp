/*
 * Keeps one list of observers and calls those whose name matches a post, in the order they were
 * added. Removal only marks an entry; marked entries are erased when no post is running, so
 * indices stay valid while callbacks add, remove or post again.
 */
#include "engine/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter center;
    return &center;
}

// A second callback for the same target and name is dropped and the first stays. The target is
// only compared, not retained.
void NotificationCenter::addObserver(Ref* target, const std::string& name,
                                     std::function<void(Ref*)> callback) {
    for (auto& o : m_observers)
        if (!o.removed && o.target == target && o.name == name) return; // one per target and name
    m_observers.push_back({target, name, std::move(callback)});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto& o : m_observers)
        if (o.target == target && o.name == name) o.removed = true;
    if (m_posting == 0) std::erase_if(m_observers, [](const Observer& o) { return o.removed; });
}

void NotificationCenter::removeAllObservers(Ref* target) {
    for (auto& o : m_observers)
        if (o.target == target) o.removed = true;
    if (m_posting == 0) std::erase_if(m_observers, [](const Observer& o) { return o.removed; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++m_posting;
    // Observers appended by a callback lie past this count and wait for a later post, while
    // removed ones are skipped at once.
    const std::size_t n = m_observers.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (m_observers[i].removed || m_observers[i].name != name) continue;
        auto callback = m_observers[i].callback; // the vector may grow while it runs
        callback(object);
    }
    --m_posting;
    // Posts can nest, so only the outermost one erases.
    if (m_posting == 0) std::erase_if(m_observers, [](const Observer& o) { return o.removed; });
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(m_observers.begin(), m_observers.end(),
                      [&](const Observer& o) { return !o.removed && o.name == name; }));
}

} // namespace engine
