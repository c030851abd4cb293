/*
 * Plays and draws one instance of a skeleton whose description it shares with other nodes. init
 * builds bones and slots that point at each other inside the node's own vectors; each update then
 * advances the animation state, rebuilds the pose from the setup pose and computes the world
 * transforms, which draw reads. Calls that may run listeners hold a reference to the node until
 * they finish, because a listener may drop the last other one. Drawing uses either the
 * attachments' textures, found through an image resolver common to all nodes, or a plain stick
 * figure.
 */
#include "skeleton/SkeletonNode.h"

#include <cmath>

#include <cstdio>

#include "engine/DrawContext.h"

namespace skeleton {

namespace {
SkeletonNode::ImageResolver& imageResolver() {
    // Created on first use and empty until setImageResolver is called; the users test it before
    // calling it.
    static SkeletonNode::ImageResolver resolver;
    return resolver;
}
constexpr float kStickWidth = 6.f;
constexpr float kHeadOutline = 4.f;
// Used for a head bone without a length. Unlike the radius taken from a length, it is not
// multiplied by the bone's world scale.
constexpr float kDefaultHeadRadius = 20.f;
const engine::Color4B kStickColor{20, 20, 20, 255};
} // namespace

SkeletonNode* SkeletonNode::createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                           float scale, const TextReader& reader) {
    auto data = SkeletonCache::getInstance().get(skeletonFile, atlasFile, scale, reader);
    if (!data) return nullptr;
    return createWithData(std::move(data));
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data) {
    return engine::createObject<SkeletonNode>(std::move(data));
}

SkeletonNode::SkeletonNode() = default;

SkeletonNode::~SkeletonNode() = default;

// Fails on null data before anything is built. The other methods use `m_data` and `m_state` mostly
// without checks, so they rely on this having succeeded.
bool SkeletonNode::init(std::shared_ptr<const SkeletonData> data) {
    if (!data || !engine::Node::init()) return false;
    m_data = std::move(data);
    const auto& boneData = m_data->getBones();
    // Slots and bones keep raw pointers into `m_bones`, so the vector must not reallocate or
    // change size once the linking below has started.
    m_bones.reserve(boneData.size());
    for (const BoneData& b : boneData)
        m_bones.emplace_back(b);
    // A second pass, so that addresses are taken only when all bones are in place. The parent
    // index of the data is also the parent's position here, because the bones were added in data
    // order.
    for (Bone& b : m_bones) {
        if (b.getData().parent < 0) continue;
        Bone* parent = &m_bones[static_cast<std::size_t>(b.getData().parent)];
        b.m_parent = parent;
        parent->m_children.push_back(&b);
    }
    m_slots.reserve(m_data->getSlots().size());
    for (const SlotData& s : m_data->getSlots())
        m_slots.emplace_back(s, &m_bones[static_cast<std::size_t>(s.bone)]);
    m_state = std::make_unique<AnimationState>(m_data);
    // Gives the bones world transforms at once, without waiting for the first update.
    updateWorldTransform();
    return true;
}

// ------------------------------------------------------------------------------------------------ bones

Bone* SkeletonNode::findBone(const std::string& name) {
    const BoneData* b = m_data->findBone(name);
    return b ? &m_bones[static_cast<std::size_t>(b->index)] : nullptr;
}

Slot* SkeletonNode::findSlot(const std::string& name) {
    const SlotData* s = m_data->findSlot(name);
    return s ? &m_slots[static_cast<std::size_t>(s->index)] : nullptr;
}

// An empty attachment name clears the slot and succeeds, while an unknown slot or attachment
// changes nothing and gives false. pose resets the bones only, so it does not itself undo a choice
// made here.
bool SkeletonNode::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    if (attachmentName.empty()) {
        slot->setAttachmentIndex(-1);
        return true;
    }
    const int index = slot->getData().findAttachment(attachmentName);
    if (index < 0) return false;
    slot->setAttachmentIndex(index);
    return true;
}

void SkeletonNode::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}
void SkeletonNode::setBonesToSetupPose() {
    for (Bone& b : m_bones)
        b.setToSetupPose();
}
void SkeletonNode::setSlotsToSetupPose() {
    for (Slot& s : m_slots)
        s.setToSetupPose();
}

void SkeletonNode::updateWorldTransform() {
    // Parents precede their children in bone order (the loader checks it).
    for (Bone& b : m_bones)
        b.updateWorldTransform(m_flipX);
}

void SkeletonNode::setFlipX(bool flip) {
    // Skips the recomputation when nothing changes. Otherwise the world transforms are renewed at
    // once, so positions read before the next update are already mirrored.
    if (flip == m_flipX) return;
    m_flipX = flip;
    updateWorldTransform();
}

// ------------------------------------------------------------------------------------------------ animation

// The node stays alive across calls that run listeners (one may remove or release it).
// When a listener dropped the last other reference, the release below destroys the node and its tracks: the
// pool then keeps the entry being answered readable to the end of the frame.
void SkeletonNode::keepAnswer(TrackEntry* entry) {
    // Called between the caller's retain and release, so a count of 1 means that the temporary
    // reference is the last. The retain and autorelease cancel out, but the second takes effect
    // only when the pool is drained.
    if (entry && getReferenceCount() == 1) {
        entry->retain();
        entry->autorelease();
    }
}

// With one owner the count goes from 1 to 2. If a listener removes the node it falls back to 1,
// keepAnswer secures the entry, and release then destroys the node. After release only the local
// `e` may be touched.
TrackEntry* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    retain();
    TrackEntry* e = m_state->setAnimation(track, name, loop);
    keepAnswer(e);
    release();
    return e;
}

TrackEntry* SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    retain();
    TrackEntry* e = m_state->addAnimation(track, name, loop, delay);
    keepAnswer(e);
    release();
    return e;
}

void SkeletonNode::clearTrack(int track) {
    retain();
    m_state->clearTrack(track);
    release();
}

void SkeletonNode::clearTracks() {
    retain();
    m_state->clearTracks();
    release();
}

// A null entry is ignored, so the answer of setAnimation or addAnimation can be passed on
// unchecked. The three setters below do the same.
void SkeletonNode::setTrackStartListener(TrackEntry* entry, TrackEntry::StartListener fn) {
    if (entry) entry->setStartListener(std::move(fn));
}
void SkeletonNode::setTrackEndListener(TrackEntry* entry, TrackEntry::EndListener fn) {
    if (entry) entry->setEndListener(std::move(fn));
}
void SkeletonNode::setTrackCompleteListener(TrackEntry* entry, TrackEntry::CompleteListener fn) {
    if (entry) entry->setCompleteListener(std::move(fn));
}
void SkeletonNode::setTrackEventListener(TrackEntry* entry, TrackEntry::EventListener fn) {
    if (entry) entry->setEventListener(std::move(fn));
}

// The order matters: keys are relative to the setup pose, so the bones go back to it first, and a
// bone that is no longer keyed does not keep its last pose. World transforms come last, as they
// depend on the local values just applied.
void SkeletonNode::pose() {
    setBonesToSetupPose();
    m_state->apply(m_bones, m_slots);
    updateWorldTransform();
}

void SkeletonNode::update(float dt) {
    retain();
    const float d = dt * m_timeScale;
    // A negative step, from `dt` or the time scale, counts as 0, so the tracks do not run
    // backwards. The pose is still rebuilt.
    m_state->update(d > 0.f ? d : 0.f);
    pose();
    // The listener runs after posing, so it sees this frame's world transforms, and it gets the
    // scaled step: 0.008 for a dt of 0.016 at a time scale of 0.5. With a time scale of 0 it is
    // not called. The call goes through a local copy, so changing `m_onUpdate` inside the listener
    // does not affect the call in progress.
    if (d > 0.f) {
        if (auto listener = m_onUpdate) (*listener)(d);
    }
    release();
}

void SkeletonNode::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

void SkeletonNode::onExit() {
    unscheduleUpdate();
    engine::Node::onExit();
}

// ------------------------------------------------------------------------------------------------ drawing

void SkeletonNode::setImageResolver(ImageResolver resolver) {
    imageResolver() = std::move(resolver);
}

// One resolved image is enough for a true answer, even if the other attachments have none. In the
// Automatic style this runs on every draw, so the resolver is called often, and the style changes
// as soon as an image becomes available.
bool SkeletonNode::anyImageResolves() const {
    const ImageResolver& resolve = imageResolver();
    if (!resolve) return false;
    for (const Slot& s : m_slots) {
        const AttachmentData* a = s.getAttachment();
        if (!a) continue;
        const AtlasRegion* r = m_data->findRegion(a->region);
        if (r && !r->image.empty() && resolve(r->image)) return true;
    }
    return false;
}

void SkeletonNode::draw(engine::DrawContext& context) {
    switch (m_drawStyle) {
    case DrawStyle::Attachments:
        drawAttachments(context);
        break;
    case DrawStyle::StickFigure:
        drawStickFigure(context);
        break;
    case DrawStyle::Automatic:
        if (anyImageResolves())
            drawAttachments(context);
        else
            drawStickFigure(context);
        break;
    }
}

void SkeletonNode::drawStickFigure(engine::DrawContext& context) {
    const engine::Color3B tint = context.color();
    // Each channel is multiplied by the tint as a fraction of 255: 20 at a tint of 128 gives 2560
    // / 255 = 10. The alpha comes from the context alone.
    const engine::Color4B colour(static_cast<uint8_t>(kStickColor.r * tint.r / 255),
                                 static_cast<uint8_t>(kStickColor.g * tint.g / 255),
                                 static_cast<uint8_t>(kStickColor.b * tint.b / 255), context.opacity());
    for (const Bone& b : m_bones) {
        const float length = b.getData().length;
        if (b.getName() == "head") {
            // The circle spans the bone from origin to tip: a length of 40 gives a centre at (20,
            // 0) in bone space and a radius of 20 times the world scale.
            const float radius = length > 0.f ? length * 0.5f * b.getWorldScaleX() : kDefaultHeadRadius;
            const engine::Vec2 centre = b.localToWorld({length * 0.5f, 0.f});
            context.strokeCircle(centre, radius, kHeadOutline, colour);
            continue;
        }
        // Tested after the head, so a head without a length is still drawn while other bones
        // without one are skipped.
        if (length <= 0.f) continue;
        context.strokeLine(b.getWorldPosition(), b.getWorldTip(), kStickWidth, colour);
    }
}

// Slots are drawn in list order, so later ones cover earlier ones. An attachment without a region
// or image is still passed on, with a null texture and its region name.
void SkeletonNode::drawAttachments(engine::DrawContext& context) {
    const ImageResolver& resolve = imageResolver();
    for (const Slot& s : m_slots) {
        const AttachmentData* a = s.getAttachment();
        if (!a) continue;
        const Bone& b = *s.getBone();
        const AtlasRegion* region = m_data->findRegion(a->region);
        const engine::Texture2D* texture = nullptr;
        engine::Rect source;
        if (region) {
            source = engine::Rect(region->x, region->y, region->width, region->height);
            if (resolve && !region->image.empty()) texture = resolve(region->image);
        }
        // The attachment's own space: the bone's, moved to the attachment's offset and turned by its rotation.
        const float radians = a->rotation * static_cast<float>(M_PI / 180.0);
        const float cs = std::cos(radians), sn = std::sin(radians);
        const engine::Vec2 centre = b.localToWorld({a->x, a->y});
        // The bone's matrix times the attachment's rotation, listed axis by axis: first the image
        // of the local x axis, then that of the y axis, then the origin. At 0 degrees the axes are
        // (A, C) and (B, D), the bone's own; at 90 degrees x becomes (B, D) and y becomes (-A,
        // -C).
        const engine::AffineTransform local{b.getA() * cs + b.getB() * sn,
                                            b.getC() * cs + b.getD() * sn,
                                            b.getB() * cs - b.getA() * sn,
                                            b.getD() * cs - b.getC() * sn,
                                            centre.x,
                                            centre.y};
        // The rectangle is centred on the origin, so the attachment's offset marks its middle: a
        // size of 40 by 20 gives (-20, -10, 40, 20).
        context.drawTextureTransformed(texture, source,
                                       engine::Rect(-a->width * 0.5f, -a->height * 0.5f, a->width, a->height),
                                       a->region, local);
    }
}

std::string SkeletonNode::describe() const {
    char buf[160];
    const TrackEntry* e = m_state ? m_state->getCurrent(0) : nullptr;
    // Reports track 0 only, with a dash when nothing plays there. snprintf cuts the text to fit
    // the buffer, so a very long animation name shortens the line and does not overrun it.
    std::snprintf(buf, sizeof buf, "SkeletonNode bones=%zu anim=%s t=%.3f timeScale=%g flipX=%d",
                  m_bones.size(), e ? e->getAnimationName().c_str() : "-",
                  e ? static_cast<double>(e->getTrackTime()) : 0.0, static_cast<double>(m_timeScale),
                  m_flipX ? 1 : 0);
    return buf;
}

} // namespace skeleton
