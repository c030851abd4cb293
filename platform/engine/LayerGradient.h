#pragma once
#include "engine/LayerColor.h"

namespace engine {

// A layer shaded from a start colour to an end colour along a direction ((0, 1): bottom to top).
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create(const Color4B& start, const Color4B& end,
                                 const Vec2& direction = Vec2(0, -1));
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction);
    const Color4B& getStartColor() const { return m_start; }
    const Color4B& getEndColor() const { return m_end; }
    const Vec2& getVector() const { return m_direction; }
    void draw(DrawContext& context) override;
    std::string describe() const override { return "LayerGradient"; }

private:
    Color4B m_start;
    Color4B m_end;
    Vec2 m_direction{0, -1};
};

} // namespace engine
