#pragma once
// A fading trail behind a moving node: every frame the node's position is sampled; a point is kept when it is
// at least `minSeg` from the last one; points older than `fade` seconds drop off. Drawn as a band of
// `stroke` width in the streak colour, fading toward the tail.
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Texture2D;

class MotionStreak : public Node {
public:
    struct Point {
        Vec2 position; // parent space
        float age = 0.f;
    };

    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& imageName);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                Texture2D* texture);
    MotionStreak() = default;
    ~MotionStreak() override;
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    void tintWithColor(const Color3B& color) { setColor(color); }
    // Forgets every point.
    void reset() { m_points.clear(); }
    void setFastMode(bool fast) { m_fastMode = fast; }
    bool isFastMode() const { return m_fastMode; }
    void setStartingPositionInitialized(bool on) { m_startingPositionInitialized = on; }
    bool isStartingPositionInitialized() const { return m_startingPositionInitialized; }
    Texture2D* getTexture() const { return m_texture; }
    float getFadeTime() const { return m_fade; }
    float getMinSeg() const { return m_minSeg; }
    float getStroke() const { return m_stroke; }
    void setStroke(float stroke) { m_stroke = stroke; }

    const std::vector<Point>& getPoints() const { return m_points; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(DrawContext& context) override;
    std::string describe() const override { return "MotionStreak"; }

private:
    float m_fade = 1.f;
    float m_minSeg = 0.f;
    float m_stroke = 1.f;
    Texture2D* m_texture = nullptr;
    bool m_fastMode = false;
    bool m_startingPositionInitialized = false;
    std::vector<Point> m_points;
};

} // namespace engine
