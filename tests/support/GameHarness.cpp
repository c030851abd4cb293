/*
 * Sets up and tears down the process-wide state the game reads: settings, file paths, key-value
 * store, main-thread poster and the device's answers. The base class has already prepared the
 * director when the constructor body runs. Construction, restart and destruction share one reset,
 * and the store's path is always built from the same writable directory, which is how its contents
 * outlive a simulated restart.
 */
#include "support/GameHarness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bridge/AESUtils.h"
#include "bridge/JavaStandIn.h"
#include "bridge/NativeEntries.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Scheduler.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "process/ProcessResets.h"

namespace support {

namespace fs = std::filesystem;

GameHarness::GameHarness(const GamePaths& paths) : m_paths(paths) {
    // Settings come first because writeEnciphered takes its key from the current ones.
    bridge::Settings::setCurrent(bridge::Settings::fromFile(m_paths.settingsFile));

    // The trailing slash lets callers append a file name directly. Without a temporary directory
    // the string stays empty.
    if (!m_dir.path().empty()) m_writable = m_dir.path() + "/";

    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(m_paths.resourceRoot);
    files->setSearchPaths({});
    files->setWritablePath(m_writable);
    engine::UserDefault::resetForPath(m_writable + engine::UserDefault::kFileName);

    // The director is looked up at each post, so no pointer to it is kept here.
    bridge::setMainThreadPoster([](std::function<void()> work) {
        engine::Director::getInstance()->runOnMainThread(std::move(work));
    });

    resetGameState();
    answerAsTheDevice();
}

GameHarness::~GameHarness() {
    resetGameState();
    bridge::setMainThreadPoster({});
    bridge::setAppCallbackHandler({});
    engine::FileUtils::getInstance()->setSearchPaths({});
    engine::UserDefault::resetForPath(m_writable + engine::UserDefault::kFileName);
}

void GameHarness::resetGameState() {
    // Every singleton, cache, registration and counter registered its reset when it was first made.
    engine::ProcessResets::runAll();
    // Time scale is put back to 1 explicitly, so slow motion from earlier play does not stretch
    // the next run.
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.f);
}

void GameHarness::answerAsTheDevice() {
    // The Java layer comes back fresh with the rest of the process; the device it runs on answers the same
    // each time: a Chinese edition on a 16:9 screen.
    bridge::JavaAnswers answers;
    answers.isCN = true;
    // This is 9/16, the same ratio as the design space: 2208 × 0.5625 = 1242.
    answers.deviceHeightWidthScale = 0.5625f;
    bridge::JavaStandIn::instance().setAnswers(answers);
}

void GameHarness::simulateRestart() {
    resetGameState();
    answerAsTheDevice();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    // The view is made anew after the director's reset, with the design space's size.
    auto* view = engine::GLView::createWithRect("Quorlind", engine::Rect(0, 0, 2208, 1242), 1.f);
    director->setOpenGLView(view);
    engine::FileUtils::getInstance()->setSearchPaths({});
    engine::UserDefault::resetForPath(m_writable + engine::UserDefault::kFileName);
}

// Replaces a file that already exists. An absolute name would take the place of the writable
// directory, so pass a relative one.
void GameHarness::writeWritable(const std::string& name, const std::string& text) const {
    const fs::path path = fs::path(m_writable) / name;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Unlike writeWritable this makes no folders: the parent of path must already exist.
void GameHarness::writeEnciphered(const std::string& path, const std::string& text) {
    const std::string key = bridge::Settings::current().cipherKey();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bridge::AESUtils::encrypt(key, text);
}

} // namespace support
