/*
 * Draws a sprite cut down to a percentage, either as a bar or as a wedge. The setters only store
 * clamped state; the drawing step derives a clip polygon from it each time, pushes the clip, draws
 * the whole sprite scaled to the timer's box and pops the clip. The timer holds a reference to its
 * sprite and takes its content size from it.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/DrawContext.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* t = new ProgressTimer();
    if (t->initWithSprite(sprite)) return static_cast<ProgressTimer*>(t->autorelease());
    delete t;
    return nullptr;
}

ProgressTimer::ProgressTimer() = default;

ProgressTimer::~ProgressTimer() {
    if (m_sprite) m_sprite->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setPercentage(float percentage) {
    m_percentage = std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // The same sprite again changes nothing, so a size it has gained since is not picked up here.
    if (sprite == m_sprite) return;
    // Retaining the new sprite before releasing the old one keeps it alive even if the old one
    // held its last reference.
    if (sprite) sprite->retain();
    if (m_sprite) m_sprite->release();
    m_sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_midpoint = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    m_barChangeRate = Vec2(std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f));
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (m_sprite) m_sprite->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (m_sprite) m_sprite->setOpacity(opacity);
}

Rect ProgressTimer::getVisibleRect() const {
    const Size& size = getContentSize();
    if (m_type == Type::RADIAL) return Rect(0, 0, size.width, size.height);
    const float alpha = m_percentage / 100.f;
    // Reversing mirrors the midpoint on both axes, so a bar that grew from the left edge (x = 0)
    // grows from the right (x = 1).
    const Vec2 mid = m_reverse ? Vec2(1.f - m_midpoint.x, 1.f - m_midpoint.y) : m_midpoint;
    // Along each axis: the covered fraction, placed so the midpoint keeps its place.
    auto extent = [alpha](float rate, float midpoint, float& lo, float& hi) {
        // At rate 0 the axis stays fully covered whatever the percentage; at rate 1 it follows the
        // percentage.
        const float covered = (1.f - rate) + rate * alpha;
        // The uncovered part is split in the midpoint's ratio. At 25 % with rate 1 and midpoint
        // 0.5, lo = 0.375 and hi = 0.625, so a box 200 wide shows 75 to 125.
        lo = midpoint * (1.f - covered);
        hi = lo + covered;
    };
    float x0, x1, y0, y1;
    extent(m_barChangeRate.x, mid.x, x0, x1);
    extent(m_barChangeRate.y, mid.y, y0, y1);
    return Rect(x0 * size.width, y0 * size.height, (x1 - x0) * size.width, (y1 - y0) * size.height);
}

float ProgressTimer::getSweptAngle() const {
    return m_type == Type::RADIAL ? m_percentage * 3.6f : 0.f;
}

Vec2 ProgressTimer::getRadialCentre() const {
    const Size& size = getContentSize();
    return Vec2(m_midpoint.x * size.width, m_midpoint.y * size.height);
}

void ProgressTimer::draw(DrawContext& context) {
    if (!m_sprite || m_percentage <= 0.f) return;
    const Size& size = getContentSize();
    // The sprite fills the timer's box (the sprite's own position and anchor do not apply).
    auto drawSprite = [&] {
        Rect dest = m_sprite->getDrawRect();
        const Size& own = m_sprite->getContentSize();
        // The sizes differ once either node has been resized after the sprite was set. Offset and
        // size are both scaled, so a trimmed image keeps its place within the box.
        if (own.width > 0 && own.height > 0 && !(own == size)) {
            const float sx = size.width / own.width, sy = size.height / own.height;
            dest = Rect(dest.origin.x * sx, dest.origin.y * sy, dest.size.width * sx, dest.size.height * sy);
        }
        const Texture2D* texture = m_sprite->getTexture();
        const SpriteFrame* frame = m_sprite->getSpriteFrame();
        const std::string& name = texture ? texture->getName() : frame->getName();
        context.drawTextureRegion(texture, m_sprite->getTextureRect(), dest, name,
                                  m_sprite->isTextureRectRotated(), m_sprite->isFlippedX(),
                                  m_sprite->isFlippedY());
    };
    if (m_type == Type::BAR) {
        const Rect r = getVisibleRect();
        if (r.size.width <= 0 || r.size.height <= 0) return;
        const Vec2 quad[4] = {{r.getMinX(), r.getMinY()},
                              {r.getMaxX(), r.getMinY()},
                              {r.getMaxX(), r.getMaxY()},
                              {r.getMinX(), r.getMaxY()}};
        context.pushClip(quad, 4, false);
        drawSprite();
        context.popClip();
        return;
    }
    // A full circle needs no clip, and leaving here keeps the sweep below 360 degrees for the
    // point count further down.
    if (m_percentage >= 100.f) {
        drawSprite();
        return;
    }
    // The wedge: from 12 o'clock, clockwise (counter-clockwise reversed), on a circle that covers the box.
    const Vec2 c = getRadialCentre();
    // The midpoint lies inside the box, so no corner is further away than one diagonal. Twice that
    // leaves room for the straight edges between arc points, which cut slightly inside the circle.
    const float radius = std::sqrt(size.width * size.width + size.height * size.height) * 2.f + 1.f;
    const float sweep = getSweptAngle() * std::numbers::pi_v<float> / 180.f;
    // Arc points are at most 10 degrees apart: a 90 degree sweep gives 9 + 1 = 10 points. Just
    // under 360 gives 37, which with the centre fits the array of 40. At least two points are
    // needed, as the loop divides by steps - 1.
    const int steps = std::max(2, static_cast<int>(std::ceil(getSweptAngle() / 10.f)) + 1);
    Vec2 wedge[40];
    int n = 0;
    wedge[n++] = c;
    for (int i = 0; i < steps && n < 40; ++i) {
        const float a = sweep * static_cast<float>(i) / static_cast<float>(steps - 1);
        const float dir = m_reverse ? -1.f : 1.f;
        // Sine goes to x and cosine to y, so angle 0 points up and a growing angle turns towards
        // +x, which is clockwise with y upwards.
        wedge[n++] = Vec2(c.x + radius * std::sin(a * dir), c.y + radius * std::cos(a * dir));
    }
    context.pushClip(wedge, n, false);
    drawSprite();
    context.popClip();
}

} // namespace engine
