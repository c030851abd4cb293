// The game in a window, as a person at a desktop plays it: `quorlind --window` on a virtual X display the test
// starts itself, the mouse moved and clicked by xdotool. The start button, the hub (captured from the screen
// and set beside the headless renderer's hub), the tower map, the pre-battle selection and a battle; the
// window closed mid-battle, which is the app killed from the task list, leaving a save the next launch
// reads. And the speakers: the sounds of a scripted run, mixed through SDL's disk driver, in the order the
// game asked for them.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/support/GameFiles.h"
#include "e2e/support/HostRun.h"
#include "e2e/support/StandInServer.h"
#include "e2e/support/VirtualDisplay.h"
#include "records/PlayerInfo.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const engine::Size kDesign{2208.f, 1242.f};
constexpr const char* kTitle = "Quorlind";
constexpr const char* kLoading = "the running scene is Scene, 1 children\n";
constexpr const char* kHub = "the running scene is Scene, 1 children (MainScene)\n";

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// Waits until the run's stderr holds `text` after position `from`; answers where it ends (npos: it never
// came, or the run ended first).
std::size_t awaitProgress(const e2e::HostRun& run, const std::string& text, std::size_t from = 0,
                          double timeoutSeconds = 120) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < until) {
        const std::string err = run.stderrSoFar();
        if (const std::size_t at = err.find(text, from); at != std::string::npos) return at + text.size();
        sleepSeconds(0.05);
    }
    return std::string::npos;
}

// A PNG as premultiplied ARGB32 pixels, scaled (bilinear) to `width` × `height` when it is another size.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

Picture loadPicture(const std::string& path, int width, int height) {
    Picture out;
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return out;
    }
    cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(scaled);
    cairo_scale(cr, static_cast<double>(width) / cairo_image_surface_get_width(png),
                static_cast<double>(height) / cairo_image_surface_get_height(png));
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(scaled);
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const unsigned char* data = cairo_image_surface_get_data(scaled);
    const int stride = cairo_image_surface_get_stride(scaled);
    for (int y = 0; y < height; ++y)
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                    data + y * stride, static_cast<std::size_t>(width) * 4);
    cairo_surface_destroy(scaled);
    cairo_surface_destroy(png);
    return out;
}

// The share of pixels whose colour differs by more than `tolerance` in a channel.
double differingShare(const Picture& a, const Picture& b, int tolerance) {
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const int ca = static_cast<int>((a.pixels[i] >> shift) & 0xff);
            const int cb = static_cast<int>((b.pixels[i] >> shift) & 0xff);
            if (std::abs(ca - cb) > tolerance) {
                ++differing;
                break;
            }
        }
    return static_cast<double>(differing) / static_cast<double>(a.pixels.size());
}

class WindowRoad : public testing::Test {
protected:
    void SetUp() override {
        if (!display.available())
            GTEST_SKIP() << "no virtual X display on this machine: " << display.missing();
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(display.start(1280, 800)) << "Xvfb did not start";
        ASSERT_TRUE(server.start(dir.path()));
        ASSERT_FALSE(e2e::writeSettings(settings, e2e::serverSettings(server)).empty());
    }

    // A writable directory holding the road's player: two kungfu fragments (so the map opens the
    // pre-battle selection), 3000 gold, HP short of full.
    std::string writableWithProfile(const std::string& name) {
        const std::string writable = dir.file(name);
        fs::create_directories(writable);
        const Json::Value profile =
            e2e::jsonOf(e2e::readFile(e2e::sourceDir() + "/tests/e2e/data/killed/profile.json"));
        EXPECT_TRUE(e2e::writeSave(writable, profile));
        return writable;
    }

    support::TempDir dir{"quorlind-e2e-window"};
    e2e::VirtualDisplay display;
    e2e::StandInServer server;
    const std::string settings = dir.file("settings.json");
};

TEST_F(WindowRoad, TheMouseReachesTheHubTheMapAndABattleAndClosingTheWindowKeepsTheSave) {
    // The hub as the headless renderer draws it: the same player, the start button pressed as the loading
    // ends, every 25th frame once the hub's first-run gift has been given.
    const std::string shots = dir.file("headless");
    {
        e2e::HostRun headless;
        headless.args({"--settings", settings, "--writable", writableWithProfile("headless-writable"),
                       "--frames", "800", "--await-replies", "--seed", "1", "--input",
                       e2e::sourceDir() + "/tests/e2e/data/boot/start-button.txt", "--screenshot-every", "25",
                       "--out", shots, "--quiet"});
        const e2e::HostResult& r = headless.run();
        ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    }

    const std::string writable = writableWithProfile("writable");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    e2e::HostRun host;
    host.args({"--window", "--settings", settings, "--writable", writable, "--seed", "1"});
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(host.start());
    const auto window = display.findWindow(kTitle);
    ASSERT_TRUE(window.has_value()) << host.stderrSoFar();
    EXPECT_GT(window->width, 600);
    EXPECT_NEAR(static_cast<double>(window->width) / window->height, kDesign.width / kDesign.height, 0.01);

    // The start button shows once the loading frames have run: pressed until the hub comes (a press
    // before it reaches nothing).
    std::size_t at = awaitProgress(host, kLoading);
    ASSERT_NE(at, std::string::npos) << host.stderrSoFar();
    std::size_t hub = std::string::npos;
    for (int tries = 0; tries < 120 && hub == std::string::npos; ++tries) {
        ASSERT_TRUE(display.click(*window, {1104, 260}, kDesign));
        hub = awaitProgress(host, kHub, at, 0.5);
    }
    ASSERT_NE(hub, std::string::npos) << host.stderrSoFar();
    // The game's animations run by frames: on a busy machine the window runs fewer than 60 a second (it
    // does not race to catch up), so the waits below stretch by how far the boot fell behind.
    double slowness = 1.0;
    {
        const std::string err = host.stderrSoFar();
        const std::size_t line = err.rfind("frame ", hub);
        const long hubFrame = std::atol(err.c_str() + line + 6);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (hubFrame > 0) slowness = std::clamp(elapsed * 60.0 / static_cast<double>(hubFrame), 1.0, 8.0);
    }
    auto waitFrames = [&](int frames) { sleepSeconds(frames / 60.0 * slowness); };

    // Once the gift has been given, the screen shows the hub as the headless renderer draws it. Its sun
    // rays turn and its buttons pulse, so the capture is set beside each of the headless hub's frames and
    // the closest counts. The window draws at its own size, so the placeholders' hairlines fall on other
    // pixels than in the design-size frame scaled down: both are compared at a third of the window's size.
    waitFrames(360);
    const std::string capture = dir.file("window-hub.png");
    ASSERT_TRUE(display.capture(*window, capture));
    const int w = window->width / 3, h = window->height / 3;
    const Picture seen = loadPicture(capture, w, h);
    ASSERT_FALSE(seen.pixels.empty());
    auto headlessFrame = [&](int frame) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%06d.png", frame);
        return loadPicture(shots + name, w, h);
    };
    double closest = 1.0;
    int closestFrame = 0;
    for (int frame = 450; frame <= 800; frame += 25) {
        const double share = differingShare(seen, headlessFrame(frame), 40);
        if (share < closest) {
            closest = share;
            closestFrame = frame;
        }
    }
    EXPECT_LT(closest, 0.02) << "closest headless frame " << closestFrame << "; the capture is " << capture;
    // The comparison tells screens apart, grey placeholder boxes as they all are: the loading screen is
    // far from the capture.
    const double loading = differingShare(seen, headlessFrame(125), 40);
    EXPECT_GT(loading, 4 * closest) << "the loading screen differs in " << loading << ", the hub in "
                                    << closest;

    // Resized to another shape, the window keeps the frame's aspect between black borders, drawn anew at
    // its new width; then back to its first size for the clicks.
    const std::string id = std::to_string(window->id);
    ASSERT_TRUE(display.xdotool({"windowsize", id, "900", "700"}));
    waitFrames(90);
    const int frameHeight = static_cast<int>(std::lround(900 * kDesign.height / kDesign.width));
    const int border = (700 - frameHeight) / 2;
    e2e::VirtualDisplay::Window band = *window;
    band.width = 900;
    band.y = window->y + border + 1;
    band.height = frameHeight - 2;
    ASSERT_TRUE(display.capture(band, dir.file("resized.png")));
    const Picture resized = loadPicture(dir.file("resized.png"), band.width / 3, band.height / 3);
    char closestName[32];
    std::snprintf(closestName, sizeof closestName, "/frame_%06d.png", closestFrame);
    const double resizedShare =
        differingShare(resized, loadPicture(shots + closestName, resized.width, resized.height), 40);
    EXPECT_LT(resizedShare, 0.04) << "resized to 900 x 700";
    e2e::VirtualDisplay::Window top = *window;
    top.width = 900;
    top.height = border - 1;
    ASSERT_TRUE(display.capture(top, dir.file("border.png")));
    const Picture blackBorder = loadPicture(dir.file("border.png"), top.width, top.height);
    ASSERT_FALSE(blackBorder.pixels.empty());
    EXPECT_TRUE(std::all_of(blackBorder.pixels.begin(), blackBorder.pixels.end(),
                            [](std::uint32_t p) { return (p & 0xffffff) == 0; }));
    ASSERT_TRUE(
        display.xdotool({"windowsize", id, std::to_string(window->width), std::to_string(window->height)}));
    waitFrames(90);

    // The tower map: dragged onto the second tower, the first one's card tapped back to the centre and
    // tapped again, which opens the pre-battle selection; its start button enters the battle.
    ASSERT_TRUE(display.drag(*window, {{1500, 700}, {1400, 700}, {1200, 700}, {1000, 700}, {800, 700}},
                             kDesign, 0.05));
    waitFrames(120);
    ASSERT_TRUE(display.click(*window, {368, 335}, kDesign));
    waitFrames(90);
    ASSERT_TRUE(display.click(*window, {1104, 335}, kDesign));
    waitFrames(120);
    ASSERT_TRUE(display.click(*window, {1950, 150}, kDesign));
    const std::size_t battle = awaitProgress(host, kLoading, hub, 60);
    ASSERT_NE(battle, std::string::npos) << host.stderrSoFar();

    // Mid-battle: the back key (the game has no use for it), then the window is closed.
    waitFrames(120);
    ASSERT_TRUE(display.xdotool({"key", "Escape"}));
    waitFrames(30);
    ASSERT_TRUE(display.close(*window));
    const e2e::HostResult& r = host.wait(60);
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(r.sanitizerReport(), "");
    EXPECT_NE(r.out.find("window closed: the app was killed from the task list"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("running scene: Scene, 1 children\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("back key pressed 1 times"), std::string::npos) << r.out;

    // The save: the battle's entry paid for the refill to full HP, and the next launch reads it.
    const e2e::SaveFile save = e2e::readSave(writable);
    ASSERT_EQ(save.state, e2e::SaveFile::State::Read) << save.text;
    EXPECT_LT(save.doc["gold"].asInt(), 3000) << save.text;
    EXPECT_GT(save.doc["curRemainHP"].asInt(), 40) << save.text;
    e2e::RestoredProfile restored(writable);
    EXPECT_TRUE(restored.readTheSave());
}

// A sound file of the test's own: 10 ms of one level, 16-bit mono at the speakers' 48000 a second.
void writeLevelWav(const std::string& path, std::int16_t level) {
    constexpr std::uint32_t kSamples = 480;
    auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    u32(o, 36 + kSamples * 2);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1); // PCM
    u16(o, 1); // mono
    u32(o, 48000);
    u32(o, 48000 * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, kSamples * 2);
    for (std::uint32_t i = 0; i < kSamples; ++i)
        o.write(reinterpret_cast<const char*>(&level), 2);
}

TEST_F(WindowRoad, TheSpeakersPlayTheSoundsTheGameAsksForInOrder) {
    // The build's resources, with a sound folder of the test's own: each sound one level, a bit of its own,
    // so the mix says which sounded when, even over one another.
    const std::vector<std::pair<std::string, int>> sounds = {
        {"MenuBtn.mp3", 1 << 10}, {"OpenBox.wav", 1 << 11}, {"Golds.mp3", 1 << 12}};
    const fs::path res = dir / "res";
    fs::create_directories(res / "sound");
    for (const fs::directory_entry& entry : fs::directory_iterator(e2e::binaryDir() + "/res"))
        if (entry.path().filename() != "sound")
            fs::create_symlink(entry.path(), res / entry.path().filename());
    for (const auto& [name, level] : sounds)
        writeLevelWav((res / "sound" / name).string(), static_cast<std::int16_t>(level));

    // The start button pressed as the loading ends: its click, the hub's gift chest and its coins.
    const std::string mix = dir.file("speakers.raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", mix.c_str(), 1);
    e2e::HostRun host;
    host.args({"--window", "--frames", "600", "--settings", settings, "--res", res.string(), "--writable",
               writableWithProfile("writable"), "--seed", "1", "--input",
               e2e::sourceDir() + "/tests/e2e/data/boot/start-button.txt"});
    const e2e::HostResult& r = host.run(180);
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_EQ(r.sanitizerReport(), "");

    // The host's word for what it sent to the speakers, in order: the game's asks that have a file.
    const std::string marker = "played through the speakers (disk): ";
    const std::size_t from = r.out.find(marker);
    ASSERT_NE(from, std::string::npos) << r.out;
    std::vector<std::string> played;
    {
        std::string list = r.out.substr(from + marker.size());
        list = list.substr(0, list.find('\n'));
        for (std::size_t start = 0; start < list.size();) {
            const std::size_t comma = list.find(", ", start);
            played.push_back(list.substr(start, comma - start));
            start = comma == std::string::npos ? list.size() : comma + 2;
        }
    }
    const std::vector<std::string> asked = {"sound/MenuBtn.mp3", "sound/OpenBox.wav", "sound/Golds.mp3"};
    ASSERT_GE(played.size(), 3u) << r.out;
    EXPECT_EQ(std::vector<std::string>(played.begin(), played.begin() + 3), asked) << r.out;

    // What the speakers put out: float stereo; a sound's bit rises where it starts.
    std::ifstream in(mix, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 48000u * 8u) << "less than a second of sound";
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    std::vector<std::string> heard;
    int before = 0;
    bool exact = true;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        const float scaled = samples[i] * 32768.f;
        const int level = static_cast<int>(std::lround(scaled));
        if (std::fabs(scaled - static_cast<float>(level)) > 1e-3f || samples[i] != samples[i + 1])
            exact = false;
        for (const auto& [name, bit] : sounds)
            if ((level & bit) && !(before & bit)) heard.push_back("sound/" + name);
        before = level;
    }
    EXPECT_TRUE(exact) << "the mix is not the sounds' levels added at the game's gain of 1, both sides alike";
    // A sound started again while it still sounds adds to its own level, so the mix cannot tell a run of one
    // sound (the hub's coins landing together: how many land within the run depends on how fast the build
    // runs in real time) from a single play: runs of the same sound count once on both sides.
    auto runs = [](std::vector<std::string> names) {
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return names;
    };
    EXPECT_EQ(runs(heard), runs(played));
}

} // namespace
