#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/TimeTolerance.h"
#include "skeleton/Bone.h"
#include "skeleton/Slot.h"

namespace skeleton {

namespace {

// More loops than this in one step (a tiny animation and a huge step) are skipped rather than replayed.
constexpr int kMaxLoopsPerStep = 1000;
// Takeovers within one step (queued entries shorter than the step).
constexpr int kMaxTakeoversPerStep = 64;

// Value of a key list at time t: the first or last key outside the keyed range, a stepped key's own value,
// otherwise the line between the two keys around t.
void sample(const std::vector<BoneKey>& keys, float t, float& a, float& b) {
    if (t <= keys.front().time) {
        a = keys.front().a;
        b = keys.front().b;
        return;
    }
    if (t >= keys.back().time) {
        a = keys.back().a;
        b = keys.back().b;
        return;
    }
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const BoneKey& k) { return time < k.time; });
    const BoneKey& k1 = *next;
    const BoneKey& k0 = *(next - 1);
    if (k0.stepped || k1.time <= k0.time) {
        a = k0.a;
        b = k0.b;
        return;
    }
    const float u = (t - k0.time) / (k1.time - k0.time);
    a = k0.a + (k1.a - k0.a) * u;
    b = k0.b + (k1.b - k0.b) * u;
}

// Sets the animated channels of one bone (setup pose plus the timeline's offsets).
void applyTimeline(const BoneTimeline& tl, const BoneData& setup, float t, float& x, float& y,
                   float& rotation, float& scaleX, float& scaleY) {
    float a = 0.f, b = 0.f;
    if (!tl.rotate.empty()) {
        sample(tl.rotate, t, a, b);
        rotation = setup.rotation + a;
    }
    if (!tl.translate.empty()) {
        sample(tl.translate, t, a, b);
        x = setup.x + a;
        y = setup.y + b;
    }
    if (!tl.scale.empty()) {
        sample(tl.scale, t, a, b);
        scaleX = setup.scaleX * a;
        scaleY = setup.scaleY * b;
    }
}

void applySlots(const AnimationData& anim, float t, std::vector<Slot>& slots) {
    for (const SlotTimeline& tl : anim.slots) {
        if (tl.keys.empty() || t < tl.keys.front().time) continue;
        auto next = std::upper_bound(tl.keys.begin(), tl.keys.end(), t,
                                     [](float time, const AttachmentKey& k) { return time < k.time; });
        slots[static_cast<std::size_t>(tl.slot)].setAttachmentIndex((next - 1)->attachment);
    }
}

// The turn from `from` to `to` the short way round, in (-180, 180].
float shortestTurn(float from, float to) {
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

} // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : m_data(std::move(data)), m_tracks(kMaxTracks, nullptr), m_holds(kMaxTracks, nullptr) {
    m_target.resize(m_data->getBones().size());
    m_blended.resize(m_data->getBones().size(), 0);
    m_pending.reserve(32);
}

AnimationState::~AnimationState() {
    // The node is going away: entries are let go without notifications, and at once (the pool may be draining
    // right now, and what it is handed during a drain waits for the next one).
    m_destroying = true;
    for (Pending& p : m_pending)
        p.entry->release();
    m_pending.clear();
    for (TrackEntry*& e : m_tracks) {
        if (!e) continue;
        e->m_phase = TrackEntry::Phase::Ended;
        dropQueued(e);
        dropMixingFrom(e);
        let(e);
        e = nullptr;
    }
    for (int t = 0; t < kMaxTracks; ++t)
        dropHold(t);
}

// ------------------------------------------------------------------------------------------------ entries

TrackEntry* AnimationState::makeEntry(int track, const AnimationData& animation, bool loop) {
    auto* e = new TrackEntry();
    e->m_data = m_data;
    e->m_animation = &animation;
    e->m_track = track;
    e->m_loop = loop;
    return e;
}

float AnimationState::mixFor(const AnimationData* from, const AnimationData* to) const {
    auto it = m_mixes.find({from, to});
    return it == m_mixes.end() ? m_defaultMix : it->second;
}

bool AnimationState::setMix(const std::string& from, const std::string& to, float seconds) {
    const AnimationData* a = m_data->findAnimation(from);
    const AnimationData* b = m_data->findAnimation(to);
    if (!a || !b) return false;
    m_mixes[{a, b}] = seconds;
    return true;
}

float AnimationState::getMix(const std::string& from, const std::string& to) const {
    return mixFor(m_data->findAnimation(from), m_data->findAnimation(to));
}

// Hands the state's reference to the pool: whoever holds a raw pointer from set/add can read it this frame.
void AnimationState::let(TrackEntry* entry) {
    if (m_destroying)
        entry->release();
    else
        entry->autorelease();
}

void AnimationState::dropQueued(TrackEntry* entry) {
    TrackEntry* q = entry->m_next;
    entry->m_next = nullptr;
    while (q) {
        TrackEntry* next = q->m_next;
        q->m_next = nullptr;
        q->m_phase = TrackEntry::Phase::Ended;
        let(q);
        q = next;
    }
}

void AnimationState::dropMixingFrom(TrackEntry* entry) {
    if (!entry->m_mixingFrom) return;
    let(entry->m_mixingFrom);
    entry->m_mixingFrom = nullptr;
}

// The entry leaves its track (the caller has already put something else there or nothing). Its pending events
// and completions are dropped; its end is queued.
void AnimationState::endEntry(TrackEntry* entry) {
    entry->m_phase = TrackEntry::Phase::Ended;
    if (entry->m_startPending) {
        entry->m_startPending = false;
        push(Kind::Start, entry); // every end has its start
    }
    dropQueued(entry);
    const std::size_t from = m_draining ? m_dispatching + 1 : 0;
    for (std::size_t i = from; i < m_pending.size(); ++i) {
        Pending& p = m_pending[i];
        if (p.entry == entry && (p.kind == Kind::Event || p.kind == Kind::Complete)) p.kind = Kind::Dropped;
    }
    push(Kind::End, entry);
}

void AnimationState::computeTakeover(TrackEntry* previous, TrackEntry* next) {
    const double d = previous->getDuration();
    const double t = std::max(previous->m_trackTime, 0.0);
    double end;
    if (previous->m_loop)
        end = d > 0.0 ? d * (1.0 + std::floor((t + engine::kTimeEpsilon) / d)) : t;
    else
        end = std::max(d, t);
    next->m_takeover = end + next->m_delay;
    next->m_takeoverKnown = true;
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    if (track < 0 || track >= kMaxTracks) return nullptr;
    const AnimationData* anim = m_data->findAnimation(name);
    if (!anim) return nullptr;
    TrackEntry* e = makeEntry(track, *anim, loop);
    TrackEntry* current = m_tracks[static_cast<std::size_t>(track)];
    TrackEntry* held = current ? nullptr : std::exchange(m_holds[static_cast<std::size_t>(track)], nullptr);
    take(track, e);
    if (held) {
        // The entry that ended here on its own ended already; the new one mixes from its last pose.
        e->m_mixDuration = mixFor(held->m_animation, anim);
        if (e->m_mixDuration > 0.f)
            e->m_mixingFrom = held;
        else
            let(held);
    }
    if (current) {
        e->m_mixDuration = mixFor(current->m_animation, anim);
        dropMixingFrom(current); // a mix in progress is cut: the new one blends from the outgoing entry only
        endEntry(current);
        if (e->m_mixDuration > 0.f)
            e->m_mixingFrom = current; // the track's reference moves to the mix
        else
            let(current);
    }
    push(Kind::Start, e);
    drain();
    return e;
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (track < 0 || track >= kMaxTracks) return nullptr;
    const AnimationData* anim = m_data->findAnimation(name);
    if (!anim) return nullptr;
    TrackEntry* e = makeEntry(track, *anim, loop);
    e->m_delay = delay;
    TrackEntry* current = m_tracks[static_cast<std::size_t>(track)];
    if (!current) {
        // Nothing to wait for but the delay.
        take(track, e);
        e->m_trackTime = -std::max(delay, 0.f);
        // Its start waits for the next update, so the caller can install a start listener first, as on any
        // queued entry.
        e->m_startPending = true;
        return e;
    }
    TrackEntry* last = current;
    while (last->m_next)
        last = last->m_next;
    last->m_next = e;
    e->m_mixDuration = mixFor(last->m_animation, anim);
    if (last == current) computeTakeover(current, e);
    return e;
}

TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || track >= kMaxTracks) return nullptr;
    return m_tracks[static_cast<std::size_t>(track)];
}

// The entry becomes the track's current entry; a pose held from an entry that ended on its own goes.
void AnimationState::take(int track, TrackEntry* entry) {
    m_tracks[static_cast<std::size_t>(track)] = entry;
    dropHold(track);
    entry->m_phase = TrackEntry::Phase::Current;
}

void AnimationState::dropHold(int track) {
    if (TrackEntry* held = std::exchange(m_holds[static_cast<std::size_t>(track)], nullptr)) let(held);
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || track >= kMaxTracks) return;
    dropHold(track);
    TrackEntry* current = m_tracks[static_cast<std::size_t>(track)];
    if (!current) return;
    m_tracks[static_cast<std::size_t>(track)] = nullptr;
    dropMixingFrom(current);
    endEntry(current);
    let(current);
    drain();
}

void AnimationState::clearTracks() {
    const bool outer = !m_draining;
    m_draining = true; // one drain for all tracks
    for (int t = 0; t < kMaxTracks; ++t)
        clearTrack(t);
    if (outer) {
        m_draining = false;
        drain();
    }
}

// ------------------------------------------------------------------------------------------------ time

void AnimationState::update(float dt) {
    for (TrackEntry* e : m_tracks) {
        if (e && e->m_startPending) {
            e->m_startPending = false;
            push(Kind::Start, e);
        }
    }
    if (dt > 0.f)
        for (int t = 0; t < kMaxTracks; ++t)
            advanceTrack(t, dt);
    drain();
}

// Ranges of track time are read with the tolerance: a step from t0 to t1 covers events in [lo, hi) and ends
// in (lo, hi], where hi = t1 + tolerance and lo is the previous step's hi (t0 itself on an entry's first
// step, so an event at its start fires).
void AnimationState::advanceTrack(int track, double dt) {
    constexpr double eps = engine::kTimeEpsilon;
    TrackEntry* e = m_tracks[static_cast<std::size_t>(track)];
    if (!e) return;
    if (TrackEntry* from = e->m_mixingFrom) {
        from->m_trackTime += dt;
        e->m_mixTime += dt;
        if (e->m_mixTime + eps >= e->m_mixDuration) dropMixingFrom(e);
    }
    double remaining = dt;
    for (int takeovers = 0;; ++takeovers) {
        const double t0 = e->m_trackTime;
        const double t1 = t0 + remaining;
        const double lo = e->m_fresh ? t0 : t0 + eps;
        e->m_fresh = false;
        TrackEntry* next = e->m_next;
        if (next && takeovers < kMaxTakeoversPerStep) {
            if (!next->m_takeoverKnown) computeTakeover(e, next);
            const double at = std::max(next->m_takeover, t0);
            if (t1 + eps >= at) {
                queueRange(e, lo, at);
                e->m_trackTime = t1;
                remaining = std::max(t1 - at, 0.0);
                // The queued entry takes the track's reference over from the chain.
                e->m_next = nullptr;
                take(track, next);
                dropMixingFrom(e);
                e->m_phase = TrackEntry::Phase::Ended;
                push(Kind::End, e);
                if (next->m_mixDuration > 0.f) {
                    next->m_mixingFrom = e;
                    next->m_mixTime = remaining;
                } else {
                    let(e);
                }
                push(Kind::Start, next);
                e = next;
                if (e->m_next) computeTakeover(e, e->m_next);
                continue;
            }
        }
        const int completions = e->m_loopCount;
        queueRange(e, lo, t1 + eps);
        e->m_trackTime = t1;
        if (!e->m_loop && !e->m_next && e->m_loopCount > completions) finishNaturally(track, e);
        break;
    }
}

// A non-looping entry with nothing queued has just completed: it leaves the track (its end follows the
// completion) and the track keeps its last pose.
void AnimationState::finishNaturally(int track, TrackEntry* entry) {
    m_tracks[static_cast<std::size_t>(track)] = nullptr;
    dropMixingFrom(entry);
    entry->m_phase = TrackEntry::Phase::Ended;
    push(Kind::End, entry);
    m_holds[static_cast<std::size_t>(track)] = entry; // the track's reference moves to the hold
}

// Queues the events (in [lo, hi)) and completions (in (lo, hi]) of track time, in time order.
void AnimationState::queueRange(TrackEntry* e, double lo, double hi) {
    if (!(hi > lo)) return;
    const AnimationData& anim = *e->m_animation;
    const double d = anim.duration;
    if (d <= 0.0) {
        // A still pose: it completes at once (each step for a looping one).
        if (hi < 0.0 || (!e->m_loop && e->m_loopCount > 0)) return;
        for (const Event& ev : anim.events)
            if (lo <= 0.0) push(Kind::Event, e, 0, &ev);
        push(Kind::Complete, e, ++e->m_loopCount);
        return;
    }
    if (!e->m_loop) {
        for (const Event& ev : anim.events)
            if (ev.time < d && ev.time >= lo && ev.time < hi) push(Kind::Event, e, 0, &ev);
        if (lo < d && d <= hi) push(Kind::Complete, e, ++e->m_loopCount);
        for (const Event& ev : anim.events)
            if (ev.time >= d && ev.time >= lo && ev.time < hi) push(Kind::Event, e, 0, &ev);
        return;
    }
    const double first = std::max(std::floor(lo / d), 0.0);
    const double last = std::floor(hi / d);
    int loops = 0;
    for (double k = first; k <= last && loops < kMaxLoopsPerStep; k += 1.0, ++loops) {
        const double base = k * d;
        for (const Event& ev : anim.events) {
            const double at = base + ev.time;
            if (at >= lo && at < hi) push(Kind::Event, e, 0, &ev);
        }
        const double end = base + d;
        if (lo < end && end <= hi) push(Kind::Complete, e, ++e->m_loopCount);
    }
}

// ------------------------------------------------------------------------------------------------ dispatch

void AnimationState::push(Kind kind, TrackEntry* entry, int loopCount, const Event* event) {
    entry->retain();
    m_pending.push_back(Pending{kind, entry, loopCount, event});
}

void AnimationState::drain() {
    if (m_draining) return;
    m_draining = true;
    // Listeners may append; index, and copy each notification before running it.
    for (m_dispatching = 0; m_dispatching < m_pending.size(); ++m_dispatching) {
        const Pending p = m_pending[m_dispatching];
        dispatch(p);
    }
    for (Pending& p : m_pending)
        p.entry->release();
    m_pending.clear();
    m_dispatching = 0;
    m_draining = false;
}

void AnimationState::dispatch(const Pending& p) {
    TrackEntry* e = p.entry;
    switch (p.kind) {
    case Kind::Dropped:
        break;
    case Kind::Start: {
        auto own = e->m_onStart;
        auto all = m_onStart;
        if (own) (*own)(e);
        if (all) (*all)(e);
        break;
    }
    case Kind::End: {
        auto own = e->m_onEnd;
        auto all = m_onEnd;
        if (own) (*own)(e);
        if (all) (*all)(e);
        break;
    }
    case Kind::Complete: {
        auto own = e->m_onComplete;
        auto all = m_onComplete;
        if (own) (*own)(e, p.loopCount);
        if (all) (*all)(e, p.loopCount);
        break;
    }
    case Kind::Event: {
        auto own = e->m_onEvent;
        auto all = m_onEvent;
        if (own) (*own)(e, *p.event);
        if (all) (*all)(e, *p.event);
        break;
    }
    }
}

// ------------------------------------------------------------------------------------------------ posing

void AnimationState::apply(std::vector<Bone>& bones, std::vector<Slot>& slots) {
    const auto& setup = m_data->getBones();
    for (std::size_t track = 0; track < m_tracks.size(); ++track) {
        // An empty track shows the last pose of the entry that ended there on its own (it mixes from nothing).
        TrackEntry* e = m_tracks[track] ? m_tracks[track] : m_holds[track];
        if (!e) continue;
        const float t = e->getAnimationTime();
        TrackEntry* from = e->m_mixingFrom;
        if (!from || e->m_mixDuration <= 0.f || e->m_mixTime + engine::kTimeEpsilon >= e->m_mixDuration) {
            for (const BoneTimeline& tl : e->m_animation->bones) {
                Bone& b = bones[static_cast<std::size_t>(tl.bone)];
                applyTimeline(tl, setup[static_cast<std::size_t>(tl.bone)], t, b.m_x, b.m_y, b.m_rotation,
                              b.m_scaleX, b.m_scaleY);
            }
            applySlots(*e->m_animation, t, slots);
            continue;
        }
        // Blend: the outgoing pose onto the bones, this entry's pose into the scratch targets, then move
        // every bone either keys from the one towards the other.
        const float alpha = static_cast<float>(e->m_mixTime / e->m_mixDuration);
        const float tf = from->getAnimationTime();
        for (const BoneTimeline& tl : from->m_animation->bones) {
            Bone& b = bones[static_cast<std::size_t>(tl.bone)];
            applyTimeline(tl, setup[static_cast<std::size_t>(tl.bone)], tf, b.m_x, b.m_y, b.m_rotation,
                          b.m_scaleX, b.m_scaleY);
            m_blended[static_cast<std::size_t>(tl.bone)] = 1;
        }
        for (const BoneTimeline& tl : e->m_animation->bones)
            m_blended[static_cast<std::size_t>(tl.bone)] = 1;
        for (std::size_t i = 0; i < bones.size(); ++i) {
            if (!m_blended[i]) continue;
            const BoneData& s = setup[i];
            m_target[i] = LocalPose{s.x, s.y, s.rotation, s.scaleX, s.scaleY};
        }
        for (const BoneTimeline& tl : e->m_animation->bones) {
            LocalPose& p = m_target[static_cast<std::size_t>(tl.bone)];
            applyTimeline(tl, setup[static_cast<std::size_t>(tl.bone)], t, p.x, p.y, p.rotation, p.scaleX,
                          p.scaleY);
        }
        for (std::size_t i = 0; i < bones.size(); ++i) {
            if (!m_blended[i]) continue;
            m_blended[i] = 0;
            Bone& b = bones[i];
            const LocalPose& p = m_target[i];
            b.m_x += (p.x - b.m_x) * alpha;
            b.m_y += (p.y - b.m_y) * alpha;
            b.m_rotation += shortestTurn(b.m_rotation, p.rotation) * alpha;
            b.m_scaleX += (p.scaleX - b.m_scaleX) * alpha;
            b.m_scaleY += (p.scaleY - b.m_scaleY) * alpha;
        }
        // Attachments switch at the half-way point of the blend.
        applySlots(alpha < 0.5f ? *from->m_animation : *e->m_animation, alpha < 0.5f ? tf : t, slots);
    }
}

} // namespace skeleton
