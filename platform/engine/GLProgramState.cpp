#include "engine/GLProgramState.h"

namespace engine {

GLProgramState* GLProgramState::create(const std::string& vertexFile, const std::string& fragmentFile) {
    return createObject<GLProgramState>(vertexFile, fragmentFile);
}

bool GLProgramState::init(const std::string& vertexFile, const std::string& fragmentFile) {
    m_vertexFile = vertexFile;
    m_fragmentFile = fragmentFile;
    return true;
}

const GLProgramState::Uniform* GLProgramState::getUniform(const std::string& name) const {
    auto it = m_uniforms.find(name);
    return it == m_uniforms.end() ? nullptr : &it->second;
}

} // namespace engine
