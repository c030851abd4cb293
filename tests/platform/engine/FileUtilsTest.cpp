/*
 * Checks file lookup, reading, atomic writing and removal against real files in a test directory.
 * Lookup turns a name into a full path by trying the resource root and then the search paths.
 * Writing goes through a temporary file beside the target, so the tests look at both. Asynchronous
 * removal deletes on a worker and posts its result to the director's main-thread queue, which
 * delivers it when a frame is stepped, so those tests also need an engine harness with a running
 * scene.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StorageTestDirectory.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "support/EngineHarness.h"

using engine::FileUtils;

namespace {

class FileUtilsTest : public storage_test::StorageTest {};

TEST_F(FileUtilsTest, LookupGoesRootFirstThenSearchPathsInOrder) {
    // The same name exists in several places with different text, so the text read back tells
    // which place won: a.txt is in the root and in res, b.txt in res and in its subfolder.
    writeRaw(resPath("a.txt"), "root a");
    writeRaw(resPath("res/a.txt"), "res a");
    writeRaw(resPath("res/b.txt"), "res b");
    writeRaw(resPath("res/towerGameScene/b.txt"), "tower b");
    writeRaw(resPath("res/towerGameScene/c.txt"), "tower c");
    writeRaw(path("elsewhere/d.txt"), "absolute d");
    std::filesystem::create_directories(resPath("res/dir.txt")); // a folder is not a file

    // Before any search path: only the root.
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "root a");
    // Not found is reported as an empty path, not as an error.
    EXPECT_EQ(files()->fullPathForFilename("b.txt"), "");

    files()->addSearchPath("res");
    files()->addSearchPath("res/towerGameScene");
    // This entry is a full path, so it must be searched where it is and not below the resource
    // root.
    files()->addSearchPath(path("elsewhere"));
    EXPECT_EQ((std::vector<std::string>{"res", "res/towerGameScene", path("elsewhere")}),
              files()->getSearchPaths());

    // An empty fullPath marks a name that must not be found, and the existence check derives its
    // expectation from that.
    const struct {
        const char* name;
        std::string fullPath;
        std::string text;
    } cases[] = {
        {"a.txt", resPath("a.txt"), "root a"},
        {"b.txt", resPath("res/b.txt"), "res b"},
        {"c.txt", resPath("res/towerGameScene/c.txt"), "tower c"},
        {"d.txt", path("elsewhere/d.txt"), "absolute d"},
        {"res/towerGameScene/b.txt", resPath("res/towerGameScene/b.txt"), "tower b"},
        {"missing.txt", "", ""},
        {"dir.txt", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files()->fullPathForFilename(c.name), c.fullPath);
        EXPECT_EQ(files()->isFileExist(c.name), !c.fullPath.empty());
        EXPECT_EQ(files()->getStringFromFile(c.name), c.text);
    }

    // Absolute names pass through untouched, whether or not they exist.
    EXPECT_EQ(files()->fullPathForFilename(path("nowhere/x")), path("nowhere/x"));
    // For an absolute name a non-empty full path does not prove that the file exists, so callers
    // have to ask isFileExist.
    EXPECT_FALSE(files()->isFileExist(path("nowhere/x")));
    EXPECT_EQ(files()->getStringFromFile(path("nowhere/x")), "");

    // The new list replaces the old one. With res no longer searched, b.txt now comes from the
    // subfolder, where before res hid it.
    files()->setSearchPaths({"res/towerGameScene"});
    EXPECT_EQ(files()->getStringFromFile("b.txt"), "tower b");
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
    files()->setWritablePath(path("deep/new/folder"));
    const std::string writable = files()->getWritablePath();
    // The slash is added even though the path was set without one, so callers can append a file
    // name directly.
    EXPECT_EQ(writable, path("deep/new/folder/"));
    EXPECT_TRUE(std::filesystem::is_directory(writable));

    std::filesystem::remove_all(path("deep"));
    EXPECT_TRUE(std::filesystem::is_directory(files()->getWritablePath())); // made again when it went missing
}

TEST_F(FileUtilsTest, RelativeWritableAndResourceFoldersAreAnchoredAtTheCurrentDirectory) {
    // The current directory belongs to the whole process. It is put back before the checks, so
    // that a failed expectation cannot leave later tests in the wrong folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories(path("cwd"));
    std::filesystem::current_path(path("cwd"));
    files()->setWritablePath("out/w");
    // If the root stayed relative, fullPathForFilename would give out/res/a.txt, and looking that
    // up again would search out/res/out/res/a.txt and find nothing.
    files()->setResourceRoot("out/res");
    const std::string writable = files()->getWritablePath();
    const std::string saved = writable + "save.json";
    writeRaw(saved, "kept");
    writeRaw(path("cwd/out/res/a.txt"), "resource");
    const std::string text = files()->getStringFromFile(saved);
    // A full path the game built from the root, as from the writable directory, is found again.
    const std::string resource = files()->getStringFromFile(files()->fullPathForFilename("a.txt"));
    std::filesystem::current_path(before);

    EXPECT_EQ(writable, path("cwd/out/w/"));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(resource, "resource");
}

TEST_F(FileUtilsTest, ReadsBytesVerbatim) {
    // The length is needed because the data holds a zero byte. Without it the string would end
    // after six bytes, and the test would miss a reader that stops at zero or changes line ends.
    const std::string bytes("\x89PNG\r\n\x00\x01\xff", 9);
    writeRaw(resPath("img.bin"), bytes);
    const std::vector<std::uint8_t> data = files()->getDataFromFile("img.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files()->getStringFromFile("img.bin"), bytes);
    // A missing file gives empty data, the same as an empty file would, so a caller who must tell
    // them apart has to check for existence.
    EXPECT_TRUE(files()->getDataFromFile("absent.bin").empty());

    // One mebibyte, 1048576 bytes, shows up a reader that returns only the first part of a larger
    // file.
    const std::string large(1 << 20, 'q');
    writeRaw(resPath("large.txt"), large);
    EXPECT_EQ(files()->getStringFromFile("large.txt"), large);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    const std::string target = writablePath("playerInfo.json");
    // The first text is longer than the second on purpose: writing over it in place without
    // truncating would leave its tail behind.
    ASSERT_TRUE(FileUtils::writeStringToFile("first version, rather long", target));
    ASSERT_TRUE(FileUtils::writeStringToFile("second", target));
    EXPECT_EQ(readRaw(target), "second");
    EXPECT_FALSE(exists(FileUtils::temporaryPathFor(target)));

    // A temporary left by a crash is simply replaced.
    writeRaw(FileUtils::temporaryPathFor(target), "stale half-written");
    ASSERT_TRUE(FileUtils::writeStringToFile("third", target));
    EXPECT_EQ(readRaw(target), "third");
    EXPECT_FALSE(exists(FileUtils::temporaryPathFor(target)));

    // Empty content is a valid write that leaves a file of length zero. It neither fails nor
    // removes the target.
    ASSERT_TRUE(FileUtils::writeStringToFile("", target));
    EXPECT_TRUE(exists(target));
    EXPECT_EQ(readRaw(target), "");
}

TEST_F(FileUtilsTest, ProcessKilledWhileWritingLeavesOldOrNewContentNeverAMix) {
    const std::string target = writablePath("playerInfo.json");
    // The two contents differ in letter and in length, so a mixture, a cut-off file or a leftover
    // tail equals neither of them.
    const std::string a(256 * 1024, 'a');
    const std::string b(200 * 1024, 'b');
    // The target must hold a complete version before the first child starts, or an early kill
    // could find no file at all.
    ASSERT_TRUE(FileUtils::writeStringToFile(a, target));
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child loops until it is killed and never gets back into the test runner. It begins
        // with b, because i starts at 0.
        if (child == 0) {
            for (int i = 0;; ++i)
                FileUtils::writeStringToFile(i % 2 ? a : b, target);
        }
        // The delay grows from 3 ms to 25 ms over the rounds, so the kill lands at different
        // points of a write.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + round * 2));
        ::kill(child, SIGKILL);
        // Waiting for the child ensures that it has ended, and can no longer change the file,
        // before the target is read. It also leaves no zombie process behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = readRaw(target);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
}

TEST_F(FileUtilsTest, FailedWriteLeavesTargetUntouched) {
    const std::string target = writablePath("pkRecord.json");
    ASSERT_TRUE(FileUtils::writeStringToFile("old", target));
    // A folder at the temporary path keeps the temporary file from being opened, so the write
    // fails before it can reach the target.
    std::filesystem::create_directories(FileUtils::temporaryPathFor(target));
    EXPECT_FALSE(FileUtils::writeStringToFile("new", target));
    EXPECT_EQ(readRaw(target), "old");

    // Writing does not create missing parent folders, unlike the writable path, which is made on
    // demand.
    EXPECT_FALSE(FileUtils::writeStringToFile("x", path("no/such/folder/f.txt")));
    EXPECT_FALSE(exists(path("no/such/folder")));
    EXPECT_FALSE(FileUtils::writeStringToFile("x", ""));
}

TEST_F(FileUtilsTest, RemoveFileReportsWhetherItRemovedOne) {
    const std::string target = writablePath("specialBattle.png");
    writeRaw(target, "png");
    EXPECT_TRUE(FileUtils::removeFile(target));
    EXPECT_FALSE(exists(target));
    // The second call finds nothing to remove. False therefore covers an absent file too, not just
    // a removal that went wrong.
    EXPECT_FALSE(FileUtils::removeFile(target));
    EXPECT_FALSE(FileUtils::removeFile(""));
}

// Waits (bounded) for the worker to hand `count` completions to the main-thread queue, running no frame.
bool waitForPosted(std::size_t count) {
    // Real time, not the engine's virtual clock: no frame runs during the wait, so virtual time
    // would stand still and the limit would never be reached.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine::Director::getInstance()->getMainThreadQueue().pending() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(FileUtilsTest, AsyncRemoveCompletesOnTheMainThreadAtTheNextFrame) {
    support::EngineHarness engine;
    engine.runScene();
    const std::string present = writablePath("playerInfo.json");
    const std::string absent = writablePath("never-there.json");
    writeRaw(present, "{}");

    const std::thread::id mainThread = std::this_thread::get_id();
    // Both lists are filled without a lock, which works because the completions run on the main
    // thread while it steps a frame.
    std::vector<std::pair<std::string, bool>> completions;
    std::vector<std::thread::id> threads;
    files()->removeFileAsync(present, [&](bool ok) {
        completions.emplace_back("present", ok);
        threads.push_back(std::this_thread::get_id());
    });
    files()->removeFileAsync(absent, [&](bool ok) {
        completions.emplace_back("absent", ok);
        threads.push_back(std::this_thread::get_id());
    });
    files()->removeFileAsync(absent, nullptr); // no completion wanted

    // Three removals were requested but only two results are awaited, since the one without a
    // completion has nothing to deliver.
    ASSERT_TRUE(waitForPosted(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // room for a stray direct call to show up
    // The worker has already deleted the file although its completion has not run. Only the report
    // waits for the frame.
    EXPECT_FALSE(exists(present));
    EXPECT_TRUE(completions.empty()); // nothing until the main thread drains its queue

    engine.step(1);
    ASSERT_EQ(completions.size(), 2u);
    // Results arrive in the order of the requests, and removing an absent file reports false.
    EXPECT_EQ(completions[0], std::make_pair(std::string("present"), true));
    EXPECT_EQ(completions[1], std::make_pair(std::string("absent"), false));
    EXPECT_EQ(threads[0], mainThread);
    EXPECT_EQ(threads[1], mainThread);
}

// A host waits until no removal is in flight before it runs a frame: by then every result must be posted,
// so that frame delivers them all.
TEST_F(FileUtilsTest, NoRemovalInFlightMeansEveryResultIsPosted) {
    support::EngineHarness engine;
    engine.runScene();
    std::vector<std::string> targets;
    for (int i = 0; i < 20; ++i) {
        targets.push_back(writablePath("g" + std::to_string(i)));
        writeRaw(targets.back(), "x");
    }
    int succeeded = 0;
    for (const std::string& t : targets)
        files()->removeFileAsync(t, [&](bool ok) { succeeded += ok ? 1 : 0; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (files()->getRemovalsInFlight() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // A removal may leave the in-flight count only after its result is posted. In the other order
    // the count could reach 0 with 19 of the 20 results queued, and the frame below would miss
    // one.
    ASSERT_EQ(files()->getRemovalsInFlight(), 0u);
    EXPECT_EQ(engine::Director::getInstance()->getMainThreadQueue().pending(), targets.size());
    engine.step(1);
    EXPECT_EQ(succeeded, 20);
}

TEST_F(FileUtilsTest, PendingAsyncRemovalsFinishWhenTheInstanceGoes) {
    support::EngineHarness engine;
    engine.runScene();
    std::vector<std::string> targets;
    for (int i = 0; i < 20; ++i) {
        targets.push_back(writablePath("f" + std::to_string(i)));
        writeRaw(targets.back(), "x");
    }
    int succeeded = 0;
    for (const std::string& t : targets)
        files()->removeFileAsync(t, [&](bool ok) { succeeded += ok ? 1 : 0; });
    // Called with removals possibly still waiting. It must finish them before it returns, since
    // the files are checked right away without any further wait.
    FileUtils::destroyInstance();
    for (const std::string& t : targets)
        EXPECT_FALSE(exists(t));
    // Destroying the instance must not call the completions itself. They sit in the director's
    // queue, which outlives it, and the next frame runs all 20.
    EXPECT_EQ(succeeded, 0);
    engine.step(1);
    EXPECT_EQ(succeeded, 20);
}

} // namespace
