#pragma once
// A fighter's or a battle item's stay in play. The battle takes a fighter out of play when it lets its body
// go or changes floor, and an item when it removes it; the object may live on for a while after (a body on
// the floor, an item fading out), but whoever pointed at it in play (a target, a held item, the aim, the
// camera's focus) lets go at that moment. An InPlayRef watches the stay it was taken in and answers null once
// that stay ended or the object went, so nobody keeps a list of pointers to clear. A handle taken after the
// object left play watches its next stay. Main thread only, like the objects.
#include <cstddef>
#include <type_traits>

#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/WeakRef.h"

class InPlay {
public:
    InPlay() = default;
    InPlay(const InPlay&) = delete;
    InPlay& operator=(const InPlay&) = delete;

    // Ends the current stay: every handle taken during it answers null from now on.
    void leavePlay() { m_stay = nullptr; }
    // The current stay, begun when a handle first watches it.
    engine::Ref* currentStay() {
        if (!m_stay) m_stay = engine::makeRef<engine::Ref>();
        return m_stay.get();
    }

protected:
    ~InPlay() = default;

private:
    engine::RefPtr<engine::Ref> m_stay;
};

// Reads like the pointer it replaces (if (h), h == p, f(h), h->x). T is InPlay itself or a node that may be
// one (the camera follows fighters, items and other nodes alike: a node that is not in play is watched only
// until it goes).
template <typename T> class InPlayRef {
public:
    InPlayRef() noexcept = default;
    InPlayRef(std::nullptr_t) noexcept {}
    InPlayRef(T* object) { watch(object); }
    InPlayRef& operator=(T* object) {
        watch(object);
        return *this;
    }
    InPlayRef& operator=(std::nullptr_t) {
        m_object = nullptr;
        m_stay = nullptr;
        return *this;
    }

    // The object, or null once it left the stay it was watched in or went.
    T* get() const noexcept { return m_stay.expired() ? nullptr : m_object.get(); }
    T* operator->() const {
        T* object = get();
        QUORLIND_ASSERT(object != nullptr, "in-play handle used after its object left play");
        return object;
    }
    T& operator*() const { return *operator->(); }
    operator T*() const noexcept { return get(); }

private:
    void watch(T* object) {
        InPlay* stay = nullptr;
        if constexpr (std::is_base_of_v<InPlay, T>)
            stay = object;
        else
            stay = dynamic_cast<InPlay*>(object);
        m_stay = stay ? stay->currentStay() : nullptr;
        m_object = object;
    }

    engine::WeakRef<T> m_object;
    engine::WeakRef<engine::Ref> m_stay;
};
