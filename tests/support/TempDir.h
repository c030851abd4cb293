#pragma once
// A fresh directory under the system's temporary directory for one test, removed with everything in it at
// the end. Empty path() when the directory could not be made.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace support {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "quorlind-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (char* made = ::mkdtemp(pattern.data())) m_path = made;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, without a trailing '/'.
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    std::filesystem::path operator/(const std::string& relative) const {
        return std::filesystem::path(m_path) / relative;
    }

private:
    std::string m_path;
};

} // namespace support
