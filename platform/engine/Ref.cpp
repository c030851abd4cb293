#include "engine/Ref.h"

#include "engine/AutoreleasePool.h"
#include "process/Assert.h"

namespace engine {

void detail::dropWeakAnchor(WeakAnchor* anchor) {
    if (--anchor->handles == 0 && !anchor->alive) delete anchor;
}

Ref::~Ref() {
    expireWeakHandles();
}

void Ref::release() {
    QUORLIND_ASSERT(m_referenceCount > 0, "release of an object that holds no reference");
    if (m_referenceCount == 0) return; // already being destroyed: a stray release must not double-delete
    if (--m_referenceCount == 0) {
        // Handles answer null before any destructor runs, so nothing reaches a half-destroyed object.
        expireWeakHandles();
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

detail::WeakAnchor* Ref::weakAnchor() {
    if (!m_weakAnchor) {
        m_weakAnchor = new detail::WeakAnchor();
        m_weakAnchor->alive = m_referenceCount > 0;
    }
    return m_weakAnchor;
}

void Ref::expireWeakHandles() {
    if (!m_weakAnchor) return;
    m_weakAnchor->alive = false;
    if (m_weakAnchor->handles == 0) delete m_weakAnchor;
    m_weakAnchor = nullptr;
}

} // namespace engine
