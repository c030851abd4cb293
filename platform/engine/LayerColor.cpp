/*
 * Fills a rectangle whose colour and alpha are kept as the node's own colour and opacity. Each way
 * of creating a layer ends in the sized initWithColor(), and a layer given no size takes the
 * window's.
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"

namespace engine {

LayerColor* LayerColor::create() {
    return createObject<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color)) return static_cast<LayerColor*>(layer->autorelease());
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) return static_cast<LayerColor*>(layer->autorelease());
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would dispatch to LayerColor::init(), which leads
    // back here without end.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

} // namespace engine

#include "engine/DrawContext.h"

namespace engine {

void LayerColor::draw(DrawContext& context) {
    const Size& size = getContentSize();
    // White is passed because the layer's colour is already in the node's colour and opacity, set
    // in initWithColor().
    context.fillRect(Rect(0, 0, size.width, size.height), Color4B(255, 255, 255, 255), true);
}

} // namespace engine
