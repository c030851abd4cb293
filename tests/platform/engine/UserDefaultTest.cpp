/*
 * Checks that the key-value store keeps typed values across restarts, failed writes, damaged files
 * and killed processes. Setters change values in memory, flush() writes them to one file by way of
 * a temporary file, and restart() makes the store read that file again. Most tests therefore set,
 * flush, restart and read back, and a step left out or made to fail shows what is lost or kept. An
 * unreadable file is moved aside instead of being overwritten, and the store carries on empty.
 */
#include <cfloat>
#include <climits>
#include <filesystem>
#include <string>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StorageTestDirectory.h"
#include "engine/AndroidLog.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/Value.h"

using engine::UserDefault;
using engine::Value;

namespace {

class UserDefaultTest : public storage_test::StorageTest {
protected:
    // The paths are built from the store's own constants, so the tests follow a change of file
    // name or suffix.
    std::string storePath() const { return writablePath(UserDefault::kFileName); }
    std::string damagedPath() const { return storePath() + UserDefault::kDamagedSuffix; }
    // Asks for the instance at every call, so no test keeps a pointer across restart() or
    // destroyInstance().
    static UserDefault* store() { return UserDefault::getInstance(); }
    // A new process: whatever was not flushed is gone, the file is read again.
    void restart() { UserDefault::resetForPath(storePath()); }
};

TEST_F(UserDefaultTest, LivesInTheWritableDirectory) {
    store()->setIntegerForKey("_Launched_", 1);
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(store()->getFilePath(), storePath());
    EXPECT_TRUE(exists(storePath()));
}

TEST_F(UserDefaultTest, EveryTypeSurvivesARestartWithItsType) {
    // Line break, quotes and backslashes need escaping in the file, and the multi-byte characters
    // must come back byte for byte.
    const std::string text = "line\n\"quoted\" \\ \xE6\xAD\xA6\xE5\x8A\x9F"; // with UTF-8 kung fu
    store()->setIntegerForKey("int", -123456);
    store()->setIntegerForKey("intMin", INT_MIN);
    store()->setIntegerForKey("intMax", INT_MAX);
    store()->setBoolForKey("yes", true);
    store()->setBoolForKey("no", false);
    store()->setFloatForKey("float", 0.1f);
    store()->setFloatForKey("floatMax", FLT_MAX);
    // The later comparison is exact, so the file must hold enough digits to rebuild the same
    // double; up to 17 significant digits can be needed.
    store()->setDoubleForKey("double", 1751472000.123456789);
    // A whole number stored as a double must not come back as an int, so the written form has to
    // keep 5.0 distinct from 5.
    store()->setDoubleForKey("wholeDouble", 5.0);
    // The smallest positive double. A writer or reader that rounds it to zero fails here.
    store()->setDoubleForKey("tinyDouble", 4.9e-324);
    store()->setStringForKey("text", text);
    store()->setStringForKey("emptyText", "");
    ASSERT_TRUE(store()->flush());
    restart();

    EXPECT_EQ(store()->getIntegerForKey("int"), -123456);
    EXPECT_EQ(store()->getIntegerForKey("intMin"), INT_MIN);
    EXPECT_EQ(store()->getIntegerForKey("intMax"), INT_MAX);
    // The default is the opposite of the stored value in both bool checks, so falling back to it
    // would show.
    EXPECT_TRUE(store()->getBoolForKey("yes", false));
    EXPECT_FALSE(store()->getBoolForKey("no", true));
    EXPECT_EQ(store()->getFloatForKey("float"), 0.1f);
    EXPECT_EQ(store()->getFloatForKey("floatMax"), FLT_MAX);
    EXPECT_EQ(store()->getDoubleForKey("double"), 1751472000.123456789);
    EXPECT_EQ(store()->getDoubleForKey("tinyDouble"), 4.9e-324);
    EXPECT_EQ(store()->getStringForKey("text"), text);
    EXPECT_TRUE(store()->hasKey("emptyText"));
    EXPECT_EQ(store()->getStringForKey("emptyText", "default"), "");

    // The getters above could hide a changed type by converting, so the stored type is checked
    // directly.
    EXPECT_EQ(store()->getValueForKey("int").getType(), Value::Type::Int);
    EXPECT_EQ(store()->getValueForKey("yes").getType(), Value::Type::Bool);
    EXPECT_EQ(store()->getValueForKey("wholeDouble").getType(), Value::Type::Double);
    EXPECT_EQ(store()->getValueForKey("double").getType(), Value::Type::Double);
    EXPECT_EQ(store()->getValueForKey("text").getType(), Value::Type::String);
}

// Covers reads of keys that were never set, with and without a default, and then shows that a
// stored zero or false is not mistaken for a missing key.
TEST_F(UserDefaultTest, AbsentKeysGiveTheDefault) {
    EXPECT_EQ(store()->getIntegerForKey("__twMaxScene3__", 1), 1);
    EXPECT_EQ(store()->getIntegerForKey("_lotteryDay_", -1), -1);
    EXPECT_TRUE(store()->getBoolForKey("__GameSoundEffect__", true));
    EXPECT_EQ(store()->getFloatForKey("f", 2.5f), 2.5f);
    EXPECT_EQ(store()->getDoubleForKey("_DrawTime_", 0.0), 0.0);
    EXPECT_EQ(store()->getStringForKey("_FCMToken_", "none"), "none");
    // Without a default: zero, false, empty.
    EXPECT_EQ(store()->getIntegerForKey("x"), 0);
    EXPECT_FALSE(store()->getBoolForKey("x"));
    EXPECT_EQ(store()->getFloatForKey("x"), 0.0f);
    EXPECT_EQ(store()->getDoubleForKey("x"), 0.0);
    EXPECT_EQ(store()->getStringForKey("x"), "");
    EXPECT_TRUE(store()->getValueForKey("x").isNull());

    // A stored value wins over the default, even when it equals the type's zero.
    store()->setIntegerForKey("__twMaxScene3__", 0);
    // Gives the stored 0 although the default is 1: presence of the key decides, not its value.
    EXPECT_EQ(store()->getIntegerForKey("__twMaxScene3__", 1), 0);
    store()->setBoolForKey("__GameSoundEffect__", false);
    EXPECT_FALSE(store()->getBoolForKey("__GameSoundEffect__", true));
}

TEST_F(UserDefaultTest, DeleteAndOverwriteSurviveARestart) {
    store()->setIntegerForKey("keep", 1);
    store()->setIntegerForKey("drop", 2);
    store()->setStringForKey("retyped", "text");
    // This first flush puts all three keys into the file, so the second one has to take "drop" out
    // again and replace the text under "retyped" with an int.
    ASSERT_TRUE(store()->flush());
    store()->deleteValueForKey("drop");
    store()->setIntegerForKey("retyped", 7);
    ASSERT_TRUE(store()->flush());
    restart();
    EXPECT_EQ(store()->getIntegerForKey("keep"), 1);
    EXPECT_FALSE(store()->hasKey("drop"));
    EXPECT_EQ(store()->getIntegerForKey("drop", -5), -5);
    // Value equality also compares types, so a leftover text "7" would fail.
    EXPECT_EQ(store()->getValueForKey("retyped"), Value(7));
}

TEST_F(UserDefaultTest, UnflushedChangesAreLostButFlushedOnesStay) {
    store()->setIntegerForKey("_Launched_", 1);
    ASSERT_TRUE(store()->flush());
    // Changed in memory alone; the file still says 1 when the store is read again.
    store()->setIntegerForKey("_Launched_", 2);
    restart(); // dies before flushing
    EXPECT_EQ(store()->getIntegerForKey("_Launched_"), 1);
}

TEST_F(UserDefaultTest, DestroyInstanceFlushesPendingChanges) {
    store()->setIntegerForKey("_commentsIndex_", 3);
    // No flush() call here: destroying the instance has to write the change, and the next
    // getInstance() reads it from the file.
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("_commentsIndex_"), 3);
}

TEST_F(UserDefaultTest, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    // The garbage case is given with an explicit length because it begins with a NUL byte, at
    // which a plain C string would end. The last case opens 20000 arrays, so the reader must
    // refuse deep nesting instead of exhausting the stack.
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"truncated", "{\"_Launched_\": 4, \"_Giving_\": tr"},
        {"garbage", std::string("\x00\xff\x13 not json", 13)},
        {"empty file", ""},
        {"not an object", "[1, 2, 3]"},
        {"trailing junk", "{\"a\": 1} {\"b\": 2}"},
        {"nested past the reader's limit", std::string(20000, '[')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file set aside in the round before. Otherwise this round's store would get a
        // numbered name and the checks on damagedPath() would look at old content.
        std::filesystem::remove(damagedPath());
        writeRaw(storePath(), c.content);
        restart();

        // The truncated case does contain "_Launched_": 4 in its readable part, yet 0 is expected:
        // nothing is salvaged from a damaged file. The next check says the same for "a" in the
        // case with trailing junk.
        EXPECT_EQ(store()->getIntegerForKey("_Launched_"), 0);
        EXPECT_FALSE(store()->hasKey("a"));
        // The damaged file is moved, not copied, which leaves the store's own path free for the
        // next flush.
        EXPECT_FALSE(exists(storePath()));
        ASSERT_TRUE(exists(damagedPath()));
        EXPECT_EQ(readRaw(damagedPath()), c.content); // kept for a look, untouched

        // The store works normally from here on.
        store()->setIntegerForKey("_Launched_", 1);
        ASSERT_TRUE(store()->flush());
        restart();
        EXPECT_EQ(store()->getIntegerForKey("_Launched_"), 1);
    }
}

// A second damaged store does not replace the first one set aside (which may hold more of the player's
// settings): each goes to its own file, and the log says which.
TEST_F(UserDefaultTest, EachDamagedStoreIsKeptInItsOwnFile) {
    std::string log;
    engine::setAndroidLogSink(
        [&log](int, const std::string& tag, const std::string& text) { log += tag + ": " + text + "\n"; });
    // The first store set aside gets the plain suffix and the second one ".2" after it.
    const std::string kept[] = {damagedPath(), damagedPath() + ".2"};
    for (const std::string& aside : kept) {
        // The content names the file it should end up in, so two stores landing in each other's
        // place would be noticed.
        writeRaw(storePath(), "damaged, to go to " + aside);
        restart();
        EXPECT_EQ(readRaw(aside), "damaged, to go to " + aside);
        EXPECT_NE(log.find("set aside as " + aside), std::string::npos) << log;
    }
    // Read once more after the second round, since that is when the first file could have been
    // replaced.
    EXPECT_EQ(readRaw(kept[0]), "damaged, to go to " + kept[0]);
    // The sink refers to the local log string, so it has to be taken out before the test returns.
    engine::setAndroidLogSink({});
}

// A flush that cannot write says why and is counted; the changes wait for the next flush.
TEST_F(UserDefaultTest, AFailedFlushIsLoggedCountedAndRetried) {
    std::string log;
    engine::setAndroidLogSink(
        [&log](int, const std::string& tag, const std::string& text) { log += tag + ": " + text + "\n"; });
    // A directory at the store's own path can't be replaced by a file, which makes the flush fail
    // whatever the user's access rights are.
    std::filesystem::create_directory(storePath());
    // The counter is shared by the whole process and may already be above zero, so the test
    // compares the difference.
    const int before = UserDefault::getFailedFlushCount();
    store()->setIntegerForKey("_Launched_", 2);
    EXPECT_FALSE(store()->flush());
    EXPECT_EQ(UserDefault::getFailedFlushCount(), before + 1);
    EXPECT_NE(log.find("could not write " + storePath() + ": Is a directory"), std::string::npos) << log;
    engine::setAndroidLogSink({});
    std::filesystem::remove(storePath());
    // Nothing is set again between the two flushes: the 2 must still be pending from the failed
    // one.
    EXPECT_TRUE(store()->flush());
    restart();
    EXPECT_EQ(store()->getIntegerForKey("_Launched_"), 2);
}

TEST_F(UserDefaultTest, CrashBetweenWriteAndRenameKeepsTheOldValue) {
    store()->setIntegerForKey("_twPKRecordCount_", 5);
    store()->setDoubleForKey("_lotteryTime_", 1700000000.5);
    ASSERT_TRUE(store()->flush());
    // Keeps the exact bytes, so the later check shows that reading the store did not rewrite it.
    const std::string flushed = readRaw(storePath());

    // The next flush got as far as its temporary file, half written, and the process died before the rename.
    const std::string tmp = engine::FileUtils::temporaryPathFor(storePath());
    // Breaks off inside the second key. The 9 in it must not be picked up, because a value counts
    // once the temporary file has taken the store's place.
    writeRaw(tmp, "{\n  \"_twPKRecordCount_\" : 9,\n  \"_lotter");
    restart();
    EXPECT_EQ(store()->getIntegerForKey("_twPKRecordCount_"), 5);
    EXPECT_EQ(store()->getDoubleForKey("_lotteryTime_"), 1700000000.5);
    EXPECT_EQ(readRaw(storePath()), flushed);
    // The broken leftover is not treated as a damaged store, since it is not at the store's path.
    EXPECT_FALSE(exists(damagedPath()));

    // The leftover does not get in the way of the next flush, which replaces it.
    store()->setIntegerForKey("_twPKRecordCount_", 6);
    ASSERT_TRUE(store()->flush());
    // The temporary file is gone because the finished flush renamed it over the store.
    EXPECT_FALSE(exists(tmp));
    restart();
    EXPECT_EQ(store()->getIntegerForKey("_twPKRecordCount_"), 6);
    EXPECT_EQ(store()->getDoubleForKey("_lotteryTime_"), 1700000000.5);
}

// Kills a real process at changing moments of its writing. Each round forks a child that counts
// upwards and flushes after every step, kills it, and reads the file as a new process would. The
// counter may stay the same or grow between rounds, but never fall, and the file must be readable
// each time.
TEST_F(UserDefaultTest, ProcessKilledWhileFlushingKeepsAReadableStore) {
    store()->setIntegerForKey("counter", 0);
    store()->setStringForKey("padding", std::string(64 * 1024, 'p')); // makes each flush take a while
    ASSERT_TRUE(store()->flush());
    int last = 0;
    for (int round = 0; round < 8; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child starts one above the last value read and loops until it is killed, so it
            // can't return into the test runner and report results a second time.
            for (int i = last + 1;; ++i) {
                store()->setIntegerForKey("counter", i);
                store()->flush();
            }
        }
        // The wait grows from 5 ms in the first round to 26 ms in the eighth, so the kill falls at
        // different points of a flush.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 3));
        ::kill(child, SIGKILL);
        // Waiting for the child ensures that it has ended before the file is read; kill() itself
        // only sends the signal.
        int status = 0;
        ::waitpid(child, &status, 0);
        restart();
        ASSERT_FALSE(exists(damagedPath())) << "round " << round;
        // The default of -1 lies below every possible last value, so a missing key fails the next
        // check.
        const int counter = store()->getIntegerForKey("counter", -1);
        EXPECT_GE(counter, last) << "round " << round; // a flushed value is never lost
        // The padding must be whole as well: a right counter with shortened text would mean a
        // partly written file.
        EXPECT_EQ(store()->getStringForKey("padding").size(), 64u * 1024);
        last = counter;
    }
}

TEST_F(UserDefaultTest, FailedFlushKeepsChangesPending) {
    store()->setIntegerForKey("k", 1);
    // The temporary file's name is taken by a folder: the write cannot start.
    std::filesystem::create_directories(engine::FileUtils::temporaryPathFor(storePath()));
    // The obstacle stands at the temporary file's path this time, not at the store's. Once it is
    // removed, the same change goes through without being set again.
    EXPECT_FALSE(store()->flush());
    std::filesystem::remove(engine::FileUtils::temporaryPathFor(storePath()));
    EXPECT_TRUE(store()->flush());
    restart();
    EXPECT_EQ(store()->getIntegerForKey("k"), 1);
}

// A well-formed object with members the store can't hold is not damage: its scalars are read,
// while the array, the object and the null are skipped as if their keys were absent.
TEST_F(UserDefaultTest, HandWrittenFileKeepsScalarsAndIgnoresTheRest) {
    writeRaw(storePath(), R"({"i": 3, "d": 3.0, "b": true, "s": "x", "big": 9999999999,
                              "arr": [1], "obj": {"a": 1}, "n": null})");
    restart();
    EXPECT_EQ(store()->getValueForKey("i"), Value(3));
    // Written as 3.0, so it must be a double, while the plain 3 above it is an int.
    EXPECT_EQ(store()->getValueForKey("d"), Value(3.0));
    EXPECT_EQ(store()->getValueForKey("b"), Value(true));
    EXPECT_EQ(store()->getValueForKey("s"), Value("x"));
    // Above INT_MAX (2147483647), so it can't be kept as an int; read as a double it is exact.
    EXPECT_EQ(store()->getDoubleForKey("big"), 9999999999.0);
    EXPECT_FALSE(store()->hasKey("arr"));
    EXPECT_FALSE(store()->hasKey("obj"));
    EXPECT_FALSE(store()->hasKey("n"));
    EXPECT_FALSE(exists(damagedPath()));
}

} // namespace
