/*
 * Shows one picture across the whole window and moves on to the hub scene without any input. The
 * steps are chained: the end of the fade-in starts a timed hold, and the end of the hold replaces
 * the scene through a second fade.
 */
#include "battle/OverScene.h"

#include "core/SceneRegistry.h"
#include "engine/ActionInstants.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/TransitionScene.h"

engine::Scene* OverScene::createScene(bool) {
    engine::Scene* scene = engine::Scene::create();
    if (OverScene* layer = create()) scene->addChild(layer);
    return engine::TransitionFade::create(kFadeInSeconds, scene);
}

OverScene* OverScene::create() {
    return engine::createObject<OverScene>();
}

bool OverScene::init() {
    if (!engine::Layer::init()) return false;
    image = engine::Sprite::create(kImage);
    if (!image) image = engine::Sprite::create(); // a missing picture leaves the fade on black
    image->setAnchorPoint(engine::Vec2(0.f, 0.f));
    image->setPosition(engine::Vec2(0.f, 0.f));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size size = image->getContentSize();
    // A blank sprite can have zero size, which must not be divided by. The axes scale separately,
    // so the picture fills the window even if its proportions change.
    if (size.width > 0.f && size.height > 0.f)
        image->setScale(win.width / size.width, win.height / size.height);
    addChild(image);
    return true;
}

void OverScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // Starting the hold here, after the fade, gives the picture its full time on screen.
    image->runAction(engine::Sequence::create(engine::DelayTime::create(kHoldSeconds),
                                              engine::CallFunc::create([this] { prepareEnterMainscene(); })));
}

void OverScene::prepareEnterMainscene() {
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kFadeOutSeconds, SceneRegistry::createHubScene()));
}
