/*
 * Lays a dark mask with one hole over the running scene and swallows touches until the hole is
 * tapped. showStep turns the target's centre into a world point, create builds the pieces around
 * that point, and the overlay is then added to the hub or the battle. From there the touch
 * listener drives everything: a tap inside the outline runs the callback, records the step and
 * removes the overlay. SHOWING is one flag shared by all overlays, so the code counts on one being
 * open at a time.
 */
#include "hub/NoviceGuideView.h"

#include "battle/GameScene.h"
#include "core/GameManager.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/ImageView.h"
#include "hub/MainScene.h"
#include "records/PlayerInfo.h"

namespace {

constexpr const char* kHandImage = "novice/hand.png";
// The dark part of the spot image that the mask stretches over the screen.
const engine::Rect kMaskPiece(10.f, 10.f, 10.f, 10.f);
// Within the 10 by 10 piece a border of 2 stays unstretched and the middle 6 by 6 grows to the
// screen size.
const engine::Rect kMaskCaps(2.f, 2.f, 6.f, 6.f);
constexpr int kMaskZ = 2;
constexpr int kOutlineZ = 3;
constexpr int kHandZ = 4;

} // namespace

bool NoviceGuideView::SHOWING = false;

const char* NoviceGuideView::spotImageForStep(int step) {
    switch (step) {
    case 0:
        return "novice/dot1.png";
    case 3:
    case 6:
        return "novice/dot2.png";
    default:
        return "novice/dot.png";
    }
}

void NoviceGuideView::showStep(int step, engine::Node* target, TapCallback callback) {
    if (!target) return;
    const engine::Size& size = target->getContentSize();
    // For a target of 200 by 100 the local centre is (100, 50). The world point is later used as
    // it stands for a position inside the overlay, so the overlay must sit unscaled with its
    // corner at the world origin.
    const engine::Vec2 spot =
        target->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    engine::Node* parent = MainScene::currentScene();
    if (!parent) parent = GameScene::getCurrent();
    if (!parent) return;
    NoviceGuideView* view = create(step, spot);
    if (!view) return;
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    view->setIgnoreAnchorPointForPosition(false);
    view->tapCallback = std::move(callback);
    const engine::Size& ps = parent->getContentSize();
    view->setPosition(ps.width * 0.5f, ps.height * 0.5f);
    view->setScale(1.f);
    parent->addChild(view, kZOrder);
    SHOWING = true;
}

NoviceGuideView* NoviceGuideView::create(int step, const engine::Vec2& point) {
    auto* view = new NoviceGuideView();
    if (view->initWithStep(step, point)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

NoviceGuideView::~NoviceGuideView() {
    // However the overlay goes, it no longer shows: a parent torn down must not leave the flag set for the
    // rest of the run.
    SHOWING = false;
    // The listener's lambda holds a bare this, so it must leave the dispatcher before the
    // overlay's memory goes.
    if (m_listener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener.get());
}

bool NoviceGuideView::initWithStep(int step, const engine::Vec2& point) {
    if (!engine::Layer::init()) return false;
    guideStep = step;
    const char* spotImage = spotImageForStep(step);
    const engine::Size& size = getContentSize();

    engine::Sprite* stencil = engine::Sprite::create(spotImage);
    if (stencil) stencil->setPosition(point);
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setContentSize(size);
    clip->setAnchorPoint(engine::Vec2(0.f, 0.f));
    clip->setPosition(0.f, 0.f);
    // Inverted, the clip draws the mask everywhere except under the stencil; m_outline then puts
    // the same image into that gap, at the same point.
    clip->setInverted(true);
    addChild(clip, kMaskZ);

    auto* mask = engine::ui::ImageView::create(spotImage);
    mask->setTextureRect(kMaskPiece);
    mask->setScale9Enabled(true);
    mask->setCapInsets(kMaskCaps);
    mask->ignoreContentAdaptWithSize(false);
    mask->setContentSize(size);
    mask->setAnchorPoint(engine::Vec2(0.f, 0.f));
    mask->setPosition(engine::Vec2(0.f, 0.f));
    clip->addChild(mask);

    m_outline = engine::Sprite::create(spotImage);
    if (m_outline) {
        m_outline->setPosition(point);
        addChild(m_outline, kOutlineZ);
    }
    if (engine::Sprite* hand = engine::Sprite::create(kHandImage)) {
        hand->setAnchorPoint(engine::Vec2(1.f, 1.f));
        hand->setPosition(point);
        addChild(hand, kHandZ);
    }

    m_listener = engine::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!m_outline) return true;
        const engine::Vec2 local = m_outline->convertToNodeSpace(touch->getLocation());
        const engine::Size& spot = m_outline->getContentSize();
        if (local.x < 0.f || local.y < 0.f || local.x > spot.width || local.y > spot.height) return true;
        // The callback or the removal below may drop the last reference to the overlay; the guard
        // keeps it alive until the lambda has finished with its members.
        engine::RefGuard keep(this);
        if (tapCallback) tapCallback();
        SHOWING = false;
        if (PlayerInfo* p = GM::GameManager::sharedManager()->getPlayerInfo()) p->addNovice(guideStep);
        removeFromParentAndCleanup(true);
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        m_listener.get(), this);
    return true;
}
