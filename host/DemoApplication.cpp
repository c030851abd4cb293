/*
 * Starts the demonstration by giving the director a view, a design resolution and a first scene,
 * in that order, because the scene reads the window size while it is built. Going to the
 * background stops the frame loop and returning starts it again.
 */
#include "DemoApplication.h"

#include "DemoScene.h"
#include "engine/Director.h"
#include "engine/GLView.h"

void DemoApplication::initGLContextAttrs() {
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{});
}

bool DemoApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        view = engine::GLView::createWithRect("Quorlind", engine::Rect(0, 0, 2208, 1242), 1.f);
        director->setOpenGLView(view);
    }
    const engine::Size frame = view->getFrameSize();
    // The design area takes the frame's proportions, so SHOW_ALL fits it without bars: a frame
    // half as high as it is wide gets a design height of half kDesignWidth.
    const float designHeight =
        frame.width > 0 ? engine::Director::kDesignWidth * frame.height / frame.width : 1242.f;
    view->setDesignResolutionSize(engine::Director::kDesignWidth, designHeight,
                                  engine::ResolutionPolicy::SHOW_ALL);
    director->setAnimationInterval(1.0 / 60.0);
    director->runWithScene(DemoScene::create());
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
}

void DemoApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}
