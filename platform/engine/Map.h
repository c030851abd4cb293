/*
 * Maps keys to object pointers and keeps one reference for each entry, taken on insert or copy and
 * given back on erase, replacement or destruction. Stored pointers must not be null, which leaves
 * at() free to return null for a missing key.
 */
#pragma once
// A keyed map of reference-counted objects that holds a reference to each value.
#include <map>
#include <vector>

namespace engine {

template <class K, class T> class Map {
public:
    using const_iterator = typename std::map<K, T>::const_iterator;

    Map() = default;
    Map(const Map& o) : m_data(o.m_data) {
        for (auto& [k, v] : m_data)
            v->retain();
    }
    Map& operator=(const Map& o) {
        if (this != &o) {
            // Retaining first keeps alive the objects that both maps hold when clear() releases
            // this map's references.
            for (auto& [k, v] : o.m_data)
                v->retain();
            clear();
            m_data = o.m_data;
        }
        return *this;
    }
    ~Map() { clear(); }

    std::size_t size() const { return m_data.size(); }
    bool empty() const { return m_data.empty(); }
    void insert(const K& key, T obj) {
        // Retained before the old value is released, so inserting the same object again cannot
        // destroy it.
        obj->retain();
        auto it = m_data.find(key);
        if (it != m_data.end()) {
            it->second->release();
            it->second = obj;
        } else {
            m_data.emplace(key, obj);
        }
    }
    T at(const K& key) const {
        auto it = m_data.find(key);
        return it == m_data.end() ? nullptr : it->second;
    }
    bool erase(const K& key) {
        auto it = m_data.find(key);
        if (it == m_data.end()) return false;
        T obj = it->second;
        m_data.erase(it);
        obj->release();
        return true;
    }
    void clear() {
        std::map<K, T> old;
        // Entries leave the map before any release, so a destructor that reaches this map finds it
        // already empty.
        old.swap(m_data);
        for (auto& [k, v] : old)
            v->release();
    }
    std::vector<K> keys() const {
        std::vector<K> out;
        out.reserve(m_data.size());
        for (auto& [k, v] : m_data)
            out.push_back(k);
        return out;
    }
    const_iterator begin() const { return m_data.begin(); }
    const_iterator end() const { return m_data.end(); }

private:
    std::map<K, T> m_data;
};

} // namespace engine
