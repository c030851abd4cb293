/*
 * Turns the command line into a HostOptions and supplies the help text. The parser walks the
 * arguments once, left to right, writing each recognised option straight into the caller's object,
 * with numeric text going through two strict converters. Rules that involve more than one option
 * are checked after that walk, so the order of options on the command line does not matter to
 * them. The first failure returns false with a message in error, and out then keeps whatever was
 * stored before it.
 */
#include "HostOptions.h"

#include <cstdlib>
#include <cstring>

namespace {

// Accepts text only when strtol consumes all of it: "12" gives 12, while "12x" stops at the x and
// fails. A minus sign passes, so callers check the range themselves. On failure out keeps its old
// value.
bool toLong(const char* text, long& out) {
    // Empty text has to be refused here: strtol would consume nothing and leave end on the
    // terminator, which the check below would take for a valid 0.
    if (!text || !*text) return false;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (*end != '\0') return false;
    out = v;
    return true;
}

// Follows the same whole-text rule as toLong, but takes fractions and exponents: "1.5" and "2e1"
// pass, "1.5s" does not.
bool toDouble(const char* text, double& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (*end != '\0') return false;
    out = v;
    return true;
}

} // namespace

const char* HostOptions::usage() {
    return "usage: quorlind [options]\n"
           "  --settings FILE          settings file (default: settings.json beside the binary, else "
           "host/settings.json)\n"
           "  --writable DIR           writable directory (default: the setting, else "
           "$XDG_DATA_HOME/quorlind\n"
           "                           or ~/.local/share/quorlind)\n"
           "  --res DIR                resource root (default: the build tree's res/, else the source tree's "
           "res/)\n"
           "  --frames N               run N frames of 1/60 s on the virtual clock, as fast as possible\n"
           "  --seconds S              without --frames: run S seconds in real time (default: until Ctrl-C)\n"
           "  --input FILE             scripted touches: lines \"F down|move|up|cancel ID X Y\"\n"
           "  --background-at F        before frame F: the app goes to the background\n"
           "  --foreground-at F        before frame F: the app comes back\n"
           "  --screenshot-every N     write a screenshot after every N-th frame (needs --out)\n"
           "  --out DIR                folder for screenshots\n"
           "  --level ID               after the boot, enter the battle level ID (e.g. towerLevel_001_0001)\n"
           "  --kill-at F              before frame F: the host kills itself with SIGKILL, as a killed app\n"
           "  --await-replies          with --frames: before each frame, wait until no HTTP transfer or "
           "file removal is in flight\n"
           "  --seed N                 seed the game's random source with N, so a run plays the same each "
           "time\n"
           "  --frame-size WxH         the device's screen in pixels (default: 2208 wide, the device's "
           "ratio)\n"
           "  --realtime               real time at 60 frames a second (--frames N: N of them), every "
           "frame drawn;\n"
           "                           the summary counts the frames that missed their deadline\n"
           "  --window                 play in a window on the real clock: the mouse is the finger (Shift "
           "keeps it\n"
           "                           down for a second one), Escape the back key, H home; sounds play\n"
           "  --quiet                  print only the summary\n"
           "  --help                   this text\n";
}

bool HostOptions::parse(int argc, char** argv, HostOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // Moving i on keeps the loop from reading the value as an option. Whatever comes next
            // is taken, even text starting with dashes: "--out --quiet" names a folder "--quiet".
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long n = 0;
        double d = 0;
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--quiet") {
            out.quiet = true;
        } else if (arg == "--realtime") {
            out.realtime = true;
        } else if (arg == "--window") {
            out.window = true;
        } else if (arg == "--await-replies") {
            out.awaitReplies = true;
        } else if (arg == "--settings") {
            if (!value(v)) return false;
            out.settingsFile = v;
        } else if (arg == "--writable") {
            if (!value(v)) return false;
            out.writableDir = v;
        } else if (arg == "--res") {
            if (!value(v)) return false;
            out.resourceRoot = v;
        } else if (arg == "--input") {
            if (!value(v)) return false;
            out.inputScript = v;
        } else if (arg == "--level") {
            if (!value(v)) return false;
            out.level = v;
        } else if (arg == "--out") {
            if (!value(v)) return false;
            out.outDir = v;
        } else if (arg == "--frames" || arg == "--background-at" || arg == "--foreground-at" ||
                   arg == "--screenshot-every" || arg == "--kill-at" || arg == "--seed") {
            if (!value(v)) return false;
            if (!toLong(v, n) || n < 0) {
                error = arg + (arg == "--seed" ? " needs a whole number, 0 or more"
                                               : " needs a whole number of frames, 0 or more");
                return false;
            }
            // An optional keeps a given 0 apart from an absent option: "--frames 0" ends the
            // host's loop before its first frame, while no --frames sets no frame limit. For
            // screenshotEvery, 0 simply means no screenshots.
            if (arg == "--frames")
                out.frames = n;
            else if (arg == "--background-at")
                out.backgroundAt = n;
            else if (arg == "--foreground-at")
                out.foregroundAt = n;
            else if (arg == "--kill-at")
                out.killAt = n;
            else if (arg == "--seed")
                out.seed = n;
            else
                out.screenshotEvery = n;
        } else if (arg == "--seconds") {
            if (!value(v)) return false;
            if (!toDouble(v, d) || d < 0) {
                error = "--seconds needs a number of seconds, 0 or more";
                return false;
            }
            // The host's loop looks at this limit only when --frames is absent.
            out.seconds = d;
        } else if (arg == "--frame-size") {
            if (!value(v)) return false;
            const char* x = std::strchr(v, 'x');
            long w = 0, h = 0;
            // For "2208x1242" the text before the first x gives w = 2208 and the text after it h =
            // 1242. The null test must come first, since the later terms use x. A second x fails
            // in toLong, and zero is refused because the host takes a size of 0 or less as not
            // given.
            if (!x || !toLong(std::string(v, x).c_str(), w) || !toLong(x + 1, h) || w <= 0 || h <= 0) {
                error = "--frame-size needs WIDTHxHEIGHT in pixels, e.g. 2208x1242";
                return false;
            }
            out.frameWidth = static_cast<float>(w);
            out.frameHeight = static_cast<float>(h);
        } else {
            // A bare word that is not an option's value ends up here too.
            error = "unknown option " + arg;
            return false;
        }
    }
    if (out.screenshotEvery > 0 && out.outDir.empty()) {
        error = "--screenshot-every needs --out DIR";
        return false;
    }
    // A window runs on the real clock, every frame drawn and timed.
    if (out.window) out.realtime = true;
    // Runs after --window has switched realtime on, so --window with --await-replies is refused
    // here as well.
    if (out.awaitReplies && out.realtime) {
        error = "--await-replies runs on the virtual clock, not with --realtime";
        return false;
    }
    if (out.awaitReplies && !out.frames) {
        error = "--await-replies needs --frames";
        return false;
    }
    if (out.foregroundAt && !out.backgroundAt) {
        error = "--foreground-at needs --background-at";
        return false;
    }
    // Equal frames are refused too: background at 100 needs foreground at 101 or later.
    if (out.foregroundAt && out.backgroundAt && *out.foregroundAt <= *out.backgroundAt) {
        error = "--foreground-at must come after --background-at";
        return false;
    }
    return true;
}
