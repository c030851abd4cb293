#pragma once
// The shared, read-only description of a skeleton: its bones in setup pose, slots, attachments, declared
// events, animations and the atlas regions its attachments name. One SkeletonData serves every node made from
// the same file pair (see SkeletonCache); nodes hold it through a shared pointer.
//
// Built by SkeletonData::parse from our skeleton JSON and atlas JSON texts (FORMAT.md describes both).
// Parsing checks every cross-reference (parents, bones of slots, attachments, event names), so a SkeletonData
// that exists is consistent and the runtime needs no checks while posing.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace skeleton {

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1; // index of the parent bone, always below this bone's index; -1 for a root
    float length = 0.f;
    float x = 0.f;
    float y = 0.f;
    float rotation = 0.f; // degrees, counter-clockwise, y up
    float scaleX = 1.f;
    float scaleY = 1.f;
};

struct AttachmentData {
    std::string name;
    std::string region; // atlas region name
    float x = 0.f;      // offset in the bone's space
    float y = 0.f;
    float rotation = 0.f; // degrees relative to the bone
    float width = 0.f;
    float height = 0.f;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    int attachment = -1; // index into attachments of the setup attachment, -1 for none
    std::vector<AttachmentData> attachments;
    int findAttachment(const std::string& name) const;
};

struct AtlasRegion {
    std::string name;
    std::string image;
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;
};

// A keyed event of an animation: the declared name and the values this key carries.
struct Event {
    float time = 0.f;
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

// One key of a bone timeline. For rotate keys `a` is the angle in degrees added to the setup rotation; for
// translate keys (a, b) is added to the setup position; for scale keys (a, b) multiplies the setup scale. A
// stepped key holds its value until the next key instead of interpolating towards it.
struct BoneKey {
    float time = 0.f;
    float a = 0.f;
    float b = 0.f;
    bool stepped = false;
};

struct BoneTimeline {
    int bone = 0;
    std::vector<BoneKey> rotate;
    std::vector<BoneKey> translate;
    std::vector<BoneKey> scale;
};

struct AttachmentKey {
    float time = 0.f;
    int attachment = -1; // index into the slot's attachments, -1 for none
};

struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

struct AnimationData {
    std::string name;
    float duration = 0.f;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<Event> events; // in time order
};

class SkeletonData {
public:
    // Null when either text is not a well-formed document of its format. An empty atlas text means "no
    // atlas": attachments then name regions nobody resolves. Lengths and positions are multiplied by `scale`.
    static std::shared_ptr<const SkeletonData> parse(const std::string& skeletonJson,
                                                     const std::string& atlasJson, float scale = 1.f);

    const std::vector<BoneData>& getBones() const { return m_bones; }
    const std::vector<SlotData>& getSlots() const { return m_slots; }
    const std::vector<AnimationData>& getAnimations() const { return m_animations; }
    const std::vector<std::string>& getEventNames() const { return m_eventNames; }

    const BoneData* findBone(const std::string& name) const;
    const SlotData* findSlot(const std::string& name) const;
    const AnimationData* findAnimation(const std::string& name) const;
    const AtlasRegion* findRegion(const std::string& name) const;

private:
    friend class SkeletonDataParser;
    std::vector<BoneData> m_bones;
    std::vector<SlotData> m_slots;
    std::vector<AnimationData> m_animations;
    std::vector<std::string> m_eventNames;
    std::unordered_map<std::string, int> m_boneIndex;
    std::unordered_map<std::string, int> m_slotIndex;
    std::unordered_map<std::string, int> m_animationIndex;
    std::unordered_map<std::string, AtlasRegion> m_regions;
};

} // namespace skeleton
