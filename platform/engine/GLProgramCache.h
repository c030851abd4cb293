#pragma once
// Programs by the key the game gives them.
#include <map>
#include <string>

namespace engine {

class GLProgram;

class GLProgramCache {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    GLProgramCache(const GLProgramCache&) = delete;
    GLProgramCache& operator=(const GLProgramCache&) = delete;

    // Retains it; a key already used is replaced.
    void addGLProgram(GLProgram* program, const std::string& key);
    GLProgram* getGLProgram(const std::string& key) const;
    void removeGLProgram(const std::string& key);
    void removeAll();
    std::size_t getProgramCount() const { return m_programs.size(); }

private:
    GLProgramCache() = default;
    ~GLProgramCache();
    std::map<std::string, GLProgram*, std::less<>> m_programs;
};

} // namespace engine
