/*
 * Builds a program from two shader texts, read from files or passed in, and hands it out
 * autoreleased, so a caller who keeps it must retain it. Both create functions return null when
 * either text is empty.
 */
#include "engine/GLProgram.h"

#include "engine/FileUtils.h"

namespace engine {

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    auto* p = new GLProgram();
    if (p->initWithFilenames(vertexFile, fragmentFile)) return static_cast<GLProgram*>(p->autorelease());
    // A program that failed to init was not autoreleased, so it is deleted directly.
    delete p;
    return nullptr;
}

GLProgram* GLProgram::createWithByteArrays(const std::string& vertexSource,
                                           const std::string& fragmentSource) {
    auto* p = new GLProgram();
    if (p->initWithByteArrays(vertexSource, fragmentSource)) return static_cast<GLProgram*>(p->autorelease());
    delete p;
    return nullptr;
}

bool GLProgram::initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string vs = files->getStringFromFile(vertexFile);
    std::string fs = files->getStringFromFile(fragmentFile);
    // A missing file reads as "", the same as an empty one. The members are set only after this
    // check, so a failed call changes nothing.
    if (vs.empty() || fs.empty()) return false;
    m_vertexFile = vertexFile;
    m_fragmentFile = fragmentFile;
    m_vertexSource = std::move(vs);
    m_fragmentSource = std::move(fs);
    return true;
}

bool GLProgram::initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource) {
    if (vertexSource.empty() || fragmentSource.empty()) return false;
    // The file names are not touched here, so they stay empty in a program made from text.
    m_vertexSource = vertexSource;
    m_fragmentSource = fragmentSource;
    return true;
}

} // namespace engine
