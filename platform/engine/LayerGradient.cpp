/*
 * Draws a two-colour gradient over the layer's content box, reusing the base class for set-up and
 * window size.
 */
#include "engine/LayerGradient.h"

namespace engine {

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
    auto* layer = new LayerGradient();
    if (layer->initWithColor(start, end, direction)) return static_cast<LayerGradient*>(layer->autorelease());
    delete layer;
    return nullptr;
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction) {
    // Opacity starts at 255 because draw() applies each colour's own alpha; using the start alpha
    // here would count it twice.
    if (!LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255))) return false;
    m_start = start;
    m_end = end;
    m_direction = direction;
    return true;
}

} // namespace engine

#include "engine/DrawContext.h"

namespace engine {

void LayerGradient::draw(DrawContext& context) {
    const Size& size = getContentSize();
    const uint8_t o = context.opacity();
    // An alpha of 128 at opacity 128 gives 64.
    auto scaled = [o](const Color4B& c) {
        return Color4B(c.r, c.g, c.b, static_cast<uint8_t>(c.a * o / 255));
    };
    context.fillGradient(Rect(0, 0, size.width, size.height), scaled(m_start), scaled(m_end), m_direction);
}

} // namespace engine
