// A whole first launch through the desktop host, as a player meets it: the boot's loading frames, the start
// button pressed by a scripted touch, and the hub running, with the new player's save written.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace {

struct HostRun {
    std::string output;
    int status = -1;
};

HostRun runHost(const std::string& arguments) {
    HostRun run;
    const std::string command =
        std::string(QUORLIND_BINARY_DIR "/host/quorlind ") + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> chunk{};
    while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
        run.output.append(chunk.data(), n);
    run.status = ::pclose(pipe);
    return run;
}

TEST(BootToHub, TheStartButtonLeadsAFirstLaunchIntoTheHub) {
    support::TempDir dir("quorlind-flow");
    ASSERT_FALSE(dir.path().empty());
    {
        // The start button shows on the frame after the 250 loading frames, centred in the lower third.
        std::ofstream input(dir.file("input.txt"));
        input << "270 down 0 1104 260\n272 up 0 1104 260\n";
    }
    const std::string writable = dir.file("writable");

    const HostRun booted = runHost("--frames 260 --quiet --writable " + writable);
    ASSERT_EQ(booted.status, 0) << booted.output;
    EXPECT_EQ(booted.output.find("MainScene"), std::string::npos) << "the hub before the start button";

    const HostRun played = runHost("--frames 330 --quiet --input " + dir.file("input.txt") + " --writable " +
                                   dir.file("writable-2"));
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_NE(played.output.find("frames run: 330 (the director ran 330)"), std::string::npos)
        << played.output;
    EXPECT_NE(played.output.find("touches: 2 sent, 0 dropped"), std::string::npos) << played.output;
    EXPECT_NE(played.output.find("running scene: Scene, 1 children (MainScene)"), std::string::npos)
        << played.output;
    EXPECT_EQ(played.output.find("exit status: 0"), played.output.rfind("exit status: 0"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("writable-2/playerInfo.json")));
}

} // namespace
