#pragma once
// Sprite frames by name, read from property-list sprite sheets: a "frames" dictionary of frame name →
// {"frame" | "textureRect": "{{x,y},{w,h}}", "rotated" | "textureRotated", "offset" | "spriteOffset":
// "{x,y}", "sourceSize" | "spriteSourceSize": "{w,h}"} and "metadata" with "textureFileName" /
// "realTextureFileName". Without a texture name in the metadata the sheet's own name with ".png" in place of
// ".plist" is used.
#include <map>
#include <set>
#include <string>

#include "engine/Ref.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Adds every frame of the sheet; false when the sheet is missing, has no frames or its texture is
    // unknown. A sheet already added is not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const {
        return m_loadedSheets.count(plist) > 0;
    }

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    std::size_t getSpriteFrameCount() const { return m_frames.size(); }

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops the frames only the cache still holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

private:
    SpriteFrameCache();
    ~SpriteFrameCache();

    std::map<std::string, SpriteFrame*, std::less<>> m_frames;
    std::map<std::string, std::set<std::string>, std::less<>> m_sheetFrames; // sheet → its frame names
    std::set<std::string, std::less<>> m_loadedSheets;
};

} // namespace engine
