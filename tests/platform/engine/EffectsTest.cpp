/*
 * Checks particles, motion streaks, nine-slice sprites and shader states through their observable
 * state and the draw calls they issue, with no pixels compared. Nodes draw into a recording
 * context that counts circles and lines and keeps texture rectangles. The harness from the fixture
 * advances the time that emission and fading depend on. Test files and image sizes are written
 * first, because the objects look them up by name when they are created.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VisualTestFixture.h"
#include "engine/DrawContext.h"
#include "engine/GLProgram.h"
#include "engine/GLProgramCache.h"
#include "engine/GLProgramState.h"
#include "engine/GLProgramStateCache.h"
#include "engine/MotionStreak.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Random.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"

using engine::Vec2;

namespace {

class EffectsTest : public visual_test::VisualTest {};

// Records what a node asks to draw.
class RecordingContext : public engine::DrawContext {
public:
    // The texture pointer is borrowed and is good only while the texture itself lives.
    struct TextureDraw {
        const engine::Texture2D* texture;
        engine::Rect source, dest;
    };
    std::vector<TextureDraw> textures;
    int circles = 0;
    int lines = 0;

    // The drawing state is the same for each node: one transform, full opacity and white, so
    // recorded rectangles and counts depend on the node alone.
    const engine::AffineTransform& transform() const override { return m_t; }
    uint8_t opacity() const override { return 255; }
    engine::Color3B color() const override { return engine::Color3B::WHITE; }
    // Calls with an empty body are accepted but leave no trace, so a test cannot conclude from
    // this recorder that a node did not fill, outline or write text.
    void fillRect(const engine::Rect&, const engine::Color4B&, bool) override {}
    void fillGradient(const engine::Rect&, const engine::Color4B&, const engine::Color4B&,
                      const Vec2&) override {}
    void strokeLine(const Vec2&, const Vec2&, float, const engine::Color4B&) override { ++lines; }
    void fillCircle(const Vec2&, float, const engine::Color4B&) override { ++circles; }
    void strokeCircle(const Vec2&, float, float, const engine::Color4B&) override {}
    void drawTexture(const engine::Texture2D* t, const engine::Rect& s, const engine::Rect& d,
                     const std::string&) override {
        textures.push_back({t, s, d});
    }
    void drawText(const std::string&, const Vec2&, float, const engine::Color4B&, float) override {}

private:
    engine::AffineTransform m_t;
};

TEST_F(EffectsTest, ParticlesEmitMoveFadeAndRemoveThemselves) {
    // A fixed seed makes the random spread of the particles the same in each run, so the
    // thresholds below cannot pass one time and fail the next.
    engine::Random::seed(7);
    auto* sparks = engine::ParticleSystemQuad::create("sparks.plist");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(sparks->getDuration(), 0.5f);
    // No emission rate in the file: max particles over the life span.
    EXPECT_NEAR(sparks->getEmissionRate(), 40 / 0.3f, 1e-3);
    EXPECT_EQ(engine::ParticleSystemQuad::create("missing.plist"), nullptr);

    engine::Scene* scene = harness().runScene();
    sparks->setAutoRemoveOnFinish(true);
    sparks->setPosition(Vec2(500, 300));
    scene->addChild(sparks);
    // Twelve frames are 0.2 s. At 40 / 0.3, about 133 particles a second, some 26 could have been
    // emitted, so the bound of 5 leaves plenty of room.
    harness().step(12);
    ASSERT_GT(sparks->getParticleCount(), 5);
    // Launched upward at about 200 per second, pulled down by gravity, fading toward transparent red.
    float highest = 0;
    for (const auto& p : sparks->getParticles()) {
        highest = std::max(highest, p.position.y);
        EXPECT_LE(p.color.a, 1.f);
    }
    EXPECT_GT(highest, 10.f);
    RecordingContext drawn;
    sparks->draw(drawn);
    // Each live particle is drawn as one filled circle, so a dead one that was still drawn, or a
    // live one left out, would change the count.
    EXPECT_EQ(drawn.circles, sparks->getParticleCount());

    // Brings the total to 0.6 s, past the 0.5 s of emission, while the last particles may still be
    // alive.
    harness().stepSeconds(0.4);
    EXPECT_FALSE(sparks->isActive()); // its half second of emission is over
    // The system is about to remove itself from its parent, which could drop the last reference.
    // Holding one keeps the pointer readable for the checks, and the release at the end balances
    // it.
    sparks->retain();
    // Emission ended at 0.5 s and a life lasts about 0.3 s, so the last particle dies near 0.8 s,
    // well before the 1.1 s reached here.
    harness().stepSeconds(0.5);
    EXPECT_EQ(sparks->getParticleCount(), 0);
    EXPECT_EQ(sparks->getParent(), nullptr); // removed itself once the last particle died
    sparks->release();
}

TEST_F(EffectsTest, MotionStreakKeepsSpacedPointsForItsFadeTime) {
    engine::Scene* scene = harness().runScene();
    auto* streak = engine::MotionStreak::create(0.5f, 20.f, 35.f, engine::Color3B::RED, "moveTrackPic.png");
    ASSERT_NE(streak, nullptr); // a missing trail image still gives a streak
    scene->addChild(streak);
    for (int i = 0; i < 10; ++i) {
        streak->setPosition(Vec2(i * 10.f, 0)); // 10 apart: every other sample is kept
        harness().step();
    }
    // The positions run from 0 to 90 in steps of 10. With a spacing of 20, the points at 0, 20,
    // 40, 60 and 80 can be kept, and the bound allows for one fewer.
    ASSERT_GE(streak->getPoints().size(), 4u);
    for (std::size_t i = 1; i < streak->getPoints().size(); ++i)
        EXPECT_GE(streak->getPoints()[i].position.distance(streak->getPoints()[i - 1].position), 20.f);
    RecordingContext drawn;
    streak->draw(drawn);
    // Neighbouring points are joined by one line each, so n points give n - 1 lines.
    EXPECT_EQ(drawn.lines, static_cast<int>(streak->getPoints().size()) - 1);
    harness().stepSeconds(0.6); // standing still: the old points fade out
    // One point may remain at the place where the streak stands still.
    EXPECT_LE(streak->getPoints().size(), 1u);
    streak->reset();
    EXPECT_TRUE(streak->getPoints().empty());
}

TEST_F(EffectsTest, NineSliceDrawsNinePartsOfARealImageAndOneBoxForAPlaceholder) {
    // Gives the name a size without an image file behind it, which is what makes the second sprite
    // a placeholder.
    writeImageSizes(R"({"hintTextBg.png": [60, 30]})");
    auto* real = engine::Scale9Sprite::create("real4x2.png", engine::Rect(), engine::Rect(1, 0, 2, 1));
    ASSERT_NE(real, nullptr);
    // The four-pixel width splits into 1, 2 and 1, and the height into 0, 1 and 1. Parts without
    // height are skipped, which leaves three columns in two rows, six draws.
    real->setContentSize(engine::Size(100, 40));
    RecordingContext drawn;
    real->draw(drawn);
    // Caps of 1 px left and right and none at the top: the three top parts have no height.
    EXPECT_EQ(drawn.textures.size(), 6u);

    auto* placeholder = engine::Scale9Sprite::create("hintTextBg.png");
    ASSERT_NE(placeholder, nullptr);
    placeholder->setPreferredSize(engine::Size(300, 90));
    RecordingContext one;
    placeholder->draw(one);
    ASSERT_EQ(one.textures.size(), 1u);
    // The single box has to fill the preferred size. Its 60 by 30 image size must not show up in
    // the destination.
    EXPECT_EQ(one.textures[0].dest, engine::Rect(0, 0, 300, 90));
}

TEST_F(EffectsTest, ShaderProgramsLoadByNameAndKeepTheirUniforms) {
    write("shader/normal.vsh", "void main() {}\n");
    write("shader/shower.fsh", "uniform float scale;\nvoid main() {}\n");
    auto* program = engine::GLProgram::createWithFilenames("shader/normal.vsh", "shader/shower.fsh");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getFragmentSource(), "uniform float scale;\nvoid main() {}\n");
    // Either source file missing is enough to get null: here the fragment file, in the next check
    // the vertex file.
    EXPECT_EQ(engine::GLProgram::createWithFilenames("shader/normal.vsh", "shader/missing.fsh"), nullptr);
    EXPECT_EQ(engine::GLProgramState::create("shader/missing.vsh", "shader/shower.fsh"), nullptr);

    engine::GLProgramCache::getInstance()->addGLProgram(program, "shower");
    EXPECT_EQ(engine::GLProgramCache::getInstance()->getGLProgram("shower"), program);
    // Found by the name registered in the program cache just above, so the registration has to
    // come first.
    engine::GLProgramState* state = engine::GLProgramState::getOrCreateWithGLProgramName("shower");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(engine::GLProgramState::getOrCreateWithGLProgram(program), state); // shared per program
    EXPECT_EQ(state->getFragmentFile(), "shader/shower.fsh");

    writeImageSizes(R"({"body.png": [64, 64]})");
    state->setUniformFloat("scale", 1.5f);
    // The shader source declares only scale. The other names are stored as well, so a misspelt
    // uniform name is not reported here.
    state->setUniformInt("isMuay", 1);
    state->setUniformVec3("sColor", {1.f, 0.5f, 0.f});
    state->setUniformTexture("bodyTex", engine::TextureCache::getInstance()->addImage("body.png"));
    // getUniform returns a pointer, null for a name never set, and std::get throws if the stored
    // type differs from the one asked for. The type set must therefore match the type read.
    EXPECT_EQ(std::get<float>(*state->getUniform("scale")), 1.5f);
    EXPECT_EQ(std::get<int>(*state->getUniform("isMuay")), 1);
    EXPECT_EQ(std::get<engine::GLProgramState::Vec3>(*state->getUniform("sColor"))[1], 0.5f);
    // A texture uniform is read back as the image's name, not as a texture pointer.
    EXPECT_EQ(std::get<std::string>(*state->getUniform("bodyTex")), "body.png");
    EXPECT_EQ(state->getUniform("nothing"), nullptr);

    // A state used by a node survives dropping unused states; once cleared from the node it goes.
    engine::Node* node = engine::Node::create();
    node->setGLProgramState(state);
    engine::GLProgramStateCache::getInstance()->removeUnusedGLProgramState();
    // The count of 1 also shows that the failed create above left no entry behind.
    EXPECT_EQ(engine::GLProgramStateCache::getInstance()->getStateCount(), 1u);
    node->setGLProgramState(nullptr);
    // With the node's hold gone, this pass drops the state. The pointer state may dangle from here
    // on, so only the count is read.
    engine::GLProgramStateCache::getInstance()->removeUnusedGLProgramState();
    EXPECT_EQ(engine::GLProgramStateCache::getInstance()->getStateCount(), 0u);
}

} // namespace
