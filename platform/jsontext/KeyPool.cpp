/*
 * Interns keys by copying each new one, with a closing zero byte, into blocks that are never moved
 * or freed, so the pointers handed out and the set's own views stay good as the pool grows.
 */
#include "jsontext/KeyPool.h"

#include <algorithm>
#include <cstring>

namespace jsontext {

namespace {

constexpr std::size_t kBlockSize = 16 * 1024;

} // namespace

KeyPool& KeyPool::shared() {
    // Never destroyed: documents read at any time hold its keys until the process ends.
    static KeyPool* const pool = new KeyPool();
    return *pool;
}

const char* KeyPool::find(std::string_view key) {
    if (const auto it = m_keys.find(key); it != m_keys.end()) return it->data();
    if (key.find('\0') != std::string_view::npos || m_bytes + key.size() + 1 > kMaxBytes) return nullptr;
    const std::size_t need = key.size() + 1;
    // The tail of the old block is left unused; a key longer than kBlockSize gets a block of
    // exactly its size.
    if (m_freeLeft < need) {
        const std::size_t size = std::max(kBlockSize, need);
        m_blocks.push_back(std::make_unique<char[]>(size));
        m_free = m_blocks.back().get();
        m_freeLeft = size;
    }
    char* kept = m_free;
    std::memcpy(kept, key.data(), key.size());
    kept[key.size()] = '\0';
    m_free += need;
    m_freeLeft -= need;
    m_bytes += need;
    m_keys.insert(std::string_view(kept, key.size()));
    return kept;
}

} // namespace jsontext
