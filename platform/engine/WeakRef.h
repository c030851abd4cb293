#pragma once
// A handle on a Ref that does not keep it alive: get() (and the conversion to T*) answers null once the
// object is gone. Main thread only, like the objects it watches. Using it through -> after its object went
// is a caller's fault and is caught by QUORLIND_ASSERT.
#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "process/Assert.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

template <typename T> class WeakRef {
public:
    WeakRef() noexcept = default;
    WeakRef(std::nullptr_t) noexcept {}
    WeakRef(T* object) { watch(object); }
    WeakRef(const RefPtr<T>& object) { watch(object.get()); }
    WeakRef(const WeakRef& other) : m_object(other.m_object), m_anchor(other.m_anchor) {
        if (m_anchor) ++m_anchor->handles;
    }
    WeakRef(WeakRef&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_anchor(std::exchange(other.m_anchor, nullptr)) {
    }
    ~WeakRef() { drop(); }

    WeakRef& operator=(const WeakRef& other) {
        if (this != &other) {
            if (other.m_anchor) ++other.m_anchor->handles;
            drop();
            m_object = other.m_object;
            m_anchor = other.m_anchor;
        }
        return *this;
    }
    WeakRef& operator=(WeakRef&& other) noexcept {
        if (this != &other) {
            drop();
            m_object = std::exchange(other.m_object, nullptr);
            m_anchor = std::exchange(other.m_anchor, nullptr);
        }
        return *this;
    }
    WeakRef& operator=(T* object) {
        if (object != get()) {
            drop();
            watch(object);
        }
        return *this;
    }
    WeakRef& operator=(const RefPtr<T>& object) { return *this = object.get(); }
    WeakRef& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset() { drop(); }

    // The object, or null once it is gone (or when nothing was watched).
    T* get() const noexcept { return m_anchor && m_anchor->alive ? m_object : nullptr; }
    // A reference that keeps the object alive, or null once it is gone.
    RefPtr<T> lock() const { return RefPtr<T>(get()); }
    // True while the handle watched an object that has gone since.
    bool expired() const noexcept { return m_anchor && !m_anchor->alive; }

    T* operator->() const {
        T* object = get();
        QUORLIND_ASSERT(object != nullptr, "weak handle used after its object went");
        return object;
    }
    T& operator*() const { return *operator->(); }
    // The object or null, as get(): a handle reads like the pointer it replaces (if (h), h == p, f(h)).
    operator T*() const noexcept { return get(); }

private:
    void watch(T* object) {
        if (!object) return;
        detail::WeakAnchor* anchor = static_cast<Ref*>(object)->weakAnchor();
        ++anchor->handles;
        m_object = object;
        m_anchor = anchor;
    }
    void drop() {
        if (m_anchor) detail::dropWeakAnchor(m_anchor);
        m_object = nullptr;
        m_anchor = nullptr;
    }

    T* m_object = nullptr;
    detail::WeakAnchor* m_anchor = nullptr;
};

} // namespace engine
