#include "engine/CaptureScreen.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace engine::utils {
namespace {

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

} // namespace

void captureScreen(const std::function<void(bool succeeded, const std::string& path)>& done,
                   const std::string& filename) {
    Director* director = Director::getInstance();
    const std::string path = FileUtils::isAbsolutePath(filename)
                                 ? filename
                                 : FileUtils::getInstance()->getWritablePath() + filename;
    bool ok = false;
    Scene* scene = director->getSceneToDraw();
    if (!filename.empty() && !hasParentStep(filename) && scene) {
        if (Renderer* attached = Renderer::getAttached()) {
            ok = attached->renderToPNG(scene, path);
        } else {
            Renderer renderer;
            ok = renderer.renderToPNG(scene, path);
        }
    }
    if (done) director->runOnMainThread([done, ok, path] { done(ok, path); });
}

} // namespace engine::utils
