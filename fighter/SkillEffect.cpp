/*
 * Plays combat effects on a node layer by adding sprites and particles and giving them timed
 * actions. Many of the one-shot effects end with an action that removes the whole layer, which
 * also cuts off whatever is still running on it, so the lengths of the parallel sequences depend
 * on each other. The x offsets are mostly written for a fighter facing right and mirrored through
 * side(). The shield and the weapon glow work differently: class-wide counters decide what a call
 * does, so repeated calls step through a cycle, even across layers.
 */
#include "fighter/SkillEffect.h"

#include <cmath>
#include <cstdio>

#include "engine/Actions.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/GLProgramState.h"
#include "engine/NotificationCenter.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeIn;
using engine::FadeOut;
using engine::MoveBy;
using engine::MoveTo;
using engine::Repeat;
using engine::RepeatForever;
using engine::RotateBy;
using engine::RotateTo;
using engine::ScaleTo;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;

// Calls so far in the current shield cycle, 0 or 1 between calls; hudun() wraps it.
int SkillEffect::shieldCallCount = 0;
// Calls so far in the current glow cycle, 0 to 2 between calls; armsAppearance() wraps it.
int SkillEffect::glowCallCount = 0;
// Height of the glow ramp, one value for the whole class: layers that run updateLight() at the
// same time advance it together.
float SkillEffect::lightLevel = 0.f;

namespace {

// Names the timer. Scheduling and unscheduling must use the same key, or a finished ramp would go
// on ticking.
constexpr const char* kLightKey = "updateLight";
constexpr float kLightTick = 0.05f;

// +v facing right, -v facing left.
float side(bool facingRight, float v) {
    return facingRight ? v : -v;
}

// A sprite of the image; an empty sprite when the content lacks it, so the effect's timing (and the removal
// of its layer) does not depend on the image being there.
engine::Sprite* makeSprite(const std::string& image) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    return sprite ? sprite : engine::Sprite::create();
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& image, Vec2 pos, int z = 0) {
    engine::Sprite* sprite = makeSprite(image);
    sprite->setPosition(pos);
    parent->addChild(sprite, z);
    return sprite;
}

// Frames from numbered files: the number replaces "%d" of the pattern, from 1 to `count`.
engine::Animate* numberedFrames(const char* pattern, int count, float delay, unsigned int loops = 1,
                                bool restoreFirst = false) {
    engine::Animation* animation = engine::Animation::create();
    char name[256];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        animation->addSpriteFrameWithFile(name);
    }
    if (animation->getFrames().empty()) return nullptr;
    animation->setDelayPerUnit(delay);
    animation->setLoops(loops);
    animation->setRestoreOriginalFrame(restoreFirst);
    return engine::Animate::create(animation);
}

// Particles follow the layer when it moves and go away when they are done; a duration above 0 replaces the
// file's emission time. A missing file adds nothing.
void addParticles(engine::Node* parent, const std::string& file, Vec2 pos, float duration = -1.f, int z = 0) {
    engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create(file);
    if (!particles) return;
    particles->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
    particles->setAutoRemoveOnFinish(true);
    if (duration > 0.f) particles->setDuration(duration);
    particles->setPosition(pos);
    parent->addChild(particles, z);
}

// The thrown knife: flies 700 forward in 0.5 s, spinning through its four frames, fading over 1 s.
void throwKnife(engine::Sprite* knife, bool facingRight, const char* framePattern) {
    knife->runAction(MoveBy::create(0.5f, Vec2(side(facingRight, 700.f), 0.f)));
    if (engine::Animate* spin = numberedFrames(framePattern, 4, 0.04f))
        knife->runAction(RepeatForever::create(spin));
    knife->runAction(FadeOut::create(1.f));
}

// One blink takes 0.5 s, so blinkTimes(4) fills 2 s.
engine::FiniteTimeAction* blinkTimes(int times) {
    return Repeat::create(Sequence::create(FadeIn::create(0.25f), FadeOut::create(0.25f)),
                          static_cast<unsigned>(times));
}

} // namespace

SkillEffect* SkillEffect::create() {
    return engine::createObject<SkillEffect>();
}

SkillEffect::~SkillEffect() {
    // The notification center would otherwise keep a pointer to a destroyed layer.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

// The parent may hold the last reference, so this can destroy the layer. The sequences call it as
// their last step for that reason.
void SkillEffect::removeLayer() {
    removeFromParent();
}

// ---- One-shot effects -------------------------------------------------------------------------------------

void SkillEffect::showBloodEffect(int n) {
    char file[128];
    std::snprintf(file, sizeof file, "res/effect/blood/blood_%d_effect.plist", n);
    addParticles(this, file, Vec2(0.f, -50.f), 2.f);
    runAction(Sequence::create(DelayTime::create(2.f), engine::RemoveSelf::create()));
}

void SkillEffect::showQuanTouEffect(bool facingRight) {
    engine::Sprite* fist =
        addSprite(this, "res/effect/bolt/fist.png", Vec2(side(facingRight, -80.f), 0.f), -1);
    fist->setOpacity(255);
    fist->setFlippedX(!facingRight);
    // The three parts all last 0.64 s, so the last frame, the end of the move and full
    // transparency meet. The fist travels from 80 behind the centre to 20 in front of it. The
    // layer itself is not removed here.
    fist->runAction(Spawn::create(MoveBy::create(0.64f, Vec2(side(facingRight, 100.f), 0.f)),
                                  numberedFrames("res/effect/bolt/fist%d.png", 8, 0.08f),
                                  FadeOut::create(0.64f)));
}

void SkillEffect::showBoltEffect(bool facingRight) {
    // Used unmirrored for both directions; only the images are flipped.
    static const Vec2 kBoltPositions[6] = {{35.f, -110.f}, {0.f, -95.f},  {0.f, -30.f},
                                           {-20.f, 0.f},   {-10.f, 75.f}, {5.f, -45.f}};
    char name[64];
    for (int i = 0; i < 6; ++i) {
        std::snprintf(name, sizeof name, "res/effect/bolt/%d.png", i + 1);
        engine::Sprite* bolt = addSprite(this, name, kBoltPositions[i]);
        bolt->setOpacity(0);
        bolt->setFlippedX(!facingRight);
        // Each bolt gets its own random pause, which keeps the six from flashing in step.
        boltEffect(bolt);
    }
    engine::Sprite* glow =
        addSprite(this, "res/effect/bolt/bottom1.png", Vec2(side(facingRight, 10.f), -120.f), -1);
    // Five loops of three frames take 1.2 s, while the fade goes on to 2 s.
    glow->runAction(Spawn::create(numberedFrames("res/effect/bolt/bottom%d.png", 3, 0.08f, 5, true),
                                  FadeOut::create(2.f)));
}

// Flashes the bolt once after a random pause, then calls itself to start the next flash as a new
// sequence. The old sequence keeps running beside it, waits 10 s and removes the layer. The first
// bolt to get there ends the effect for all six, its pause plus 10.2 s after the start.
void SkillEffect::boltEffect(engine::Sprite* bolt) {
    if (!bolt) return;
    // Remainders 0 to 6 give pauses of 0 to 3 s in steps of half a second; 5 gives 2.5 s.
    const float pause = static_cast<float>(engine::Random::rand() % 7) * 0.5f;
    bolt->runAction(Sequence::create(DelayTime::create(pause), FadeIn::create(0.1f), FadeOut::create(0.1f),
                                     CallFunc::create([this, bolt] { boltEffect(bolt); }),
                                     DelayTime::create(10.f), CallFunc::create([this, bolt] {
                                         // Flashes started by the later calls are still queued on
                                         // this bolt, so they are stopped before the layer goes.
                                         bolt->stopAllActions();
                                         removeLayer();
                                     })));
}

// Three weapons strike one after another: the needle at once, the sword arriving at 0.2 s, the
// hammer at 0.6 s. The hammer's sequence owns the end of the layer.
void SkillEffect::showWqEffect(bool facingRight) {
    engine::Sprite* needle = addSprite(this, "res/effect/wq/tiezhen.png", Vec2(0.f, -40.f));
    needle->setOpacity(0);
    needle->setFlippedX(!facingRight);
    needle->runAction(Sequence::create(FadeIn::create(0.1f), DelayTime::create(0.6f), FadeOut::create(1.f)));

    engine::Sprite* sword = addSprite(this, "res/effect/wq/jian.png", Vec2(side(facingRight, -250.f), 200.f));
    sword->setFlippedX(!facingRight);
    sword->setRotation(side(facingRight, 120.f));
    sword->setOpacity(0);
    sword->runAction(Sequence::create(
        Spawn::create(FadeIn::create(0.1f), MoveTo::create(0.2f, Vec2(side(facingRight, -50.f), 25.f)),
                      RotateTo::create(0.2f, 180.f)),
        FadeOut::create(1.f)));

    engine::Sprite* hammer =
        addSprite(this, "res/effect/wq/tiechui.png", Vec2(side(facingRight, 150.f), 300.f));
    hammer->setFlippedX(!facingRight);
    hammer->setRotation(side(facingRight, 90.f));
    hammer->setOpacity(0);
    // Takes 0.4 + 0.2 + 1 = 1.6 s and then removes the layer. The needle's sequence would need 1.7
    // s, so the last tenth of its fade is cut. The fire starts at 0.6 s, when the hammer has
    // landed.
    hammer->runAction(Sequence::create(
        DelayTime::create(0.4f),
        Spawn::create(FadeIn::create(0.1f), RotateTo::create(0.2f, 0.f),
                      MoveTo::create(0.2f, Vec2(side(facingRight, 30.f), 75.f))),
        CallFunc::create([this] { addParticles(this, "res/effect/wq/fireEffect.plist", Vec2(0.f, 25.f)); }),
        FadeOut::create(1.f), CallFunc::create([this] { removeLayer(); })));
}

// Here the sprites remove themselves one by one and the layer stays. The outer ring ends at 2.2 s,
// the base and the centre at 2.3 s.
void SkillEffect::showResurgenceEffect() {
    engine::Sprite* bottom = addSprite(this, "res/effect/resurgence/bottom.png", Vec2(0.f, -120.f));
    bottom->setScale(0.f);
    bottom->setOpacity(0);
    bottom->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.3f, 1.f), FadeIn::create(0.3f)),
                                       DelayTime::create(1.7f), FadeOut::create(0.3f),
                                       engine::RemoveSelf::create()));

    engine::Sprite* outer = addSprite(this, "res/effect/resurgence/wai.png", Vec2(-2.f, 30.f));
    outer->setOpacity(0);
    outer->runAction(Sequence::create(DelayTime::create(0.2f), blinkTimes(4), engine::RemoveSelf::create()));

    engine::Sprite* center = addSprite(this, "res/effect/resurgence/center.png", Vec2(0.f, 30.f));
    center->setOpacity(0);
    // The particles start together with the first blink and emit for 1.6 s of the 2 s of blinking.
    // They sit at z -1, behind the sprites.
    center->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] {
                                           addParticles(this, "res/effect/resurgence/fuhuoEffect.plist",
                                                        Vec2(0.f, -45.f), 1.6f, -1);
                                       }),
                                       blinkTimes(4), engine::RemoveSelf::create()));
}

// The streak decides how long the effect lasts: 0.2 s of fading in and 0.5 s of travel, then the
// layer goes. The knife reaches its end point at 0.5 s and is about 70 percent faded when it is
// removed at 0.7 s.
void SkillEffect::showThrowOneKnife(bool facingRight) {
    engine::Sprite* streak =
        addSprite(this, "res/effect/throwknife/line.png", Vec2(side(facingRight, -350.f), 25.f));
    streak->setFlippedX(!facingRight);
    streak->setOpacity(0);
    streak->runAction(Sequence::create(
        FadeIn::create(0.2f),
        Spawn::create(MoveBy::create(0.5f, Vec2(side(facingRight, 350.f), 0.f)), FadeOut::create(0.5f)),
        CallFunc::create([this] { removeLayer(); })));

    engine::Sprite* knife =
        addSprite(this, "res/effect/throwknife/1.png", Vec2(side(facingRight, -400.f), 25.f));
    knife->setFlippedX(!facingRight);
    throwKnife(knife, facingRight, "res/effect/throwknife/%d.png");
}

void SkillEffect::showThrowThreeKnife(bool facingRight) {
    engine::Sprite* streak =
        addSprite(this, "res/effect/throwthreeknife/line.png", Vec2(side(facingRight, -350.f), 25.f));
    streak->setFlippedX(!facingRight);
    streak->setOpacity(0);
    streak->runAction(Sequence::create(
        FadeIn::create(0.2f),
        Spawn::create(MoveBy::create(0.5f, Vec2(side(facingRight, 350.f), 0.f)), FadeOut::create(0.5f)),
        CallFunc::create([this] { removeLayer(); })));

    struct Knife {
        Vec2 pos;
        uint8_t opacity;
        float scale;
        int z;
    };
    // The first knife is the near one: opaque, largest and drawn in front. The other two are
    // fainter, smaller and further back, which gives the volley depth. The x values are for facing
    // right and are mirrored below.
    static const Knife kKnives[3] = {
        {{-400.f, 25.f}, 255, 0.9f, 1}, {{-460.f, 120.f}, 155, 0.6f, 0}, {{-530.f, -45.f}, 127, 0.5f, 0}};
    for (const Knife& k : kKnives) {
        engine::Sprite* knife = addSprite(this, "res/effect/throwthreeknife/1.png",
                                          Vec2(side(facingRight, k.pos.x), k.pos.y), k.z);
        knife->setFlippedX(!facingRight);
        knife->setOpacity(k.opacity);
        knife->setScale(k.scale);
        throwKnife(knife, facingRight, "res/effect/throwthreeknife/%d.png");
    }
}

// The summoning circle and the level-up circle are one design over two sets of images.
void SkillEffect::showCircleEffect(const std::string& folder, bool summon) {
    // The summoning base grows from nothing at the feet; the level-up base sits 100 higher and
    // fades in at full size. Both take 3 s, the same as the halo that closes the effect.
    if (summon) {
        engine::Sprite* base = addSprite(this, folder + "/bottom.png", Vec2(0.f, -120.f));
        base->setScale(0.f);
        base->runAction(Sequence::create(ScaleTo::create(0.3f, 1.f), FadeOut::create(2.7f)));
    } else {
        engine::Sprite* base = addSprite(this, folder + "/bottom.png", Vec2(0.f, -20.f));
        base->setOpacity(0);
        base->runAction(Sequence::create(FadeIn::create(0.3f), FadeOut::create(2.7f)));
    }

    // The folder becomes part of a printf format in numberedFrames(), so it must not contain a
    // percent sign.
    const std::string glyphPattern = folder + "/%d.png";
    engine::Sprite* glyph = addSprite(this, folder + "/1.png", Vec2(0.f, -120.f));
    glyph->setScale(0.f);
    // Nine frames of 0.02 s in ten loops take 1.8 s, which outlasts the 0.3 s growth. With the
    // fade the glyph is gone at 2.8 s, before the layer is.
    glyph->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.3f, 1.f), numberedFrames(glyphPattern.c_str(), 9, 0.02f, 10)),
        FadeOut::create(1.f)));

    engine::Sprite* beam = addSprite(this, folder + "/liang.png", Vec2(0.f, -60.f));
    beam->runAction(Sequence::create(ScaleTo::create(0.3f, 1.f), FadeOut::create(2.7f)));

    engine::Sprite* ripple = addSprite(this, folder + "/kuoshan.png", Vec2(0.f, -125.f));
    ripple->setScale(0.f);
    ripple->runAction(
        Sequence::create(ScaleTo::create(0.3f, 1.f),
                         Spawn::create(ScaleTo::create(1.f, 1.1f), MoveBy::create(1.f, Vec2(0.f, 20.f))),
                         FadeOut::create(0.3f)));

    engine::Sprite* halo = addSprite(this, folder + "/wai.png", Vec2(0.f, 20.f));
    halo->setOpacity(0);
    // Runs for 3 s, as long as the longest of the other parts, and therefore carries the removal.
    // If another part is made longer, this one has to grow with it.
    halo->runAction(Sequence::create(FadeIn::create(0.3f), FadeOut::create(2.7f),
                                     CallFunc::create([this] { removeLayer(); })));
}

void SkillEffect::showSummonEffect() {
    showCircleEffect("res/effect/summon", true);
}

void SkillEffect::showLevelup() {
    showCircleEffect("res/effect/Levelup", false);
}

void SkillEffect::showSummonEffect1() {
    engine::Sprite* glow = addSprite(this, "res/effect/summon/guang.png", Vec2(0.f, 15.f));
    glow->setOpacity(0);
    glow->runAction(Sequence::create(DelayTime::create(0.3f), FadeIn::create(0.3f), FadeOut::create(2.f),
                                     CallFunc::create([this] { removeLayer(); })));
}

void SkillEffect::showPickItemEffect(std::function<void()> callback) {
    // Kept in the layer and looked up when the glow is lit, so a second call within that time
    // replaces the callback for both glows.
    m_pickCallback = std::move(callback);
    engine::Sprite* glow = addSprite(this, "res/effect/summon/guang.png", Vec2(0.f, 15.f));
    glow->setOpacity(0);
    // The callback runs after 0.3 s, once the glow is fully lit, and not during the call itself.
    // The layer lives on for another 2 s of fading. An empty callback is skipped.
    glow->runAction(Sequence::create(FadeIn::create(0.3f), CallFunc::create([this] {
                                         if (m_pickCallback) m_pickCallback();
                                     }),
                                     FadeOut::create(2.f), CallFunc::create([this] { removeLayer(); })));
}

// Two strokes cross, the second starting 0.1 s after the first and mirrored. The direction
// argument has no effect.
void SkillEffect::showAttackEffect(bool) {
    engine::Sprite* first = addSprite(this, "res/effect/autoattack/qt.png", Vec2(100.f, -50.f));
    first->setOpacity(0);
    first->runAction(Sequence::create(FadeIn::create(0.1f), MoveTo::create(0.25f, Vec2(-80.f, 100.f)),
                                      DelayTime::create(0.4f), FadeOut::create(0.2f)));

    engine::Sprite* second = addSprite(this, "res/effect/autoattack/qt.png", Vec2(-100.f, -50.f));
    second->setFlippedX(true);
    second->setOpacity(0);
    // The second stroke arrives at 0.45 s and sets off two flashes that last until 0.75 s. Both
    // strokes are over at 0.95 s, when the layer is removed.
    second->runAction(Sequence::create(
        DelayTime::create(0.1f), FadeIn::create(0.1f), MoveTo::create(0.25f, Vec2(80.f, 100.f)),
        CallFunc::create([this] {
            for (auto [image, y] : {std::pair{"res/effect/autoattack/1.png", 100.f},
                                    std::pair{"res/effect/autoattack/2.png", 80.f}}) {
                engine::Sprite* flash = addSprite(this, image, Vec2(20.f, y));
                flash->setOpacity(200);
                flash->runAction(FadeOut::create(0.3f));
            }
        }),
        DelayTime::create(0.3f), FadeOut::create(0.2f), CallFunc::create([this] { removeLayer(); })));
}

void SkillEffect::showWinAddBloodEffect() {
    engine::Sprite* plus = addSprite(this, "res/effect/winaddblood/add.png", Vec2(0.f, -120.f));
    plus->setOpacity(0);
    plus->runAction(Sequence::create(FadeIn::create(0.3f), DelayTime::create(2.f), FadeOut::create(0.5f)));

    engine::Sprite* ring = addSprite(this, "res/effect/winaddblood/wai.png", Vec2(0.f, -120.f));
    ring->setScale(0.f);
    // 0.3 + 1.2 + 1 + 0.3 makes 2.8 s, the same as the plus sign's 0.3 + 2 + 0.5, so removing the
    // layer cuts nothing short.
    ring->runAction(
        Sequence::create(ScaleTo::create(0.3f, 1.f), DelayTime::create(1.2f),
                         Spawn::create(ScaleTo::create(1.f, 1.1f), MoveBy::create(1.f, Vec2(0.f, 20.f))),
                         FadeOut::create(0.3f), CallFunc::create([this] { removeLayer(); })));
}

// The two names are kept as bare pointers and read 0.3 s later, so they must outlive the call;
// string literals do. Both emissions last 2 s, and the layer is removed when they stop.
void SkillEffect::showRisingParticles(const char* first, const char* second) {
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this, first, second] {
                                   addParticles(this, first, Vec2(0.f, -50.f), 2.f);
                                   addParticles(this, second, Vec2(0.f, -50.f), 2.f);
                               }),
                               DelayTime::create(2.f), engine::RemoveSelf::create()));
}

void SkillEffect::showWinAddBloodEffect1() {
    showRisingParticles("res/effect/winaddblood/xue.plist", "res/effect/winaddblood/shu.plist");
}

void SkillEffect::showLevelup1() {
    showRisingParticles("res/effect/Levelup/dian.plist", "res/effect/Levelup/shu.plist");
}

void SkillEffect::showLianZhaoEffect(bool facingRight) {
    const float travel = side(facingRight, 400.f);
    engine::Sprite* streak =
        addSprite(this, "res/effect/lianzhao/line3.png", Vec2(side(facingRight, -350.f), 25.f));
    streak->setFlippedX(!facingRight);
    streak->setOpacity(0);
    // A Spawn ends with its longest part, here the 0.45 s fade, so the layer goes at 0.55 s. That
    // is exactly how long the fists travel.
    streak->runAction(Sequence::create(
        FadeIn::create(0.1f), Spawn::create(MoveBy::create(0.3f, Vec2(travel, 0.f)), FadeOut::create(0.45f)),
        CallFunc::create([this] { removeLayer(); })));

    struct Fist {
        const char* image;
        Vec2 pos;
        float scale;
        int z;
    };
    static const Fist kFists[3] = {{"res/effect/lianzhao/qt1.png", {-200.f, 45.f}, 0.9f, 1},
                                   {"res/effect/lianzhao/qt2.png", {-260.f, 140.f}, 0.6f, 0},
                                   {"res/effect/lianzhao/qt1.png", {-280.f, -65.f}, 0.7f, 0}};
    for (int i = 0; i < 3; ++i) {
        const Fist& f = kFists[i];
        engine::Sprite* fist = addSprite(this, f.image, Vec2(side(facingRight, f.pos.x), f.pos.y), f.z);
        fist->setFlippedX(!facingRight);
        // The fists pop up from nothing in the first 0.2 s while already moving; f.scale is the
        // size they grow to.
        fist->setScale(0.f);
        fist->runAction(
            Spawn::create(ScaleTo::create(0.2f, f.scale), MoveBy::create(0.55f, Vec2(travel, 0.f))));
        if (i == 0) {
            // A child of the first fist, so it moves and grows with it. Its position is in the
            // fist's own space, where side() would not mirror it, hence the two fixed x values.
            // Its 0.7 s of fading is cut when the layer goes at 0.55 s.
            engine::Sprite* line =
                addSprite(fist, "res/effect/lianzhao/line2.png", Vec2(facingRight ? 80.f : 220.f, 120.f));
            line->setFlippedX(!facingRight);
            line->setOpacity(0);
            line->runAction(Sequence::create(FadeIn::create(0.3f), FadeOut::create(0.4f)));
        }
    }
}

// ---- Shield and weapon glow -------------------------------------------------------------------------------

void SkillEffect::hudun() {
    const int c = shieldCallCount;
    shieldCallCount = c + 1;
    if (c == 0) {
        engine::Sprite* sprite = makeSprite("effect/prop/bailight.png");
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        sprite->setPosition(0.f, 20.f);
        sprite->setOpacity(204);
        addChild(sprite);
        sprite->setScale(0.f);
        sprite->runAction(ScaleTo::create(0.12f, 0.85f));
        // Half a turn in 2 s, repeated without end, so a full turn takes 4 s. It runs apart from
        // the growth, which finishes after 0.12 s.
        sprite->runAction(RepeatForever::create(RotateBy::create(2.f, 180.f)));
        setShield(sprite);
        return;
    }
    if (c + 1 < 2) return;
    shieldCallCount = 0;
    // The count is shared by every layer: a layer that never showed the shield has nothing to hide.
    engine::Sprite* shown = getShield();
    if (!shown) return;
    shown->runAction(Sequence::create(ScaleTo::create(0.12f, 0.f), CallFunc::create([this, shown] {
                                          // A new shield may have been shown on this layer during
                                          // the 0.12 s of shrinking. The stored pointer is cleared
                                          // only if it is still the old sprite, so the new one
                                          // isn't forgotten.
                                          if (getShield() == shown) setShield(nullptr);
                                          shown->removeFromParent();
                                      })));
}

// Goes through a cycle of three calls. The first plays the burst and starts the glow, the second
// only counts, and the third sets "isLight" to 0 on this layer's shader and starts the count
// again. The state passed in is used by the first call only.
void SkillEffect::armsAppearance(engine::GLProgramState* state) {
    const int c = glowCallCount;
    glowCallCount = c + 1;
    if (c == 0) {
        engine::Sprite* burst = makeSprite("effect/prop/addHurt.png");
        burst->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(burst, -1);
        burst->setOpacity(76);
        burst->setPosition(0.f, 120.f);
        burst->setScale(0.4f);
        burst->runAction(Sequence::create(ScaleTo::create(0.4f, 0.8f), ScaleTo::create(0.3f, 0.9f)));
        // Runs beside the scaling, and both take 0.7 s. Only then does the burst disappear and the
        // glow begin to climb, so the light seems to come out of the burst.
        burst->runAction(
            Sequence::create(FadeIn::create(0.4f), FadeOut::create(0.3f), CallFunc::create([this, burst] {
                                 burst->removeFromParent();
                                 schedule([this](float dt) { updateLight(dt); }, kLightTick, kLightKey);
                                 if (shader) shader->setUniformInt("weaponStatus", 1);
                             })));

        engine::Sprite* ring = makeSprite("effect/prop/Concentration.png");
        ring->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(ring, -2);
        ring->runAction(
            Sequence::create(ScaleTo::create(0.2f, 1.6f), DelayTime::create(0.2f), FadeOut::create(0.3f)));
        ring->runAction(Sequence::create(RotateBy::create(0.7f, 60.f), engine::RemoveSelf::create()));

        // Set after the actions are created but well before the burst's callback reads it 0.7 s
        // later.
        setshader(state);
        return;
    }
    if (c + 1 >= 3) {
        glowCallCount = 0;
        if (shader) shader->setUniformFloat("isLight", 0.f);
    }
}

// Raises the glow by 0.1 every 0.05 s, so a full climb from 0 takes a little over half a second.
void SkillEffect::updateLight(float) {
    lightLevel = static_cast<float>(static_cast<double>(lightLevel) + 0.1);
    if (shader) shader->setUniformFloat("isLight", lightLevel);
    // The last step overshoots 1, so the uniform is set back to exactly 1. The timer is stopped
    // and the level returns to 0, ready for the next climb; the shader keeps its full light.
    if (lightLevel > 1.f) {
        if (shader) shader->setUniformFloat("isLight", 1.f);
        unschedule(kLightKey);
        lightLevel = 0.f;
    }
}

void SkillEffect::wenpanDefenseLight(engine::GLProgramState* state) {
    setshader(state);
    // Drops a ramp that is still running, so only one timer with this key drives the light. The
    // level isn't reset, so an interrupted climb goes on from where it was.
    unschedule(kLightKey);
    schedule([this](float dt) { updateLight(dt); }, kLightTick, kLightKey);
    if (shader) shader->setUniformInt("weaponStatus", 0);
}

// ---- Boss treasure ----------------------------------------------------------------------------------------

engine::ActionInterval* SkillEffect::createParabola(float duration, Vec2 from, Vec2 to, float height,
                                                    float angle) {
    const double a = angle * 3.14159 / 180.0;
    // The control heights take the control point's own x, not its distance from the start.
    const float x1 = from.x + (to.x - from.x) * 0.25f;
    const float y1 = static_cast<float>(from.y + height + std::cos(a) * x1);
    const float x2 = from.x + (to.x - from.x) * 0.5f;
    const float y2 = static_cast<float>(from.y + height + std::cos(a) * x2);
    engine::BezierConfig config;
    config.controlPoint_1 = Vec2(x1, y1);
    config.controlPoint_2 = Vec2(x2, y2);
    config.endPosition = to;
    return engine::EaseInOut::create(engine::BezierTo::create(duration, config), 0.5f);
}

void SkillEffect::boosTreasureFalling() {
    engine::Sprite* treasure = addSprite(this, "bossProp/energy.png", Vec2(0.f, 0.f));
    treasure->runAction(RepeatForever::create(RotateBy::create(0.2f, 360.f)));
    // Here the control points come to about (112.5, 1005.7) and (225, 1111.4), so the treasure
    // rises high before it drops to (450, -100) after 1 s. The spin, five turns a second, goes on
    // after landing, and neither the sprite nor the layer is removed here.
    treasure->runAction(createParabola(1.f, Vec2(0.f, 0.f), Vec2(450.f, -100.f), 900.f, 20.f));
}
