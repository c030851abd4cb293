#pragma once
// The tracks of a skeleton node and the order in which their listeners hear about playback.
//
// update(dt) advances every track, then dispatches what happened in time order: for each track its events,
// completions, the end of an entry a queued one takes over from and the start of that queued entry.
// setAnimation and clearTrack dispatch at once (the replaced entry's end, then the new entry's start), so
// only the skeleton-wide start listener hears a set entry start. An entry added to an empty track starts at
// the next update, and an entry queued behind another when it takes over, so their own start listeners run. A
// listener may set, add or clear animations, change the time scale or remove the node: what it causes is
// queued behind the notification being dispatched, events and completions still pending for an entry it
// replaced are dropped, and no entry is freed while a notification for it is pending.
//
// Rules:
//  - complete fires each time playback crosses the end of the animation: once per loop for a looping entry,
//    once for a non-looping one. A non-looping entry with nothing queued behind it then leaves its track:
//    complete, then end; the track has no current entry and the bones keep the entry's last pose until
//    something else plays on that track or it is cleared. With an entry queued behind it, it holds its last
//    pose until the queued one takes over.
//  - end fires when an entry stops being its track's entry: replaced by setAnimation, taken over by a queued
//    entry, cleared, or at the natural end above. Nothing fires for an entry after its end.
//  - track time is summed in double and an end (of a loop, an animation, a delay or a mix) within the
//    engine's time tolerance counts as reached, so a 1 s animation completes on the frame a 1 s timer fires.
//  - a queued entry takes over when the current entry finishes (the end of the loop in progress for a looping
//    one) plus the queued entry's delay. Entries still queued when their track is set or cleared are dropped
//    without notifications (they never started).
//  - events fire as playback passes their times, again on every loop; an event at the end of a non-looping
//    animation fires only once playback has gone past it.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skeleton/SkeletonData.h"
#include "skeleton/TrackEntry.h"

namespace skeleton {

class Bone;
class Slot;

class AnimationState {
public:
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Null (and nothing changes) for an unknown animation or a track outside 0 … kMaxTracks - 1.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntry* getCurrent(int track) const;
    void clearTrack(int track);
    void clearTracks();

    // Mix for pairs without their own; the default is 0 (no blending).
    void setDefaultMix(float seconds) { m_defaultMix = seconds; }
    float getDefaultMix() const { return m_defaultMix; }
    // Mix from `from` to `to`; false when either animation is unknown.
    bool setMix(const std::string& from, const std::string& to, float seconds);
    float getMix(const std::string& from, const std::string& to) const;

    // Skeleton-wide listeners, called after the entry's own listener of the same kind.
    void setStartListener(TrackEntry::StartListener fn) { m_onStart = wrap(std::move(fn)); }
    void setEndListener(TrackEntry::EndListener fn) { m_onEnd = wrap(std::move(fn)); }
    void setCompleteListener(TrackEntry::CompleteListener fn) { m_onComplete = wrap(std::move(fn)); }
    void setEventListener(TrackEntry::EventListener fn) { m_onEvent = wrap(std::move(fn)); }

    // Advances every track by dt seconds (already scaled) and dispatches what happened.
    void update(float dt);
    // Poses the bones (already at their setup pose) and the slots from every track.
    void apply(std::vector<Bone>& bones, std::vector<Slot>& slots);

private:
    enum class Kind { Start, Event, Complete, End, Dropped };
    struct Pending {
        Kind kind;
        TrackEntry* entry; // retained while pending
        int loopCount;
        const Event* event;
    };
    template <class F> static std::shared_ptr<F> wrap(F fn) {
        return fn ? std::make_shared<F>(std::move(fn)) : nullptr;
    }

    TrackEntry* makeEntry(int track, const AnimationData& animation, bool loop);
    float mixFor(const AnimationData* from, const AnimationData* to) const;
    void advanceTrack(int track, double dt);
    void queueRange(TrackEntry* entry, double lo, double hi);
    void finishNaturally(int track, TrackEntry* entry);
    void take(int track, TrackEntry* entry);
    void dropHold(int track);
    static void computeTakeover(TrackEntry* previous, TrackEntry* next);
    void endEntry(TrackEntry* entry);
    void dropQueued(TrackEntry* entry);
    void dropMixingFrom(TrackEntry* entry);
    void let(TrackEntry* entry);
    void push(Kind kind, TrackEntry* entry, int loopCount = 0, const Event* event = nullptr);
    void drain();
    void dispatch(const Pending& p);

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<TrackEntry*> m_tracks; // kMaxTracks slots, current entry of each (retained) or null
    // Per track, the entry that ended on its own there (retained, ended): its last pose stays on the empty
    // track, and an animation set on the track next mixes from it, until the track is used or cleared.
    std::vector<TrackEntry*> m_holds;
    std::vector<Pending> m_pending;
    std::size_t m_dispatching = 0; // index of the notification being dispatched
    bool m_draining = false;
    bool m_destroying = false;
    float m_defaultMix = 0.f;
    std::map<std::pair<const AnimationData*, const AnimationData*>, float> m_mixes;
    // Scratch for blending, sized once.
    struct LocalPose {
        float x, y, rotation, scaleX, scaleY;
    };
    std::vector<LocalPose> m_target;
    std::vector<unsigned char> m_blended;

    std::shared_ptr<TrackEntry::StartListener> m_onStart;
    std::shared_ptr<TrackEntry::EndListener> m_onEnd;
    std::shared_ptr<TrackEntry::CompleteListener> m_onComplete;
    std::shared_ptr<TrackEntry::EventListener> m_onEvent;
};

} // namespace skeleton
