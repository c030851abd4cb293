#pragma once
// The new-player guide overlay: darkens the screen except a spot over one widget, points at it with a hand,
// swallows every touch, and waits for a tap on the spot, which records the guide step in the profile and
// removes the overlay. It is added to the hub, or to the battle when no hub exists, above everything.
//
// isShowingNovice() answers true from showStep until the overlay goes, however it goes (a tap on the spot,
// or its parent torn down). Main thread only.
#include <functional>

#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"

namespace engine {
class Sprite;
} // namespace engine

class NoviceGuideView : public engine::Layer {
public:
    using TapCallback = std::function<void()>;
    static constexpr int kZOrder = 999;

    // Opens the overlay for `step` over the centre of `target`; nothing without a hub or a battle to show it.
    static void showStep(int step, engine::Node* target, TapCallback callback);
    // An auto-released overlay with its spot at `point` (world space), or null.
    static NoviceGuideView* create(int step, const engine::Vec2& point);
    static bool isShowingNovice() { return SHOWING; }
    // "novice/dot1.png" for step 0, "novice/dot2.png" for steps 3 and 6, "novice/dot.png" otherwise.
    static const char* spotImageForStep(int step);

    NoviceGuideView() = default;
    ~NoviceGuideView() override;
    bool initWithStep(int step, const engine::Vec2& point);

    virtual engine::Sprite* getStencilSP() const { return m_stencilSP; }
    virtual void setStencilSP(engine::Sprite* sprite) { m_stencilSP = sprite; }
    virtual engine::EventListenerTouchOneByOne* getListener() const { return m_listener.get(); }
    virtual void setListener(engine::EventListenerTouchOneByOne* listener) { m_listener = listener; }

    int getGuideStep() const { return guideStep; }

private:
    static bool SHOWING;

    engine::Sprite* m_stencilSP = nullptr;                         // never set
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_listener; // registered on the overlay
    engine::Sprite* m_outline = nullptr;
    int guideStep = 0;
    TapCallback tapCallback;
};
