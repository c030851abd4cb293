#include "engine/GLProgramStateCache.h"

#include "engine/GLProgram.h"
#include "engine/GLProgramState.h"

namespace engine {
namespace {
GLProgramStateCache* s_instance = nullptr;
}

GLProgramStateCache* GLProgramStateCache::getInstance() {
    if (!s_instance) s_instance = new GLProgramStateCache();
    return s_instance;
}

void GLProgramStateCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

GLProgramStateCache::~GLProgramStateCache() {
    removeAllGLProgramState();
}

GLProgramState* GLProgramStateCache::getGLProgramState(GLProgram* program) {
    if (!program) return nullptr;
    if (auto it = m_states.find(program); it != m_states.end()) return it->second;
    // Not through the auto-release pool: the cache's reference is the only one, so an unused state can be
    // dropped in the frame it was made.
    auto* state = new GLProgramState();
    if (!state->init(program)) {
        delete state;
        return nullptr;
    }
    m_states.emplace(program, state);
    return state;
}

void GLProgramStateCache::removeUnusedGLProgramState() {
    for (auto it = m_states.begin(); it != m_states.end();) {
        // Only the cache holds it: no node uses it and no one kept it.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_states.erase(it);
        } else {
            ++it;
        }
    }
}

void GLProgramStateCache::removeAllGLProgramState() {
    auto old = std::move(m_states);
    m_states.clear();
    for (auto& [program, state] : old)
        state->release();
}

} // namespace engine
