/*
 * Keeps programs by key behind a single instance made on first use. The cache holds one reference
 * to each entry, taken on adding and given back on replacing, removing or destroying the cache.
 */
#include "engine/GLProgramCache.h"

#include "engine/GLProgram.h"

namespace engine {
namespace {
GLProgramCache* s_instance = nullptr;
}

GLProgramCache* GLProgramCache::getInstance() {
    if (!s_instance) s_instance = new GLProgramCache();
    return s_instance;
}

void GLProgramCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

GLProgramCache::~GLProgramCache() {
    removeAll();
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) return;
    // Retained before the old entry is released: adding the same program under its key again could
    // otherwise free it in between.
    program->retain();
    auto [it, inserted] = m_programs.emplace(key, program);
    if (!inserted) {
        it->second->release();
        it->second = program;
    }
}

// The pointer comes without a reference of its own; the caller retains it if it must outlast the
// entry.
GLProgram* GLProgramCache::getGLProgram(const std::string& key) const {
    auto it = m_programs.find(key);
    return it == m_programs.end() ? nullptr : it->second;
}

void GLProgramCache::removeGLProgram(const std::string& key) {
    auto it = m_programs.find(key);
    if (it == m_programs.end()) return;
    it->second->release();
    m_programs.erase(it);
}

void GLProgramCache::removeAll() {
    // The map is emptied before the releases, so code they set off finds no entry about to go.
    auto old = std::move(m_programs);
    m_programs.clear();
    for (auto& [key, p] : old)
        p->release();
}

} // namespace engine
