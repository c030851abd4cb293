#pragma once
// Process-wide state (singletons, caches, registrations, counters) that a fresh start of the game must not
// inherit. Each owner registers how to forget its state the first time it makes it; runAll() forgets all of
// it, as a new process would start (tests run many games in one process). Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ProcessResets {
public:
    // Registers `reset` under `name`; a name already registered keeps its first reset.
    static void add(const std::string& name, std::function<void()> reset);
    // Runs every registered reset, the latest registered first (state made later may lean on state made
    // earlier). The resets stay registered for the state made next.
    static void runAll();
    static std::vector<std::string> names();
};

} // namespace engine
