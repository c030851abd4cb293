#pragma once
// Named notifications between parts of the game that do not know each other. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
public:
    static NotificationCenter* getInstance();

    // `target` identifies the observer for removal; `callback` receives the posted object (may be null).
    void addObserver(Ref* target, const std::string& name, std::function<void(Ref*)> callback);
    void removeObserver(Ref* target, const std::string& name);
    void removeAllObservers(Ref* target);
    // Observers added or removed by a callback take effect for the next post.
    void postNotification(const std::string& name, Ref* object = nullptr);
    std::size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        Ref* target;
        std::string name;
        std::function<void(Ref*)> callback;
        bool removed = false;
    };
    std::vector<Observer> m_observers;
    int m_posting = 0;
};

} // namespace engine
