#pragma once
// A virtual X display (Xvfb) of the test's own, with the tools a player's hand and eye stand in for: xdotool
// for the mouse and keys, ImageMagick's import for a capture of the screen, and the close message a window
// manager sends when the window's close button is pressed.
//
//   e2e::VirtualDisplay display;
//   if (!display.available()) GTEST_SKIP() << display.missing();   // the machine cannot run X at all
//   ASSERT_TRUE(display.start(1280, 800));        // DISPLAY is set for the programs this test starts
//   ... start `quorlind --window` ...
//   auto window = display.findWindow("Quorlind");
//   display.click(*window, {1104, 260});          // design coordinates, origin bottom left
//   display.capture(*window, "shot.png");
//   display.close(*window);
//
// The display ends with the object.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace e2e {

class HostRun;

class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Whether Xvfb, xdotool and import are installed; missing() names those that are not.
    bool available() const { return m_missing.empty(); }
    const std::string& missing() const { return m_missing; }

    // Starts the display (its number chosen by Xvfb) and sets DISPLAY in this process's environment.
    bool start(int width, int height, double timeoutSeconds = 20);
    const std::string& name() const { return m_name; }

    struct Window {
        unsigned long id = 0;
        int x = 0, y = 0, width = 0, height = 0; // on the screen
        // A design point (origin bottom left) on the screen.
        std::pair<int, int> screenPoint(const engine::Vec2& design, const engine::Size& designSize) const;
    };
    // The window of that exact title, once it is mapped (waits up to the time-out).
    std::optional<Window> findWindow(const std::string& title, double timeoutSeconds = 60) const;

    // Runs xdotool with these arguments; false when it fails.
    bool xdotool(const std::vector<std::string>& args) const;
    // A left click at a design point of the window.
    bool click(const Window& w, const engine::Vec2& design, const engine::Size& designSize) const;
    // A left-button drag through these design points, `stepSeconds` between them.
    bool drag(const Window& w, const std::vector<engine::Vec2>& design, const engine::Size& designSize,
              double stepSeconds) const;
    // The window's part of the screen as a PNG file.
    bool capture(const Window& w, const std::string& pngPath) const;
    // WM_DELETE_WINDOW, as a window manager sends it for the close button.
    bool close(const Window& w) const;

private:
    std::string m_missing;
    std::string m_xvfb, m_xdotool, m_import;
    std::unique_ptr<HostRun> m_server;
    std::string m_name;
};

} // namespace e2e
