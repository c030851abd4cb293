/*
 * Builds particle systems on the heap: each create form picks one initialiser and hands it to a
 * shared helper, which returns the finished object or null.
 */
#include "engine/ParticleSystemQuad.h"

namespace engine {

template <class F> static ParticleSystemQuad* makeQuad(F&& initFn) {
    auto* p = new ParticleSystemQuad();
    // The system goes back autoreleased, so a caller that keeps it must retain it or give it a
    // parent.
    if (initFn(p)) return static_cast<ParticleSystemQuad*>(p->autorelease());
    delete p;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::create() {
    return makeQuad([](ParticleSystemQuad* p) { return p->init(); });
}
ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plist) {
    return makeQuad([&](ParticleSystemQuad* p) { return p->initWithFile(plist); });
}
ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dict) {
    return makeQuad([&](ParticleSystemQuad* p) { return p->initWithDictionary(dict); });
}
ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int count) {
    return makeQuad([&](ParticleSystemQuad* p) { return p->initWithTotalParticles(count); });
}

} // namespace engine
