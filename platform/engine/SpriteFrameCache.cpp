/*
 * Turns property-list sheets into sprite frames and holds one reference to each in m_frames, keyed
 * by frame name. The string overloads of addSpriteFramesWithFile only settle on a texture and pass
 * it to the Texture2D overload, which parses the entries. m_sheetFrames records which names a
 * sheet supplied and m_loadedSheets which sheets need no second reading. Removing a sheet, or
 * purging some of its frames, clears both records, so a later add reads the sheet again.
 */
#include "engine/SpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/Value.h"

namespace engine {
namespace {

SpriteFrameCache* s_instance = nullptr;

// The numbers of a sheet string such as "{{12,4},{30,40}}" in order; anything else is skipped.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            const float v = std::strtof(p, &end);
            // strtof consumes nothing for a lone sign or dot, so the pointer is advanced by hand;
            // without this the loop would never end.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// With fewer than four numbers the result is a default Rect rather than a partly filled one.
Rect rectFrom(const Value& v) {
    const auto n = numbersIn(v.asString());
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}
Vec2 pointFrom(const Value& v) {
    const auto n = numbersIn(v.asString());
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2();
}
Size sizeFrom(const Value& v) {
    const auto n = numbersIn(v.asString());
    return n.size() >= 2 ? Size(n[0], n[1]) : Size();
}

// The result refers into the map or to the shared Value::Null, so it must not outlive the map it
// came from.
const Value& member(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}
bool has(const ValueMap& map, const char* key) {
    return map.find(key) != map.end();
}

// Keeps the trailing slash so a file name can be appended directly: "ui/icons.plist" gives "ui/",
// and a path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_instance) {
        s_instance = new SpriteFrameCache();
        // The hook looks at s_instance when it runs instead of capturing the pointer, because
        // destroyInstance may have deleted the cache by then.
        Director::getInstance()->addPurgeHook("SpriteFrameCache", [] {
            if (s_instance) s_instance->removeUnusedSpriteFrames();
        });
    }
    return s_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

SpriteFrameCache::SpriteFrameCache() = default;
SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // Checked here as well as in the Texture2D overload, so a repeated call skips both the file
    // and the texture lookup.
    if (m_loadedSheets.count(plist)) return true;
    const ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(plist);
    if (dict.empty()) return false;
    std::string textureName;
    const ValueMap& meta = member(dict, "metadata").asValueMap();
    if (has(meta, "realTextureFileName")) textureName = member(meta, "realTextureFileName").asString();
    if (textureName.empty()) textureName = member(meta, "textureFileName").asString();
    if (textureName.empty()) {
        textureName = plist;
        const auto dot = textureName.find_last_of('.');
        // The dot counts as an extension only when no slash follows it: "ui/icons.plist" is cut to
        // "ui/icons", while "ui.v2/icons" stays whole and becomes "ui.v2/icons.png".
        if (dot != std::string::npos && textureName.find('/', dot) == std::string::npos)
            textureName.resize(dot);
        textureName += ".png";
    } else {
        // The sheet names its image relative to its own folder.
        const std::string relative = folderOf(plist) + textureName;
        // When the texture cache does not have the path beside the sheet, the name is used just as
        // the metadata spells it.
        if (TextureCache::getInstance()->hasImage(relative)) textureName = relative;
    }
    return addSpriteFramesWithFile(plist, TextureCache::getInstance()->addImage(textureName));
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return addSpriteFramesWithFile(plist, TextureCache::getInstance()->addImage(textureFile));
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) return false;
    if (m_loadedSheets.count(plist)) return true;
    const ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(plist);
    const ValueMap& frames = member(dict, "frames").asValueMap();
    if (frames.empty()) return false;
    // The entry is created only after the sheet is known to have frames, so a failed load leaves
    // no record behind.
    auto& names = m_sheetFrames[plist];
    for (const auto& [name, value] : frames) {
        const ValueMap& f = value.asValueMap();
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        if (has(f, "textureRect")) { // format 3
            rect = rectFrom(member(f, "textureRect"));
            rotated = member(f, "textureRotated").asBool();
            offset = pointFrom(member(f, "spriteOffset"));
            original = sizeFrom(member(f, "spriteSourceSize"));
            // When present, spriteSize replaces the size from textureRect; the origin is kept.
            if (has(f, "spriteSize")) {
                const Size s = sizeFrom(member(f, "spriteSize"));
                rect.size = s;
            }
        } else if (has(f, "frame")) { // formats 1 and 2
            rect = rectFrom(member(f, "frame"));
            rotated = member(f, "rotated").asBool();
            offset = pointFrom(member(f, "offset"));
            original = sizeFrom(member(f, "sourceSize"));
        } else { // format 0: plain numbers
            rect = Rect(member(f, "x").asFloat(), member(f, "y").asFloat(), member(f, "width").asFloat(),
                        member(f, "height").asFloat());
            offset = Vec2(member(f, "offsetX").asFloat(), member(f, "offsetY").asFloat());
            original = Size(member(f, "originalWidth").asFloat(), member(f, "originalHeight").asFloat());
        }
        // An entry without a positive area, such as one whose rectangle string held too few
        // numbers, is skipped and the rest of the sheet still loads.
        if (rect.size.width <= 0 || rect.size.height <= 0) continue;
        // Made without the auto-release pool, so the cache holds the only reference from the start and
        // removeUnusedSpriteFrames can drop the frame in this same frame.
        auto* frame = new SpriteFrame();
        if (!frame->init(texture, rect, rotated, offset, original)) {
            delete frame;
            continue;
        }
        frame->setName(name);
        addSpriteFrame(frame, name);
        // The count goes from 1 at creation to 2 in addSpriteFrame and back to 1 here, which is
        // the value removeUnusedSpriteFrames looks for.
        frame->release();
        names.insert(name);
    }
    m_loadedSheets.insert(plist);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retaining first matters when the same frame is added again under its own name: the count
    // rises by one and the release below takes it back, so the frame is never destroyed in
    // between.
    frame->retain();
    auto [it, inserted] = m_frames.emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

// The pointer is lent without a retain; a caller that keeps it beyond a purge or removal must
// retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    it->second->release();
    m_frames.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = m_sheetFrames.find(plist);
    if (it != m_sheetFrames.end()) {
        // removeSpriteFrameByName changes m_frames only, so the set being walked here stays valid
        // until the erase that follows.
        for (const auto& name : it->second)
            removeSpriteFrameByName(name);
        m_sheetFrames.erase(it);
    }
    m_loadedSheets.erase(plist);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    bool removed = false;
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 is the cache's own reference, so nobody else holds the frame.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_frames.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // A sheet that lost frames is read again when asked for.
    if (removed) {
        for (auto it = m_sheetFrames.begin(); it != m_sheetFrames.end();) {
            bool complete = true;
            // If frames "a" and "b" came from one sheet and only "b" was dropped, the whole sheet
            // is forgotten. The next add builds both again, and the new "a" takes the place of the
            // old one in the cache, while sprites holding the old frame keep it through their own
            // reference.
            for (const auto& name : it->second)
                if (!m_frames.count(name)) complete = false;
            if (!complete) {
                m_loadedSheets.erase(it->first);
                it = m_sheetFrames.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    // The map is emptied before the first release, so m_frames never lists a frame that has
    // already been let go. The clear is there because a moved-from map has no guaranteed content.
    auto old = std::move(m_frames);
    m_frames.clear();
    for (auto& [name, frame] : old)
        frame->release();
    m_sheetFrames.clear();
    m_loadedSheets.clear();
}

} // namespace engine
