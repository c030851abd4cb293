/*
 * Reads and parses skeleton and atlas text, and serves later requests for the same files and scale
 * from one map. Lookup, query and removal all build their key through keyOf, so equal arguments
 * reach the same entry. The map has no lock and relies on the main-thread asserts.
 */
#include "skeleton/SkeletonCache.h"

#include <cstdio>

#include "engine/FileUtils.h"
#include "process/Assert.h"
#include "process/ProcessResets.h"

namespace skeleton {

SkeletonCache& SkeletonCache::getInstance() {
    QUORLIND_ASSERT_MAIN_THREAD("the skeleton cache");
    static SkeletonCache cache;
    // A static initialiser runs once, so the reset hook is added on the first call alone; the
    // comma operator yields true whatever add returns.
    static const bool registered =
        (engine::ProcessResets::add("skeleton cache", [] { cache.clear(); }), true);
    (void)registered;
    return cache;
}

std::string SkeletonCache::keyOf(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(scale));
    // '\n' cannot occur in a file name, so distinct pairs never share a key.
    return skeletonFile + '\n' + atlasFile + '\n' + buf;
}

std::shared_ptr<const SkeletonData> SkeletonCache::get(const std::string& skeletonFile,
                                                       const std::string& atlasFile, float scale,
                                                       const TextReader& reader) {
    QUORLIND_ASSERT_MAIN_THREAD("the skeleton cache");
    const std::string key = keyOf(skeletonFile, atlasFile, scale);
    // A hit returns before any reading. The reader is not part of the key, so passing a different
    // one does not reload a cached pair.
    if (auto it = m_entries.find(key); it != m_entries.end()) return it->second;
    auto read = [&reader](const std::string& name) -> std::string {
        // An empty name gives empty text without calling the reader, so a skeleton requested with
        // no atlas name still reaches the parser.
        if (name.empty()) return {};
        if (reader) return reader(name);
        return engine::FileUtils::getInstance()->getStringFromFile(name);
    };
    const std::string skeletonText = read(skeletonFile);
    if (skeletonText.empty()) return nullptr;
    auto data = SkeletonData::parse(skeletonText, read(atlasFile), scale);
    if (data) m_entries.emplace(key, data);
    return data;
}

bool SkeletonCache::contains(const std::string& skeletonFile, const std::string& atlasFile,
                             float scale) const {
    QUORLIND_ASSERT_MAIN_THREAD("the skeleton cache");
    return m_entries.count(keyOf(skeletonFile, atlasFile, scale)) != 0;
}

void SkeletonCache::remove(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
    QUORLIND_ASSERT_MAIN_THREAD("the skeleton cache");
    // Erasing an absent key does nothing; the scale must match the one given to get.
    m_entries.erase(keyOf(skeletonFile, atlasFile, scale));
}

void SkeletonCache::clear() {
    QUORLIND_ASSERT_MAIN_THREAD("the skeleton cache");
    m_entries.clear();
}

} // namespace skeleton
