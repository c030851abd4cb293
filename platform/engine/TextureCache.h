#pragma once
// Textures by image name. An image file found through FileUtils is decoded (PNG; JPEG when the library is
// there); otherwise res/images.json (name → [width, height]) gives the size of a placeholder texture; a name
// in neither answers null. The cache keeps one reference to every texture it hands out.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class ImageDecodeQueue;
class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops every texture and the image-size table (tests call it between cases).
    static void destroyInstance();

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture for the name, loading it on first use; null when the image is unknown.
    Texture2D* addImage(const std::string& name);
    Texture2D* getTextureForKey(const std::string& name) const;
    // Starts decoding the named image file on a worker thread, so that the addImage asking for it later takes
    // the pixels instead of decoding them in its own frame (waiting for a decode still running). A name that
    // is cached, already on its way or not a file does nothing; addImage gives the same texture either way.
    void prefetchImage(const std::string& name);
    void prefetchImages(const std::vector<std::string>& names);
    // Whether a prefetched picture waits to be taken (decoded or not yet).
    bool isPrefetched(const std::string& name) const { return m_prefetched.count(name) != 0; }
    // Whether addImage would answer a texture: a file exists or images.json lists the name.
    bool hasImage(const std::string& name);
    // The size images.json gives for a name.
    std::optional<Size> getImageSize(const std::string& name);

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    // Drops the textures only the cache still holds (reference count 1), and the prefetched pictures nobody
    // took.
    void removeUnusedTextures();
    // Drops every texture and prefetched picture (purge); holders keep theirs alive until they let go.
    void removeAllTextures();
    std::size_t getTextureCount() const { return m_textures.size(); }
    // Reads res/images.json again on next use (the resource root changed).
    void reloadImageSizes() { m_sizesLoaded = false; }

private:
    TextureCache();
    ~TextureCache();
    void loadImageSizes();
    void dropPrefetched();
    struct Prefetch;

    std::map<std::string, Texture2D*, std::less<>> m_textures;
    std::map<std::string, Size, std::less<>> m_sizes;
    bool m_sizesLoaded = false;
    std::string m_sizesRoot; // resource root the table was read from
    std::map<std::string, std::unique_ptr<Prefetch>, std::less<>> m_prefetched;
    std::unique_ptr<ImageDecodeQueue> m_decoder; // started with the first prefetch
};

} // namespace engine
