#pragma once
// One animation played on a track of a skeleton: what the caller gets back from setAnimation / addAnimation
// to start it part-way in, change its mix or install its listeners.
//
// Lifetime: the track holds a reference while the entry is current, queued or mixing out; when it lets go it
// hands its reference to the auto-release pool, so an entry stays readable at least until the end of the
// frame in which it ended. Retain it to keep it longer; an ended entry fires nothing more.
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

class TrackEntry : public engine::Ref {
public:
    using StartListener = std::function<void(TrackEntry* entry)>;
    using EndListener = std::function<void(TrackEntry* entry)>;
    // loopCount: 1 at the first completion, 2 at the second (looping entries complete once per loop).
    using CompleteListener = std::function<void(TrackEntry* entry, int loopCount)>;
    using EventListener = std::function<void(TrackEntry* entry, const Event& event)>;

    const AnimationData& getAnimation() const { return *m_animation; }
    const std::string& getAnimationName() const { return m_animation->name; }
    int getTrackIndex() const { return m_track; }
    bool getLoop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }

    // Seconds since the entry started (negative while a queued delay on an empty track runs). Setting it
    // starts the entry that far in; the events and completions before that point do not fire.
    float getTrackTime() const { return static_cast<float>(m_trackTime); }
    void setTrackTime(float seconds) {
        m_trackTime = seconds;
        m_fresh = true;
    }
    // The time within the animation that is posed: wrapped for a looping entry, held at the end otherwise.
    float getAnimationTime() const;
    // The length of one play of the animation; also its end time.
    float getDuration() const { return m_animation->duration; }
    float getAnimationEnd() const { return m_animation->duration; }
    float getDelay() const { return m_delay; }

    // The blend from the previous entry: over mixDuration seconds the pose goes from the outgoing entry's to
    // this one's. Set from the skeleton's per-pair or default mix when the entry is made; 0 means no mix.
    float getMixDuration() const { return m_mixDuration; }
    void setMixDuration(float seconds) { m_mixDuration = seconds; }
    float getMixTime() const { return static_cast<float>(m_mixTime); }

    int getLoopCount() const { return m_loopCount; }
    bool isComplete() const { return m_loopCount > 0; }
    bool isCurrent() const { return m_phase == Phase::Current; }
    bool isQueued() const { return m_phase == Phase::Queued; }
    bool hasEnded() const { return m_phase == Phase::Ended; }
    // The entry queued to follow this one, or null.
    TrackEntry* getNext() const { return m_next; }

    // One listener of each kind; installing another replaces it (null removes it).
    void setStartListener(StartListener fn) { m_onStart = wrap(std::move(fn)); }
    void setEndListener(EndListener fn) { m_onEnd = wrap(std::move(fn)); }
    void setCompleteListener(CompleteListener fn) { m_onComplete = wrap(std::move(fn)); }
    void setEventListener(EventListener fn) { m_onEvent = wrap(std::move(fn)); }

private:
    friend class AnimationState;
    enum class Phase { Queued, Current, Ended };
    TrackEntry() = default;
    // Shared so that dispatch holds the listener it runs even if the listener replaces itself.
    template <class F> static std::shared_ptr<F> wrap(F fn) {
        return fn ? std::make_shared<F>(std::move(fn)) : nullptr;
    }

    std::shared_ptr<const SkeletonData> m_data; // keeps m_animation alive as long as the entry
    const AnimationData* m_animation = nullptr;
    int m_track = 0;
    bool m_loop = false;
    Phase m_phase = Phase::Queued;
    float m_delay = 0.f;
    // Time is summed in double and read with the engine's time tolerance, as timers and actions are: equal
    // durations end on the same frame.
    double m_trackTime = 0.0;
    bool m_fresh =
        true; // the next step's range starts exactly at m_trackTime (a start, or a time set by hand)
    float m_mixDuration = 0.f;
    double m_mixTime = 0.0;
    int m_loopCount = 0;
    // Track time of the previous entry at which this queued entry takes over; set once the previous is
    // current.
    double m_takeover = 0.0;
    bool m_takeoverKnown = false;
    bool m_startPending = false;        // added to an empty track: its start fires at the next update
    TrackEntry* m_next = nullptr;       // retained
    TrackEntry* m_mixingFrom = nullptr; // retained; ended, still posed while the mix runs

    std::shared_ptr<StartListener> m_onStart;
    std::shared_ptr<EndListener> m_onEnd;
    std::shared_ptr<CompleteListener> m_onComplete;
    std::shared_ptr<EventListener> m_onEvent;
};

} // namespace skeleton
