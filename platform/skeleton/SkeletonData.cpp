#include "skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <json/json.h>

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

// Reads both documents into a SkeletonData. Every reader checks the JSON type before converting (the JSON
// library throws on a wrong conversion, and a bad file must give null), and any fault clears `m_ok`.
class SkeletonDataParser {
public:
    SkeletonDataParser(SkeletonData& data, float scale) : m_data(data), m_scale(scale) {}

    bool parse(const std::string& skeletonText, const std::string& atlasText) {
        Json::Value root;
        if (!parseText(skeletonText, root) || !root.isObject()) return false;
        if (!atlasText.empty()) {
            Json::Value atlas;
            if (!parseText(atlasText, atlas) || !atlas.isObject()) return false;
            readAtlas(atlas);
        }
        readBones(root["bones"]);
        if (m_ok) readSlots(root["slots"]);
        if (m_ok) readAttachments(root["attachments"]);
        if (m_ok) readEventNames(root["events"]);
        if (m_ok) readAnimations(root["animations"]);
        return m_ok;
    }

private:
    static bool parseText(const std::string& text, Json::Value& out) {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        builder["stackLimit"] = 200;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
    }

    float number(const Json::Value& obj, const char* key, float fallback) {
        const Json::Value& v = obj[key];
        if (v.isNull()) return fallback;
        if (!v.isNumeric()) {
            m_ok = false;
            return fallback;
        }
        float f = v.asFloat();
        if (!std::isfinite(f)) m_ok = false;
        return f;
    }
    int integer(const Json::Value& obj, const char* key, int fallback) {
        const Json::Value& v = obj[key];
        if (v.isNull()) return fallback;
        if (!v.isNumeric()) {
            m_ok = false;
            return fallback;
        }
        double d = v.asDouble();
        if (!(d >= -2147483648.0 && d <= 2147483647.0)) {
            m_ok = false;
            return fallback;
        }
        return static_cast<int>(d);
    }
    std::string text(const Json::Value& obj, const char* key, const std::string& fallback = {}) {
        const Json::Value& v = obj[key];
        if (v.isNull()) return fallback;
        if (!v.isString()) {
            m_ok = false;
            return fallback;
        }
        return v.asString();
    }
    bool flag(const Json::Value& obj, const char* key) {
        const Json::Value& v = obj[key];
        if (v.isNull()) return false;
        if (!v.isBool()) {
            m_ok = false;
            return false;
        }
        return v.asBool();
    }
    bool require(bool condition) {
        if (!condition) m_ok = false;
        return condition;
    }

    void readAtlas(const Json::Value& atlas) {
        for (const std::string& name : atlas.getMemberNames()) {
            const Json::Value& r = atlas[name];
            if (!require(r.isObject())) return;
            AtlasRegion region;
            region.name = name;
            region.image = text(r, "image");
            const Json::Value& rect = r["rect"];
            if (!rect.isNull()) {
                if (!require(rect.isArray() && rect.size() == 4)) return;
                for (Json::ArrayIndex i = 0; i < 4; ++i)
                    if (!require(rect[i].isNumeric())) return;
                region.x = rect[0].asFloat();
                region.y = rect[1].asFloat();
                region.width = rect[2].asFloat();
                region.height = rect[3].asFloat();
            }
            m_data.m_regions.emplace(name, std::move(region));
        }
    }

    void readBones(const Json::Value& bones) {
        if (!require(bones.isArray() && bones.size() > 0)) return;
        for (Json::ArrayIndex i = 0; i < bones.size() && m_ok; ++i) {
            const Json::Value& b = bones[i];
            if (!require(b.isObject())) return;
            BoneData bone;
            bone.name = text(b, "name");
            bone.index = static_cast<int>(i);
            if (!require(!bone.name.empty() && !m_data.m_boneIndex.count(bone.name))) return;
            const std::string parent = text(b, "parent");
            if (!parent.empty()) {
                // Parents come first, so world transforms can be computed in one pass in bone order.
                auto it = m_data.m_boneIndex.find(parent);
                if (!require(it != m_data.m_boneIndex.end())) return;
                bone.parent = it->second;
            }
            bone.length = number(b, "length", 0.f) * m_scale;
            bone.x = number(b, "x", 0.f) * m_scale;
            bone.y = number(b, "y", 0.f) * m_scale;
            bone.rotation = number(b, "rotation", 0.f);
            bone.scaleX = number(b, "scaleX", 1.f);
            bone.scaleY = number(b, "scaleY", 1.f);
            m_data.m_boneIndex.emplace(bone.name, bone.index);
            m_data.m_bones.push_back(std::move(bone));
        }
    }

    void readSlots(const Json::Value& slots) {
        if (slots.isNull()) return;
        if (!require(slots.isArray())) return;
        for (Json::ArrayIndex i = 0; i < slots.size() && m_ok; ++i) {
            const Json::Value& s = slots[i];
            if (!require(s.isObject())) return;
            SlotData slot;
            slot.name = text(s, "name");
            slot.index = static_cast<int>(i);
            if (!require(!slot.name.empty() && !m_data.m_slotIndex.count(slot.name))) return;
            const BoneData* bone = m_data.findBone(text(s, "bone"));
            if (!require(bone != nullptr)) return;
            slot.bone = bone->index;
            m_setupAttachments.push_back(text(s, "attachment"));
            m_data.m_slotIndex.emplace(slot.name, slot.index);
            m_data.m_slots.push_back(std::move(slot));
        }
    }

    void readAttachments(const Json::Value& all) {
        if (!all.isNull()) {
            if (!require(all.isObject())) return;
            for (const std::string& slotName : all.getMemberNames()) {
                auto it = m_data.m_slotIndex.find(slotName);
                if (!require(it != m_data.m_slotIndex.end())) return;
                SlotData& slot = m_data.m_slots[static_cast<std::size_t>(it->second)];
                const Json::Value& list = all[slotName];
                if (!require(list.isObject())) return;
                for (const std::string& name : list.getMemberNames()) {
                    const Json::Value& a = list[name];
                    if (!require(a.isObject())) return;
                    AttachmentData att;
                    att.name = name;
                    att.region = text(a, "region", name);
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

    void readEventNames(const Json::Value& events) {
        if (events.isNull()) return;
        if (!require(events.isArray())) return;
        for (const Json::Value& e : events) {
            if (!require(e.isString() && !e.asString().empty())) return;
            m_data.m_eventNames.push_back(e.asString());
        }
    }

    // Keys are sorted by time (stable, so equal times keep file order); a timeline lookup relies on it.
    template <class Key> static void sortByTime(std::vector<Key>& keys) {
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& l, const Key& r) { return l.time < r.time; });
    }

    void readBoneKeys(const Json::Value& list, std::vector<BoneKey>& out, const char* ka, const char* kb,
                      float fallback, float valueScale, float& duration) {
        if (list.isNull()) return;
        if (!require(list.isArray())) return;
        for (const Json::Value& k : list) {
            if (!require(k.isObject())) return;
            BoneKey key;
            key.time = number(k, "time", 0.f);
            key.a = number(k, ka, fallback) * valueScale;
            if (kb) key.b = number(k, kb, fallback) * valueScale;
            key.stepped = flag(k, "stepped");
            if (!require(m_ok && key.time >= 0.f)) return;
            duration = std::max(duration, key.time);
            out.push_back(key);
        }
        sortByTime(out);
    }

    void readAnimation(const std::string& name, const Json::Value& a) {
        if (!require(a.isObject())) return;
        AnimationData anim;
        anim.name = name;
        float keyed = 0.f;
        const Json::Value& bones = a["bones"];
        if (!bones.isNull()) {
            if (!require(bones.isObject())) return;
            for (const std::string& boneName : bones.getMemberNames()) {
                const BoneData* bone = m_data.findBone(boneName);
                const Json::Value& t = bones[boneName];
                if (!require(bone != nullptr && t.isObject())) return;
                BoneTimeline timeline;
                timeline.bone = bone->index;
                readBoneKeys(t["rotate"], timeline.rotate, "angle", nullptr, 0.f, 1.f, keyed);
                readBoneKeys(t["translate"], timeline.translate, "x", "y", 0.f, m_scale, keyed);
                readBoneKeys(t["scale"], timeline.scale, "x", "y", 1.f, 1.f, keyed);
                if (!m_ok) return;
                anim.bones.push_back(std::move(timeline));
            }
            // Bone order, so posing walks the bones forwards.
            std::sort(anim.bones.begin(), anim.bones.end(),
                      [](const BoneTimeline& l, const BoneTimeline& r) { return l.bone < r.bone; });
        }
        const Json::Value& slots = a["slots"];
        if (!slots.isNull()) {
            if (!require(slots.isObject())) return;
            for (const std::string& slotName : slots.getMemberNames()) {
                const SlotData* slot = m_data.findSlot(slotName);
                const Json::Value& t = slots[slotName];
                if (!require(slot != nullptr && t.isObject() && t["attachment"].isArray())) return;
                SlotTimeline timeline;
                timeline.slot = slot->index;
                for (const Json::Value& k : t["attachment"]) {
                    if (!require(k.isObject())) return;
                    AttachmentKey key;
                    key.time = number(k, "time", 0.f);
                    const std::string att = text(k, "name");
                    if (!att.empty()) {
                        key.attachment = slot->findAttachment(att);
                        if (!require(key.attachment >= 0)) return;
                    }
                    if (!require(m_ok && key.time >= 0.f)) return;
                    keyed = std::max(keyed, key.time);
                    timeline.keys.push_back(key);
                }
                sortByTime(timeline.keys);
                anim.slots.push_back(std::move(timeline));
            }
        }
        const Json::Value& events = a["events"];
        if (!events.isNull()) {
            if (!require(events.isArray())) return;
            for (const Json::Value& e : events) {
                if (!require(e.isObject())) return;
                Event ev;
                ev.time = number(e, "time", 0.f);
                ev.name = text(e, "name");
                ev.intValue = integer(e, "int", 0);
                ev.floatValue = number(e, "float", 0.f);
                ev.stringValue = text(e, "string");
                const auto& declared = m_data.m_eventNames;
                if (!require(m_ok && ev.time >= 0.f &&
                             std::find(declared.begin(), declared.end(), ev.name) != declared.end()))
                    return;
                keyed = std::max(keyed, ev.time);
                anim.events.push_back(std::move(ev));
            }
            sortByTime(anim.events);
        }
        anim.duration = number(a, "duration", keyed);
        if (!require(m_ok && anim.duration >= 0.f)) return;
        m_data.m_animationIndex.emplace(name, static_cast<int>(m_data.m_animations.size()));
        m_data.m_animations.push_back(std::move(anim));
    }

    void readAnimations(const Json::Value& animations) {
        if (animations.isNull()) return;
        if (!require(animations.isObject())) return;
        for (const std::string& name : animations.getMemberNames()) {
            readAnimation(name, animations[name]);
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
    auto data = std::make_shared<SkeletonData>();
    SkeletonDataParser parser(*data, scale);
    if (!parser.parse(skeletonJson, atlasJson)) return nullptr;
    return data;
}

} // namespace skeleton
