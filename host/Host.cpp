#include "Host.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>
#include <unistd.h>

#include "GameEntry.h"
#include "HostWindow.h"

#include "bridge/JavaStandIn.h"
#include "bridge/NativeEntries.h"
#include "bridge/Settings.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/CaptureScreen.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/HttpClient.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"

namespace {

std::atomic<bool> g_stopRequested{false};

namespace fs = std::filesystem;

std::string executableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

bool isFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

const char* sourceName(bridge::Settings::Source source) {
    switch (source) {
    case bridge::Settings::Source::File:
        return "read";
    case bridge::Settings::Source::Partial:
        return "read, some fields invalid and left at their defaults";
    case bridge::Settings::Source::Missing:
        return "not found, development defaults";
    case bridge::Settings::Source::Malformed:
        return "not a JSON object, development defaults";
    }
    return "";
}

// "Scene, 1 children (MainScene)": the scene and its named children.
std::string sceneText(const engine::Scene* scene) {
    std::string names;
    for (engine::Node* child : scene->getChildren())
        if (!child->getName().empty()) names += (names.empty() ? " (" : ", ") + child->getName();
    if (!names.empty()) names += ")";
    return scene->describe() + ", " + std::to_string(scene->getChildrenCount()) + " children" + names;
}

} // namespace

Host::Host(HostOptions options) : m_options(std::move(options)) {}

Host::~Host() = default;

void Host::requestStop() {
    g_stopRequested = true;
}

void Host::enterLevelIfReady() {
    const int result = callLevelEntry(m_options.level.c_str());
    if (result == 0) return; // the boot is still loading
    m_levelEntered = true;
    if (result > 0)
        say("frame " + std::to_string(m_ticks) + ": entering the battle level " + m_options.level);
    else
        say("--level: no battle level \"" + m_options.level + "\"");
}

void Host::awaitReplies() const {
    engine::HttpClient* http = engine::HttpClient::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    while ((http->getTransfersInFlight() > 0 || files->getRemovalsInFlight() > 0) && !g_stopRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Host::say(const std::string& line) const {
    if (!m_options.quiet) std::fprintf(stderr, "quorlind: %s\n", line.c_str());
}

std::string Host::settingsPath() const {
    if (!m_options.settingsFile.empty()) return m_options.settingsFile;
    const std::string beside = executableDirectory() + "/settings.json";
    if (isFile(beside)) return beside;
    return QUORLIND_SOURCE_DIR "/host/settings.json";
}

std::string Host::writableDirectory() const {
    if (!m_options.writableDir.empty()) return m_options.writableDir;
    const std::string setting = bridge::Settings::current().writableDirectory();
    if (!setting.empty()) return setting;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/quorlind";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/quorlind";
    return "writable"; // no home at all: under the current directory
}

std::string Host::resourceRoot() const {
    if (!m_options.resourceRoot.empty()) return m_options.resourceRoot;
    if (isDirectory(QUORLIND_BINARY_DIR "/res")) return QUORLIND_BINARY_DIR "/res";
    return QUORLIND_SOURCE_DIR "/res";
}

bool Host::startUp() {
    // Settings first: the files, the stand-in and the game all read them.
    m_settingsPath = settingsPath();
    const bridge::Settings::Source source = bridge::Settings::loadCurrent(m_settingsPath);
    const bridge::Settings settings = bridge::Settings::current();
    say("settings " + m_settingsPath + ": " + sourceName(source));
    for (const std::string& field : settings.problems())
        say("  invalid setting: " + field);
    // Without the key every enciphered file reads as nothing and no save could ever be written: the game
    // would run but lose everything. Better not to start.
    if (!settings.hasCipherKey()) {
        std::fprintf(
            stderr,
            "quorlind: no usable cipher key: the setting \"cipherKey\" in %s must hold the file key's 16 "
            "character codes (host/README.md says where the key comes from)\n",
            m_settingsPath.c_str());
        return false;
    }

    if (!m_options.inputScript.empty()) {
        std::string error;
        if (!m_input.load(m_options.inputScript, error)) {
            std::fprintf(stderr, "quorlind: %s: %s\n", m_options.inputScript.c_str(), error.c_str());
            return false;
        }
    }

    m_resources = resourceRoot();
    m_writable = writableDirectory();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(m_resources);
    files->setWritablePath(m_writable);
    if (!isDirectory(m_writable)) {
        std::fprintf(stderr, "quorlind: cannot create the writable directory %s\n", m_writable.c_str());
        return false;
    }
    say("resources " + m_resources + ", writable directory " + files->getWritablePath());

    // The clock: --frames runs on virtual time (starting at the real date, so saves carry real days), unless
    // --realtime asks for the real one. It starts on a whole second: the game reads its clock in whole seconds
    // (slow-motion rate limits, timers), and a fraction taken from the real start would move those seconds to
    // other frames from one run to the next.
    if (m_options.frames && !m_options.realtime) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        engine::Clock::reset(
            engine::Clock::Mode::Virtual,
            static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
    } else {
        engine::Clock::reset(engine::Clock::Mode::Real);
    }

    // Random draws: the same run twice with one seed, else as on a phone.
    if (m_options.seed) engine::Random::seed(static_cast<uint64_t>(*m_options.seed));

    // The Java layer: its answers, its device id in the writable directory, and its ads, which take the app
    // to the background and back.
    bridge::JavaStandIn& java = bridge::JavaStandIn::instance();
    java.useSettings(settings);
    java.setWritableDirectory(files->getWritablePath());
    java.setLifecycleHooks([this] { m_backgroundRequested = true; },
                           [this] { m_foregroundRequested = true; });
    engine::Application::setCurrentLanguageCode(settings.deviceLanguage());
    bridge::setMainThreadPoster([](std::function<void()> work) {
        engine::Director::getInstance()->runOnMainThread(std::move(work));
    });

    // The one exit the game performs ends the loop before its next frame.
    engine::Application::setTerminateHook([this](int status) {
        if (!m_exitStatus) m_exitStatus = status;
    });

    // The Android start-up: entry point, GL attributes, GL view, launch.
    m_app = callLibraryEntry();
    if (!m_app) {
        std::fprintf(stderr, "quorlind: the library's entry point made no application\n");
        return false;
    }
    m_app->initGLContextAttrs();
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        float width = m_options.frameWidth, height = m_options.frameHeight;
        if (width <= 0 || height <= 0) {
            const float ratio = settings.javaAnswers().deviceHeightWidthScale.value_or(1242.f / 2208.f);
            width = engine::Director::kDesignWidth;
            height = width * (ratio > 0 ? ratio : 1242.f / 2208.f);
        }
        auto* view = engine::GLView::createWithRect("Quorlind", engine::Rect(0, 0, width, height), 1.f);
        view->setFrameSize(width, height);
        director->setOpenGLView(view);
    }
    if (!m_app->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "quorlind: the launch hook failed\n");
        return false;
    }
    if (m_options.screenshotEvery > 0) m_shots = std::make_unique<Screenshots>(m_options.outDir);
    if (m_options.window) {
        m_window = std::make_unique<HostWindow>();
        std::string error, note;
        if (!m_window->open("Quorlind", error, note)) {
            std::fprintf(stderr, "quorlind: cannot open a window: %s\n", error.c_str());
            m_window.reset();
            return false;
        }
        say("window " + std::to_string(m_window->width()) + " x " + std::to_string(m_window->height()) +
            (m_window->speakers() ? ", sound through " + m_window->speakers()->driver() : std::string()));
        if (!note.empty()) say(note);
    }
    if (m_options.realtime) {
        // As on the device, every frame is drawn, inside the director's frame (the window draws at its own
        // size).
        if (!m_window) engine::Renderer::attachToDirector(0, "", 1.f);
        m_frameTimes = std::make_unique<FrameTimes>(director->getAnimationInterval());
    }
    return true;
}

void Host::enterBackground() {
    if (m_inBackground) return;
    m_inBackground = true;
    engine::Director* director = engine::Director::getInstance();
    director->getEventDispatcher()->cancelAllTouches();
    if (m_window) {
        m_window->forgetTouches();
        m_window->setBackground(true);
    }
    m_app->applicationDidEnterBackground();
    director->stopAnimation();
    say("frame " + std::to_string(m_ticks) + ": to the background");
}

void Host::enterForeground() {
    if (!m_inBackground) return;
    m_inBackground = false;
    engine::Director::getInstance()->startAnimation();
    if (m_window) m_window->setBackground(false);
    m_app->applicationWillEnterForeground();
    say("frame " + std::to_string(m_ticks) + ": back to the foreground");
}

void Host::loop() {
    using Steady = std::chrono::steady_clock;
    engine::Director* director = engine::Director::getInstance();
    bridge::JavaStandIn& java = bridge::JavaStandIn::instance();
    const bool virtualTime = m_options.frames.has_value() && !m_options.realtime;
    const auto start = Steady::now();
    auto last = start;
    auto next = start;

    while (!g_stopRequested && !m_exitStatus) {
        if (m_options.frames && m_ticks >= *m_options.frames) break;
        if (!m_options.frames && m_options.seconds &&
            std::chrono::duration<double>(Steady::now() - start).count() >= *m_options.seconds)
            break;

        // An ad on screen is the app's own screen: the game waits for it in real time, whatever the clock.
        while (java.isAdOnScreen() && !g_stopRequested) {
            if (m_backgroundRequested.exchange(false)) enterBackground();
            if (m_window) { // the ad's screen: the window stays alive, the game gets no touches
                pollWindow(false);
                m_window->present(true);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (m_backgroundRequested.exchange(false)) enterBackground();
        if (m_foregroundRequested.exchange(false)) enterForeground();
        if (m_options.backgroundAt && m_ticks == *m_options.backgroundAt) enterBackground();
        if (m_options.foregroundAt && m_ticks == *m_options.foregroundAt) enterForeground();

        // A killed app: no summary, no shutdown, nothing flushed; what is on disk is what the game wrote.
        if (m_options.killAt && m_ticks == *m_options.killAt) ::kill(::getpid(), SIGKILL);
        // The virtual clock outruns real transfers and the file store's removals; waiting for them makes each
        // reply or result reach the game in the frame after the one that asked for it, whatever the
        // machine's speed.
        if (m_options.awaitReplies) awaitReplies();

        const FrameTimes::Mark frameStart = m_frameTimes ? FrameTimes::now() : FrameTimes::Mark{};
        if (m_window) pollWindow(director->isAnimationRunning());
        m_input.dispatchFrame(m_ticks, director->isAnimationRunning());
        // What a touch asked for (a removal, a request) is answered before the frame drains its main-thread
        // queue, rather than in it or in the next one depending on how fast the answer came.
        if (m_options.awaitReplies) awaitReplies();

        float dt = static_cast<float>(director->getAnimationInterval());
        if (!virtualTime) {
            const auto now = Steady::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        director->mainLoop(dt);
        if (m_window) m_window->present(m_inBackground);
        ++m_ticks;
        // Screenshots are the host's own work, which a device does not do: the frame's time ends before them.
        if (m_frameTimes) {
            const FrameTimes::Mark frameEnd = FrameTimes::now();
            m_frameTimes->add(m_ticks - 1, frameStart, frameEnd);
            if (m_levelTimes) m_levelTimes->add(m_ticks - 1, frameStart, frameEnd);
        }
        if (!m_options.level.empty() && !m_levelEntered) {
            enterLevelIfReady();
            if (m_levelEntered && m_frameTimes)
                m_levelTimes = std::make_unique<FrameTimes>(director->getAnimationInterval());
        }
        if (m_window && director->getRunningScene() != m_shownScene) {
            m_shownScene = director->getRunningScene();
            if (m_shownScene)
                say("frame " + std::to_string(m_ticks) + ": the running scene is " + sceneText(m_shownScene));
        }
        if (m_shots && m_ticks % m_options.screenshotEvery == 0 && director->isAnimationRunning())
            m_shots->write(director->getSceneToDraw(), m_ticks);

        if (!virtualTime) {
            const auto interval = std::chrono::duration_cast<Steady::duration>(
                std::chrono::duration<double>(director->getAnimationInterval()));
            next += interval;
            const auto now = Steady::now();
            if (next < now - interval) next = now; // fell behind: do not race to catch up
            std::this_thread::sleep_until(next);
        }
    }
}

void Host::pollWindow(bool touching) {
    const HostWindow::Input input = m_window->poll(touching);
    if (input.closed) windowClosed();
    // The game listens for no back key: on the phone too it is taken and nothing happens.
    for (int i = 0; i < input.backKeys; ++i) {
        ++m_backKeys;
        say("frame " + std::to_string(m_ticks) + ": the back key");
    }
    if (input.home) {
        if (m_inBackground)
            enterForeground();
        else
            enterBackground();
    }
}

void Host::windowClosed() {
    // Closing the window is the app swiped away from the task list: the task list took it to the background
    // first (the game saves there), then the system ends the process. Nothing else of the game runs; the
    // files are as it left them.
    say("frame " + std::to_string(m_ticks) + ": the window is closed: the app is killed from the task list");
    enterBackground();
    std::printf("window closed: the app was killed from the task list\n");
    printSummary();
    std::fflush(stderr);
    std::_Exit(0);
}

void Host::printWindowSummary() const {
    std::printf("window: %d x %d, frames drawn at %.3f of the design size; %ld touches from the mouse; back "
                "key pressed %d times\n",
                m_window->width(), m_window->height(), static_cast<double>(m_window->renderScale()),
                m_window->touchesSent(), m_backKeys);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    const std::size_t asked = audio->countOf(engine::AudioEvent::Action::PlayEffect) +
                              audio->countOf(engine::AudioEvent::Action::PlayMusic);
    if (const Speakers* speakers = m_window->speakers()) {
        std::string names;
        for (const std::string& name : speakers->startedNames())
            names += (names.empty() ? ": " : ", ") + name;
        if (static_cast<std::size_t>(speakers->started()) > speakers->startedNames().size()) names += ", …";
        std::printf("sounds: %zu asked for, %ld played through the speakers (%s)%s\n", asked,
                    speakers->started(), speakers->driver().c_str(), names.c_str());
    } else {
        std::printf("sounds: %zu asked for, none played (no sound device)\n", asked);
    }
}

void Host::printSummary() const {
    engine::Director* director = engine::Director::getInstance();
    std::printf("frames run: %ld (the director ran %llu), %s clock at %.3f s\n", m_ticks,
                static_cast<unsigned long long>(director->getTotalFrames()),
                engine::Clock::isVirtual() ? "virtual" : "real",
                static_cast<double>(engine::Clock::currentMillis()) / 1000.0);
    if (engine::Scene* scene = director->getRunningScene()) {
        std::string names;
        for (engine::Node* child : scene->getChildren())
            if (!child->getName().empty()) names += (names.empty() ? " (" : ", ") + child->getName();
        if (!names.empty()) names += ")";
        std::printf("running scene: %s, %zu children%s\n", scene->describe().c_str(),
                    scene->getChildrenCount(), names.c_str());
    } else
        std::printf("running scene: none\n");
    if (!m_input.events().empty())
        std::printf("touches: %zu sent, %zu dropped in the background\n", m_input.sentCount(),
                    m_input.droppedCount());
    // What the player saw of the Java layer: the ads the game asked for and the alerts it raised.
    bridge::JavaStandIn& java = bridge::JavaStandIn::instance();
    std::printf("ads requested: %zu full-screen, %zu rewarded\n", java.callCount("showFullScreenAd"),
                java.callCount("showRewardAd"));
    std::string alerts;
    for (const bridge::JavaCall& call : java.calls())
        if (call.method == "showAlert" && !call.args.empty())
            alerts += (alerts.empty() ? "\"" : ", \"") + call.args.front() + "\"";
    std::printf("alerts: %s\n", alerts.empty() ? "none" : alerts.c_str());
    // What the player heard: every sound and music the game started, and those with no file (silent).
    std::size_t played = 0;
    std::set<std::string> silent;
    for (const engine::AudioEvent& event : engine::AudioEngine::getInstance()->getRecord()) {
        if (event.action != engine::AudioEvent::Action::PlayEffect &&
            event.action != engine::AudioEvent::Action::PlayMusic)
            continue;
        ++played;
        if (event.missing) silent.insert(event.file);
    }
    std::string silentNames;
    for (const std::string& file : silent)
        silentNames += (silentNames.empty() ? " (" : ", ") + file;
    if (!silentNames.empty()) silentNames += ")";
    std::printf("sounds played: %zu, without a file: %zu%s\n", played, silent.size(), silentNames.c_str());
    // What the player saw that has no picture: each name a renderer of the run (the screenshots', the real-time
    // frames') drew as a placeholder.
    std::set<std::string> placeholders;
    for (const engine::Renderer* renderer : std::initializer_list<const engine::Renderer*>{
             m_shots ? m_shots->renderer() : nullptr, engine::Renderer::getAttached()})
        if (renderer)
            placeholders.insert(renderer->placeholderNames().begin(), renderer->placeholderNames().end());
    if (m_shots || engine::Renderer::getAttached()) {
        std::string names;
        for (const std::string& name : placeholders)
            names += (names.empty() ? " (" : ", ") + name;
        if (!names.empty()) names += ")";
        std::printf("placeholders drawn: %zu%s\n", placeholders.size(), names.c_str());
    }
    // A save that could not be written is logged as it fails; the summary says how many there were.
    std::printf("saves failed: %d (game documents %d, key-value store %d)\n",
                callFailedSaveCount() + engine::UserDefault::getFailedFlushCount(), callFailedSaveCount(),
                engine::UserDefault::getFailedFlushCount());
    if (m_shots) {
        std::printf("files written: %zu screenshot(s) in %s\n", m_shots->written().size(),
                    m_shots->directory().c_str());
        for (const std::string& path : m_shots->written())
            std::printf("  %s\n", path.c_str());
    } else {
        std::printf("files written: none\n");
    }
    if (m_frameTimes) m_frameTimes->print(stdout, "realtime");
    if (m_levelTimes) m_levelTimes->print(stdout, "realtime from the level's first frame");
    if (m_window) printWindowSummary();
    std::printf("exit status: %d%s\n", m_exitStatus.value_or(0),
                m_exitStatus ? " (asked for by the game)" : "");
    std::fflush(stdout);
}

void Host::shutDown() {
    engine::utils::waitForCaptures(); // a screenshot of the game's own still being written
    m_window.reset();
    if (m_frameTimes) engine::Renderer::detachFromDirector();
    // Transfers and ads end while everything they call back into still exists.
    engine::HttpClient::destroyInstance();
    bridge::JavaStandIn::instance().setLifecycleHooks({}, {});
    bridge::JavaStandIn::instance().reset();
    bridge::setMainThreadPoster({});
    engine::Application::setTerminateHook(nullptr);
    engine::FileUtils::destroyInstance(); // finishes pending asynchronous removals
}

int Host::run() {
    if (!startUp()) {
        shutDown();
        return 1;
    }
    loop();
    printSummary();
    shutDown();
    return m_exitStatus.value_or(0);
}
