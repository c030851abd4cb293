// Bones, slots and the world transform, mirroring included.
#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <cmath>
#include <string>

#include "SkeletonFixture.h"
#include "engine/AutoreleasePool.h"

using skeleton::SkeletonNode;

namespace {

// Poses the fixture's arm and compares the resulting world positions, rotations and slot contents
// with worked-out numbers. A parameterised case sets two local rotations and the mirror flag, has
// the node recompute its world transform, then reads the lower and hand bones. Each test declares
// its PoolDrain before calling makeArm and releases the node last, so the pool is cleared after
// that reference is gone.
struct ArmCase {
    const char* what;
    float upper, lower;
    bool flip;
    float lowerX, lowerY, handX, handY, handRotation;
};

// Test listings name the case instead of dumping its bytes.
void PrintTo(const ArmCase& c, std::ostream* out) {
    *out << c.what;
}

// Angles compared on the circle (180 and -180 are one direction).
float angleGap(float a, float b) {
    // Adding 540 keeps the fmod argument positive for differences above -540. For 180 and -180:
    // 360 + 540 = 900, remainder 180, gap 0. For 0 and 180: 360, remainder 0, gap 180.
    return std::fabs(std::fmod(a - b + 540.f, 360.f) - 180.f);
}

class BoneTransform : public ::testing::TestWithParam<ArmCase> {};

// With both at 90, lower starts 10 above the root at (5, 10) and the rotations add to 180, which
// puts hand at (-5, 10). Mirrored, each x changes sign, the root's own 5 included, and a rotation
// r becomes 180 - r, here 0.
TEST_P(BoneTransform, TwoBoneArmWorldPositions) {
    const ArmCase& c = GetParam();
    skeleton_test::PoolDrain drain;
    SkeletonNode* node = skeleton_test::makeArm();
    ASSERT_TRUE(node);
    node->findBone("upper")->setRotation(c.upper);
    node->findBone("lower")->setRotation(c.lower);
    node->setFlipX(c.flip);
    // Runs after the three setters and before the reads, so the values compared below belong to
    // this case's pose.
    node->updateWorldTransform();
    const skeleton::Bone* lower = node->findBone("lower");
    const skeleton::Bone* hand = node->findBone("hand");
    EXPECT_NEAR(lower->getWorldX(), c.lowerX, 1e-4f);
    EXPECT_NEAR(lower->getWorldY(), c.lowerY, 1e-4f);
    EXPECT_NEAR(hand->getWorldX(), c.handX, 1e-4f);
    EXPECT_NEAR(hand->getWorldY(), c.handY, 1e-4f);
    EXPECT_LT(angleGap(hand->getWorldRotation(), c.handRotation), 1e-3f) << hand->getWorldRotation();
    // Stays 1 in the mirrored cases too: the flip shows in position and rotation, not as a
    // negative x scale.
    EXPECT_NEAR(hand->getWorldScaleX(), 1.f, 1e-5f);
    node->release();
}

// The root sits at x = 5; upper and lower are 10 long.
INSTANTIATE_TEST_SUITE_P(Arm, BoneTransform,
                         ::testing::Values(ArmCase{"straight", 0, 0, false, 15, 0, 25, 0, 0},
                                           ArmCase{"upper at 90", 90, 0, false, 5, 10, 5, 20, 90},
                                           ArmCase{"both at 90", 90, 90, false, 5, 10, -5, 10, 180},
                                           ArmCase{"straight mirrored", 0, 0, true, -15, 0, -25, 0, 180},
                                           ArmCase{"upper at 90 mirrored", 90, 0, true, -5, 10, -5, 20, 90},
                                           ArmCase{"both at 90 mirrored", 90, 90, true, -5, 10, 5, 10, 0}),
                         [](const ::testing::TestParamInfo<ArmCase>& run) {
                             // googletest accepts only letters, digits and underscores here, and
                             // names must be unique: "upper at 90" becomes upper_at_90.
                             std::string name = run.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(SkeletonBones, HierarchyAndLookup) {
    skeleton_test::PoolDrain drain;
    SkeletonNode* node = skeleton_test::makeArm();
    ASSERT_TRUE(node);
    skeleton::Bone* root = node->getRootBone();
    ASSERT_EQ(root->getName(), "root");
    ASSERT_EQ(root->getChildren().size(), 2u);
    EXPECT_EQ(root->getChildren()[0]->getName(), "upper"); // file order
    EXPECT_EQ(root->getChildren()[1]->getName(), "head");
    EXPECT_EQ(node->findBone("hand")->getParent()->getParent(), node->findBone("upper"));
    EXPECT_EQ(node->findBone("nope"), nullptr);
    // Setup-pose locals are readable; world values follow the setup pose at creation.
    EXPECT_FLOAT_EQ(node->findBone("head")->getY(), 20.f);
    EXPECT_FLOAT_EQ(node->findBone("head")->getRotation(), 90.f);
    // The bone starts at y 20 and its length of 8 points straight up.
    EXPECT_NEAR(node->findBone("head")->getWorldTip().y, 28.f, 1e-4f);
    node->release();
}

TEST(SkeletonSlots, AttachmentsSetByNameOrNone) {
    skeleton_test::PoolDrain drain;
    SkeletonNode* node = skeleton_test::makeArm();
    ASSERT_TRUE(node);
    skeleton::Slot* face = node->findSlot("face");
    ASSERT_TRUE(face);
    EXPECT_EQ(face->getAttachment()->name, "eyes");
    EXPECT_TRUE(node->setAttachment("face", "smile"));
    EXPECT_EQ(face->getAttachment()->region, "smile");
    // Clearing a slot counts as success; the unknown attachment and slot names below return false.
    EXPECT_TRUE(node->setAttachment("face", ""));
    EXPECT_EQ(face->getAttachment(), nullptr);
    EXPECT_FALSE(node->setAttachment("face", "frown"));
    EXPECT_EQ(face->getAttachment(), nullptr) << "a failed set changes nothing";
    EXPECT_FALSE(node->setAttachment("tail", "smile"));
    node->setSlotsToSetupPose();
    EXPECT_EQ(face->getAttachment()->name, "eyes");
    node->release();
}

} // namespace
