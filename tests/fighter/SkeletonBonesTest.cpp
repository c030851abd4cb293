// The fighter's skeleton node and bones: hit parts and radii of the bone table, the book's part data, bone
// rotation, and the update listener that drives the fighter's step.
#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "engine/Scene.h"
#include "fighter/BoneInfo.h"
#include "fighter/MatchstickPlayer.h"
#include "skeleton/SkeletonNode.h"

namespace {

using skeleton_test::SkeletonGame;

// The order of the list is kept, so comparing names also checks the order in which the bones were
// filed.
std::vector<std::string> namesOf(const std::vector<BoneInfo*>& bones) {
    std::vector<std::string> out;
    for (const BoneInfo* b : bones)
        out.push_back(b->name);
    return out;
}

TEST(FighterBones, BoneTableFilesEveryBoneWithItsPartsAndRadius) {
    SkeletonGame game;
    MatchstickPlayer* role = MatchstickPlayer::createWithBookId("whole_book_0001", 1, nullptr);
    ASSERT_NE(role, nullptr);
    ASSERT_NE(role->getSpinePlayer(), nullptr) << "the book's skeleton loads through the file store";
    ASSERT_NE(role->calcSkeleton, nullptr);
    EXPECT_FALSE(role->calcSkeleton->isVisible());
    // The hidden skeleton changes pose without blending, so what is measured on it is the pure
    // pose of an animation. The visible one blends over 0.2 seconds.
    EXPECT_FLOAT_EQ(role->calcSkeleton->getDefaultMix(), 0.f);
    EXPECT_FLOAT_EQ(role->getSpinePlayer()->getDefaultMix(), 0.2f);
    EXPECT_FLOAT_EQ(role->getSpinePlayer()->getScale(), role->displayScale);
    EXPECT_EQ(role->roleBone, role->getSpinePlayer()->findBone("role"));
    EXPECT_NE(role->calcRootBone, nullptr);
    EXPECT_NE(role->calcHeadBone, nullptr);

    // 22 filed bones plus "roleRoot"; the thighs are the leg records filed under part 9 as well.
    EXPECT_EQ(role->checkBones.size(), 22u);
    EXPECT_EQ(role->bonesByName.size(), 23u);

    // firstPart is the value expected in hitPart, and parts the full map with a 1 for each part
    // the bone is filed under. A thigh is filed under 3 and 9 and keeps 3 as its hitPart.
    struct Case {
        const char* bone;
        int firstPart;
        std::map<int, int> parts;
        bool hittable;
        float radius;
    };
    // The arm bones are the ones that start out not hittable, and the two head bones have the
    // larger radius, 30 against 20.
    const Case cases[] = {
        {"body1", 2, {{2, 1}}, true, 20.f},
        {"body8", 2, {{2, 1}}, true, 20.f},
        {"Rightshangbi1", 4, {{4, 1}}, false, 20.f},
        {"lefthand", 4, {{4, 1}}, false, 20.f},
        {"Rightdatui", 3, {{3, 1}, {9, 1}}, true, 20.f},
        {"Leftdatui", 3, {{3, 1}, {9, 1}}, true, 20.f},
        {"jiao", 3, {{3, 1}}, true, 20.f},
        {"head", 1, {{1, 1}}, true, 30.f},
        {"head2", 1, {{1, 1}}, true, 30.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bone);
        BoneInfo* b = role->getOneBoneInfoWithName(c.bone);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->hitPart, c.firstPart);
        EXPECT_EQ(b->hitParts, c.parts);
        EXPECT_EQ(b->hittable, c.hittable);
        // hittable and defaultHittable start out equal.
        EXPECT_EQ(b->defaultHittable, c.hittable);
        EXPECT_FLOAT_EQ(b->radius, c.radius);
        EXPECT_EQ(b->ownerPlayer, role);
        // Both lookups must return the same object, so a change made through one is seen through
        // the other.
        EXPECT_EQ(role->getOneBoneForCheckWithName(c.bone), b);
    }
    // The book's part data adds the weapon part to "righthand": it keeps its arm part and takes the blade.
    BoneInfo* hand = role->getOneBoneInfoWithName("righthand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->hitParts, (std::map<int, int>{{4, 1}, {11, 1}}));
    EXPECT_TRUE(hand->isSharp);
    EXPECT_EQ(hand->hitSound, "sound_0030");
    EXPECT_EQ(hand->hitSoundWhenDefended, "sound_0031");
    EXPECT_EQ(namesOf(role->bonesByPart[11]), std::vector<std::string>{"righthand"})
        << "a missing bone is skipped";

    // The order is part of the expectation: the left limb comes before the right under parts 4 and
    // 3, while part 9 lists the right thigh first.
    EXPECT_EQ(namesOf(role->bonesByPart[4]),
              (std::vector<std::string>{"Leftshangbi", "xiaobi", "lefthand", "Rightshangbi1", "xiaobi1",
                                        "righthand"}));
    EXPECT_EQ(namesOf(role->bonesByPart[3]),
              (std::vector<std::string>{"Leftdatui", "xiaotui", "jiao", "Rightdatui", "xiaotui1", "jiao1"}));
    EXPECT_EQ(namesOf(role->bonesByPart[9]), (std::vector<std::string>{"Rightdatui", "Leftdatui"}));
    EXPECT_EQ(namesOf(role->bonesByPart[1]), (std::vector<std::string>{"head", "head2"}));

    // The root has part 0 and an empty part map, so it does not count as a bone of any hit part.
    ASSERT_NE(role->rootBoneInfo, nullptr);
    EXPECT_EQ(role->rootBoneInfo->hitPart, 0);
    EXPECT_TRUE(role->rootBoneInfo->hitParts.empty());
    // There are two head bones, and the shortcut points to "head2", not to "head".
    EXPECT_EQ(role->headBoneInfo, role->getOneBoneInfoWithName("head2"));
    EXPECT_EQ(role->leftHandBoneInfo->name, "lefthand");
    EXPECT_EQ(role->rightHandBoneInfo->name, "righthand");
    EXPECT_EQ(role->leftFootBoneInfo->name, "jiao");
    EXPECT_EQ(role->rightFootBoneInfo->name, "jiao1");
}

TEST(FighterBones, WorldRotationCountsTheBoneItselfTwiceAndMirrorsFacingRight) {
    SkeletonGame game;
    MatchstickPlayer* role = MatchstickPlayer::createWithBookId("whole_book_0001", 1, nullptr);
    BoneInfo* forearm = role->getOneBoneInfoWithName("xiaobi");
    ASSERT_NE(forearm, nullptr);
    ASSERT_NE(forearm->bone->getParent(), nullptr);
    // Every rotation up to the root is cleared, because the sum runs along the parents and the
    // skeleton's own pose would otherwise add to it.
    for (skeleton::Bone* b = forearm->bone; b; b = b->getParent())
        b->setRotation(0.f);
    forearm->bone->setRotation(10.f);
    forearm->bone->getParent()->setRotation(20.f);

    // The forearm's 10 counts twice and its parent's 20 once: 2 × 10 + 20 = 40. Facing right turns
    // the sign to -40, facing left keeps it.
    role->setdirection(MatchstickPlayer::DirectionRight);
    EXPECT_FLOAT_EQ(forearm->getWorldRotation(), -40.f);
    role->setdirection(MatchstickPlayer::DirectionLeft);
    EXPECT_FLOAT_EQ(forearm->getWorldRotation(), 40.f);

    // Without a bone and an owner both calls return zero values, so an unfilled record can be
    // asked without a check first.
    BoneInfo loose;
    EXPECT_FLOAT_EQ(loose.getWorldRotation(), 0.f);
    EXPECT_EQ(loose.getWorldPosition(), engine::Vec2());
}

TEST(FighterBones, BonePositionsFollowTheNodeAndTheDisplayScale) {
    SkeletonGame game;
    MatchstickPlayer* role = MatchstickPlayer::createWithBookId("whole_book_0001", 1, nullptr);
    role->setPosition(500.f, 300.f);
    BoneInfo* head = role->getOneBoneInfoWithName("head");
    const skeleton::Bone* bone = head->bone;
    // The bone's own world coordinates are relative to the skeleton. Multiplying by displayScale
    // gives the offset from the fighter, and adding the fighter's position gives the place in the
    // scene.
    const engine::Vec2 local = head->getLocalPosition();
    EXPECT_FLOAT_EQ(local.x, bone->getWorldX() * role->displayScale);
    EXPECT_FLOAT_EQ(local.y, bone->getWorldY() * role->displayScale);
    EXPECT_EQ(head->getWorldPosition(), engine::Vec2(500.f, 300.f) + local);

    // A bone of a plain node (a battle item's skeleton) is placed by that node.
    engine::Node* holder = engine::Node::create();
    holder->setPosition(10.f, 20.f);
    holder->setScale(2.f);
    BoneInfo itemBone;
    // The same bone gets a plain node as its owner, so the node's scale of 2 applies in place of
    // the fighter's displayScale. A bone at x 5 would land at 10 + 5 × 2 = 20.
    itemBone.bone = head->bone;
    itemBone.ownerNode = holder;
    EXPECT_EQ(itemBone.getWorldPosition(),
              engine::Vec2(10.f + bone->getWorldX() * 2.f, 20.f + bone->getWorldY() * 2.f));
}

// The fighter's step regenerates its balance by the time it is given: it shows the time the update listener
// passes.
TEST(FighterBones, UpdateListenerRunsTheStepWithScaledFrameTimeAndNotAtTimeScaleZero) {
    SkeletonGame game;
    engine::Scene* scene = game.harness.runScene();
    MatchstickPlayer* role = MatchstickPlayer::createWithBookId("whole_book_0001", 1, nullptr);
    scene->addChild(role);
    // The limit is far above the 12 that the fastest case gains in four frames, so it cannot cut a
    // result short.
    role->maxBalance = 1000.f;
    role->balanceRegenRate = 60.f;
    game.harness.step(1);

    struct Case {
        float factor;
        float skeletonScale;
        float perFrame; // balance per frame: 60 × 1/60 × the skeleton's time scale
    };
    // The skeleton's time scale is the factor times 1.5, while getTimeScale reports the bare
    // factor. The case of 0 has to stay last, because the check after the loop relies on the
    // fighter being frozen.
    for (const Case& c : {Case{1.f, 1.5f, 1.5f}, Case{2.f, 3.f, 3.f}, Case{0.f, 0.f, 0.f}}) {
        SCOPED_TRACE(c.factor);
        role->setTimeScale(c.factor);
        EXPECT_FLOAT_EQ(role->getTimeScale(), c.factor);
        EXPECT_FLOAT_EQ(role->getSpinePlayer()->getTimeScale(), c.skeletonScale);
        // The balance adds up over frames, so it is cleared to keep one case out of the next.
        role->balance = 0.f;
        game.harness.step(4);
        EXPECT_NEAR(role->balance, 4.f * c.perFrame, 1e-3f);
    }

    // Frozen, the animation does not advance either.
    skeleton::TrackEntry* entry = role->setAnimation(0, "skill_0008", false, 0.f, nullptr);
    ASSERT_NE(entry, nullptr);
    game.harness.step(10);
    EXPECT_FLOAT_EQ(entry->getTrackTime(), 0.f);
}

TEST(FighterBones, ScaleAndAttachmentVisibility) {
    SkeletonGame game;
    MatchstickPlayer* role = MatchstickPlayer::createWithBookId("whole_book_0001", 1, nullptr);
    // The value replaces the skeleton's scale outright; it is not multiplied with the scale set at
    // creation.
    role->setRoleScale(0.5f);
    EXPECT_FLOAT_EQ(role->getSpinePlayer()->getScale(), 0.5f);

    skeleton::Slot* hat = role->getSpinePlayer()->findSlot("maozi");
    ASSERT_NE(hat, nullptr);
    // Showing comes first, so that the empty slot after the second call is known to be the work of
    // hiding. Hiding takes the attachment out of the slot, and code that reads it then gets null.
    role->setVisibilityOfAttachment("maozi", true);
    EXPECT_NE(hat->getAttachment(), nullptr);
    role->setVisibilityOfAttachment("maozi", false);
    EXPECT_EQ(hat->getAttachment(), nullptr);
}

} // namespace
