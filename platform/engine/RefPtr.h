#pragma once
// An owning pointer over a Ref: holds one reference while it points at an object.
//
// The rule: taking a raw pointer retains it (RefPtr<T> p = T::create(); the pool later gives back the
// auto-released reference, so p ends up as the one owner). adopt() takes over the maker's own reference
// instead, for objects made with new and never auto-released. A RefPtr converts to T* for calls that only
// borrow the object; such a raw pointer is valid only while some owner still holds it.
#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

template <typename T> class RefPtr {
public:
    RefPtr() noexcept = default;
    RefPtr(std::nullptr_t) noexcept {}
    RefPtr(T* object) : m_object(object) {
        if (m_object) m_object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(RefPtr<U>&& other) noexcept : m_object(other.detach()) {}
    ~RefPtr() {
        if (m_object) m_object->release();
    }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.m_object);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(m_object, std::exchange(other.m_object, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // Takes over the caller's reference (no retain).
    [[nodiscard]] static RefPtr adopt(T* object) {
        RefPtr ptr;
        ptr.m_object = object;
        return ptr;
    }

    // Retains the new object before giving back the old one, so resetting to the same object is safe.
    void reset(T* object = nullptr) {
        if (object) object->retain();
        T* old = std::exchange(m_object, object);
        if (old) old->release();
    }
    // Hands the held reference to the caller.
    [[nodiscard]] T* detach() noexcept { return std::exchange(m_object, nullptr); }

    T* get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    operator T*() const noexcept { return m_object; }

private:
    T* m_object = nullptr;
};

// For objects made with new: RefPtr<T> p = makeRef<T>(args...).
template <typename T, typename... Args> RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

} // namespace engine
