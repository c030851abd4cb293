// The library's entry point and the game's side of the two native entries the Java layer calls.
#include <memory>
#include <utility>

#include "bridge/NativeEntries.h"
#include "core/Admob.h"
#include "core/GameApplication.h"
#include "engine/AndroidLog.h"
#include "engine/LibraryEntry.h"

namespace {

// The one application object of the process.
std::unique_ptr<GameApplication> s_application;

// Runs on the main thread: the bridge hands every event text over before it calls this.
void onAppCallback(const std::string& text) {
    if (text == "admob") GM::Admob::rewardAdCompleted();
}

} // namespace

void quorlindLibraryEntry() {
    engine::androidLog(engine::ANDROID_LOG_DEBUG, "main", "quorlind library loaded");
    std::unique_ptr<GameApplication> previous =
        std::exchange(s_application, std::make_unique<GameApplication>());
    previous.reset();
    bridge::setAppCallbackHandler(onAppCallback);
}
