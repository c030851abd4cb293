#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Value.h"

namespace engine {

class Director;

// Files: resource lookup through search paths, the writable directory, whole-file reads, atomic writes,
// removal (also on a worker with a main-thread completion) and property-list dictionaries. The writing and
// removing calls need no instance (they are static, so they also work while the process shuts down).
//
// Lookup order for a relative name: the resource root, then each search path in the order added. A search
// path that is not absolute is taken under the resource root. Lookup state is set and read on the main
// thread; writeStringToFile and removeFile touch no state and may be called from any thread.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance (finishing pending asynchronous removals); the next getInstance starts afresh.
    static void destroyInstance();

    ~FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // The folder holding the app's resources; the host sets it, tests point it at a fixture folder.
    // Default: the current directory.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return m_resourceRoot; }

    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // The app's private folder for saves and state; created when set (and again when asked for, if it went
    // missing). Always ends with '/'. Default: "writable/" under the current directory.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    static bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

    // An absolute name as it is; otherwise the first lookup folder holding a regular file of that name;
    // otherwise "".
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // Whole-file reads through fullPathForFilename; a missing or unreadable file gives "" / no bytes.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& filename) const;

    // Replaces the file at `path` atomically: the text goes to a temporary file beside it, which is synced
    // and renamed over the target, and the folder is synced. A reader (or a crash) sees the old content or
    // the new one, never a mix. False when any step fails; the target is then untouched.
    static bool writeStringToFile(std::string_view text, const std::string& path);
    // The same, saying why it failed: `error` gets the errno of the step that failed (untouched on success).
    static bool writeStringToFile(std::string_view text, const std::string& path, int& error);
    // The temporary file writeStringToFile uses for `path` (a crash may leave it behind; the next write
    // replaces it).
    static std::string temporaryPathFor(const std::string& path) { return path + ".tmp"; }

    // How many damaged copies of one file are kept aside.
    static constexpr int kDamagedCopyLimit = 5;
    // Where the next damaged copy of `path` is set aside: "<path>.damaged" the first time, then
    // "<path>.damaged.2" up to "<path>.damaged.5". Once all are taken the last one is replaced: the oldest
    // copies, of which the first may hold the player's real progress, are dropped last.
    static std::string damagedCopyPathFor(const std::string& path);
    // The damaged copies of `path` set aside so far, oldest first.
    static std::vector<std::string> damagedCopiesOf(const std::string& path);

    // True when the file existed and is gone.
    static bool removeFile(const std::string& path);
    // Removes on a worker thread; `done` gets the result on the main thread, through
    // Director::runOnMainThread (so at the start of a later frame).
    void removeFileAsync(const std::string& path, std::function<void(bool)> done);
    // Asynchronous removals queued or running on the worker (results already waiting in the main-thread
    // queue are not counted), so a host can wait for them as it waits for network transfers.
    std::size_t getRemovalsInFlight() const;

    // Property-list files (see PropertyList.h). A missing or unreadable file gives an empty container.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    bool writeValueMapToFile(const ValueMap& dict, const std::string& path) const;
    bool writeValueVectorToFile(const ValueVector& array, const std::string& path) const;

private:
    FileUtils();

    struct RemoveJob {
        std::string path;
        std::function<void(bool)> done;
        Director* director;
    };
    void workerLoop();

    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;

    mutable std::mutex m_jobMutex;
    std::condition_variable m_jobReady;
    std::deque<RemoveJob> m_jobs;
    std::size_t m_jobsRunning = 0; // taken off the queue, result not posted yet
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace engine
