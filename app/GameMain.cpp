// The library's entry point and the game's side of the two native entries the Java layer calls.
#include <memory>

#include "app/GameApplication.h"
#include "bridge/NativeEntries.h"
#include "core/Admob.h"
#include "engine/AndroidLog.h"
#include "engine/LibraryEntry.h"
#include "process/ProcessOwned.h"

namespace {

// The one application object of the process.
engine::ProcessOwned<GameApplication> s_application;

// Runs on the main thread: the bridge hands every event text over before it calls this.
void onAppCallback(const std::string& text) {
    if (text == "admob") GM::Admob::rewardAdCompleted();
}

} // namespace

void quorlindLibraryEntry() {
    engine::androidLog(engine::ANDROID_LOG_DEBUG, "main", "quorlind library loaded");
    // The new object is in place before the old one goes.
    s_application.reset(std::make_unique<GameApplication>());
    bridge::setAppCallbackHandler(onAppCallback);
}
