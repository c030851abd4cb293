/*
 * Wraps std::vector so that each stored pointer carries one reference on its object. Additions
 * call retain and removals call release, while moves hand the references over without touching the
 * counts. Elements must not be null, since retain and release are called on them unchecked.
 * Accessors return the bare pointer with no reference added for the caller.
 */
#pragma once
// An ordered list of reference-counted objects that holds a reference to each element.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T> class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(const Vector& o) : m_data(o.m_data) { retainAll(); }
    Vector(Vector&& o) noexcept : m_data(std::move(o.m_data)) { o.m_data.clear(); }
    Vector& operator=(const Vector& o) {
        if (this != &o) {
            // The new elements are retained before the old ones are released; otherwise an object
            // present in both lists could lose its last reference in releaseAll.
            for (T obj : o.m_data)
                obj->retain();
            releaseAll();
            m_data = o.m_data;
        }
        return *this;
    }
    Vector& operator=(Vector&& o) noexcept {
        if (this != &o) {
            releaseAll();
            m_data = std::move(o.m_data);
            o.m_data.clear();
        }
        return *this;
    }
    ~Vector() { releaseAll(); }

    void reserve(std::size_t n) { m_data.reserve(n); }
    std::size_t size() const { return m_data.size(); }
    bool empty() const { return m_data.empty(); }
    T at(std::size_t i) const { return m_data.at(i); }
    T front() const { return m_data.front(); }
    T back() const { return m_data.back(); }
    T operator[](std::size_t i) const { return m_data[i]; }

    void pushBack(T obj) {
        obj->retain();
        m_data.push_back(obj);
    }
    // index may equal size(), which appends; a larger one is out of range.
    void insert(std::size_t index, T obj) {
        obj->retain();
        m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(index), obj);
    }
    void replace(std::size_t index, T obj) {
        // Retained first, so that replacing an object with itself cannot drop its last reference.
        obj->retain();
        m_data[index]->release();
        m_data[index] = obj;
    }
    void popBack() {
        T last = m_data.back();
        m_data.pop_back();
        last->release();
    }
    // Removes the first element equal to obj; answers whether one was there.
    bool eraseObject(T obj) {
        auto it = std::find(m_data.begin(), m_data.end(), obj);
        if (it == m_data.end()) return false;
        // Only this occurrence goes, with its one reference; duplicates stay. The release may
        // destroy obj, so a caller who goes on using it needs a reference of its own.
        m_data.erase(it);
        obj->release();
        return true;
    }
    iterator erase(std::size_t index) {
        T obj = m_data[index];
        auto it = m_data.erase(m_data.begin() + static_cast<std::ptrdiff_t>(index));
        obj->release();
        return it;
    }
    iterator erase(iterator it) {
        T obj = *it;
        auto next = m_data.erase(it);
        obj->release();
        return next;
    }
    void clear() {
        // The list is emptied before the releases begin, so a destructor that reaches back into it
        // finds it empty and cannot disturb the loop.
        std::vector<T> old;
        old.swap(m_data);
        for (T obj : old)
            obj->release();
    }
    bool contains(T obj) const { return std::find(m_data.begin(), m_data.end(), obj) != m_data.end(); }
    std::ptrdiff_t getIndex(T obj) const {
        auto it = std::find(m_data.begin(), m_data.end(), obj);
        return it == m_data.end() ? -1 : it - m_data.begin();
    }

    iterator begin() { return m_data.begin(); }
    iterator end() { return m_data.end(); }
    const_iterator begin() const { return m_data.begin(); }
    const_iterator end() const { return m_data.end(); }
    // Direct access for in-place ordering (stable sort by z keeps references unchanged).
    std::vector<T>& data() { return m_data; }
    const std::vector<T>& data() const { return m_data; }

private:
    // Needed after the pointers were copied as plain values: the copy must hold references of its
    // own.
    void retainAll() {
        for (T obj : m_data)
            obj->retain();
    }
    void releaseAll() { clear(); }
    std::vector<T> m_data;
};

} // namespace engine
