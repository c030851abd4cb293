#pragma once
// The host's window: the other backend beside the headless one. The frame loop, the touch dispatcher and
// the renderer are the host's own; the window only shows each drawn frame and turns the mouse and keys into
// the phone's input.
//
// It shows the software renderer's frame scaled to fit (the design's aspect kept, black borders around it),
// drawing it at the window's own size so the frame needs no further scaling (up to the design size; a
// larger window scales the design-size frame up). Input, as on the phone (MouseTouches.h for the fingers):
//   left button            a finger (touch 0), Shift keeps it down for a second finger (touch 1)
//   Escape                 the back key
//   H                      home: the app to the background, and back
//   closing the window     the app killed from the task list
// The game's sounds play through its speakers (Speakers.h).
#include <memory>
#include <string>

#include "MouseTouches.h"
#include "Speakers.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class HostWindow {
public:
    HostWindow() = default;
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // Opens the window at the largest size that fits the display's usable area (the design size at most)
    // and attaches a renderer of that size to the director; its speakers too (without a sound device the
    // game plays silent, said in `note`). False with a message when there is no display.
    bool open(const std::string& title, std::string& error, std::string& note);

    // What the player did since the last frame, besides the touches (sent as they come).
    struct Input {
        bool closed = false; // the window was closed
        bool home = false;   // H: to the background, or back
        int backKeys = 0;    // Escape
    };
    // Drains the window's events. With `touching` false (the app in the background or behind an ad) the
    // mouse touches nothing.
    Input poll(bool touching);
    // Shows the frame the renderer drew last (black while the app is in the background).
    void present(bool inBackground);
    // The app's state, in the title and the speakers.
    void setBackground(bool inBackground);
    // Every touch was cancelled by the dispatcher (the app went to the background).
    void forgetTouches() { m_mouse.forget(); }

    Speakers* speakers() const { return m_speakersOpen ? m_speakers.get() : nullptr; }
    long touchesSent() const { return m_mouse.sent(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    float renderScale() const { return m_renderScale; }

private:
    // The letter-boxed rectangle the frame fills, in the renderer's output pixels.
    struct Viewport {
        int x = 0, y = 0, w = 1, h = 1;
    };
    Viewport viewport() const;
    // A window point (SDL's coordinates) in design coordinates.
    engine::Vec2 toDesign(int x, int y) const;
    // Draws at the window's size from the next frame on.
    void fitRenderer();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureW = 0, m_textureH = 0;
    std::string m_title;
    int m_width = 0, m_height = 0;
    float m_renderScale = 1.f;
    bool m_resized = false;
    MouseTouches m_mouse;
    std::unique_ptr<Speakers> m_speakers;
    bool m_speakersOpen = false;
};
