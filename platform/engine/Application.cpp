/*
 * Tracks the current application object and gives the process a single exit point that a hook can
 * take over.
 */
#include "engine/Application.h"

#include <cstdlib>

namespace engine {
namespace {
Application* g_instance = nullptr;
std::function<void(int)>& terminateHook() {
    static std::function<void(int)> hook;
    return hook;
}
} // namespace

Application::Application() {
    g_instance = this;
}

Application::~Application() {
    // If a newer application has registered since, its pointer stays in place.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() {
    return g_instance;
}

void Application::terminate(int status) {
    if (terminateHook()) {
        // With a hook, terminate() returns to its caller; std::exit does not.
        terminateHook()(status);
        return;
    }
    std::exit(status);
}

void Application::setTerminateHook(std::function<void(int)> hook) {
    terminateHook() = std::move(hook);
}

} // namespace engine
