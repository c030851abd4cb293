// The skill effects run their timed programs in the frame loop: when each layer removes itself (or what it
// leaves behind), the thrown knife's path, the pick-up callback, the shield and the weapon-glow cycles, and
// the treasure's arc.
#include <cmath>
#include <functional>
#include <variant>

#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "engine/Action.h"
#include "engine/GLProgramState.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "fighter/SkillEffect.h"

namespace {

using skeleton_test::SkeletonGame;

// The base constructor has already booted the game when this one asks the harness for a running
// scene. The scene pointer is borrowed.
struct EffectGame : SkeletonGame {
    engine::Scene* scene = nullptr;
    EffectGame() {
        scene = harness.runScene();
        // These three are static and outlive a test. A shield count of 1 left over from an earlier
        // case, for example, would make the next hudun() call hide a shield instead of showing
        // one.
        SkillEffect::shieldCallCount = 0;
        SkillEffect::glowCallCount = 0;
        SkillEffect::lightLevel = 0.f;
    }
    // A retained layer placed in the scene; the test releases it.
    SkillEffect* place() {
        SkillEffect* layer = SkillEffect::create();
        // The extra reference keeps the layer alive after it has removed itself from the scene, so
        // a test can still ask for its parent, children and actions. Without it those reads would
        // touch a destroyed object.
        layer->retain();
        layer->setPosition(1000.f, 500.f);
        scene->addChild(layer);
        return layer;
    }
    // Seconds until the layer leaves its parent (-1 when it stays for `limit` seconds).
    double secondsUntilRemoved(SkillEffect* layer, double limit) {
        // Time is counted in frames of 1/60 second: a limit of 1.0 allows 60 steps, and a layer
        // gone after 42 of them gives 0.7.
        int frames = 0;
        const int maxFrames = static_cast<int>(limit * 60.0);
        while (layer->getParent() && frames < maxFrames) {
            harness.step(1);
            ++frames;
        }
        // Asks for the parent again instead of comparing the frame count, so a layer that leaves
        // on the very last permitted frame still counts as removed.
        return layer->getParent() ? -1.0 : frames / 60.0;
    }
};

int countParticles(engine::Node* node) {
    int n = 0;
    // Looks at direct children only; a particle system nested deeper is not counted.
    for (engine::Node* child : node->getChildren())
        if (dynamic_cast<engine::ParticleSystem*>(child)) ++n;
    return n;
}

// Gives -1 when the uniform is missing or holds another type, a value outside the 0 to 1 range the
// glow tests expect. The type is checked first because std::get throws on a mismatch.
float floatUniform(engine::GLProgramState* state, const char* name) {
    const auto* u = state->getUniform(name);
    return u && std::holds_alternative<float>(*u) ? std::get<float>(*u) : -1.f;
}

// The same for whole numbers; the statuses compared here are 0 and 1, so -1 cannot pass for
// either.
int intUniform(engine::GLProgramState* state, const char* name) {
    const auto* u = state->getUniform(name);
    return u && std::holds_alternative<int>(*u) ? std::get<int>(*u) : -1;
}

TEST(SkillEffect, EachEffectRunsItsSequenceAndRemovesItsLayer) {
    struct Case {
        const char* name;
        std::function<void(SkillEffect*)> show;
        double removedAt;  // seconds; -1: the layer stays
        int particlesSeen; // particle elements on the layer at some point
    };
    const Case cases[] = {
        {"blood", [](SkillEffect* e) { e->showBloodEffect(2); }, 2.0, 1},
        {"weapon rain", [](SkillEffect* e) { e->showWqEffect(true); }, 1.6, 1},
        {"one knife", [](SkillEffect* e) { e->showThrowOneKnife(true); }, 0.7, 0},
        {"three knives", [](SkillEffect* e) { e->showThrowThreeKnife(false); }, 0.7, 0},
        {"summon", [](SkillEffect* e) { e->showSummonEffect(); }, 3.0, 0},
        {"level-up", [](SkillEffect* e) { e->showLevelup(); }, 3.0, 0},
        {"summon glow", [](SkillEffect* e) { e->showSummonEffect1(); }, 2.6, 0},
        {"pick-up", [](SkillEffect* e) { e->showPickItemEffect({}); }, 2.3, 0},
        {"attack", [](SkillEffect* e) { e->showAttackEffect(true); }, 0.95, 0},
        {"victory heal", [](SkillEffect* e) { e->showWinAddBloodEffect(); }, 2.8, 0},
        {"victory heal particles", [](SkillEffect* e) { e->showWinAddBloodEffect1(); }, 2.3, 2},
        {"level-up particles", [](SkillEffect* e) { e->showLevelup1(); }, 2.3, 2},
        {"combo streak", [](SkillEffect* e) { e->showLianZhaoEffect(false); }, 0.55, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each row, so the counters, caches and scene start afresh and one effect
        // cannot disturb the timing of the next.
        EffectGame game;
        SkillEffect* layer = game.place();
        c.show(layer);
        int maxParticles = 0;
        int frames = 0;
        // The cap of 600 frames is ten seconds, well past the longest row (3.0 s, 180 frames). A
        // layer that never leaves fails the parent check below instead of hanging the test.
        while (layer->getParent() && frames < 600) {
            game.harness.step(1);
            ++frames;
            // Keeps the highest number present at once, not the total ever created, since particle
            // elements may come and go before the layer does.
            maxParticles = std::max(maxParticles, countParticles(layer));
        }
        EXPECT_EQ(layer->getParent(), nullptr);
        // Two and a half frames of slack: for 0.7 s, which is 42 frames, anything from 40 to 44
        // passes.
        EXPECT_NEAR(frames / 60.0, c.removedAt, 2.5 / 60.0);
        EXPECT_EQ(maxParticles, c.particlesSeen);
        EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
        layer->release();
    }
}

// As the game uses them: nobody but the parent holds the layer, so removing itself from inside one of its
// elements' programs destroys it there and then.
TEST(SkillEffect, LayersHeldOnlyByTheirParentGoAwayCleanly) {
    EffectGame game;
    // The lightning is in this list but not in the timed table above, because its removal time
    // varies from run to run.
    const std::function<void(SkillEffect*)> shows[] = {
        [](SkillEffect* e) { e->showBloodEffect(1); },
        [](SkillEffect* e) { e->showBoltEffect(false); },
        [](SkillEffect* e) { e->showWqEffect(false); },
        [](SkillEffect* e) { e->showThrowOneKnife(false); },
        [](SkillEffect* e) { e->showThrowThreeKnife(true); },
        [](SkillEffect* e) { e->showSummonEffect(); },
        [](SkillEffect* e) { e->showSummonEffect1(); },
        [](SkillEffect* e) { e->showPickItemEffect([] {}); },
        [](SkillEffect* e) { e->showAttackEffect(false); },
        [](SkillEffect* e) { e->showWinAddBloodEffect(); },
        [](SkillEffect* e) { e->showWinAddBloodEffect1(); },
        [](SkillEffect* e) { e->showLianZhaoEffect(true); },
        [](SkillEffect* e) { e->showLevelup(); },
        [](SkillEffect* e) { e->showLevelup1(); },
    };
    // Taken before any layer is added, so children the scene already has do not matter to the
    // comparison at the end.
    const std::size_t before = game.scene->getChildrenCount();
    for (const auto& show : shows) {
        // Not retained, unlike the layers from place(). After the loop these pointers may dangle,
        // so the test looks at nothing but the scene's child count.
        SkillEffect* layer = SkillEffect::create();
        game.scene->addChild(layer);
        show(layer);
    }
    // Longer than the slowest effect, the lightning, which may take 13.2 seconds.
    game.harness.stepSeconds(14.0);
    EXPECT_EQ(game.scene->getChildrenCount(), before);
}

TEST(SkillEffect, EffectsThatStayLeaveTheirLayerForTheOwner) {
    struct Case {
        const char* name;
        std::function<void(SkillEffect*)> show;
        double after;
        std::size_t childrenLeft;
    };
    const Case cases[] = {
        // The fist fades out in place.
        {"fist", [](SkillEffect* e) { e->showQuanTouEffect(true); }, 1.0, 1},
        // Every element removes itself; the particles go when they are done.
        {"revival", [](SkillEffect* e) { e->showResurgenceEffect(); }, 6.0, 0},
        // The treasure keeps spinning at its end point.
        {"boss treasure", [](SkillEffect* e) { e->boosTreasureFalling(); }, 2.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectGame game;
        SkillEffect* layer = game.place();
        c.show(layer);
        // Also moves the clock: the call steps through `after` seconds and returns -1 because the
        // layer is still in the scene. The child count below is therefore the one at the end of
        // that time.
        EXPECT_EQ(game.secondsUntilRemoved(layer, c.after), -1.0);
        EXPECT_EQ(layer->getChildrenCount(), c.childrenLeft);
        layer->release();
    }

    EffectGame game;
    SkillEffect* layer = game.place();
    layer->boosTreasureFalling();
    game.harness.stepSeconds(1.5);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    engine::Node* treasure = layer->getChildren().front();
    // Positions are in the layer's own coordinates, so the layer's place at (1000, 500) does not
    // enter into them.
    EXPECT_NEAR(treasure->getPositionX(), 450.f, 1e-3f);
    EXPECT_NEAR(treasure->getPositionY(), -100.f, 1e-3f);
    // The arc has ended by now, so the single action left is the spin. Two would mean the treasure
    // is still being moved.
    EXPECT_EQ(treasure->getNumberOfRunningActions(), 1u) << "still spinning";
    layer->release();
}

TEST(SkillEffect, LightningRemovesItsLayerBetweenTenAndThirteenSeconds) {
    EffectGame game;
    SkillEffect* layer = game.place();
    layer->showBoltEffect(true);
    // Checked before any frame has run: all seven children are added during the call itself.
    EXPECT_EQ(layer->getChildrenCount(), 7u);
    const double removed = game.secondsUntilRemoved(layer, 15.0);
    // The expected span is 10.2 to 13.2 seconds, with one frame of slack below and two above. A
    // layer that stayed would give -1 and fail here.
    EXPECT_GE(removed, 10.2 - 1.0 / 60.0);
    EXPECT_LE(removed, 13.2 + 2.0 / 60.0);
    layer->release();
}

TEST(SkillEffect, ThrownKnifeFliesAcrossAndGoesWithItsLayer) {
    EffectGame game;
    SkillEffect* right = game.place();
    right->showThrowOneKnife(true);
    ASSERT_EQ(right->getChildrenCount(), 2u);
    // The streak is added before the knife, and the test finds them by that order.
    engine::Sprite* streak = static_cast<engine::Sprite*>(right->getChildren()[0]);
    engine::Sprite* knife = static_cast<engine::Sprite*>(right->getChildren()[1]);
    // Both are read after the layer has dropped them, so the test holds its own references.
    streak->retain();
    knife->retain();
    EXPECT_FLOAT_EQ(streak->getPositionX(), -350.f);
    EXPECT_FLOAT_EQ(knife->getPositionX(), -400.f);
    EXPECT_FALSE(knife->isFlippedX());
    game.harness.stepSeconds(0.5);
    // From -400 to 300: the knife has covered 700 units by the half second.
    EXPECT_NEAR(knife->getPositionX(), 300.f, 1e-2f);
    // Half a second has already passed, so about 0.2 s of the knife's 0.7 s is left. The
    // comparison also rules out the -1 of a layer that stays.
    EXPECT_EQ(game.secondsUntilRemoved(right, 1.0) > 0, true);
    EXPECT_NEAR(streak->getPositionX(), 0.f, 1e-2f);
    EXPECT_FALSE(knife->isRunning()) << "the knife went with its layer";
    streak->release();
    knife->release();
    right->release();

    SkillEffect* left = game.place();
    left->showThrowOneKnife(false);
    // Borrowed this time, which is enough because no frame runs before it is read.
    knife = static_cast<engine::Sprite*>(left->getChildren()[1]);
    EXPECT_FLOAT_EQ(knife->getPositionX(), 400.f);
    EXPECT_TRUE(knife->isFlippedX());
    left->release();
}

TEST(SkillEffect, AttackSwooshesLookTheSameEitherWay) {
    EffectGame game;
    SkillEffect* a = game.place();
    SkillEffect* b = game.place();
    a->showAttackEffect(true);
    b->showAttackEffect(false);
    // Half a second is inside the 0.95 s the effect lasts, so there are still elements to compare.
    game.harness.stepSeconds(0.5);
    // Fatal on a mismatch, because the loop indexes both layers by the first one's count.
    ASSERT_EQ(a->getChildrenCount(), b->getChildrenCount());
    for (std::size_t i = 0; i < a->getChildrenCount(); ++i) {
        EXPECT_EQ(a->getChildren()[i]->getPosition(), b->getChildren()[i]->getPosition());
        EXPECT_EQ(a->getChildren()[i]->getOpacity(), b->getChildren()[i]->getOpacity());
    }
    a->release();
    b->release();
}

TEST(SkillEffect, PickUpRunsItsCallbackOnceAtFullGlow) {
    EffectGame game;
    SkillEffect* layer = game.place();
    int calls = 0;
    double at = 0.0;
    int frames = 0;
    // The callback runs inside a step, before `frames` is raised, so the time it notes is one
    // frame short: called in the 18th step, it records 17/60. The tolerance of one and a half
    // frames below allows for that.
    layer->showPickItemEffect([&] {
        ++calls;
        at = frames / 60.0;
    });
    while (layer->getParent() && frames < 300) {
        game.harness.step(1);
        ++frames;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(at, 0.3, 1.5 / 60.0);
    layer->release();

    // Removed before the glow is full: never.
    SkillEffect* early = game.place();
    // Adds to the same counter, so a total that is still 1 at the end shows this second callback
    // never ran.
    early->showPickItemEffect([&] { ++calls; });
    game.harness.stepSeconds(0.2);
    // Leaving the scene has to be enough to stop the callback, as the layer itself lives on
    // through the test's reference. The second stepped afterwards goes well past the 0.3 s mark.
    early->removeFromParent();
    game.harness.stepSeconds(1.0);
    EXPECT_EQ(calls, 1);
    early->release();
}

TEST(SkillEffect, ShieldShowsOnOddCallsAndHidesOnEvenOnes) {
    EffectGame game;
    SkillEffect* layer = game.place();
    layer->hudun();
    engine::Sprite* shield = layer->getShield();
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->getParent(), layer);
    // 204 of 255 is 80 percent opacity. The scale starts at zero and grows as frames run.
    EXPECT_EQ(shield->getOpacity(), 204);
    EXPECT_FLOAT_EQ(shield->getScale(), 0.f);
    game.harness.stepSeconds(2.0);
    EXPECT_FLOAT_EQ(shield->getScale(), 0.85f);
    // The remainder is compared because the angle may have passed 360 degrees.
    EXPECT_NEAR(std::fmod(shield->getRotation(), 360.f), 180.f, 1.f);

    shield->retain();
    layer->hudun();
    // The count returns to zero at the call itself, while the shield is removed later, once it has
    // shrunk.
    EXPECT_EQ(SkillEffect::shieldCallCount, 0);
    game.harness.stepSeconds(0.15);
    EXPECT_EQ(layer->getShield(), nullptr);
    EXPECT_EQ(shield->getParent(), nullptr);
    shield->release();

    layer->hudun();
    EXPECT_NE(layer->getShield(), nullptr);

    // The count is shared: another layer's call hides, and that layer has no shield to shrink.
    SkillEffect* other = game.place();
    other->hudun();
    EXPECT_EQ(SkillEffect::shieldCallCount, 0);
    game.harness.stepSeconds(0.2);
    // The first layer's shield survives: the even call used up the shared count but acted on the
    // other layer alone.
    EXPECT_NE(layer->getShield(), nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    other->release();
    layer->release();
}

TEST(SkillEffect, WeaponGlowBurstsRampsAndTurnsOffOnTheThirdCall) {
    EffectGame game;
    SkillEffect* layer = game.place();
    engine::GLProgramState* state = engine::GLProgramState::create("shader/normal.vsh", "shader/mix.fsh");
    ASSERT_NE(state, nullptr);
    // The test reads the uniforms over many frames, so it holds the state itself until the end.
    state->retain();

    layer->armsAppearance(state);
    EXPECT_EQ(layer->getshader(), state);
    EXPECT_EQ(layer->getChildrenCount(), 2u);
    std::vector<float> ramp;
    for (int frame = 0; frame < 180; ++frame) {
        game.harness.step(1);
        const float v = floatUniform(state, "isLight");
        // Notes a level only when it differs from the last one, which turns 180 frames into the
        // list of distinct steps. Negative readings, meaning the uniform is not set yet, are
        // skipped.
        if (v >= 0.f && (ramp.empty() || ramp.back() != v)) ramp.push_back(v);
    }
    EXPECT_EQ(intUniform(state, "weaponStatus"), 1);
    // Nine steps from 0.1 to 0.9 and then a full 1.0. The nine are compared with a tolerance
    // because tenths are not exact in floating point.
    ASSERT_EQ(ramp.size(), 10u);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(ramp[static_cast<std::size_t>(i)], 0.1f * static_cast<float>(i + 1), 1e-5f);
    EXPECT_FLOAT_EQ(ramp.back(), 1.f);
    // The shared level is back at zero for the next ramp, while the shader keeps the 1.0 it was
    // last given.
    EXPECT_FLOAT_EQ(SkillEffect::lightLevel, 0.f);
    EXPECT_EQ(layer->getChildrenCount(), 0u) << "the burst sprites go";

    layer->armsAppearance(state); // second: nothing
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(floatUniform(state, "isLight"), 1.f);
    layer->armsAppearance(state); // third: off
    EXPECT_FLOAT_EQ(floatUniform(state, "isLight"), 0.f);
    // The third call wraps the count to zero, which is why the fourth behaves like the first.
    EXPECT_EQ(SkillEffect::glowCallCount, 0);
    layer->armsAppearance(state); // fourth: a new burst
    EXPECT_EQ(layer->getChildrenCount(), 2u);

    // The defence light restarts the ramp where it stands.
    SkillEffect* defence = game.place();
    // Starting from 0.5, one step of 0.1 gives the 0.6 expected below; 0.06 seconds is long enough
    // for one step and too short for a second.
    SkillEffect::lightLevel = 0.5f;
    defence->wenpanDefenseLight(state);
    EXPECT_EQ(intUniform(state, "weaponStatus"), 0);
    game.harness.stepSeconds(0.06);
    EXPECT_NEAR(floatUniform(state, "isLight"), 0.6f, 1e-5f);

    // Without a stored shader the glow changes nothing and does not fail.
    SkillEffect* bare = game.place();
    // With the count at 2 the next call is the third of the cycle, the one that turns the glow
    // off, here with no shader to write to.
    SkillEffect::glowCallCount = 2;
    bare->armsAppearance(nullptr);
    bare->updateLight(0.f);
    // Takes the layer out of the scene before the test gives up its own reference to the shader
    // state.
    defence->removeFromParent();
    state->release();
    bare->release();
    defence->release();
    layer->release();
}

TEST(SkillEffect, ParabolaControlHeightsUseTheControlPointsOwnX) {
    EffectGame game;
    struct Case {
        engine::Vec2 from, to;
        float height, angle;
        engine::Vec2 half; // the point at half time: 1/8 from + 3/8 each control point + 1/8 to
    };
    // The control points sit a quarter and half of the way along in x, at a height of from.y +
    // height + cos(angle) * x, with x itself and not the distance from the start. In the second
    // row x is 150 and 200 and the cosine is 1, giving 50 + 200 + 150 = 400 and 450. At 90 degrees
    // the cosine is 0 and both heights are 250. In the first row 0.9396927 is the cosine of 20
    // degrees.
    const Case cases[] = {
        {{0.f, 0.f},
         {450.f, -100.f},
         900.f,
         20.f,
         {0.375f * (112.5f + 225.f) + 0.125f * 450.f,
          0.375f * (900.f + 0.9396927f * 112.5f + 900.f + 0.9396927f * 225.f) - 12.5f}},
        {{100.f, 50.f},
         {300.f, 50.f},
         200.f,
         0.f,
         {181.25f, 6.25f + 0.375f * 400.f + 0.375f * 450.f + 6.25f}},
        {{100.f, 50.f}, {300.f, 50.f}, 200.f, 90.f, {181.25f, 6.25f + 0.75f * 250.f + 6.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        engine::Node* node = engine::Node::create();
        // createParabola is given the points but not the node, so the test puts the node at the
        // start itself.
        node->setPosition(c.from);
        engine::ActionInterval* arc = SkillEffect::createParabola(1.f, c.from, c.to, c.height, c.angle);
        arc->retain();
        // The action is driven by hand, without the frame loop, so the halfway point is hit
        // exactly and not to the nearest frame.
        arc->startWithTarget(node);
        arc->update(0.5f); // eased 0.5 is 0.5
        EXPECT_NEAR(node->getPositionX(), c.half.x, 0.01f);
        EXPECT_NEAR(node->getPositionY(), c.half.y, 0.01f);
        arc->update(1.f);
        EXPECT_NEAR(node->getPositionX(), c.to.x, 1e-3f);
        EXPECT_NEAR(node->getPositionY(), c.to.y, 1e-3f);
        arc->release();
    }
}

} // namespace
