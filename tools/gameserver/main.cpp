// quorlind-gameserver: the game-server and push stand-ins on loopback, for playing the game locally.
#include <cctype>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <pthread.h>

#include "tools/gameserver/GameServerStandIn.h"
#include "tools/gameserver/PushStandIn.h"

namespace {

constexpr std::uint16_t kDefaultPort = 8090;
constexpr const char* kDefaultDb = "quorlind-gameserver.sqlite";

void usage() {
    std::fprintf(stderr,
                 "usage: quorlind-gameserver [--port N] [--db FILE] [--push-port N]\n"
                 "  --port N       game-server port on 127.0.0.1 (default %u, 0 picks a free one)\n"
                 "  --db FILE      SQLite file for players and results (default %s)\n"
                 "  --push-port N  also run the push-service stand-in on that port (0 picks one)\n",
                 static_cast<unsigned>(kDefaultPort), kDefaultDb);
}

std::optional<std::uint16_t> parsePort(std::string_view text) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number in range: "8090x" stops at the x and is refused, "70000"
    // parses but exceeds 65535, and "-1" fails because an unsigned parse takes no sign. "0" passes
    // and asks for a free port.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// The push request carries the server key; it is shown masked.
void printPush(const tools::PushStandIn::Received& push) {
    std::printf("push: %s %s\n", push.method.c_str(), push.target.c_str());
    for (const auto& [name, value] : push.headers) {
        // Header names ignore case, so the test uses a lowered copy while the name is printed as
        // the client sent it. The cast to unsigned char matters because std::tolower is undefined
        // for negative values.
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool secret = lower == "authorization";
        std::printf("  %s: %s\n", name.c_str(), secret ? "key=<hidden>" : value.c_str());
    }
    std::printf("  body: %s\n", push.body.c_str());
    // Runs on a connection thread while main sleeps in sigwait, so without the flush a piped log
    // would lag behind the requests.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    std::uint16_t port = kDefaultPort;
    std::string db = kDefaultDb;
    // Empty means no push service at all, which differs from port 0, where one runs on a free
    // port.
    std::optional<std::uint16_t> pushPort;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // An option given as the last word has no value, matches none of the branches that need
        // one, and ends in the usage text with exit code 2.
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg == "--port" && hasValue) {
            auto parsed = parsePort(argv[++i]);
            if (!parsed) return usage(), 2;
            port = *parsed;
        } else if (arg == "--db" && hasValue) {
            db = argv[++i];
        } else if (arg == "--push-port" && hasValue) {
            pushPort = parsePort(argv[++i]);
            if (!pushPort) return usage(), 2;
        } else {
            usage();
            return 2;
        }
    }

    // Blocked before any thread starts, so every thread inherits the mask and only sigwait sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    tools::GameServerStandIn server;
    if (!server.start(port, db)) {
        std::fprintf(stderr, "quorlind-gameserver: cannot open %s or listen on 127.0.0.1:%u\n", db.c_str(),
                     static_cast<unsigned>(port));
        return 1;
    }
    tools::PushStandIn push;
    if (pushPort) {
        // Must come before start(): connection threads read the listener without a lock.
        push.setListener(printPush);
        if (!push.start(*pushPort)) {
            std::fprintf(stderr, "quorlind-gameserver: cannot listen on 127.0.0.1:%u\n",
                         static_cast<unsigned>(*pushPort));
            return 1;
        }
    }
    std::printf("game server: %s (data in %s)\n", server.baseAddress().c_str(), db.c_str());
    // endpoint() reads the bound port, so with "--push-port 0" this line is where the user learns
    // which port was picked.
    if (pushPort) std::printf("push service: %s\n", push.endpoint().c_str());
    std::fflush(stdout);

    int received = 0;
    // Both servers work on their own threads, so main only waits here. Since the signal is
    // consumed rather than left to kill the process, the stops below run and the exit code is 0.
    sigwait(&signals, &received);
    push.stop();
    server.stop();
    std::printf("stopped\n");
    return 0;
}
