// quorlind: the desktop stand-in for the app. See host/README.md.
#include <csignal>
#include <cstdio>

#include "Host.h"
#include "HostOptions.h"

namespace {
// Runs in signal context, so it hands on a stop request and does nothing else.
void onInterrupt(int) {
    Host::requestStop();
}
} // namespace

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    // Bad arguments exit with 2.
    if (!HostOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "quorlind: %s\n%s", error.c_str(), HostOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(HostOptions::usage(), stdout);
        return 0;
    }
    // Installed before the Host is built, so an interrupt during construction reaches requestStop
    // too.
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    Host host(options);
    return host.run();
}
