#pragma once
// Intrusive reference counting. A new object holds one reference for its maker; autorelease() hands that
// reference to the pool, which gives it back at the end of the frame. RefPtr (engine/RefPtr.h) holds a
// reference for its owner; WeakRef (engine/WeakRef.h) watches an object without keeping it alive.

namespace engine {

namespace detail {
// Shared by an object and the weak handles watching it; outlives whichever of them goes last.
struct WeakAnchor {
    unsigned int handles = 0;
    bool alive = true;
};
// A handle lets go of its anchor; the last one out frees an anchor whose object is gone.
void dropWeakAnchor(WeakAnchor* anchor);
} // namespace detail

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++m_referenceCount; }
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

    // For WeakRef: the anchor its handles share (made on first use; already dead while the object is
    // being destroyed).
    detail::WeakAnchor* weakAnchor();

private:
    void expireWeakHandles();

    unsigned int m_referenceCount = 1;
    detail::WeakAnchor* m_weakAnchor = nullptr;
};

// Holds a reference for a scope: callers keep an object alive while its own callback may release it.
class RefGuard {
public:
    explicit RefGuard(Ref* ref) : m_ref(ref) {
        if (m_ref) m_ref->retain();
    }
    ~RefGuard() {
        if (m_ref) m_ref->release();
    }
    RefGuard(const RefGuard&) = delete;
    RefGuard& operator=(const RefGuard&) = delete;

private:
    Ref* m_ref;
};

// Two-phase creation: allocate, run init(args...), auto-release on success, delete and answer null on
// failure.
template <typename T, typename... Args> T* createObject(Args&&... args) {
    T* obj = new T();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

// The same for a class whose initialiser has its own name or whose constructor takes arguments: the object
// is made with T(ctorArgs...), then `init(object)` decides, as init(args...) does above.
//   engine::createObjectWith<RecoverHPView>([&](RecoverHPView& v) { return v.initWithPrice(price, ad); });
template <typename T, typename Init, typename... CtorArgs>
T* createObjectWith(Init&& init, CtorArgs&&... ctorArgs) {
    T* obj = new T(static_cast<CtorArgs&&>(ctorArgs)...);
    if (init(*obj)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

} // namespace engine
