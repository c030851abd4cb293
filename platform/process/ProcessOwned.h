#pragma once
// The owner of one process-wide object (a singleton): made on first use, dropped by reset() (from the
// process resets, so a test starts from a fresh one) and never destroyed at exit. Static objects are torn
// down in an order no one chooses; an object that may reach the engine's own singletons in its destructor
// must not run it after they are gone, so at exit it is left to the process, still reachable. Declare it as
// a static: `static engine::ProcessOwned<Manager> s_manager;`. Main thread only, like the object it holds.
#include <memory>
#include <utility>

namespace engine {

template <typename T> class ProcessOwned {
public:
    constexpr ProcessOwned() noexcept : m_slot() {}
    // Leaves the object to the process on purpose (see above).
    ~ProcessOwned() {}
    ProcessOwned(const ProcessOwned&) = delete;
    ProcessOwned& operator=(const ProcessOwned&) = delete;

    T* get() const noexcept { return m_slot.get(); }
    explicit operator bool() const noexcept { return m_slot != nullptr; }
    // Takes `object` in place of the one held, which goes after the new one is in place.
    void reset(std::unique_ptr<T> object = nullptr) { m_slot = std::move(object); }
    // Hands the object to the caller and leaves the slot empty.
    [[nodiscard]] std::unique_ptr<T> take() noexcept { return std::move(m_slot); }

private:
    // A union member is not destroyed with its class: the destructor above stays empty.
    union {
        std::unique_ptr<T> m_slot;
    };
};

} // namespace engine
