#pragma once
// The fly-in of the fragments collected since the collection screen was last shown: each fragment's icon
// fades in large at the centre and flies, shrinking, to its book's cell, family after family. While it runs
// the layer swallows every touch; it removes itself once every icon it started has landed (at once when none
// starts), and going empties the profile's list of newly collected fragments.
#include <functional>
#include <map>
#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"

class SkillBookInfo;

class KungfuSynthesisLayer : public engine::Layer {
public:
    using LandingHandler = std::function<void(SkillBookInfo*, int)>;
    using ScrollHandler = std::function<void()>;

    static constexpr float kStartDelay = 0.5f;
    static constexpr float kFlightSeconds = 0.2f;
    static constexpr float kIconStep = 0.1f;
    static constexpr float kFamilyStep = 0.1f;

    static KungfuSynthesisLayer* create();
    bool init() override;
    ~KungfuSynthesisLayer() override;

    virtual LandingHandler getHandler() const { return m_handler; }
    virtual void setHandler(LandingHandler handler) { m_handler = std::move(handler); }
    virtual ScrollHandler getScrollSHandler() const { return m_scrollHandler; }
    virtual void setScrollSHandler(ScrollHandler handler) { m_scrollHandler = std::move(handler); }

    // Starts the flights 0.5 s from now.
    void Show();
    void ClassificationAnimation(float unused);

    engine::Vec2 originPoint;
    std::map<std::string, engine::Vec2> flyTargets;

private:
    void land(engine::Node* icon, SkillBookInfo* fragment, int numberInFamily);

    LandingHandler m_handler;
    ScrollHandler m_scrollHandler;
    int m_started = 0;
    int m_landed = 0;
    // A "ksd" or "tq" fragment is among the flights: the grid scrolls to its end when the last one lands.
    bool m_scrollAtEnd = false;
};
