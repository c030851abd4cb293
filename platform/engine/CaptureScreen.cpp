#include "engine/CaptureScreen.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/WorkerThread.h"
#include "process/ProcessResets.h"

namespace engine::utils {
namespace {

using Done = std::function<void(bool succeeded, const std::string& path)>;

bool hasParentStep(const std::string& name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

// The captures being written on worker threads. A reset waits for them, then moves to a new generation, so a
// callback of a capture from before the reset never runs in the state after it.
struct Writers {
    std::mutex mutex;
    std::condition_variable idle;
    int active = 0;
    uint64_t generation = 0;
};

Writers& writers() {
    static Writers* w = [] {
        auto* created = new Writers();
        ProcessResets::add("screen captures", [created] {
            waitForCaptures();
            std::lock_guard lock(created->mutex);
            ++created->generation;
        });
        return created;
    }();
    return *w;
}

uint64_t currentGeneration() {
    Writers& w = writers();
    std::lock_guard lock(w.mutex);
    return w.generation;
}

// On the main thread at the next frame: the callback, and the pixels' buffer back to the renderer they came
// from when it is still the director's.
void deliver(const Done& done, bool ok, const std::string& path, uint64_t generation,
             std::shared_ptr<Renderer::Snapshot> shot = nullptr, Renderer* from = nullptr) {
    if (!done && !from) return;
    Director::getInstance()->runOnMainThread([done, ok, path, generation, shot, from] {
        if (generation != currentGeneration()) return;
        if (from && shot && Renderer::getAttached() == from) from->recycle(std::move(*shot));
        if (done) done(ok, path);
    });
}

// Written beside the target and renamed over it, so nobody reads a half-written image, even when the process
// ends during the write.
bool writeWhole(const Renderer::Snapshot& shot, const std::string& path) {
    const std::string partial = path + ".part";
    if (!Renderer::writePNG(shot, partial)) {
        std::remove(partial.c_str());
        return false;
    }
    return std::rename(partial.c_str(), path.c_str()) == 0;
}

// The frame's pixels, and the renderer whose buffer holds them (null for a renderer of its own).
std::pair<Renderer::Snapshot, Renderer*> pixelsOf(Scene* scene) {
    // The host's renderer has usually drawn this very frame already; its image is the frame.
    if (Renderer* attached = Renderer::getAttached()) {
        if (attached->getRenderedFrame() != Director::getInstance()->getTotalFrames())
            attached->render(scene);
        return {attached->snapshot(), attached};
    }
    Renderer own;
    own.render(scene);
    return {own.snapshot(), nullptr};
}

// `written` says whether the image is encoded here, in the calling frame (a stopped loop has no next frame to
// deliver at), or on a worker thread. On the virtual clock the worker is one the next frame waits for, so the
// file is whole and the callback runs at that frame in every run, as on the device it runs a frame or two
// later; either way the frame that asked pays only for the copy of its pixels.
void capture(Scene* scene, const Done& done, const std::string& path, bool inThisFrame) {
    const uint64_t generation = currentGeneration();
    if (!scene) {
        deliver(done, false, path, generation);
        return;
    }
    // Named members, not a structured binding: the worker's lambda below captures `from`, which older
    // compilers refuse for a binding.
    auto taken = pixelsOf(scene);
    const auto from = taken.second;
    auto shot = std::make_shared<Renderer::Snapshot>(std::move(taken.first));
    if (inThisFrame) {
        deliver(done, writeWhole(*shot, path), path, generation, shot, from);
        return;
    }
    Writers& w = writers();
    {
        std::lock_guard lock(w.mutex);
        ++w.active;
    }
    WorkerThread::startDetached([shot, done, path, generation, from] {
        const bool ok = writeWhole(*shot, path);
        deliver(done, ok, path, generation, shot, from);
        Writers& ws = writers();
        std::lock_guard lock(ws.mutex);
        if (--ws.active == 0) ws.idle.notify_all();
    });
}

} // namespace

void captureScreen(const Done& done, const std::string& filename) {
    Director* director = Director::getInstance();
    const std::string path = FileUtils::isAbsolutePath(filename)
                                 ? filename
                                 : FileUtils::getInstance()->getWritablePath() + filename;
    if (filename.empty() || hasParentStep(filename)) {
        deliver(done, false, path, currentGeneration());
        return;
    }
    // A stopped loop draws no frame to take; the scene as it stands is what would be shown.
    if (!director->isAnimationRunning()) {
        capture(director->getSceneToDraw(), done, path, Clock::isVirtual());
        return;
    }
    director->runAfterDraw([done, path](Scene* drawn) { capture(drawn, done, path, false); });
}

void waitForCaptures() {
    Writers& w = writers();
    std::unique_lock lock(w.mutex);
    w.idle.wait(lock, [&] { return w.active == 0; });
}

} // namespace engine::utils
