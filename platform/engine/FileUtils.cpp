#include "engine/FileUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Director.h"
#include "engine/PropertyList.h"

namespace engine {

namespace {

std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

std::string currentDirectory() {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::string("./") : withTrailingSlash(cwd.string());
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void makeDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
}

template <typename Container> bool readWholeFile(const std::string& path, Container& out) {
    out.clear();
    if (path.empty()) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
        if (got == out.size()) out.resize(out.size() + 4096); // the file grew, or st_size was 0
        ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return true;
}

bool writeAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool syncDirectoryOf(const std::string& path) {
    const std::string dir = std::filesystem::path(path).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// One temporary name per target: writes in this process take turns so two of them never share it. Never
// destroyed: the key-value store still flushes while static objects are torn down at exit.
std::mutex& writeMutex() {
    static std::mutex* m = new std::mutex();
    return *m;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new FileUtils());
    return slot.get();
}

void FileUtils::destroyInstance() {
    instanceSlot().reset();
}

FileUtils::FileUtils()
    : m_resourceRoot(currentDirectory()), m_writablePath(currentDirectory() + "writable/") {}

FileUtils::~FileUtils() {
    {
        std::lock_guard lock(m_jobMutex);
        m_stopping = true;
    }
    m_jobReady.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void FileUtils::setResourceRoot(const std::string& root) {
    // Full paths under the root are names like any other: a relative root would be looked up again under
    // itself. It is anchored at the current directory, as the writable directory is.
    if (root.empty())
        m_resourceRoot = currentDirectory();
    else
        m_resourceRoot = withTrailingSlash(isAbsolutePath(root) ? root : currentDirectory() + root);
}

void FileUtils::addSearchPath(const std::string& path) {
    m_searchPaths.push_back(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths = paths;
}

void FileUtils::setWritablePath(const std::string& path) {
    // Files in the writable directory are named by their full path, and a name that is not absolute is looked
    // up among the resources: a relative directory (a host's `--writable out/w`) is anchored at the current
    // directory, or no save written there would ever be found again.
    if (path.empty())
        m_writablePath = currentDirectory() + "writable/";
    else
        m_writablePath = withTrailingSlash(isAbsolutePath(path) ? path : currentDirectory() + path);
    makeDirectories(m_writablePath);
}

std::string FileUtils::getWritablePath() const {
    makeDirectories(m_writablePath);
    return m_writablePath;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return std::string();
    if (isAbsolutePath(filename)) return filename;

    std::string candidate = m_resourceRoot + filename;
    if (isRegularFile(candidate)) return candidate;
    for (const std::string& searchPath : m_searchPaths) {
        std::string folder =
            withTrailingSlash(isAbsolutePath(searchPath) ? searchPath : m_resourceRoot + searchPath);
        candidate = folder + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return std::string();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    if (isAbsolutePath(filename)) return isRegularFile(filename);
    return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string out;
    readWholeFile(fullPathForFilename(filename), out);
    return out;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<std::uint8_t> out;
    readWholeFile(fullPathForFilename(filename), out);
    return out;
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& path) {
    int error = 0;
    return writeStringToFile(text, path, error);
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& path, int& error) {
    if (path.empty()) {
        error = ENOENT;
        return false;
    }
    const std::string tmp = temporaryPathFor(path);
    std::lock_guard lock(writeMutex());

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) error = errno;
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is in place; a failed folder sync only weakens durability across a power cut.
    syncDirectoryOf(path);
    return true;
}

std::string FileUtils::damagedCopyPathFor(const std::string& path) {
    std::string slot;
    for (int n = 1; n <= kDamagedCopyLimit; ++n) {
        slot = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
        struct stat st {};
        if (::lstat(slot.c_str(), &st) != 0) return slot;
    }
    return slot; // all taken: the newest copy kept gives way
}

std::vector<std::string> FileUtils::damagedCopiesOf(const std::string& path) {
    std::vector<std::string> copies;
    for (int n = 1; n <= kDamagedCopyLimit; ++n) {
        std::string slot = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
        if (isRegularFile(slot)) copies.push_back(std::move(slot));
    }
    return copies;
}

bool FileUtils::removeFile(const std::string& path) {
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

void FileUtils::removeFileAsync(const std::string& path, std::function<void(bool)> done) {
    {
        std::lock_guard lock(m_jobMutex);
        // The director is fetched here, on the main thread, not by the worker.
        m_jobs.push_back(RemoveJob{path, std::move(done), Director::getInstance()});
        if (!m_worker.joinable()) m_worker = std::thread([this] { workerLoop(); });
    }
    m_jobReady.notify_one();
}

void FileUtils::workerLoop() {
    std::unique_lock lock(m_jobMutex);
    for (;;) {
        // Pending removals still run when the instance goes: the caller was promised them.
        m_jobReady.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) return;
        RemoveJob job = std::move(m_jobs.front());
        m_jobs.pop_front();
        ++m_jobsRunning;
        lock.unlock();
        const bool removed = ::unlink(job.path.c_str()) == 0;
        if (job.done) job.director->runOnMainThread([done = std::move(job.done), removed] { done(removed); });
        lock.lock();
        --m_jobsRunning;
    }
}

std::size_t FileUtils::getRemovalsInFlight() const {
    std::lock_guard lock(m_jobMutex);
    return m_jobs.size() + m_jobsRunning;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    std::string xml = getStringFromFile(filename);
    return PropertyList::parseDictionary(xml);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    std::string xml = getStringFromFile(filename);
    return PropertyList::parseArray(xml);
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& path) const {
    return writeStringToFile(PropertyList::toXml(dict), path);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& array, const std::string& path) const {
    return writeStringToFile(PropertyList::toXml(array), path);
}

} // namespace engine
