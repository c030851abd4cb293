#pragma once
// One canned visual effect of a skill, a hit, a level-up, a pick-up, a thrown knife, a shield or a weapon
// glow: a transparent layer whose sprites, frame animations and particles are driven by timed actions. The
// caller creates one layer per effect, places it and calls one show operation; most effects remove their own
// layer when they end. The shield and the weapon glow keep state between calls on one long-lived layer (the
// fighter's skill view).
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class ActionInterval;
class GLProgramState;
class Sprite;
} // namespace engine

class SkillEffect : public engine::Layer {
public:
    static SkillEffect* create();
    SkillEffect() = default;
    ~SkillEffect() override;

    // Shared by every layer: only one layer at a time may use the shield, and only one the weapon glow.
    static int shieldCallCount;
    static int glowCallCount;
    static float lightLevel;

    void showBloodEffect(int n);
    void showQuanTouEffect(bool facingRight);
    void showBoltEffect(bool facingRight);
    void boltEffect(engine::Sprite* bolt);
    void showWqEffect(bool facingRight);
    void showResurgenceEffect();
    void showThrowOneKnife(bool facingRight);
    void showThrowThreeKnife(bool facingRight);
    void showSummonEffect();
    void showSummonEffect1();
    // Runs the callback once, when the glow is at full strength (0.3 s in).
    void showPickItemEffect(std::function<void()> callback);
    void showAttackEffect(bool unused);
    void showWinAddBloodEffect();
    void showWinAddBloodEffect1();
    void showLianZhaoEffect(bool facingRight);
    // Odd calls show the shield, even calls hide it.
    void hudun();
    // Cycle of three: a burst that starts the glow ramp, nothing, then the glow off.
    void armsAppearance(engine::GLProgramState* state);
    // One tick of the glow ramp (the time is not used).
    void updateLight(float dt);
    void wenpanDefenseLight(engine::GLProgramState* state);
    void boosTreasureFalling();
    // An arc movement to `to` (not started), eased in and out.
    static engine::ActionInterval* createParabola(float duration, engine::Vec2 from, engine::Vec2 to,
                                                  float height, float angle);
    void showLevelup();
    void showLevelup1();

    virtual engine::GLProgramState* getshader() const { return shader; }
    virtual void setshader(engine::GLProgramState* state) { shader = state; }
    virtual engine::Sprite* getShield() const { return shield; }
    virtual void setShield(engine::Sprite* sprite) { shield = sprite; }

    std::string describe() const override { return "SkillEffect"; }

private:
    void showCircleEffect(const std::string& folder, bool summon);
    void showRisingParticles(const char* first, const char* second);
    void removeLayer();

    engine::GLProgramState* shader = nullptr; // not owned
    engine::Sprite* shield = nullptr;         // a child while shown
    std::function<void()> m_pickCallback;
};
