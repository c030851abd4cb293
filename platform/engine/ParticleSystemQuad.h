#pragma once
// The particle system the game creates from files.
#include "engine/ParticleSystem.h"

namespace engine {

class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create();
    // Null when the file is missing or holds no dictionary.
    static ParticleSystemQuad* create(const std::string& plist);
    static ParticleSystemQuad* create(const ValueMap& dict);
    static ParticleSystemQuad* createWithTotalParticles(int count);
    std::string describe() const override { return "ParticleSystemQuad"; }
};

} // namespace engine
