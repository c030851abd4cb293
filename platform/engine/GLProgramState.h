#pragma once
// A shader program's state as the game sets it: the program (its shader files, read through FileUtils) and
// its named uniforms. There is no GPU here; the renderer ignores programs and tests read the uniforms back.
#include <array>
#include <map>
#include <string>
#include <variant>

#include "engine/Ref.h"

namespace engine {

class GLProgram;
class Texture2D;

class GLProgramState : public Ref {
public:
    using Vec3 = std::array<float, 3>;
    using Vec4 = std::array<float, 4>;
    using Uniform = std::variant<float, int, Vec3, Vec4, std::string /* texture name */>;

    // A program made from a vertex and a fragment shader file (both are looked up and recorded, not
    // compiled); null when either file is missing.
    static GLProgramState* create(const std::string& vertexFile, const std::string& fragmentFile);
    // A new state of the program; null for a null program.
    static GLProgramState* create(GLProgram* program);
    // The program's shared state (GLProgramStateCache).
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // The shared state of the program cached under the key (GLProgramCache); null when there is none.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& key);
    GLProgramState() = default;
    ~GLProgramState() override;
    bool init(const std::string& vertexFile, const std::string& fragmentFile);
    bool init(GLProgram* program);

    GLProgram* getGLProgram() const { return m_program; }

    void setUniformFloat(const std::string& name, float v) { m_uniforms[name] = v; }
    void setUniformInt(const std::string& name, int v) { m_uniforms[name] = v; }
    void setUniformVec3(const std::string& name, const Vec3& v) { m_uniforms[name] = v; }
    void setUniformVec4(const std::string& name, const Vec4& v) { m_uniforms[name] = v; }
    void setUniformTexture(const std::string& name, const std::string& textureName) {
        m_uniforms[name] = textureName;
    }
    // Stored as the texture's name ("" for null).
    void setUniformTexture(const std::string& name, Texture2D* texture);

    const Uniform* getUniform(const std::string& name) const;
    const std::map<std::string, Uniform>& getUniforms() const { return m_uniforms; }
    const std::string& getVertexFile() const { return m_vertexFile; }
    const std::string& getFragmentFile() const { return m_fragmentFile; }

private:
    GLProgram* m_program = nullptr;
    std::string m_vertexFile;
    std::string m_fragmentFile;
    std::map<std::string, Uniform> m_uniforms;
};

} // namespace engine
