#include "skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include <simdjson.h>

namespace skeleton {

int SlotData::findAttachment(const std::string& attachmentName) const {
    for (std::size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == attachmentName) return static_cast<int>(i);
    return -1;
}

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

// The member `key` of `obj` in `out`; false when it is absent or null (both mean "the default").
bool member(const dom::object& obj, std::string_view key, dom::element& out) {
    return !obj.at_key(key).get(out) && !out.is_null();
}

} // namespace

// Reads both documents into a SkeletonData, with the vectorised JSON reader: the stick fighter's 500 KB of
// keys read in well under a millisecond, where a general-purpose document tree took tens. Every value's type
// is checked before it is used (the reader's calls answer an error code, never throw), and any fault clears
// `m_ok`, so a bad file gives null.
class SkeletonDataParser {
public:
    SkeletonDataParser(SkeletonData& data, float scale) : m_data(data), m_scale(scale) {}

    bool parse(const std::string& skeletonText, const std::string& atlasText) {
        // One parser for both texts; its buffers fit the larger. The atlas is read first, as a parse
        // replaces the parser's previous document.
        dom::parser parser;
        if (parser.allocate(std::max({skeletonText.size(), atlasText.size(), std::size_t{64}}), kMaxDepth))
            return false;
        dom::object doc;
        if (!atlasText.empty()) {
            if (parser.parse(atlasText).get(doc)) return false;
            readAtlas(doc);
            if (!m_ok) return false;
        }
        if (parser.parse(skeletonText).get(doc)) return false;
        dom::element part;
        if (!require(member(doc, "bones", part))) return false;
        readBones(part);
        if (m_ok && member(doc, "slots", part)) readSlots(part);
        if (m_ok) readAttachments(doc);
        if (m_ok && member(doc, "events", part)) readEventNames(part);
        if (m_ok && member(doc, "animations", part)) readAnimations(part);
        return m_ok;
    }

private:
    float number(const dom::object& obj, std::string_view key, float fallback) {
        dom::element v;
        return member(obj, key, v) ? numberOf(v) : fallback;
    }
    // A value that must be a finite number (0 when it is not, and the file fails).
    float numberOf(const dom::element& v) {
        double d = 0;
        if (v.get_double().get(d)) {
            m_ok = false;
            return 0.f;
        }
        const float f = static_cast<float>(d);
        if (!std::isfinite(f)) m_ok = false;
        return f;
    }
    int integer(const dom::object& obj, std::string_view key, int fallback) {
        dom::element v;
        if (!member(obj, key, v)) return fallback;
        double d = 0;
        if (v.get_double().get(d) || !(d >= -2147483648.0 && d <= 2147483647.0)) {
            m_ok = false;
            return fallback;
        }
        return static_cast<int>(d);
    }
    std::string_view text(const dom::object& obj, std::string_view key, std::string_view fallback = {}) {
        dom::element v;
        if (!member(obj, key, v)) return fallback;
        std::string_view s;
        if (v.get_string().get(s)) {
            m_ok = false;
            return fallback;
        }
        return s;
    }
    bool flag(const dom::object& obj, std::string_view key) {
        dom::element v;
        if (!member(obj, key, v)) return false;
        bool b = false;
        if (v.get_bool().get(b)) m_ok = false;
        return b;
    }
    bool require(bool condition) {
        if (!condition) m_ok = false;
        return condition;
    }
    bool asObject(const dom::element& e, dom::object& out) { return require(!e.get_object().get(out)); }
    bool asArray(const dom::element& e, dom::array& out) { return require(!e.get_array().get(out)); }

    void readAtlas(const dom::object& atlas) {
        for (const dom::key_value_pair field : atlas) {
            dom::object r;
            if (!asObject(field.value, r)) return;
            AtlasRegion region;
            region.name = field.key;
            region.image = text(r, "image");
            dom::element rectValue;
            if (member(r, "rect", rectValue)) {
                dom::array rect;
                if (!asArray(rectValue, rect) || !require(rect.size() == 4)) return;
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
        if (!asArray(list, bones) || !require(bones.size() > 0)) return;
        for (const dom::element e : bones) {
            dom::object b;
            if (!asObject(e, b)) return;
            BoneData bone;
            bone.name = text(b, "name");
            bone.index = static_cast<int>(m_data.m_bones.size());
            if (!require(!bone.name.empty() && !m_data.m_boneIndex.count(bone.name))) return;
            const std::string_view parent = text(b, "parent");
            if (!parent.empty()) {
                // Parents come first, so world transforms can be computed in one pass in bone order.
                const BoneData* p = m_data.findBone(std::string(parent));
                if (!require(p != nullptr)) return;
                bone.parent = p->index;
            }
            bone.length = number(b, "length", 0.f) * m_scale;
            bone.x = number(b, "x", 0.f) * m_scale;
            bone.y = number(b, "y", 0.f) * m_scale;
            bone.rotation = number(b, "rotation", 0.f);
            bone.scaleX = number(b, "scaleX", 1.f);
            bone.scaleY = number(b, "scaleY", 1.f);
            if (!m_ok) return;
            m_data.m_boneIndex.emplace(bone.name, bone.index);
            m_data.m_bones.push_back(std::move(bone));
        }
    }

    void readSlots(const dom::element& list) {
        dom::array slots;
        if (!asArray(list, slots)) return;
        for (const dom::element e : slots) {
            dom::object s;
            if (!asObject(e, s)) return;
            SlotData slot;
            slot.name = text(s, "name");
            slot.index = static_cast<int>(m_data.m_slots.size());
            if (!require(!slot.name.empty() && !m_data.m_slotIndex.count(slot.name))) return;
            const BoneData* bone = m_data.findBone(std::string(text(s, "bone")));
            if (!require(bone != nullptr)) return;
            slot.bone = bone->index;
            m_setupAttachments.emplace_back(text(s, "attachment"));
            if (!m_ok) return;
            m_data.m_slotIndex.emplace(slot.name, slot.index);
            m_data.m_slots.push_back(std::move(slot));
        }
    }

    void readAttachments(const dom::object& doc) {
        dom::element allValue;
        if (member(doc, "attachments", allValue)) {
            dom::object all;
            if (!asObject(allValue, all)) return;
            std::vector<bool> listed(m_data.m_slots.size(), false);
            for (const dom::key_value_pair slotField : all) {
                const SlotData* found = m_data.findSlot(std::string(slotField.key));
                if (!require(found != nullptr && !listed[static_cast<std::size_t>(found->index)])) return;
                listed[static_cast<std::size_t>(found->index)] = true;
                SlotData& slot = m_data.m_slots[static_cast<std::size_t>(found->index)];
                dom::object list;
                if (!asObject(slotField.value, list)) return;
                for (const dom::key_value_pair field : list) {
                    dom::object a;
                    if (!asObject(field.value, a)) return;
                    AttachmentData att;
                    att.name = field.key;
                    if (!require(slot.findAttachment(att.name) < 0)) return;
                    att.region = text(a, "region", field.key);
                    att.x = number(a, "x", 0.f) * m_scale;
                    att.y = number(a, "y", 0.f) * m_scale;
                    att.rotation = number(a, "rotation", 0.f);
                    att.width = number(a, "width", 0.f) * m_scale;
                    att.height = number(a, "height", 0.f) * m_scale;
                    if (!m_ok) return;
                    slot.attachments.push_back(std::move(att));
                }
            }
        }
        // A setup attachment must be one of the slot's attachments.
        for (SlotData& slot : m_data.m_slots) {
            const std::string& setup = m_setupAttachments[static_cast<std::size_t>(slot.index)];
            if (setup.empty()) continue;
            slot.attachment = slot.findAttachment(setup);
            if (!require(slot.attachment >= 0)) return;
        }
    }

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
        if (std::is_sorted(keys.begin(), keys.end(), earlier)) return; // as written, mostly
        std::stable_sort(keys.begin(), keys.end(), earlier);
    }

    void readBoneKeys(const dom::object& timeline, std::string_view kind, std::vector<BoneKey>& out,
                      std::string_view ka, std::string_view kb, float fallback, float valueScale,
                      float& duration) {
        dom::element listValue;
        if (!member(timeline, kind, listValue)) return;
        dom::array list;
        if (!asArray(listValue, list)) return;
        out.reserve(list.size());
        for (const dom::element e : list) {
            dom::object k;
            if (!asObject(e, k)) return;
            // Keys are most of the file: one pass over each key's members instead of a lookup per value.
            BoneKey key;
            key.a = fallback;
            key.b = kb.empty() ? 0.f : fallback;
            for (const dom::key_value_pair field : k) {
                if (field.value.is_null()) continue;
                if (field.key == "time")
                    key.time = numberOf(field.value);
                else if (field.key == ka)
                    key.a = numberOf(field.value);
                else if (!kb.empty() && field.key == kb)
                    key.b = numberOf(field.value);
                else if (field.key == "stepped")
                    key.stepped = require(!field.value.get_bool().get(key.stepped)) && key.stepped;
            }
            key.a *= valueScale;
            key.b *= valueScale;
            if (!require(m_ok && key.time >= 0.f)) return;
            duration = std::max(duration, key.time);
            out.push_back(key);
        }
        sortByTime(out);
    }

    bool readBoneTimelines(const dom::element& value, AnimationData& anim, float& keyed) {
        dom::object bones;
        if (!asObject(value, bones)) return false;
        std::vector<bool> seen(m_data.m_bones.size(), false);
        for (const dom::key_value_pair field : bones) {
            const BoneData* bone = m_data.findBone(std::string(field.key));
            dom::object t;
            if (!require(bone != nullptr && !seen[static_cast<std::size_t>(bone->index)]) ||
                !asObject(field.value, t))
                return false;
            seen[static_cast<std::size_t>(bone->index)] = true;
            BoneTimeline timeline;
            timeline.bone = bone->index;
            readBoneKeys(t, "rotate", timeline.rotate, "angle", {}, 0.f, 1.f, keyed);
            readBoneKeys(t, "translate", timeline.translate, "x", "y", 0.f, m_scale, keyed);
            readBoneKeys(t, "scale", timeline.scale, "x", "y", 1.f, 1.f, keyed);
            if (!m_ok) return false;
            anim.bones.push_back(std::move(timeline));
        }
        // Bone order, so posing walks the bones forwards.
        std::sort(anim.bones.begin(), anim.bones.end(),
                  [](const BoneTimeline& l, const BoneTimeline& r) { return l.bone < r.bone; });
        return true;
    }

    bool readSlotTimelines(const dom::element& value, AnimationData& anim, float& keyed) {
        dom::object slots;
        if (!asObject(value, slots)) return false;
        std::vector<bool> seen(m_data.m_slots.size(), false);
        for (const dom::key_value_pair field : slots) {
            const SlotData* slot = m_data.findSlot(std::string(field.key));
            dom::object t;
            dom::element keysValue;
            dom::array keys;
            if (!require(slot != nullptr && !seen[static_cast<std::size_t>(slot->index)]) ||
                !asObject(field.value, t) || !require(member(t, "attachment", keysValue)) ||
                !asArray(keysValue, keys))
                return false;
            seen[static_cast<std::size_t>(slot->index)] = true;
            SlotTimeline timeline;
            timeline.slot = slot->index;
            for (const dom::element e : keys) {
                dom::object k;
                if (!asObject(e, k)) return false;
                AttachmentKey key;
                key.time = number(k, "time", 0.f);
                const std::string_view att = text(k, "name");
                if (!att.empty()) {
                    key.attachment = slot->findAttachment(std::string(att));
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

    bool readEvents(const dom::element& value, AnimationData& anim, float& keyed) {
        dom::array events;
        if (!asArray(value, events)) return false;
        for (const dom::element e : events) {
            dom::object o;
            if (!asObject(e, o)) return false;
            Event ev;
            ev.time = number(o, "time", 0.f);
            ev.name = text(o, "name");
            ev.intValue = integer(o, "int", 0);
            ev.floatValue = number(o, "float", 0.f);
            ev.stringValue = text(o, "string");
            const auto& declared = m_data.m_eventNames;
            if (!require(m_ok && ev.time >= 0.f &&
                         std::find(declared.begin(), declared.end(), ev.name) != declared.end()))
                return false;
            keyed = std::max(keyed, ev.time);
            anim.events.push_back(std::move(ev));
        }
        sortByTime(anim.events);
        return true;
    }

    void readAnimation(std::string_view name, const dom::element& value) {
        dom::object a;
        if (!asObject(value, a)) return;
        AnimationData anim;
        anim.name = name;
        if (!require(!m_data.m_animationIndex.count(anim.name))) return;
        float keyed = 0.f;
        dom::element part;
        if (member(a, "bones", part) && !readBoneTimelines(part, anim, keyed)) return;
        if (member(a, "slots", part) && !readSlotTimelines(part, anim, keyed)) return;
        if (member(a, "events", part) && !readEvents(part, anim, keyed)) return;
        anim.duration = number(a, "duration", keyed);
        if (!require(m_ok && anim.duration >= 0.f)) return;
        m_data.m_animationIndex.emplace(anim.name, static_cast<int>(m_data.m_animations.size()));
        m_data.m_animations.push_back(std::move(anim));
    }

    void readAnimations(const dom::element& value) {
        dom::object animations;
        if (!asObject(value, animations)) return;
        m_data.m_animations.reserve(animations.size());
        for (const dom::key_value_pair field : animations) {
            readAnimation(field.key, field.value);
            if (!m_ok) return;
        }
    }

    SkeletonData& m_data;
    float m_scale;
    bool m_ok = true;
    std::vector<std::string> m_setupAttachments;
};

std::shared_ptr<const SkeletonData> SkeletonData::parse(const std::string& skeletonJson,
                                                        const std::string& atlasJson, float scale) {
    // Every read answers an error code; the catch is for what no check can rule out (running out of memory
    // on a huge text), so that a bad file gives null whatever made it bad.
    try {
        auto data = std::make_shared<SkeletonData>();
        SkeletonDataParser parser(*data, scale);
        if (!parser.parse(skeletonJson, atlasJson)) return nullptr;
        return data;
    } catch (...) {
        return nullptr;
    }
}

} // namespace skeleton
