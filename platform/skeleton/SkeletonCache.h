#pragma once
// The process-wide cache of parsed skeletons, keyed by the file pair and the load scale. The game preloads
// data by building and dropping a node; later nodes of the same files parse nothing. Main thread only (checked by QUORLIND_ASSERT).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "skeleton/SkeletonData.h"

namespace skeleton {

class SkeletonCache {
public:
    // Turns a file name into the file's text ("" when it cannot be read). The game passes one that finds the
    // full path and deciphers; without one the engine's file utilities read the plain file.
    using TextReader = std::function<std::string(const std::string& fileName)>;

    static SkeletonCache& getInstance();

    // The cached data, or the parse of both files through `reader`; null when the skeleton file is missing or
    // either file is malformed (a failure is not cached, so a corrected file loads on the next call).
    std::shared_ptr<const SkeletonData> get(const std::string& skeletonFile, const std::string& atlasFile,
                                            float scale = 1.f, const TextReader& reader = {});
    bool contains(const std::string& skeletonFile, const std::string& atlasFile, float scale = 1.f) const;
    void remove(const std::string& skeletonFile, const std::string& atlasFile, float scale = 1.f);
    // Drops every entry; nodes alive keep their data.
    void clear();
    std::size_t size() const { return m_entries.size(); }

private:
    static std::string keyOf(const std::string& skeletonFile, const std::string& atlasFile, float scale);
    std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> m_entries;
};

} // namespace skeleton
