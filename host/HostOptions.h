#pragma once
// The quorlind program's command line.
#include <optional>
#include <string>

struct HostOptions {
    std::string settingsFile;   // --settings FILE; empty: the default beside the binary or in the source tree
    std::string writableDir;    // --writable DIR; empty: the setting, then the user's data directory
    std::string resourceRoot;   // --res DIR; empty: the build tree's res/, then the source tree's res/
    std::optional<long> frames; // --frames N: N frames of 1/60 s on the virtual clock, as fast as possible
    std::optional<double> seconds;    // --seconds S: real-time run length (without --frames)
    std::string inputScript;          // --input FILE
    std::optional<long> backgroundAt; // --background-at F
    std::optional<long> foregroundAt; // --foreground-at F
    long screenshotEvery = 0;         // --screenshot-every N (0: none)
    std::string outDir;               // --out DIR
    std::string level;                // --level ID: after the boot, straight into that battle level
    std::optional<long> killAt;       // --kill-at F: before frame F the host kills itself with SIGKILL
    bool awaitReplies = false;        // --await-replies: frames wait for transfers and removals in flight
    std::optional<long> seed;         // --seed N: the game's random source seeded with N (default: entropy)
    float frameWidth = 0.f;           // --frame-size WxH (pixels); 0: the design width and the device's ratio
    float frameHeight = 0.f;
    bool quiet = false; // --quiet: only the summary
    // --realtime: the real clock at 60 frames a second (with --frames N, N of them), every frame drawn, and
    // the frames that missed their deadline reported
    bool realtime = false;
    // --window: the game in a window (on the real clock, as --realtime), the mouse as the finger, the sounds
    // played
    bool window = false;
    bool help = false;

    // Parses argv; false with a message for the user on a bad command line.
    static bool parse(int argc, char** argv, HostOptions& out, std::string& error);
    static const char* usage();
};
