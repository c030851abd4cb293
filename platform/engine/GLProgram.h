#pragma once
// A shader program as the game builds it: a vertex and a fragment shader file, read through FileUtils and
// kept as text. Nothing is compiled (there is no GPU); link, use and the uniform calls succeed and do
// nothing.
#include <string>

#include "engine/Ref.h"

namespace engine {

class GLProgram : public Ref {
public:
    // Null when either file is missing or empty.
    static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    static GLProgram* createWithByteArrays(const std::string& vertexSource,
                                           const std::string& fragmentSource);

    bool init() { return true; }
    bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    bool initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource);

    bool link() { return true; }
    void updateUniforms() {}
    void use() {}

    const std::string& getVertexFile() const { return m_vertexFile; }
    const std::string& getFragmentFile() const { return m_fragmentFile; }
    const std::string& getVertexSource() const { return m_vertexSource; }
    const std::string& getFragmentSource() const { return m_fragmentSource; }

private:
    std::string m_vertexFile, m_fragmentFile;
    std::string m_vertexSource, m_fragmentSource;
};

} // namespace engine
