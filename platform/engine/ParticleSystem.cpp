/*
 * Runs a particle emitter: settings come from a dictionary, update() emits particles, ages them
 * and drops the dead ones, and draw() paints each as a filled circle. Each particle gets its
 * random start values and its per-second rates of change once, at birth, so later frames only add
 * those rates. Entering the scene starts the updates and leaving it stops them.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/DrawContext.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"

namespace engine {
namespace {

// −1 … 1 from the platform's random source.
float rollSigned() {
    return static_cast<float>(Random::uniform() * 2.0 - 1.0);
}

float num(const ValueMap& d, const char* key, float fallback = 0.f) {
    // The fallback covers only a missing key; a key that is present with the value 0 gives 0.
    auto it = d.find(key);
    return it == d.end() ? fallback : it->second.asFloat();
}

Color4F color(const ValueMap& d, const std::string& prefix, float fallback) {
    // Joins the prefix and the channel name, so "startColor" reads startColorRed, startColorGreen
    // and so on.
    return Color4F(num(d, (prefix + "Red").c_str(), fallback), num(d, (prefix + "Green").c_str(), fallback),
                   num(d, (prefix + "Blue").c_str(), fallback), num(d, (prefix + "Alpha").c_str(), fallback));
}

// Safety bound against a hostile file asking for millions of particles.
constexpr int kMaxParticles = 10000;

} // namespace

bool ParticleSystem::initWithTotalParticles(int count) {
    if (!Node::init()) return false;
    setTotalParticles(count);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_active = true;
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plist) {
    const ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(plist);
    // An empty result ends the load before m_file or any setting is touched.
    if (dict.empty()) return false;
    m_file = plist;
    return initWithDictionary(dict);
}

bool ParticleSystem::initWithDictionary(const ValueMap& d) {
    if (d.empty()) return false;
    // A missing maxParticles counts as 0, which leaves a valid system that emits nothing.
    if (!initWithTotalParticles(static_cast<int>(num(d, "maxParticles")))) return false;
    m_duration = num(d, "duration", DURATION_INFINITY);
    m_life = std::max(0.f, num(d, "particleLifespan", 1.f));
    m_lifeVar = num(d, "particleLifespanVariance");
    m_emissionRate = num(d, "emissionRate");
    // Without a usable rate, one is chosen that roughly keeps the system full: 100 particles
    // living 2 seconds need 50 per second.
    if (m_emissionRate <= 0.f && m_life > 0.f) m_emissionRate = static_cast<float>(m_totalParticles) / m_life;
    m_speed = num(d, "speed");
    m_speedVar = num(d, "speedVariance");
    m_angle = num(d, "angle");
    m_angleVar = num(d, "angleVariance");
    m_gravity = Vec2(num(d, "gravityx"), num(d, "gravityy"));
    m_sourcePosition = Vec2(num(d, "sourcePositionx"), num(d, "sourcePositiony"));
    m_posVar = Vec2(num(d, "sourcePositionVariancex"), num(d, "sourcePositionVariancey"));
    m_startColor = color(d, "startColor", 1.f);
    m_startColorVar = color(d, "startColorVariance", 0.f);
    m_endColor = color(d, "finishColor", 1.f);
    m_endColorVar = color(d, "finishColorVariance", 0.f);
    m_startSize = num(d, "startParticleSize", 4.f);
    m_startSizeVar = num(d, "startParticleSizeVariance");
    // When the key is missing, the marker value tells emitParticle() to keep the size constant.
    m_endSize = num(d, "finishParticleSize", START_SIZE_EQUAL_TO_END_SIZE);
    switch (static_cast<int>(num(d, "positionType"))) {
    case 1:
        m_positionType = PositionType::RELATIVE;
        break;
    case 2:
        m_positionType = PositionType::GROUPED;
        break;
    default:
        m_positionType = PositionType::FREE;
        break;
    }
    return true;
}

void ParticleSystem::setTotalParticles(int count) {
    m_totalParticles = std::clamp(count, 0, kMaxParticles);
    // Room for the full count is reserved up front, so emitting does not move the particles in
    // memory. Lowering the count cuts live particles off the end of the list.
    m_particles.reserve(static_cast<std::size_t>(m_totalParticles));
    if (m_particles.size() > static_cast<std::size_t>(m_totalParticles)) m_particles.resize(m_totalParticles);
}

void ParticleSystem::resetSystem() {
    // Also restarts a system that has been stopped, with the clock at zero and no particles.
    m_active = true;
    m_elapsed = 0.f;
    m_emitCounter = 0.f;
    m_particles.clear();
}

void ParticleSystem::stopSystem() {
    // Ends emission only; update() goes on moving and ageing the particles that are still alive.
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0.f;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::emitParticle() {
    Particle p;
    // A lifespan of 1 with variance 0.5 gives 0.5 to 1.5 seconds. The floor at zero matters when
    // the variance exceeds the lifespan.
    const float life = std::max(0.f, m_life + m_lifeVar * rollSigned());
    p.timeToLive = life;
    p.position =
        Vec2(m_sourcePosition.x + m_posVar.x * rollSigned(), m_sourcePosition.y + m_posVar.y * rollSigned());
    // Remembers where the emitter was, which draw() needs for FREE particles.
    p.startPosition = getPosition();
    auto channel = [](float v) { return std::clamp(v, 0.f, 1.f); };
    const Color4F start(channel(m_startColor.r + m_startColorVar.r * rollSigned()),
                        channel(m_startColor.g + m_startColorVar.g * rollSigned()),
                        channel(m_startColor.b + m_startColorVar.b * rollSigned()),
                        channel(m_startColor.a + m_startColorVar.a * rollSigned()));
    const Color4F end(channel(m_endColor.r + m_endColorVar.r * rollSigned()),
                      channel(m_endColor.g + m_endColorVar.g * rollSigned()),
                      channel(m_endColor.b + m_endColorVar.b * rollSigned()),
                      channel(m_endColor.a + m_endColorVar.a * rollSigned()));
    p.color = start;
    // Turns a total change into a change per second, with 0 for a zero life to avoid dividing by
    // it. Alpha going from 1 to 0 over 2 seconds changes by -0.5 per second.
    const float inv = life > 0.f ? 1.f / life : 0.f;
    p.deltaColor = Color4F((end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                           (end.a - start.a) * inv);
    const float startSize = std::max(0.f, m_startSize + m_startSizeVar * rollSigned());
    p.size = startSize;
    const float endSize = m_endSize == START_SIZE_EQUAL_TO_END_SIZE ? startSize : std::max(0.f, m_endSize);
    p.deltaSize = (endSize - startSize) * inv;
    // Degrees counted from the positive x axis toward positive y, so 90 sends particles along +y.
    // This is the opposite sense to Node's rotation.
    const float angle = (m_angle + m_angleVar * rollSigned()) * std::numbers::pi_v<float> / 180.f;
    const float speed = m_speed + m_speedVar * rollSigned();
    p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (m_active && m_emissionRate > 0.f) {
        // Despite its name this is the time between two particles. At 50 per second it is 0.02; a
        // frame of 0.05 emits two and carries about 0.01 over to the next frame.
        const float rate = 1.f / m_emissionRate;
        // Time does not build up while the system is full, otherwise a burst would follow as soon
        // as slots came free.
        if (static_cast<int>(m_particles.size()) < m_totalParticles) m_emitCounter += dt;
        while (static_cast<int>(m_particles.size()) < m_totalParticles && m_emitCounter > rate) {
            emitParticle();
            m_emitCounter -= rate;
        }
        m_elapsed += dt;
        if (m_duration >= 0.f && m_elapsed >= m_duration) stopSystem();
    } else if (m_active) {
        // With no emission rate the clock still runs, so a system with a finite duration comes to
        // an end.
        m_elapsed += dt;
        if (m_duration >= 0.f && m_elapsed >= m_duration) stopSystem();
    }
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // Order does not matter: swap the last one in.
            p = m_particles.back();
            m_particles.pop_back();
            // The index stays put because the particle swapped into this slot has not been aged
            // yet.
            continue;
        }
        // Velocity changes before position, so gravity already affects this frame's movement.
        p.velocity += m_gravity * dt;
        p.position += p.velocity * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        ++i;
    }
    // Kept as the last step because removal runs the exit hook and cleanup from inside this call.
    // detachChild() leaves the destruction to autorelease, so the object is still there on return.
    if (m_autoRemoveOnFinish && isFinished() && getParent()) removeFromParentAndCleanup(true);
}

void ParticleSystem::draw(DrawContext& context) {
    const Size& box = getContentSize();
    // Particles are measured from the emitter's anchor point (its origin when it has no size).
    const Vec2 origin(box.width * getAnchorPoint().x, box.height * getAnchorPoint().y);
    const Vec2 here = getPosition();
    const float opacity = context.opacity() / 255.f;
    const Color3B tint = context.color();
    for (const Particle& p : m_particles) {
        // Example: a FREE particle born with the emitter at x 100 is shifted by -30 once the
        // emitter has reached 130. Both other modes are drawn alike and move along with the
        // emitter.
        Vec2 pos = origin + p.position;
        // FREE particles stay where they were born: undo the emitter's movement since then.
        if (m_positionType == PositionType::FREE) pos += p.startPosition - here;
        Color4F c = p.color;
        c.r *= tint.r / 255.f, c.g *= tint.g / 255.f, c.b *= tint.b / 255.f, c.a *= opacity;
        // Size is a diameter. The radius never falls below 0.5, so a particle that has shrunk to
        // nothing still shows as a dot until it dies.
        context.fillCircle(pos, std::max(0.5f, p.size * 0.5f), c.toColor4B());
    }
}

} // namespace engine
