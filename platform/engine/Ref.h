#pragma once
// Intrusive reference counting. A new object holds one reference for its maker; autorelease() hands that
// reference to the pool, which gives it back at the end of the frame.

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++m_referenceCount; }
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

private:
    unsigned int m_referenceCount = 1;
};

// Two-phase creation: allocate, run init(args...), auto-release on success, delete and answer null on failure.
template <typename T, typename... Args> T* createObject(Args&&... args) {
    T* obj = new T();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

} // namespace engine
