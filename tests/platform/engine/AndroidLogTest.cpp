/*
 * Checks the logger's two outputs: a sink function installed by the test, and stderr when no sink
 * is set. The first test compares the fields the sink receives and then removes it; the second
 * points stderr at a temporary file, logs from eight threads and reads the lines back to see that
 * none is lost or mixed.
 */
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/AndroidLog.h"

namespace {

struct Line {
    int priority;
    std::string tag;
    std::string text;
};

TEST(AndroidLogTest, FormatsLikePrintfIntoTheSink) {
    std::vector<Line> lines;
    engine::setAndroidLogSink([&](int p, const std::string& tag, const std::string& text) {
        lines.push_back({p, tag, text});
    });
    engine::androidLog(engine::ANDROID_LOG_DEBUG, "main", "loaded %s v%d.%02d", "core", 1, 5);
    // Long enough that a small fixed buffer would cut it. The call returns the full length, 3000 +
    // 1.
    const std::string longText(3000, 'z');
    EXPECT_EQ(engine::androidLog(engine::ANDROID_LOG_WARN, "big", "%s!", longText.c_str()), 3001);
    engine::androidLog(engine::ANDROID_LOG_INFO, nullptr, "no tag");
    // The sink captures a local vector by reference, so it must be gone before the test returns.
    engine::setAndroidLogSink(nullptr);

    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].priority, 3);
    EXPECT_EQ(lines[0].tag, "main");
    EXPECT_EQ(lines[0].text, "loaded core v1.05");
    EXPECT_EQ(lines[1].text, longText + "!");
    // A null tag arrives as an empty string.
    EXPECT_EQ(lines[2].tag, "");
}

TEST(AndroidLogTest, LinesFromManyThreadsReachStderrWhole) {
    // An array and not a pointer to a literal, because mkstemp writes the chosen name into it.
    char name[] = "/tmp/quorlind-log-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    // Text buffered earlier has to leave before the descriptor is switched, or it would land in
    // the file and fail the parsing.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(fd, STDERR_FILENO);

    constexpr int kThreads = 8, kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // Each thread fills its lines with a letter of its own, a to h, so a piece of another
            // thread's line shows up as a wrong tail.
            for (int i = 0; i < kLines; ++i)
                engine::androidLog(engine::ANDROID_LOG_DEBUG, "main", "thread %d line %d %s", t, i,
                                   std::string(100, static_cast<char>('a' + t)).c_str());
        });
    for (auto& th : threads)
        th.join();

    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(fd);

    std::ifstream in(name);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        int t = -1, i = -1;
        char tail[200] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "main: thread %d line %d %199s", &t, &i, tail), 3) << line;
        EXPECT_EQ(std::string(tail), std::string(100, static_cast<char>('a' + t))) << line;
        ++count;
    }
    ::unlink(name);
    EXPECT_EQ(count, kThreads * kLines);
}

} // namespace
