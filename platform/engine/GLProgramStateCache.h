#pragma once
// One shared program state per program (getOrCreateWithGLProgram); states only the cache holds can be
// dropped.
#include <map>

namespace engine {

class GLProgram;
class GLProgramState;

class GLProgramStateCache {
public:
    static GLProgramStateCache* getInstance();
    static void destroyInstance();

    GLProgramStateCache(const GLProgramStateCache&) = delete;
    GLProgramStateCache& operator=(const GLProgramStateCache&) = delete;

    // The state kept for the program, made on first use; null for a null program.
    GLProgramState* getGLProgramState(GLProgram* program);
    void removeUnusedGLProgramState();
    void removeAllGLProgramState();
    std::size_t getStateCount() const { return m_states.size(); }

private:
    GLProgramStateCache() = default;
    ~GLProgramStateCache();
    std::map<GLProgram*, GLProgramState*> m_states;
};

} // namespace engine
