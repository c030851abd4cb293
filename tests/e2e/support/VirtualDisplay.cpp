#include "e2e/support/VirtualDisplay.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "e2e/support/HostRun.h"

namespace e2e {

namespace {

std::string onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

// A child run to its end; its stdout ("" when it failed).
std::optional<std::string> runTool(const std::string& program, const std::vector<std::string>& args,
                                   double timeoutSeconds = 30) {
    HostRun run(program);
    for (const std::string& a : args)
        run.arg(a);
    const HostResult& r = run.run(timeoutSeconds);
    if (!r.exitStatus || *r.exitStatus != 0) return std::nullopt;
    return r.out;
}

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

} // namespace

VirtualDisplay::VirtualDisplay()
    : m_xvfb(onPath("Xvfb")), m_xdotool(onPath("xdotool")), m_import(onPath("import")) {
    for (const auto& [path, name] : {std::pair{&m_xvfb, "Xvfb (xvfb)"}, std::pair{&m_xdotool, "xdotool"},
                                     std::pair{&m_import, "import (imagemagick)"}})
        if (path->empty()) m_missing += (m_missing.empty() ? "" : ", ") + std::string(name);
}

VirtualDisplay::~VirtualDisplay() {
    if (m_server) m_server->kill(SIGTERM);
}

bool VirtualDisplay::start(int width, int height, double timeoutSeconds) {
    if (!available()) return false;
    m_server = std::make_unique<HostRun>(m_xvfb);
    // -displayfd: Xvfb picks a free display number and writes it on stdout once it accepts connections.
    m_server->args({"-displayfd", "1", "-screen", "0",
                    std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"});
    if (!m_server->start()) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < until) {
        const std::string out = m_server->stdoutSoFar();
        if (out.find('\n') != std::string::npos) {
            m_name = ":" + out.substr(0, out.find('\n'));
            ::setenv("DISPLAY", m_name.c_str(), 1);
            return true;
        }
        sleepSeconds(0.05);
    }
    return false;
}

std::pair<int, int> VirtualDisplay::Window::screenPoint(const engine::Vec2& design,
                                                        const engine::Size& designSize) const {
    // The frame fills the window: it opens in the design's aspect.
    const double px = x + design.x / designSize.width * width;
    const double py = y + (designSize.height - design.y) / designSize.height * height;
    return {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
}

std::optional<VirtualDisplay::Window> VirtualDisplay::findWindow(const std::string& title,
                                                                 double timeoutSeconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < until) {
        const auto found = runTool(m_xdotool, {"search", "--onlyvisible", "--name", "^" + title + "$"});
        if (found && !found->empty()) {
            Window w;
            w.id = std::stoul(found->substr(0, found->find('\n')));
            const auto shape = runTool(m_xdotool, {"getwindowgeometry", "--shell", std::to_string(w.id)});
            if (!shape) return std::nullopt;
            std::stringstream lines(*shape);
            std::string line;
            while (std::getline(lines, line)) {
                const auto eq = line.find('=');
                if (eq == std::string::npos) continue;
                const std::string key = line.substr(0, eq);
                const int value = std::atoi(line.c_str() + eq + 1);
                if (key == "X") w.x = value;
                if (key == "Y") w.y = value;
                if (key == "WIDTH") w.width = value;
                if (key == "HEIGHT") w.height = value;
            }
            if (w.width > 0 && w.height > 0) return w;
        }
        sleepSeconds(0.1);
    }
    return std::nullopt;
}

bool VirtualDisplay::xdotool(const std::vector<std::string>& args) const {
    return runTool(m_xdotool, args).has_value();
}

bool VirtualDisplay::click(const Window& w, const engine::Vec2& design,
                           const engine::Size& designSize) const {
    const auto [x, y] = w.screenPoint(design, designSize);
    return xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
}

bool VirtualDisplay::drag(const Window& w, const std::vector<engine::Vec2>& design,
                          const engine::Size& designSize, double stepSeconds) const {
    if (design.empty()) return false;
    std::vector<std::string> args;
    const std::string step = std::to_string(stepSeconds);
    for (std::size_t i = 0; i < design.size(); ++i) {
        const auto [x, y] = w.screenPoint(design[i], designSize);
        args.insert(args.end(), {"mousemove", std::to_string(x), std::to_string(y)});
        if (i == 0) args.insert(args.end(), {"mousedown", "1"});
        args.insert(args.end(), {"sleep", step});
    }
    args.insert(args.end(), {"mouseup", "1"});
    return xdotool(args);
}

bool VirtualDisplay::capture(const Window& w, const std::string& pngPath) const {
    const std::string crop = std::to_string(w.width) + "x" + std::to_string(w.height) + "+" +
                             std::to_string(w.x) + "+" + std::to_string(w.y);
    return runTool(m_import, {"-window", "root", "-crop", crop, "+repage", "PNG24:" + pngPath}).has_value();
}

bool VirtualDisplay::close(const Window& w) const {
    ::Display* display = XOpenDisplay(m_name.c_str());
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w.id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, w.id, False, NoEventMask, &event) != 0;
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}

} // namespace e2e
