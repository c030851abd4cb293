#pragma once
// A skeleton in the scene: bones posed by animations on tracks, slots showing attachments, drawn by the
// software renderer as its attachments or as a stick figure.
//
// One update (the frame loop calls it with dt × the global time scale once the node is running; the game may
// also call it directly, e.g. update(0) to show a pose just set, or to pose a hidden twin for measuring):
//   1. d = dt × the node's time scale;
//   2. the tracks advance by d and their listeners run (AnimationState.h gives the order);
//   3. bones go to their setup pose, the tracks pose them, world transforms are computed;
//   4. the update listener runs with d, only when d > 0 (a time scale of 0 freezes pose and logic alike).
// The node keeps itself alive for the whole update, so a listener may remove or release it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonCache.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Slot.h"
#include "skeleton/TrackEntry.h"

namespace engine {
class Texture2D;
}

namespace skeleton {

class SkeletonNode : public engine::Node {
public:
    using TextReader = SkeletonCache::TextReader;
    using UpdateListener = std::function<void(float scaledDt)>;
    // Finds the texture of an atlas image for drawing; null when there is none.
    using ImageResolver = std::function<const engine::Texture2D*(const std::string& image)>;

    enum class DrawStyle {
        Automatic,   // attachments whose atlas image resolves to a texture; otherwise the stick figure
        Attachments, // every visible attachment, as its texture or a named placeholder
        StickFigure, // a line along each bone and a circle for the head
    };

    // From the process cache (parsing through `reader` on first use); null when the data cannot be loaded.
    static SkeletonNode* createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                        float scale = 1.f, const TextReader& reader = {});
    static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data);
    using engine::Node::init;
    bool init(std::shared_ptr<const SkeletonData> data);
    SkeletonNode();
    ~SkeletonNode() override;

    const SkeletonData& getData() const { return *m_data; }
    const std::shared_ptr<const SkeletonData>& getSharedData() const { return m_data; }

    // --- bones and slots ---
    Bone* findBone(const std::string& name);
    Bone* getRootBone() { return m_bones.empty() ? nullptr : &m_bones.front(); }
    std::vector<Bone>& getBones() { return m_bones; }
    Slot* findSlot(const std::string& name);
    std::vector<Slot>& getSlots() { return m_slots; }
    // Shows the slot's attachment of that name, or none for an empty name; false (nothing changes) when the
    // slot or the attachment does not exist. Animations keying the slot override it while they play.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    // Bones and slots back to the setup pose (world transforms not recomputed).
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Recomputes every bone's world transform from the local poses as they are now.
    void updateWorldTransform();

    // Horizontal mirroring of the whole skeleton: bone world x (and the x axis of every bone) is negated.
    void setFlipX(bool flip);
    bool getFlipX() const { return m_flipX; }

    // --- animation ---
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }
    AnimationState& getState() { return *m_state; }
    const AnimationData* findAnimation(const std::string& name) const { return m_data->findAnimation(name); }
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0.f);
    TrackEntry* getCurrent(int track = 0) const { return m_state->getCurrent(track); }
    void clearTrack(int track = 0);
    void clearTracks();
    void setDefaultMix(float seconds) { m_state->setDefaultMix(seconds); }
    float getDefaultMix() const { return m_state->getDefaultMix(); }
    bool setMix(const std::string& from, const std::string& to, float seconds) {
        return m_state->setMix(from, to, seconds);
    }

    // Skeleton-wide listeners (each replaces the last of its kind; see AnimationState.h for the order).
    void setStartListener(TrackEntry::StartListener fn) { m_state->setStartListener(std::move(fn)); }
    void setEndListener(TrackEntry::EndListener fn) { m_state->setEndListener(std::move(fn)); }
    void setCompleteListener(TrackEntry::CompleteListener fn) { m_state->setCompleteListener(std::move(fn)); }
    void setEventListener(TrackEntry::EventListener fn) { m_state->setEventListener(std::move(fn)); }
    // Per-entry listeners, for callers that hold the node rather than the entry; null entries are ignored.
    void setTrackStartListener(TrackEntry* entry, TrackEntry::StartListener fn);
    void setTrackEndListener(TrackEntry* entry, TrackEntry::EndListener fn);
    void setTrackCompleteListener(TrackEntry* entry, TrackEntry::CompleteListener fn);
    void setTrackEventListener(TrackEntry* entry, TrackEntry::EventListener fn);
    void setUpdateListener(UpdateListener fn) { m_onUpdate = wrapUpdate(std::move(fn)); }

    // --- engine node ---
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void draw(engine::DrawContext& context) override;
    std::string describe() const override;

    void setDrawStyle(DrawStyle style) { m_drawStyle = style; }
    DrawStyle getDrawStyle() const { return m_drawStyle; }
    // Process-wide hook the texture cache installs; without one no image resolves.
    static void setImageResolver(ImageResolver resolver);

private:
    static std::shared_ptr<UpdateListener> wrapUpdate(UpdateListener fn) {
        return fn ? std::make_shared<UpdateListener>(std::move(fn)) : nullptr;
    }
    void pose();
    void keepAnswer(TrackEntry* entry);
    void drawStickFigure(engine::DrawContext& context);
    void drawAttachments(engine::DrawContext& context);
    bool anyImageResolves() const;

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    std::unique_ptr<AnimationState> m_state;
    float m_timeScale = 1.f;
    bool m_flipX = false;
    DrawStyle m_drawStyle = DrawStyle::Automatic;
    std::shared_ptr<UpdateListener> m_onUpdate;
};

} // namespace skeleton
