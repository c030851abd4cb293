/*
 * Turns a skeleton text and an optional atlas text into one SkeletonData, and answers lookups by
 * name on the result. SkeletonData::parse creates the object and hands it to SkeletonDataParser,
 * which reads atlas regions, bones, slots, attachments, event names and animations in that order,
 * because later sections are resolved against the tables built by the earlier ones. The helpers
 * share the flag `m_ok`: a fault clears it, nothing sets it again, and the readers return early
 * once it is false. Names are resolved to list indices while loading, so timelines, slots and
 * parents refer to each other by number. A failed parse discards the half-filled object and
 * returns null.
 */
#include "skeleton/SkeletonData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include <simdjson.h>

namespace skeleton {

// Searches in list order and returns the index of the first match, or -1. The result has the same
// meaning as SlotData::attachment, so it can be stored there directly.
int SlotData::findAttachment(const std::string& attachmentName) const {
    for (std::size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == attachmentName) return static_cast<int>(i);
    return -1;
}

// The index maps a name to a position in `m_bones`, and the pointer returned points into that
// vector. It stays usable only while this SkeletonData lives, and an unknown name gives null.
const BoneData* SkeletonData::findBone(const std::string& name) const {
    auto it = m_boneIndex.find(name);
    return it == m_boneIndex.end() ? nullptr : &m_bones[static_cast<std::size_t>(it->second)];
}

const SlotData* SkeletonData::findSlot(const std::string& name) const {
    auto it = m_slotIndex.find(name);
    return it == m_slotIndex.end() ? nullptr : &m_slots[static_cast<std::size_t>(it->second)];
}

const AnimationData* SkeletonData::findAnimation(const std::string& name) const {
    auto it = m_animationIndex.find(name);
    return it == m_animationIndex.end() ? nullptr : &m_animations[static_cast<std::size_t>(it->second)];
}

const AtlasRegion* SkeletonData::findRegion(const std::string& name) const {
    auto it = m_regions.find(name);
    return it == m_regions.end() ? nullptr : &it->second;
}

namespace {

namespace dom = simdjson::dom;

// The skeleton documents nest seven levels deep (root, animations, animation, bones, bone, keys, key); far
// deeper text is not one of them, and the reader answers it with failure before building anything.
constexpr std::size_t kMaxDepth = 32;

// A member name against a name known at compile time (the comparison then needs no library call).
template <std::size_t N> bool is(std::string_view key, const char (&name)[N]) {
    // N counts the literal's terminating zero: "time" has N = 5, so only a key of 4 characters
    // goes on to the byte comparison.
    return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

// The members of one object with the given names, found in a single pass over its members rather than one
// scan per name. As with a lookup by name, the first member of a name is the one that counts, and a null
// stands for "absent" (the default).
template <std::size_t N> class Members {
public:
    // The position of a name in the argument list becomes its index for operator[]. Callers pair
    // the list with an enum in the same order, so adding or moving a name means changing both.
    template <class... Names> explicit Members(const dom::object& obj, const Names&... names) {
        static_assert(sizeof...(Names) == N);
        std::size_t left = N;
        for (const dom::key_value_pair field : obj) {
            std::size_t i = 0;
            // The fold tries the names from index 0 and stops at the first one that takes the
            // field. `left` drops once per distinct name found, so with three names the loop ends
            // after the third is met, however many members follow.
            if ((take(i++, field, names) || ...) && --left == 0)
                break; // the rest can only be unknown members or repeats
        }
    }
    // The member of the i-th name, or null when it is absent or null.
    const dom::element* operator[](std::size_t i) const { return m_present[i] ? &m_value[i] : nullptr; }

private:
    template <std::size_t L>
    bool take(std::size_t i, const dom::key_value_pair& field, const char (&name)[L]) {
        if (m_seen[i] || !is(field.key, name)) return false;
        // Marked before the null test, so a null also uses up the name: in {"x": null, "x": 5} the
        // second member is ignored and x counts as absent.
        m_seen[i] = true;
        if (!field.value.is_null()) {
            m_value[i] = field.value;
            m_present[i] = true;
        }
        return true;
    }

    std::array<dom::element, N> m_value{};
    std::array<bool, N> m_present{};
    std::array<bool, N> m_seen{};
};

// Takes N from the number of names passed, so callers can write Members without a template
// argument.
template <class... Names> Members(const dom::object&, const Names&...) -> Members<sizeof...(Names)>;

} // namespace

// Reads both documents into a SkeletonData, with the vectorised JSON reader: the stick fighter's 500 KB of
// keys read in well under a millisecond, where a general-purpose document tree took tens. Every value's type
// is checked before it is used (the reader's calls answer an error code, never throw), and any fault clears
// `m_ok`, so a bad file gives null.
class SkeletonDataParser {
public:
    // Keeps a reference to `data` and fills it in place. After a failed parse the object is partly
    // filled and has to be thrown away.
    SkeletonDataParser(SkeletonData& data, float scale) : m_data(data), m_scale(scale) {}

    bool parse(const std::string& skeletonText, const std::string& atlasText) {
        // One parser for both texts; its buffers fit the larger. The atlas is read first, as a parse
        // replaces the parser's previous document.
        dom::parser parser;
        // Both the reader's allocate and its get return an error code where zero means success, so
        // a true condition is the failure. The lower bound of 64 keeps the capacity from being
        // tiny or zero for short texts.
        if (parser.allocate(std::max({skeletonText.size(), atlasText.size(), std::size_t{64}}), kMaxDepth))
            return false;
        dom::object doc;
        if (!atlasText.empty()) {
            if (parser.parse(atlasText).get(doc)) return false;
            readAtlas(doc);
            if (!m_ok) return false;
        }
        // This parse invalidates all string views into the atlas document. That is harmless to the
        // regions because readAtlas copied their names and images into strings.
        if (parser.parse(skeletonText).get(doc)) return false;
        enum { Bones, Slots, Attachments, Events, Animations };
        const Members m(doc, "bones", "slots", "attachments", "events", "animations");
        // Bones are the one mandatory section. Slots, attachments, events and animations may be
        // missing or null.
        if (!require(m[Bones] != nullptr)) return false;
        readBones(*m[Bones]);
        if (m_ok && m[Slots]) readSlots(*m[Slots]);
        // Called even without an attachments section, because the check of the setup attachments
        // sits at its end: a slot that names one must fail when no attachments exist.
        if (m_ok) readAttachments(m[Attachments]);
        if (m_ok && m[Events]) readEventNames(*m[Events]);
        if (m_ok && m[Animations]) readAnimations(*m[Animations]);
        return m_ok;
    }

private:
    // The fallback covers only an absent or null member. A member of the wrong type is a fault and
    // does not fall back quietly.
    float number(const dom::element* v, float fallback) { return v ? numberOf(*v) : fallback; }
    // A value that must be a finite number (0 when it is not, and the file fails).
    float numberOf(const dom::element& v) {
        double d = 0;
        // The reader converts integers as well, so 2 and 2.0 are both accepted here, while a
        // string or a boolean is an error.
        if (v.get_double().get(d)) {
            m_ok = false;
            return 0.f;
        }
        const float f = static_cast<float>(d);
        // Tested after narrowing, since a value such as 1e39 is a finite double but has no finite
        // float.
        if (!std::isfinite(f)) m_ok = false;
        return f;
    }
    int integer(const dom::element* v, int fallback) {
        if (!v) return fallback;
        double d = 0;
        // The range is checked before the cast because converting an out-of-range double to int is
        // undefined behaviour. Writing it as a negated "inside" test makes NaN fail too.
        if (v->get_double().get(d) || !(d >= -2147483648.0 && d <= 2147483647.0)) {
            m_ok = false;
            return fallback;
        }
        // The cast drops the fraction towards zero: 2.9 becomes 2 and -2.9 becomes -2.
        return static_cast<int>(d);
    }
    // The view points into the parser's document, so whatever is kept must be copied into a
    // std::string before the parser reads another text or goes away.
    std::string_view text(const dom::element* v, std::string_view fallback = {}) {
        if (!v) return fallback;
        std::string_view s;
        if (v->get_string().get(s)) {
            m_ok = false;
            return fallback;
        }
        return s;
    }
    // Records the fault and passes the condition on, so a caller can test and leave in one
    // expression. A true condition does not restore `m_ok` after an earlier fault.
    bool require(bool condition) {
        if (!condition) m_ok = false;
        return condition;
    }
    // get answers zero on success, hence the negation. `out` may be used only when this returns
    // true.
    bool asObject(const dom::element& e, dom::object& out) { return require(!e.get_object().get(out)); }
    bool asArray(const dom::element& e, dom::array& out) { return require(!e.get_array().get(out)); }

    // Animations name bones and slots mostly in the order of the lists, so the search looks a few places
    // past the last one found before asking the index.
    template <class Item>
    static const Item* findNear(const std::vector<Item>& items, std::size_t& next, std::string_view name) {
        constexpr std::size_t kLookAhead = 8;
        // With next = 3 and 20 items the search covers indices 3 to 10. Near the end of the list
        // the window shrinks, and it is empty once `next` reaches the size.
        const std::size_t end = std::min(items.size(), next + kLookAhead);
        for (std::size_t i = next; i < end; ++i) {
            if (items[i].name == name) {
                next = i + 1;
                return &items[i];
            }
        }
        // Null here means "not close by", not "unknown". `next` is left alone so that the caller
        // can go on to the index.
        return nullptr;
    }
    // The std::string that the index needs as a key is built only when the near search misses. A
    // hit in the index moves the cursor behind that bone, so the names that follow are found
    // nearby again.
    const BoneData* findBone(std::string_view name) {
        if (const BoneData* bone = findNear(m_data.m_bones, m_nextBone, name)) return bone;
        const BoneData* bone = m_data.findBone(std::string(name));
        if (bone) m_nextBone = static_cast<std::size_t>(bone->index) + 1;
        return bone;
    }
    const SlotData* findSlot(std::string_view name) {
        if (const SlotData* slot = findNear(m_data.m_slots, m_nextSlot, name)) return slot;
        const SlotData* slot = m_data.findSlot(std::string(name));
        if (slot) m_nextSlot = static_cast<std::size_t>(slot->index) + 1;
        return slot;
    }
    // Gives the same answer as SlotData::findAttachment, but takes a view and so builds no string
    // for each attachment key.
    static int findAttachment(const SlotData& slot, std::string_view name) {
        for (std::size_t i = 0; i < slot.attachments.size(); ++i)
            if (slot.attachments[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // The atlas is one object whose member names are the region names. A region without "rect"
    // keeps a zero rectangle, and rectangles are stored as written, without `m_scale`.
    void readAtlas(const dom::object& atlas) {
        for (const dom::key_value_pair field : atlas) {
            dom::object r;
            if (!asObject(field.value, r)) return;
            AtlasRegion region;
            region.name = field.key;
            enum { Image, Rect };
            const Members m(r, "image", "rect");
            region.image = text(m[Image]);
            if (m[Rect]) {
                dom::array rect;
                // Exactly four numbers are required, which also keeps the index into `values` in
                // range in the loop below.
                if (!asArray(*m[Rect], rect) || !require(rect.size() == 4)) return;
                float values[4] = {};
                int i = 0;
                for (const dom::element v : rect) {
                    double d = 0;
                    if (!require(!v.get_double().get(d))) return;
                    values[i++] = static_cast<float>(d);
                }
                region.x = values[0];
                region.y = values[1];
                region.width = values[2];
                region.height = values[3];
            }
            // A region named twice is an authoring mistake the file cannot be trusted past.
            if (!require(m_data.m_regions.emplace(region.name, std::move(region)).second)) return;
        }
    }

    void readBones(const dom::element& list) {
        dom::array bones;
        // An empty list is a fault, so a loaded skeleton has at least one bone.
        if (!asArray(list, bones) || !require(bones.size() > 0)) return;
        m_data.m_bones.reserve(bones.size());
        for (const dom::element e : bones) {
            dom::object b;
            if (!asObject(e, b)) return;
            enum { Name, Parent, Length, X, Y, Rotation, ScaleX, ScaleY };
            const Members m(b, "name", "parent", "length", "x", "y", "rotation", "scaleX", "scaleY");
            BoneData bone;
            bone.name = text(m[Name]);
            // The size before the push is the position this bone will take, which keeps index
            // equal to the place in `m_bones`. The lookups depend on that.
            bone.index = static_cast<int>(m_data.m_bones.size());
            if (!require(!bone.name.empty() && !m_data.m_boneIndex.count(bone.name))) return;
            const std::string_view parent = text(m[Parent]);
            if (!parent.empty()) {
                // Parents come first, so world transforms can be computed in one pass in bone order.
                const BoneData* p = m_data.findBone(std::string(parent));
                // The index holds only the bones read so far. A parent that is listed later,
                // misspelt or the bone itself is therefore not found, and parent < index holds for
                // every bone stored.
                if (!require(p != nullptr)) return;
                bone.parent = p->index;
            }
            // Only length and position take the loading scale; rotation is an angle and scaleX and
            // scaleY are factors. With a scale of 0.5 a length of 40 is stored as 20.
            bone.length = number(m[Length], 0.f) * m_scale;
            bone.x = number(m[X], 0.f) * m_scale;
            bone.y = number(m[Y], 0.f) * m_scale;
            bone.rotation = number(m[Rotation], 0.f);
            bone.scaleX = number(m[ScaleX], 1.f);
            bone.scaleY = number(m[ScaleY], 1.f);
            // text and number record a fault but still return a value, so one check after the
            // whole group is enough to keep a faulty bone out.
            if (!m_ok) return;
            // The name goes into the index before the push, as moving the bone takes its name
            // away.
            m_data.m_boneIndex.emplace(bone.name, bone.index);
            m_data.m_bones.push_back(std::move(bone));
        }
    }

    // Slots keep file order, and a slot's index is its place in that order. Each slot needs a
    // unique, non-empty name and a bone that exists.
    void readSlots(const dom::element& list) {
        dom::array slots;
        if (!asArray(list, slots)) return;
        m_data.m_slots.reserve(slots.size());
        for (const dom::element e : slots) {
            dom::object s;
            if (!asObject(e, s)) return;
            enum { Name, Bone, Attachment };
            const Members m(s, "name", "bone", "attachment");
            SlotData slot;
            slot.name = text(m[Name]);
            slot.index = static_cast<int>(m_data.m_slots.size());
            if (!require(!slot.name.empty() && !m_data.m_slotIndex.count(slot.name))) return;
            // A missing "bone" is looked up as an empty name, which readBones never stores, so it
            // fails like an unknown bone.
            const BoneData* bone = m_data.findBone(std::string(text(m[Bone])));
            if (!require(bone != nullptr)) return;
            slot.bone = bone->index;
            // Pushed once per slot, also when the name is empty, so that entry i belongs to slot
            // i. The name cannot be resolved yet because the attachments are read later.
            m_setupAttachments.emplace_back(text(m[Attachment]));
            if (!m_ok) return;
            m_data.m_slotIndex.emplace(slot.name, slot.index);
            m_data.m_slots.push_back(std::move(slot));
        }
    }

    void readAttachments(const dom::element* allValue) {
        if (allValue) {
            dom::object all;
            if (!asObject(*allValue, all)) return;
            // The reader does not reject repeated member names, so this catches a slot listed
            // twice.
            std::vector<bool> listed(m_data.m_slots.size(), false);
            for (const dom::key_value_pair slotField : all) {
                const SlotData* found = m_data.findSlot(std::string(slotField.key));
                if (!require(found != nullptr && !listed[static_cast<std::size_t>(found->index)])) return;
                listed[static_cast<std::size_t>(found->index)] = true;
                // findSlot returns a pointer to const, so the slot is reached again by its index
                // to be changed.
                SlotData& slot = m_data.m_slots[static_cast<std::size_t>(found->index)];
                dom::object list;
                if (!asObject(slotField.value, list)) return;
                slot.attachments.reserve(list.size());
                for (const dom::key_value_pair field : list) {
                    dom::object a;
                    if (!asObject(field.value, a)) return;
                    enum { Region, X, Y, Rotation, Width, Height };
                    const Members m(a, "region", "x", "y", "rotation", "width", "height");
                    AttachmentData att;
                    att.name = field.key;
                    if (!require(slot.findAttachment(att.name) < 0)) return;
                    // An attachment without "region" uses the region that carries its own name.
                    att.region = text(m[Region], field.key);
                    att.x = number(m[X], 0.f) * m_scale;
                    att.y = number(m[Y], 0.f) * m_scale;
                    att.rotation = number(m[Rotation], 0.f);
                    att.width = number(m[Width], 0.f) * m_scale;
                    att.height = number(m[Height], 0.f) * m_scale;
                    if (!m_ok) return;
                    slot.attachments.push_back(std::move(att));
                }
            }
        }
        // A setup attachment must be one of the slot's attachments.
        for (SlotData& slot : m_data.m_slots) {
            const std::string& setup = m_setupAttachments[static_cast<std::size_t>(slot.index)];
            // With no setup name the slot keeps attachment -1 and starts empty.
            if (setup.empty()) continue;
            slot.attachment = slot.findAttachment(setup);
            if (!require(slot.attachment >= 0)) return;
        }
    }

    // The names collected here are the ones readEvents accepts, so this has to run before the
    // animations are read.
    void readEventNames(const dom::element& list) {
        dom::array events;
        if (!asArray(list, events)) return;
        for (const dom::element e : events) {
            std::string_view name;
            if (!require(!e.get_string().get(name) && !name.empty())) return;
            m_data.m_eventNames.emplace_back(name);
        }
    }

    // Keys are sorted by time (stable, so equal times keep file order); a timeline lookup relies on it.
    template <class Key> static void sortByTime(std::vector<Key>& keys) {
        const auto earlier = [](const Key& l, const Key& r) { return l.time < r.time; };
        // The check is one linear pass, and it spares keys already in order the sort and its
        // temporary buffer.
        if (std::is_sorted(keys.begin(), keys.end(), earlier)) return; // as written, mostly
        std::stable_sort(keys.begin(), keys.end(), earlier);
    }

    // Rotate keys carry `angle`; translate and scale keys carry the pair `x`, `y`.
    void readBoneKeys(const dom::element& listValue, std::vector<BoneKey>& out, bool pair, float fallback,
                      float valueScale, float& duration) {
        dom::array list;
        if (!asArray(listValue, list)) return;
        out.reserve(list.size());
        for (const dom::element e : list) {
            dom::object k;
            if (!asObject(e, k)) return;
            // Keys are most of the file: one pass over each key's members instead of a lookup per value.
            BoneKey key;
            key.a = fallback;
            key.b = pair ? fallback : 0.f;
            for (const dom::key_value_pair field : k) {
                // A null member leaves the default in place, as an absent one does.
                if (field.value.is_null()) continue;
                const std::string_view name = field.key;
                if (is(name, "time"))
                    key.time = numberOf(field.value);
                else if (pair ? is(name, "x") : is(name, "angle"))
                    key.a = numberOf(field.value);
                else if (pair && is(name, "y"))
                    key.b = numberOf(field.value);
                else if (is(name, "stepped"))
                    key.stepped = require(!field.value.get_bool().get(key.stepped)) && key.stepped;
            }
            // Applied after the loop, since members may come in any order. Only translate keys
            // pass a factor other than 1: x = 10 at a scale of 0.5 is stored as 5.
            key.a *= valueScale;
            key.b *= valueScale;
            // Catches the faults numberOf recorded for this key as well as a negative time, before
            // the key can affect the duration.
            if (!require(m_ok && key.time >= 0.f)) return;
            duration = std::max(duration, key.time);
            out.push_back(key);
        }
        sortByTime(out);
    }

    // Returns false exactly when the file has failed. `keyed` is raised to the latest key time
    // found in the three lists of each bone.
    bool readBoneTimelines(const dom::element& value, AnimationData& anim, float& keyed) {
        dom::object bones;
        if (!asObject(value, bones)) return false;
        // Reset for each animation: a bone may appear once per animation. The slot timelines reuse
        // the same vector, sized for the slots.
        m_seen.assign(m_data.m_bones.size(), false);
        anim.bones.reserve(bones.size());
        // Starts the near search at the first bone again, as the previous animation left the
        // cursor wherever it ended.
        m_nextBone = 0;
        for (const dom::key_value_pair field : bones) {
            const BoneData* bone = findBone(field.key);
            dom::object t;
            // The null test has to come first, because the index of the bone is read right after
            // it.
            if (!require(bone != nullptr && !m_seen[static_cast<std::size_t>(bone->index)]) ||
                !asObject(field.value, t))
                return false;
            m_seen[static_cast<std::size_t>(bone->index)] = true;
            enum { Rotate, Translate, Scale };
            const Members m(t, "rotate", "translate", "scale");
            BoneTimeline timeline;
            timeline.bone = bone->index;
            if (m[Rotate]) readBoneKeys(*m[Rotate], timeline.rotate, false, 0.f, 1.f, keyed);
            if (m[Translate]) readBoneKeys(*m[Translate], timeline.translate, true, 0.f, m_scale, keyed);
            if (m[Scale]) readBoneKeys(*m[Scale], timeline.scale, true, 1.f, 1.f, keyed);
            if (!m_ok) return false;
            anim.bones.push_back(std::move(timeline));
        }
        // Bone order, so posing walks the bones forwards.
        const auto before = [](const BoneTimeline& l, const BoneTimeline& r) { return l.bone < r.bone; };
        // An unstable sort is enough here, as the check above leaves no two timelines with the
        // same bone.
        if (!std::is_sorted(anim.bones.begin(), anim.bones.end(), before))
            std::sort(anim.bones.begin(), anim.bones.end(), before);
        return true;
    }

    // Mirrors readBoneTimelines for slots, except that "attachment" is the only list and must be
    // present, and that the timelines stay in file order.
    bool readSlotTimelines(const dom::element& value, AnimationData& anim, float& keyed) {
        dom::object slots;
        if (!asObject(value, slots)) return false;
        m_seen.assign(m_data.m_slots.size(), false);
        anim.slots.reserve(slots.size());
        m_nextSlot = 0;
        for (const dom::key_value_pair field : slots) {
            const SlotData* slot = findSlot(field.key);
            dom::object t;
            dom::array keys;
            if (!require(slot != nullptr && !m_seen[static_cast<std::size_t>(slot->index)]) ||
                !asObject(field.value, t))
                return false;
            const Members m(t, "attachment");
            if (!require(m[0] != nullptr) || !asArray(*m[0], keys)) return false;
            m_seen[static_cast<std::size_t>(slot->index)] = true;
            SlotTimeline timeline;
            timeline.slot = slot->index;
            timeline.keys.reserve(keys.size());
            for (const dom::element e : keys) {
                dom::object k;
                if (!asObject(e, k)) return false;
                enum { Time, Name };
                const Members km(k, "time", "name");
                AttachmentKey key;
                key.time = number(km[Time], 0.f);
                const std::string_view att = text(km[Name]);
                // A key with no name, or a null one, keeps attachment at -1 and so empties the
                // slot from that time on. A name that the slot does not have is a fault.
                if (!att.empty()) {
                    key.attachment = findAttachment(*slot, att);
                    if (!require(key.attachment >= 0)) return false;
                }
                if (!require(m_ok && key.time >= 0.f)) return false;
                keyed = std::max(keyed, key.time);
                timeline.keys.push_back(key);
            }
            sortByTime(timeline.keys);
            anim.slots.push_back(std::move(timeline));
        }
        return true;
    }

    // Each event must name one of the declared events; its int, float and string values default to
    // 0, 0 and empty.
    bool readEvents(const dom::element& value, AnimationData& anim, float& keyed) {
        dom::array events;
        if (!asArray(value, events)) return false;
        anim.events.reserve(events.size());
        for (const dom::element e : events) {
            dom::object o;
            if (!asObject(e, o)) return false;
            enum { Time, Name, Int, Float, String };
            const Members m(o, "time", "name", "int", "float", "string");
            Event ev;
            ev.time = number(m[Time], 0.f);
            ev.name = text(m[Name]);
            ev.intValue = integer(m[Int], 0);
            ev.floatValue = number(m[Float], 0.f);
            ev.stringValue = text(m[String]);
            const auto& declared = m_data.m_eventNames;
            // `m_ok` is tested first, so the name search is skipped once one of the members above
            // was faulty.
            if (!require(m_ok && ev.time >= 0.f &&
                         std::find(declared.begin(), declared.end(), ev.name) != declared.end()))
                return false;
            keyed = std::max(keyed, ev.time);
            anim.events.push_back(std::move(ev));
        }
        sortByTime(anim.events);
        return true;
    }

    // Builds the animation in a local and appends it only at the end, so an early return leaves
    // neither a list entry nor an index entry behind.
    void readAnimation(std::string_view name, const dom::element& value) {
        dom::object a;
        if (!asObject(value, a)) return;
        AnimationData anim;
        anim.name = name;
        if (!require(!m_data.m_animationIndex.count(anim.name))) return;
        enum { Bones, Slots, Events, Duration };
        const Members m(a, "bones", "slots", "events", "duration");
        float keyed = 0.f;
        if (m[Bones] && !readBoneTimelines(*m[Bones], anim, keyed)) return;
        if (m[Slots] && !readSlotTimelines(*m[Slots], anim, keyed)) return;
        if (m[Events] && !readEvents(*m[Events], anim, keyed)) return;
        // The latest key time is the default only. With the last key at 1.2 the duration is 1.2,
        // but a written "duration" of 2 or of 1 is taken as it stands.
        anim.duration = number(m[Duration], keyed);
        if (!require(m_ok && anim.duration >= 0.f)) return;
        // The size before the push is the new animation's index, and the name must be copied
        // before the move below empties it.
        m_data.m_animationIndex.emplace(anim.name, static_cast<int>(m_data.m_animations.size()));
        m_data.m_animations.push_back(std::move(anim));
    }

    void readAnimations(const dom::element& value) {
        dom::object animations;
        if (!asObject(value, animations)) return;
        m_data.m_animations.reserve(animations.size());
        m_data.m_animationIndex.reserve(animations.size());
        for (const dom::key_value_pair field : animations) {
            readAnimation(field.key, field.value);
            if (!m_ok) return;
        }
    }

    SkeletonData& m_data;
    float m_scale;
    bool m_ok = true;
    // Setup attachment names by slot index, held from readSlots until readAttachments can turn
    // them into indices.
    std::vector<std::string> m_setupAttachments;
    std::vector<bool> m_seen; // the bones or slots an animation has named so far
    // Where findNear starts looking: one past the last bone found. It affects speed only, since a
    // miss falls back to the index.
    std::size_t m_nextBone = 0;
    std::size_t m_nextSlot = 0;
};

std::shared_ptr<const SkeletonData> SkeletonData::parse(const std::string& skeletonJson,
                                                        const std::string& atlasJson, float scale) {
    // Every read answers an error code; the catch is for what no check can rule out (running out of memory
    // on a huge text), so that a bad file gives null whatever made it bad.
    try {
        // Filled through a non-const pointer and converted to a pointer to const on return, so
        // callers only get read access.
        auto data = std::make_shared<SkeletonData>();
        SkeletonDataParser parser(*data, scale);
        if (!parser.parse(skeletonJson, atlasJson)) return nullptr;
        return data;
    } catch (...) {
        return nullptr;
    }
}

} // namespace skeleton
