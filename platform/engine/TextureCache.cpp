#include "engine/TextureCache.h"

#include <json/json.h>
#include <sstream>
#include <thread>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ImageDecodeQueue.h"
#include "engine/Texture2D.h"
#include "jsontext/JsonText.h"

namespace engine {
namespace {

TextureCache* s_instance = nullptr;

// The table of image sizes sits at "res/images.json" under the resource root; a root that is itself the res/
// folder holds it as "images.json".
std::string findImageTable() {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename("res/images.json");
    if (path.empty()) path = files->fullPathForFilename("images.json");
    return path;
}

} // namespace

TextureCache* TextureCache::getInstance() {
    if (!s_instance) {
        s_instance = new TextureCache();
        Director::getInstance()->addPurgeHook("TextureCache", [] {
            if (s_instance) s_instance->removeUnusedTextures();
        });
    }
    return s_instance;
}

void TextureCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

struct TextureCache::Prefetch {
    std::shared_ptr<ImageDecodeQueue::Job> job;
};

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    removeAllTextures();
    m_decoder.reset(); // waits for the decodes still running
}

void TextureCache::prefetchImage(const std::string& name) {
    if (name.empty() || m_textures.count(name) || m_prefetched.count(name)) return;
    // The path is found here, on the main thread, as addImage finds it: the file utilities are the main
    // thread's.
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    if (full.empty()) return;
    if (!m_decoder)
        m_decoder = std::make_unique<ImageDecodeQueue>(
            ImageDecodeQueue::workersFor(std::thread::hardware_concurrency()));
    auto prefetch = std::make_unique<Prefetch>();
    prefetch->job = m_decoder->push(std::move(full));
    m_prefetched.emplace(name, std::move(prefetch));
}

void TextureCache::prefetchImages(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        prefetchImage(name);
}

void TextureCache::dropPrefetched() {
    for (auto& [name, prefetch] : m_prefetched)
        m_decoder->cancel(prefetch->job);
    m_prefetched.clear();
}

void TextureCache::loadImageSizes() {
    const std::string root = FileUtils::getInstance()->getResourceRoot();
    if (m_sizesLoaded && root == m_sizesRoot) return;
    m_sizesLoaded = true;
    m_sizesRoot = root;
    m_sizes.clear();
    const std::string path = findImageTable();
    if (path.empty()) return;
    const std::string text = FileUtils::getInstance()->getStringFromFile(path);
    Json::Value doc;
    if (!jsontext::parse(text, doc) || !doc.isObject()) return;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const Json::Value& v = *it;
        if (!v.isArray() || v.size() < 2 || !v[0].isNumeric() || !v[1].isNumeric()) continue;
        const double w = v[0].asDouble(), h = v[1].asDouble();
        if (w <= 0 || h <= 0 || w > 1e5 || h > 1e5) continue;
        m_sizes[it.name()] = Size(static_cast<float>(w), static_cast<float>(h));
    }
}

std::optional<Size> TextureCache::getImageSize(const std::string& name) {
    loadImageSizes();
    auto it = m_sizes.find(name);
    if (it == m_sizes.end()) return std::nullopt;
    return it->second;
}

bool TextureCache::hasImage(const std::string& name) {
    if (name.empty()) return false;
    if (m_textures.count(name)) return true;
    if (FileUtils::getInstance()->isFileExist(name)) return true;
    return getImageSize(name).has_value();
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = m_textures.find(name); it != m_textures.end()) return it->second;
    Texture2D* texture = nullptr;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    bool decoded = false;
    if (auto it = m_prefetched.find(name); it != m_prefetched.end()) {
        const std::shared_ptr<ImageDecodeQueue::Job> job = std::move(it->second->job);
        m_prefetched.erase(it);
        if (job->fullPath() == full) {
            // The file has had its one decode: a failure there is the file's, as it would be here.
            decoded = true;
            int w = 0, h = 0;
            std::vector<uint32_t> pixels;
            if (m_decoder->take(job, w, h, pixels))
                texture = Texture2D::newWithPixels(name, w, h, std::move(pixels));
        } else {
            // The search paths changed since: the file asked for now is another one.
            m_decoder->cancel(job);
        }
    }
    if (!decoded && !full.empty()) texture = Texture2D::newWithImageFile(name, full);
    // A file that cannot be decoded (or a JPEG without the decoder) falls back to the size table like a
    // missing one, so a broken image still shows as its placeholder.
    if (!texture) {
        if (auto size = getImageSize(name))
            texture = Texture2D::newPlaceholder(name, static_cast<int>(size->width + 0.5f),
                                                static_cast<int>(size->height + 0.5f));
    }
    if (!texture) return nullptr;
    m_textures.emplace(name, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    auto it = m_textures.find(name);
    if (it == m_textures.end()) return;
    it->second->release();
    m_textures.erase(it);
}

void TextureCache::removeUnusedTextures() {
    dropPrefetched();
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    dropPrefetched();
    auto old = std::move(m_textures);
    m_textures.clear();
    for (auto& [name, texture] : old)
        texture->release();
}

} // namespace engine
