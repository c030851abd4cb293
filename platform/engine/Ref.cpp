#include "engine/Ref.h"

#include "engine/AutoreleasePool.h"

namespace engine {

void Ref::release() {
    if (m_referenceCount == 0) return; // already being destroyed: a stray release must not double-delete
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

} // namespace engine
