#include "engine/MotionStreak.h"

#include <algorithm>

#include "engine/DrawContext.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {
// Enough points for a second-long trail at 60 frames per second; reserved once.
constexpr std::size_t kReservedPoints = 128;
} // namespace

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& imageName) {
    // A missing trail image still gives a streak: it is drawn as a plain band.
    return create(fade, minSeg, stroke, color, TextureCache::getInstance()->addImage(imageName));
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   Texture2D* texture) {
    auto* s = new MotionStreak();
    if (s->initWithFade(fade, minSeg, stroke, color, texture))
        return static_cast<MotionStreak*>(s->autorelease());
    delete s;
    return nullptr;
}

MotionStreak::~MotionStreak() {
    if (m_texture) m_texture->release();
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color,
                                Texture2D* texture) {
    if (!Node::init()) return false;
    m_fade = fade > 0.f ? fade : 0.f;
    m_minSeg = minSeg >= 0.f ? minSeg : 0.f;
    m_stroke = stroke;
    setColor(color);
    if (texture) {
        texture->retain();
        m_texture = texture;
    }
    m_points.reserve(kReservedPoints);
    return true;
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void MotionStreak::update(float dt) {
    for (Point& p : m_points)
        p.age += dt;
    std::erase_if(m_points, [this](const Point& p) { return p.age >= m_fade; });
    const Vec2 here = getPosition();
    if (!m_startingPositionInitialized) {
        // The first sample only marks the start; it draws nothing until the node moves.
        m_startingPositionInitialized = true;
        m_points.push_back({here, 0.f});
        return;
    }
    if (m_points.empty() || m_points.back().position.distance(here) >= m_minSeg)
        m_points.push_back({here, 0.f});
}

void MotionStreak::draw(DrawContext& context) {
    if (m_points.size() < 2) return;
    // The points are in the parent's space; the node draws in its own.
    const AffineTransform toLocal = getNodeToParentTransform().inverse();
    const Color3B tint = context.color();
    const float opacity = context.opacity() / 255.f;
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        const Point& a = m_points[i - 1];
        const Point& b = m_points[i];
        const float life = m_fade > 0.f ? 1.f - std::clamp((a.age + b.age) * 0.5f / m_fade, 0.f, 1.f) : 1.f;
        const auto alpha = static_cast<uint8_t>(255.f * life * opacity);
        context.strokeLine(toLocal.apply(a.position), toLocal.apply(b.position), m_stroke,
                           Color4B(tint, alpha));
    }
}

} // namespace engine
