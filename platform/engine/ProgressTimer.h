#pragma once
// Shows part of a sprite by a percentage 0 … 100.
//   Bar: along each axis the covered extent is (1 − rate) + rate × p (rate = the bar change rate component),
//   placed so the midpoint stays fixed: midpoint (0, y) with rate (1, 0) grows from the left edge. Reverse
//   direction mirrors the midpoint.
//   Radial: a wedge around the midpoint, from 12 o'clock clockwise (counter-clockwise when reversed),
//   p × 360°.
// The timer's content size is its sprite's; the sprite is drawn by the timer, not as a child.
#include "engine/Node.h"
#include "engine/PercentageTarget.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node, public PercentageTarget {
public:
    enum class Type { RADIAL, BAR };

    // Null for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    // Clamped to 0 … 100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return m_percentage; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite; }
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    void setReverseProgress(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }

    // Bar: the covered part of the content box (content space). Radial: the whole box.
    Rect getVisibleRect() const;
    // Radial: degrees covered, 0 … 360, measured from 12 o'clock in the timer's direction. Bar: 0.
    float getSweptAngle() const;
    // Radial: the wedge's centre in content space.
    Vec2 getRadialCentre() const;

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void draw(DrawContext& context) override;
    std::string describe() const override { return "ProgressTimer"; }

private:
    Type m_type = Type::RADIAL;
    float m_percentage = 0.f;
    Sprite* m_sprite = nullptr;
    bool m_reverse = false;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.f, 1.f};
};

} // namespace engine
