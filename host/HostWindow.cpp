/*
 * Opens an SDL window for the game, turns its mouse and keys into the phone's input and shows the
 * frames the software renderer draws. open() must succeed before the calls that use the window or
 * its renderer. After that poll() feeds the MouseTouches and returns the rest as an Input, and
 * present() copies the attached renderer's last frame to the screen. viewport() ties the two
 * directions together: the picture is drawn into the same rectangle that toDesign() maps mouse
 * points back from.
 */
#include "HostWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Renderer.h"

namespace {

// The share of the display's usable area the window takes at most when it opens.
constexpr float kDisplayShare = 0.9f;

} // namespace

// The audio engine holds a plain pointer to the speakers, so it is detached before they are
// destroyed, and only if the output is still this window's. The SDL objects then go in reverse
// order of creation: texture, renderer, window. Each is checked for null, which also covers a run
// where open() stopped halfway.
HostWindow::~HostWindow() {
    if (engine::AudioEngine::getInstance()->getOutput() == m_speakers.get())
        engine::AudioEngine::getInstance()->setOutput(nullptr);
    m_speakers.reset();
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    // SDL's video stays up until the process ends (the window goes only at the end of a run): shutting it
    // down unloads the X libraries SDL loaded, and what they still hold would be left behind unreachable.
}

// The director must already know its design size, since the window's shape and the mouse's limits
// come from it. On false the window may exist without a renderer, and the destructor releases
// whatever was made.
bool HostWindow::open(const std::string& title, std::string& error, std::string& note) {
    // Ctrl-C and kill stay the host's own (it ends the run with its summary); SDL would turn them into a
    // closed window, which is the app killed.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    m_title = title;

    const engine::Size design = engine::Director::getInstance()->getWinSize();
    // Preset to the design size because the result of the query below is not checked.
    SDL_Rect usable{0, 0, static_cast<int>(design.width), static_cast<int>(design.height)};
    SDL_GetDisplayUsableBounds(0, &usable);
    // One factor for both sides keeps the design's aspect, and the 1 stops the window from opening
    // larger than the design. With a 2208 x 1242 design and 1920 x 1040 usable, the height
    // decides: 0.9 * 1040 / 1242 is about 0.754, giving a 1664 x 936 window.
    const float fit = std::min({1.f, kDisplayShare * static_cast<float>(usable.w) / design.width,
                                kDisplayShare * static_cast<float>(usable.h) / design.height});
    const int w = std::max(1, static_cast<int>(std::lround(design.width * fit)));
    const int h = std::max(1, static_cast<int>(std::lround(design.height * fit)));
    m_window = SDL_CreateWindow(m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE);
    if (!m_window) {
        error = SDL_GetError();
        return false;
    }
    // A frame is shown as soon as it is drawn: the host's own clock keeps the 60 frames a second.
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    // If SDL's first choice of driver fails, its software renderer is tried before giving up.
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    m_mouse.setScreen(design);
    // Needs m_window and m_renderer, because viewport() asks SDL for the output size.
    fitRenderer();

    m_speakers = std::make_unique<Speakers>();
    std::string audioError;
    // A failure here is only noted and open() still returns true. The Speakers object stays, but
    // m_speakersOpen keeps it from being attached, paused or handed out by speakers().
    m_speakersOpen = m_speakers->open(audioError);
    if (m_speakersOpen)
        engine::AudioEngine::getInstance()->setOutput(m_speakers.get());
    else
        note = "no sound device (" + audioError + "): the game plays silent";
    return true;
}

// Takes the smaller of the two ratios so that the whole design fits, then centres it. An output of
// 1600 x 1000 with a 2208 x 1242 design gives a 1600 x 900 picture at x 0, y 50. Sizes are at
// least 1, so toDesign() can divide by them.
HostWindow::Viewport HostWindow::viewport() const {
    int ow = 1, oh = 1;
    SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    const float s = std::min(static_cast<float>(ow) / design.width, static_cast<float>(oh) / design.height);
    Viewport v;
    v.w = std::max(1, static_cast<int>(std::lround(design.width * s)));
    v.h = std::max(1, static_cast<int>(std::lround(design.height * s)));
    v.x = (ow - v.w) / 2;
    v.y = (oh - v.h) / 2;
    return v;
}

engine::Vec2 HostWindow::toDesign(int x, int y) const {
    // Window coordinates and output pixels differ on a high-density display.
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GetRendererOutputSize(m_renderer, &ow, &oh);
    // First to output pixels, then relative to the viewport, then to design units with y flipped,
    // since SDL counts y from the top. For an 800 x 500 window with a 1600 x 1000 output, the
    // point (400, 250) becomes pixel (800, 500) and, in a 2208 x 1242 design, (1104, 621). Points
    // on the black borders come out beyond the design's limits, which is how MouseTouches
    // recognises them.
    const float px = static_cast<float>(x) * static_cast<float>(ow) / static_cast<float>(std::max(1, ww));
    const float py = static_cast<float>(y) * static_cast<float>(oh) / static_cast<float>(std::max(1, wh));
    const Viewport v = viewport();
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    return {(px - static_cast<float>(v.x)) / static_cast<float>(v.w) * design.width,
            design.height - (py - static_cast<float>(v.y)) / static_cast<float>(v.h) * design.height};
}

void HostWindow::fitRenderer() {
    const Viewport v = viewport();
    SDL_GetWindowSize(m_window, &m_width, &m_height);
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    const float scale = std::min(1.f, static_cast<float>(v.w) / design.width);
    // The scale alone is not enough to skip the work: m_renderScale starts at 1, so a first call
    // at full size would otherwise attach no renderer. The window's size above is updated even
    // when the scale stays the same.
    if (engine::Renderer::getAttached() && scale == m_renderScale) return;
    m_renderScale = scale;
    engine::Renderer::attachToDirector(0, "", scale);
}

HostWindow::Input HostWindow::poll(bool touching) {
    Input input;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            input.closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) input.closed = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m_resized = true;
            // The pointer went to another window with a finger down: the system took the touch.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
                (m_mouse.fingerDown() || m_mouse.fingerKept())) {
                // The game gets its cancel first, then the mouse drops its fingers, so a later
                // button release sends no second ending for the same touch.
                engine::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
                m_mouse.forget();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) m_mouse.press(toDesign(e.button.x, e.button.y), touching);
            break;
        case SDL_MOUSEMOTION:
            // Motion without the left button held is ignored, as a phone has no hovering finger.
            if (e.motion.state & SDL_BUTTON_LMASK) m_mouse.drag(toDesign(e.motion.x, e.motion.y), touching);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                m_mouse.release(toDesign(e.button.x, e.button.y), touching);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_LSHIFT || e.key.keysym.sym == SDLK_RSHIFT) m_mouse.shiftDown();
            // Holding Escape or H counts as one press. Shift is handled before this check because
            // shiftDown() ignores repeats itself.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) ++input.backKeys;
            if (e.key.keysym.sym == SDLK_h) input.home = true;
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_LSHIFT || e.key.keysym.sym == SDLK_RSHIFT) m_mouse.shiftUp(touching);
            break;
        default:
            break;
        }
    }
    // Done once after the queue is empty, so a burst of size events while the user drags the
    // border attaches at most one new renderer. Touches in the same burst don't depend on it, as
    // toDesign() reads the current sizes from SDL.
    if (m_resized) {
        m_resized = false;
        fitRenderer();
    }
    return input;
}

void HostWindow::present(bool inBackground) {
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    engine::Renderer* frame = engine::Renderer::getAttached();
    if (frame && !inBackground && frame->getRenderedFrame() != UINT64_MAX) {
        // The texture must match the renderer's frame exactly, and that size changes when
        // fitRenderer() attaches a renderer with another scale.
        if (!m_texture || m_textureW != frame->getWidth() || m_textureH != frame->getHeight()) {
            if (m_texture) SDL_DestroyTexture(m_texture);
            m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          frame->getWidth(), frame->getHeight());
            m_textureW = frame->getWidth();
            m_textureH = frame->getHeight();
            if (m_texture) SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
        }
        // The frame is cleared to opaque black before it is drawn, so its premultiplied pixels are the
        // plain ones.
        if (m_texture) {
            SDL_UpdateTexture(m_texture, nullptr, frame->getData(), frame->getStride());
            const Viewport v = viewport();
            const SDL_Rect dest{v.x, v.y, v.w, v.h};
            SDL_RenderCopy(m_renderer, m_texture, nullptr, &dest);
        }
    }
    SDL_RenderPresent(m_renderer);
}

void HostWindow::setBackground(bool inBackground) {
    const std::string title = inBackground ? m_title + " (in the background: H brings it back)" : m_title;
    SDL_SetWindowTitle(m_window, title.c_str());
    // While paused, SDL stops asking for sound, so each voice keeps its position and goes on from
    // there when the app returns.
    if (m_speakersOpen) m_speakers->setPaused(inBackground);
}
