// The generated stick fighter loads, carries every bone the game reads and every animation of the generator's
// table with as many events as the table says, and plays them through the runtime.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <json/json.h>

#include "engine/AutoreleasePool.h"
#include "skeleton/SkeletonCache.h"
#include "skeleton/SkeletonNode.h"
#include "support/EngineHarness.h"

namespace {

// Loads the stick fighter's real content files and holds them against the tables they are meant to
// match. SetUp creates the node, merges two animation tables by name and takes event counts for
// skills from the skill configuration. The tests then check the bones and slots, compare each
// listed animation with the merged table, and play each one while counting its callbacks.
// Everything is read through readSource, with paths relative to the source tree.
std::string readSource(const std::string& relative) {
    std::ifstream in(std::string(QUORLIND_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened adds no characters, so the result is empty and the failure
    // shows up at the caller's assertion.
    ss << in.rdbuf();
    return ss.str();
}

// googletest builds a new fixture object for each test, so the files are loaded again and no
// playback state carries over.
class StickFighterContent : public ::testing::Test {
protected:
    void SetUp() override {
        node = skeleton::SkeletonNode::createWithFile(
            "totalAnimSL.json", "common_tex.atlas", 1.f,
            [](const std::string& name) { return readSource("res/skeleton/" + name); });
        // A fatal failure here skips the test body but still runs TearDown, which is why that
        // checks node for null.
        ASSERT_TRUE(node) << "res/skeleton/totalAnimSL.json or its atlas does not load";
        // Holds a reference of the fixture's own, so the node outlives a clearing of the pool;
        // TearDown gives it back.
        node->retain();
        // The fighter's own poses, then the skill table's list (a name in both takes the skill table's
        // entry).
        std::map<std::string, Json::Value> byName;
        // The map sorts by name, so this list keeps the order in which names first appear. A name
        // in both tables keeps its first position and takes the later entry.
        std::vector<std::string> order;
        for (const char* file :
             {"tools/content/stickfighter_animations.json", "tools/content/skill_animations.json"}) {
            Json::Value table;
            std::istringstream in(readSource(file));
            ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &table, nullptr)) << file;
            ASSERT_TRUE(table["animations"].isArray()) << file;
            for (const Json::Value& a : table["animations"]) {
                const std::string name = a["name"].asString();
                if (!byName.count(name)) order.push_back(name);
                byName[name] = a;
            }
        }
        // Each skill's animation carries as many events as the skill's timeline has entries.
        Json::Value skills;
        std::istringstream skillText(readSource("res/config/skill.json"));
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), skillText, &skills, nullptr));
        for (const std::string& id : skills.getMemberNames()) {
            const Json::Value& entry = skills[id];
            // A skill plays the animation named by chName if it has one, otherwise the one named
            // like its id.
            const std::string name = entry.isMember("chName") ? entry["chName"].asString() : id;
            // Must come before the write below, since indexing the map with an unknown name would
            // quietly add an entry.
            ASSERT_TRUE(byName.count(name)) << "no animation for skill " << id;
            // Overrides the count from the animation table: a skill with three timeline entries
            // expects three events. Without eventArrayInfo the size is 0.
            byName[name]["events"] = entry["eventArrayInfo"].size();
        }
        animations = Json::Value(Json::arrayValue);
        for (const std::string& name : order)
            animations.append(byName[name]);
    }
    void TearDown() override {
        if (node) node->release();
        engine::AutoreleasePool::getInstance().clear();
    }
    // As a member it exists before SetUp loads anything and lasts until TearDown has cleared the
    // pool.
    support::EngineHarness harness;
    skeleton::SkeletonNode* node = nullptr;
    Json::Value animations;
};

TEST_F(StickFighterContent, HasEveryBoneTheGameNames) {
    for (const char* name :
         {"body1",      "body2",         "body3",   "body4",     "body5",       "body6",  "body7",
          "body8",      "Rightshangbi1", "xiaobi1", "righthand", "Leftshangbi", "xiaobi", "lefthand",
          "Rightdatui", "xiaotui1",      "jiao1",   "Leftdatui", "xiaotui",     "jiao",   "head",
          "head2",      "roleRoot",      "role",    "root"})
        EXPECT_TRUE(node->findBone(name)) << name;
    EXPECT_EQ(node->getRootBone()->getName(), "root");
    EXPECT_EQ(node->findBone("roleRoot")->getParent(), node->findBone("root"));
    EXPECT_EQ(node->findBone("role")->getParent(), node->findBone("roleRoot"));
    // Every slot has an attachment named like itself (the role tables switch attachments on by slot name).
    for (skeleton::Slot& slot : node->getSlots()) {
        // findAttachment gives an index, so 0 is a valid hit and only a negative result means
        // none.
        EXPECT_GE(slot.getData().findAttachment(slot.getName()), 0) << slot.getName();
        for (const auto& a : slot.getData().attachments)
            EXPECT_TRUE(node->getData().findRegion(a.region)) << a.region;
    }
    // Standing: the head above the hips above the feet.
    EXPECT_GT(node->findBone("head")->getWorldY(), node->findBone("role")->getWorldY());
    EXPECT_GT(node->findBone("role")->getWorldY(), node->findBone("jiao")->getWorldY());
}

TEST_F(StickFighterContent, HasEveryListedAnimationWithItsEventCount) {
    EXPECT_TRUE(node->findAnimation("skill_0030"));
    // Names in the merged table are unique and each is looked up below, so equal counts also rule
    // out animations that no table lists.
    EXPECT_EQ(node->getData().getAnimations().size(), animations.size());
    for (const Json::Value& a : animations) {
        const std::string name = a["name"].asString();
        const skeleton::AnimationData* anim = node->findAnimation(name);
        ASSERT_TRUE(anim) << name;
        EXPECT_EQ(anim->events.size(), a["events"].asUInt()) << name;
        EXPECT_NEAR(anim->duration, a["duration"].asFloat(), 1e-4f) << name;
        for (std::size_t i = 0; i < anim->events.size(); ++i) {
            // Events must lie strictly inside the animation: one at time 0 or exactly at the end
            // fails.
            EXPECT_GT(anim->events[i].time, 0.f) << name;
            EXPECT_LT(anim->events[i].time, anim->duration) << name;
            if (i > 0) {
                // Strictly increasing, so two events at the same moment fail too.
                EXPECT_GT(anim->events[i].time, anim->events[i - 1].time) << name;
            }
        }
        // Looks for a translate key on roleRoot; a timeline that only rotates the bone does not
        // count.
        const bool movesRoleRoot =
            std::any_of(anim->bones.begin(), anim->bones.end(), [&](const skeleton::BoneTimeline& t) {
                return t.bone == node->findBone("roleRoot")->getIndex() && !t.translate.empty();
            });
        EXPECT_TRUE(movesRoleRoot) << name << " does not key roleRoot";
    }
}

TEST_F(StickFighterContent, EveryAnimationPlaysItsEventsOnceAndCompletes) {
    // Each animation replaces the previous one on track 0 with a 0.2 s mix, so playback is tested
    // across transitions as well.
    node->setDefaultMix(0.2f);
    for (const Json::Value& a : animations) {
        const std::string name = a["name"].asString();
        int events = 0, completes = 0;
        skeleton::TrackEntry* e = node->setAnimation(0, name, false);
        ASSERT_TRUE(e) << name;
        // The listeners sit on this entry, not on the node, so the counts are for this animation
        // alone.
        e->setEventListener([&](skeleton::TrackEntry*, const skeleton::Event&) { ++events; });
        e->setCompleteListener([&](skeleton::TrackEntry*, int) { ++completes; });
        // Runs at least 0.1 s past the end in frame-sized steps: a 0.5 s animation gets 0.6 s or
        // slightly more. The extra time lets the end be reached despite rounding and would reveal
        // a second completion.
        for (float t = 0.f; t < e->getDuration() + 0.1f; t += support::EngineHarness::kFrame)
            node->update(support::EngineHarness::kFrame);
        EXPECT_EQ(events, a["events"].asInt()) << name;
        EXPECT_EQ(completes, 1) << name;
        // Catches a NaN or infinity that reached the end of the arm through its parent bones.
        EXPECT_TRUE(std::isfinite(node->findBone("righthand")->getWorldX())) << name;
    }
}

} // namespace
