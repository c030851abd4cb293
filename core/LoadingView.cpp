/*
 * Covers the screen with a dimmed layer and a turning ring of dots while a request is awaited, and
 * takes the touches meanwhile. show replaces an overlay already up; dismiss removes it and reports
 * a failure. Both work through sInstance, a plain pointer that does not own the view: the parent
 * node keeps the view alive, and the destructor clears the pointer if the view goes along with its
 * parent.
 */
#include "core/LoadingView.h"

#include <cmath>

#include "core/Local.h"
#include "core/Platform.h"
#include "core/SceneRegistry.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"

LoadingView* LoadingView::sInstance = nullptr;

namespace {

constexpr uint8_t kDimOpacity = 100;
constexpr int kBatchCapacity = 29;
constexpr float kRingNodeSide = 200.f;
constexpr double kDegreesToRadians = 0.017453292;

} // namespace

LoadingView* LoadingView::create() {
    return engine::createObject<LoadingView>();
}

LoadingView::~LoadingView() {
    // A replaced view may be destroyed after its successor is registered, and must not clear the
    // newer pointer.
    if (sInstance == this) sInstance = nullptr;
}

bool LoadingView::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), win.width, win.height);
    if (!dim) return false;
    addChild(dim);

    auto* ring = engine::Node::create();
    ring->setContentSize(engine::Size(kRingNodeSide, kRingNodeSide));
    // The ring turns about its anchor, so the anchor sits in the middle, where the circle of dots
    // is centred.
    ring->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    ring->setPosition(win.width / 2, win.height / 2);
    dim->addChild(ring);

    auto* batch = engine::SpriteBatchNode::create(kDotImage, kBatchCapacity);
    if (!batch) return false;
    ring->addChild(batch);
    const engine::Vec2 centre(kRingNodeSide / 2, kRingNodeSide / 2);
    for (int i = 0; i < kDotCount; ++i) {
        auto* dot = engine::Sprite::createWithTexture(batch->getTexture());
        if (!dot) return false;
        const double angle = i * kDotStepDegrees * kDegreesToRadians;
        dot->setPosition(centre.x + kRingRadius * static_cast<float>(std::cos(angle)),
                         centre.y + kRingRadius * static_cast<float>(std::sin(angle)));
        // From invisible to opaque along the ring: 0, 17, 34 ... 255.
        dot->setOpacity(static_cast<uint8_t>(static_cast<int>(i / 15.0 * 255)));
        batch->addChild(dot);
    }
    ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, 360.f)));

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; with swallowing on, nodes under the overlay do not get it.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
}

void LoadingView::show(engine::Node* parent) {
    if (!parent) parent = SceneRegistry::currentHub();
    if (!parent) return;
    // Made before the old overlay is removed, so a failed creation leaves that one up.
    LoadingView* view = create();
    if (!view) return;
    // Two requests waited on at once would leave the first overlay behind the one dismiss removes.
    if (sInstance) sInstance->removeFromParent();
    sInstance = view;
    parent->addChild(view, 0);
}

void LoadingView::dismiss(bool ok) {
    if (sInstance) {
        LoadingView* view = sInstance;
        // Cleared first, since the removal may destroy the view.
        sInstance = nullptr;
        view->removeFromParent();
    }
    // A failure shows the alert even when no overlay was up.
    if (ok) return;
    GM::Platform::showAlert("", GM::Local::localString("网络错误"), {});
}
