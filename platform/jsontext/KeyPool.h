#pragma once
// The keys of documents read again and again (the profile, restored at every start and after every reply),
// each kept once for the life of the process. A document's object keeps its members' names as the library's
// static strings, which it neither copies nor frees: reading a member costs no copy of its key, copying or
// dropping the document none either. A document of ours has a bounded set of keys; past a bound (a damaged
// or hostile text full of new names), keys are no longer kept and the reader copies them as usual.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace jsontext {

class KeyPool {
public:
    // The one pool; it lives as long as the process (documents holding its keys may outlive every static).
    static KeyPool& shared();

    // Held while a reader looks keys up, so a whole document's read takes the lock once.
    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(m_mutex); }

    // The kept copy of `key`, ended by a zero byte; null when the key holds a zero byte itself or the pool is
    // full. Call with the lock held.
    const char* find(std::string_view key);

    // Bytes of keys kept at most.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

private:
    KeyPool() = default;

    std::mutex m_mutex;
    std::unordered_set<std::string_view> m_keys;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    std::size_t m_freeLeft = 0;
    std::size_t m_bytes = 0;
};

} // namespace jsontext
