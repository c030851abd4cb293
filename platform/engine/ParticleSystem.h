#pragma once
// A gravity-mode particle emitter read from a property-list dictionary. Keys: maxParticles, duration (-1 =
// forever), emissionRate (else maxParticles / particleLifespan), particleLifespan(+Variance),
// speed(+Variance), angle(+Variance) in degrees counter-clockwise from +x, gravityx / gravityy,
// startColor{Red,Green,Blue,Alpha}
// (+Variance…), finishColor…, startParticleSize(+Variance), finishParticleSize (-1 = same as start),
// sourcePositionx / sourcePositiony, sourcePositionVariancex / sourcePositionVariancey, positionType
// (0 free, 1 relative, 2 grouped). Rolls come from engine::Random.
//
// Particles live in the emitter's content space, measured from its origin; in FREE mode a particle stays
// where the emitter was when it was born (moving the emitter leaves it behind). When the duration is over and
// the last particle has died the system is finished; with autoRemoveOnFinish it then removes itself.
#include <string>
#include <vector>

#include "engine/Color4F.h"
#include "engine/Node.h"
#include "engine/Value.h"

namespace engine {

class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1.f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.f;

    struct Particle {
        Vec2 position;      // from the emitter origin at birth
        Vec2 startPosition; // emitter position (parent space) at birth
        Vec2 velocity;
        Color4F color;
        Color4F deltaColor; // per second
        float size = 0.f;
        float deltaSize = 0.f; // per second
        float timeToLive = 0.f;
    };

    ParticleSystem() = default;
    ~ParticleSystem() override = default;
    bool init() override { return initWithTotalParticles(0); }
    bool initWithTotalParticles(int count);
    // Null-equivalent (false) when the file is missing or empty.
    bool initWithFile(const std::string& plist);
    bool initWithDictionary(const ValueMap& dict);

    void resetSystem();
    void stopSystem();
    bool isActive() const { return m_active; }
    // Duration over and no particle alive.
    bool isFinished() const { return !m_active && m_particles.empty(); }
    int getParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& getParticles() const { return m_particles; }
    const std::string& getFileName() const { return m_file; }

    void setTotalParticles(int count);
    int getTotalParticles() const { return m_totalParticles; }
    void setDuration(float seconds) { m_duration = seconds; }
    float getDuration() const { return m_duration; }
    void setEmissionRate(float perSecond) { m_emissionRate = perSecond; }
    float getEmissionRate() const { return m_emissionRate; }
    void setLife(float seconds) { m_life = seconds; }
    float getLife() const { return m_life; }
    void setLifeVar(float seconds) { m_lifeVar = seconds; }
    void setSpeed(float speed) { m_speed = speed; }
    float getSpeed() const { return m_speed; }
    void setSpeedVar(float v) { m_speedVar = v; }
    void setAngle(float degrees) { m_angle = degrees; }
    float getAngle() const { return m_angle; }
    void setAngleVar(float degrees) { m_angleVar = degrees; }
    void setGravity(const Vec2& g) { m_gravity = g; }
    const Vec2& getGravity() const { return m_gravity; }
    void setPosVar(const Vec2& v) { m_posVar = v; }
    const Vec2& getPosVar() const { return m_posVar; }
    void setSourcePosition(const Vec2& p) { m_sourcePosition = p; }
    void setStartColor(const Color4F& c) { m_startColor = c; }
    const Color4F& getStartColor() const { return m_startColor; }
    void setStartColorVar(const Color4F& c) { m_startColorVar = c; }
    void setEndColor(const Color4F& c) { m_endColor = c; }
    const Color4F& getEndColor() const { return m_endColor; }
    void setEndColorVar(const Color4F& c) { m_endColorVar = c; }
    void setStartSize(float s) { m_startSize = s; }
    float getStartSize() const { return m_startSize; }
    void setStartSizeVar(float s) { m_startSizeVar = s; }
    void setEndSize(float s) { m_endSize = s; }
    float getEndSize() const { return m_endSize; }
    void setPositionType(PositionType t) { m_positionType = t; }
    PositionType getPositionType() const { return m_positionType; }
    void setAutoRemoveOnFinish(bool on) { m_autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(DrawContext& context) override;
    std::string describe() const override { return "ParticleSystem"; }

protected:
    void emitParticle();

    std::vector<Particle> m_particles;
    std::string m_file;
    int m_totalParticles = 0;
    float m_duration = DURATION_INFINITY;
    float m_elapsed = 0.f;
    float m_emitCounter = 0.f;
    float m_emissionRate = 0.f;
    float m_life = 1.f, m_lifeVar = 0.f;
    float m_speed = 0.f, m_speedVar = 0.f;
    float m_angle = 90.f, m_angleVar = 0.f;
    Vec2 m_gravity;
    Vec2 m_sourcePosition;
    Vec2 m_posVar;
    Color4F m_startColor, m_startColorVar{0, 0, 0, 0}, m_endColor, m_endColorVar{0, 0, 0, 0};
    float m_startSize = 4.f, m_startSizeVar = 0.f, m_endSize = START_SIZE_EQUAL_TO_END_SIZE;
    PositionType m_positionType = PositionType::FREE;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
};

} // namespace engine
