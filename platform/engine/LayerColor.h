#pragma once
#include "engine/Layer.h"

namespace engine {

// A layer filled with one colour; its alpha is the node's opacity. Fully transparent sized colour layers
// serve as plain containers.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    Color4B getFillColor() const { return Color4B(getColor(), getOpacity()); }
    void draw(DrawContext& context) override;
    std::string describe() const override { return "LayerColor"; }
};

} // namespace engine
