/*
 * Runs the engine for a test frame by frame on a virtual clock. The constructor resets the shared
 * engine objects, fixes the random seed and sets up the view; a test then starts a scene, sends
 * touches to the event dispatcher and advances time through step(), on which the other time
 * helpers rest. The director, clock and terminate hook are shared by the whole process, so two
 * harnesses must not be alive at once. The destructor resets them for the next test.
 */
#include "support/EngineHarness.h"

#include <sstream>

#include "engine/Application.h"
#include "engine/AutoreleasePool.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/HttpClient.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace support {

using engine::Director;

EngineHarness::EngineHarness(float designHeight, double wallEpochSeconds) {
    Director* d = Director::getInstance();
    // A reply still in flight from an earlier test must not reach this one.
    engine::HttpClient::destroyInstance();
    d->reset();
    engine::Clock::reset(engine::Clock::Mode::Virtual, wallEpochSeconds);
    engine::Random::seed(1);
    auto* view = engine::GLView::createWithRect("Quorlind", engine::Rect(0, 0, 2208, designHeight), 1.f);
    view->setDesignResolutionSize(2208, designHeight, engine::ResolutionPolicy::SHOW_ALL);
    d->setOpenGLView(view);
    // The hook captures this harness, so the destructor has to remove it before the object is
    // gone. It only records the status, and the test goes on running.
    engine::Application::setTerminateHook([this](int status) { m_terminated = status; });
}

EngineHarness::~EngineHarness() {
    engine::HttpClient::destroyInstance();
    Director::getInstance()->reset();
    // Workers still asleep (a battle's easing, say) wake now, see their scene gone and end; none is left
    // waiting on the clock when the process exits.
    engine::Clock::reset(engine::Clock::Mode::Virtual);
    engine::Application::setTerminateHook(nullptr);
    engine::AutoreleasePool::getInstance().clear();
}

engine::Scene* EngineHarness::runScene(engine::Scene* scene) {
    if (!scene) scene = engine::Scene::create();
    Director* d = Director::getInstance();
    if (d->getRunningScene()) {
        d->replaceScene(scene);
        // A replacement costs one frame, which counts towards any timing measured afterwards; the
        // first scene costs none.
        step();
    } else {
        d->runWithScene(scene);
    }
    return scene;
}

engine::Scene* EngineHarness::runningScene() const {
    return Director::getInstance()->getRunningScene();
}

void EngineHarness::step(int frames) {
    for (int i = 0; i < frames; ++i)
        Director::getInstance()->mainLoop(kFrame);
}

void EngineHarness::stepSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame: time worth 2.6 frames runs 3, and less than half a
    // frame runs none.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    step(frames);
}

bool EngineHarness::stepUntil(const std::function<bool()>& pred, int maxFrames) {
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame.
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        step();
    }
    return pred();
}

// Touches go straight to the dispatcher and no frame passes until the test steps.
void EngineHarness::touchBegin(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->handleTouchesBegin({{id, {x, y}}});
}
void EngineHarness::touchMove(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->handleTouchesMove({{id, {x, y}}});
}
void EngineHarness::touchEnd(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->handleTouchesEnd({{id, {x, y}}});
}
void EngineHarness::touchCancel(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->handleTouchesCancel({{id, {x, y}}});
}
void EngineHarness::touchesMove(const std::vector<std::pair<int, engine::Vec2>>& moved) {
    Director::getInstance()->getEventDispatcher()->handleTouchesMove(moved);
}

// The frame between press and release lets the press take effect first; a tap therefore takes two
// frames.
void EngineHarness::tap(float x, float y, int id) {
    touchBegin(id, x, y);
    step();
    touchEnd(id, x, y);
    step();
}

engine::Node* EngineHarness::find(const std::string& path, engine::Node* root) {
    engine::Node* node = root ? root : Director::getInstance()->getRunningScene();
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash ends in an empty name, which is skipped
    // like any doubled slash. An empty path returns the root, and an unknown name ends the walk
    // with null.
    while (node && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!name.empty()) node = node->getChildByName(name);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node;
}

std::string EngineHarness::dump(const engine::Node* node, int depth) {
    if (!node) return "(null)\n";
    std::ostringstream out;
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << node->describe() << " '"
        << node->getName() << "' tag=" << node->getTag() << " z=" << node->getLocalZOrder() << " pos=("
        << node->getPositionX() << "," << node->getPositionY() << ")" << (node->isVisible() ? "" : " hidden")
        << " opacity=" << int(node->getOpacity()) << " actions=" << node->getNumberOfRunningActions()
        << " timers=" << Director::getInstance()->getScheduler()->timerCount(node) << "\n";
    for (const engine::Node* child : node->getChildren())
        out << dump(child, depth + 1);
    return out.str();
}

} // namespace support
