#include "bridge/NativeEntries.h"

#include "bridge/Settings.h"

#include <mutex>

namespace bridge {

namespace {

struct Hooks {
    std::mutex mutex;
    std::function<void(std::function<void()>)> poster;
    std::function<void(const std::string&)> handler;
};

Hooks& hooks() {
    static Hooks h;
    return h;
}

std::function<void(const std::string&)> currentHandler() {
    Hooks& h = hooks();
    std::lock_guard lock(h.mutex);
    return h.handler;
}

} // namespace

void appCallback(const char* text) {
    std::string copy = text ? text : "";
    std::function<void(std::function<void()>)> poster;
    {
        Hooks& h = hooks();
        std::lock_guard lock(h.mutex);
        poster = h.poster;
    }
    if (!poster) return;
    // The handler is looked up when the work runs, on the main thread, so the game may install or replace it
    // there without racing the Java thread.
    poster([text = std::move(copy)] {
        if (auto handler = currentHandler()) handler(text);
    });
}

std::string getconstid(int which) {
    return Settings::current().adUnitId(which);
}

void setMainThreadPoster(std::function<void(std::function<void()>)> poster) {
    Hooks& h = hooks();
    std::lock_guard lock(h.mutex);
    h.poster = std::move(poster);
}

void setAppCallbackHandler(std::function<void(const std::string&)> handler) {
    Hooks& h = hooks();
    std::lock_guard lock(h.mutex);
    h.handler = std::move(handler);
}

} // namespace bridge
