// What the software renderer is asked to draw: attachments as textures or named placeholders, or the stick
// figure when no image resolves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/DrawContext.h"

namespace {

// Stands in for the renderer's drawing context and records the lines, circle outlines and textures
// a node asks for, dropping the other draw calls. The tests draw the fixture arm in its setup
// pose, once in the default style and once in the Attachments style, and compare the recorded
// geometry with numbers worked out from the fixture.
class RecordingContext : public engine::DrawContext {
public:
    const engine::AffineTransform& transform() const override { return m_transform; }
    uint8_t opacity() const override { return 255; }
    engine::Color3B color() const override { return engine::Color3B(255, 255, 255); }
    void fillRect(const engine::Rect&, const engine::Color4B&, bool) override {}
    void fillGradient(const engine::Rect&, const engine::Color4B&, const engine::Color4B&,
                      const engine::Vec2&) override {}
    void strokeLine(const engine::Vec2& from, const engine::Vec2& to, float,
                    const engine::Color4B&) override {
        lines.push_back({from, to});
    }
    void fillCircle(const engine::Vec2&, float, const engine::Color4B&) override {}
    void strokeCircle(const engine::Vec2& centre, float radius, float, const engine::Color4B&) override {
        circles.push_back({centre, radius});
    }
    void drawTexture(const engine::Texture2D* texture, const engine::Rect& source, const engine::Rect& dest,
                     const std::string& name) override {
        // Keeps the pointer as given, null included, because a null texture with a name is how a
        // placeholder arrives.
        textures.push_back({texture, source, dest, name});
    }
    void drawText(const std::string&, const engine::Vec2&, float, const engine::Color4B&, float) override {}

    struct Line {
        engine::Vec2 from, to;
    };
    struct Circle {
        engine::Vec2 centre;
        float radius;
    };
    struct Texture {
        const engine::Texture2D* texture;
        engine::Rect source, dest;
        std::string name;
    };
    // Entries are appended in call order, so index 0 is the first thing drawn.
    std::vector<Line> lines;
    std::vector<Circle> circles;
    std::vector<Texture> textures;

private:
    engine::AffineTransform m_transform{};
};

// Upper runs from the root at x 5 to 15 and lower on to 25. The head bone starts at y 20 with
// length 8 pointing up, so its circle is centred halfway at 24 with radius 4.
TEST(SkeletonDraw, WithoutImagesDrawsAStickFigure) {
    skeleton_test::PoolDrain drain;
    skeleton::SkeletonNode* node = skeleton_test::makeArm();
    RecordingContext ctx;
    node->draw(ctx);
    // upper and lower have length; the hand has none; the head is a circle.
    ASSERT_EQ(ctx.lines.size(), 2u);
    EXPECT_FLOAT_EQ(ctx.lines[0].from.x, 5.f);
    EXPECT_FLOAT_EQ(ctx.lines[0].to.x, 15.f);
    EXPECT_FLOAT_EQ(ctx.lines[1].to.x, 25.f);
    ASSERT_EQ(ctx.circles.size(), 1u);
    EXPECT_NEAR(ctx.circles[0].centre.y, 24.f, 1e-4f);
    EXPECT_FLOAT_EQ(ctx.circles[0].radius, 4.f);
    // The setup attachments are set, but in this style they give no placeholders when no image
    // resolves.
    EXPECT_TRUE(ctx.textures.empty());
    node->release();
}

TEST(SkeletonDraw, AttachmentsDrawAsNamedRegionsAtTheirBones) {
    skeleton_test::PoolDrain drain;
    skeleton::SkeletonNode* node = skeleton_test::makeArm();
    node->setDrawStyle(skeleton::SkeletonNode::DrawStyle::Attachments);
    // Leaves the arm slot as the only one with something to draw.
    node->setAttachment("face", "");
    RecordingContext ctx;
    node->draw(ctx);
    ASSERT_EQ(ctx.textures.size(), 1u) << "a slot showing none draws nothing";
    const auto& arm = ctx.textures[0];
    EXPECT_EQ(arm.texture, nullptr) << "no texture cache: a named placeholder";
    EXPECT_EQ(arm.name, "arm");
    EXPECT_FLOAT_EQ(arm.source.size.width, 10.f);
    // Centred 5 along the upper arm from the root at x 5.
    EXPECT_FLOAT_EQ(arm.dest.origin.x, 5.f);
    EXPECT_FLOAT_EQ(arm.dest.size.width, 10.f);
    // The height of 2 is centred on the arm's axis at y 0, so the rectangle starts at -1. In the
    // same way, a width of 10 centred at x 10 starts at 5.
    EXPECT_FLOAT_EQ(arm.dest.origin.y, -1.f);
    node->release();
}

} // namespace
