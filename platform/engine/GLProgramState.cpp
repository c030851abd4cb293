/*
 * Builds program states and keeps their uniforms by name. Both create paths end in
 * init(GLProgram*), which takes a reference to the program and copies its shader file names. The
 * getOrCreate calls go through the caches instead, so callers asking for one program share a state
 * and see each other's uniforms.
 */
#include "engine/GLProgramState.h"

#include "engine/GLProgram.h"
#include "engine/GLProgramCache.h"
#include "engine/GLProgramStateCache.h"
#include "engine/Texture2D.h"

namespace engine {

GLProgramState* GLProgramState::create(const std::string& vertexFile, const std::string& fragmentFile) {
    return createObject<GLProgramState>(vertexFile, fragmentFile);
}

GLProgramState* GLProgramState::create(GLProgram* program) {
    return createObject<GLProgramState>(program);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    return GLProgramStateCache::getInstance()->getGLProgramState(program);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& key) {
    return getOrCreateWithGLProgram(GLProgramCache::getInstance()->getGLProgram(key));
}

GLProgramState::~GLProgramState() {
    if (m_program) m_program->release();
}

bool GLProgramState::init(const std::string& vertexFile, const std::string& fragmentFile) {
    return init(GLProgram::createWithFilenames(vertexFile, fragmentFile));
}

bool GLProgramState::init(GLProgram* program) {
    if (!program) return false;
    // Keeps the program alive for as long as this state points to it; the destructor gives the
    // reference back.
    program->retain();
    m_program = program;
    m_vertexFile = program->getVertexFile();
    m_fragmentFile = program->getFragmentFile();
    return true;
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    m_uniforms[name] = texture ? texture->getName() : std::string();
}

// The pointer leads into the map: adding other names leaves it valid, and setting this name again
// changes what it shows.
const GLProgramState::Uniform* GLProgramState::getUniform(const std::string& name) const {
    auto it = m_uniforms.find(name);
    return it == m_uniforms.end() ? nullptr : &it->second;
}

} // namespace engine
