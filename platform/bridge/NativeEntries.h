#pragma once
// The two native entries the app's Java layer calls into the game, and the hooks that connect them.
//
// They are plain functions of namespace bridge rather than JNI symbols: the Java side's native-method glue
// (not on this machine) would only convert its strings and forward here, and tests and the desktop host call
// them directly, from any thread.
#include <functional>
#include <string>

namespace bridge {

// The Java layer reports an event ("admob": a rewarded ad was watched to the end). Callable from any thread:
// the text is copied and the game's handler runs later on the main thread, through the poster, never on the
// caller's thread. Without a poster the event is dropped (there is no main thread to give it to). A null
// text is taken as "".
void appCallback(const char* text);

// The Java layer asks for an ad-unit id: 0 gives the first ad-unit id setting, any other value the second.
// Reads only the settings; may answer on any thread.
std::string getconstid(int which);

// How work reaches the main thread. The host installs the director's runOnMainThread; tests may install a
// queue of their own. An empty function removes it.
void setMainThreadPoster(std::function<void(std::function<void()>)> poster);

// What the game does with an event text; installed by game code, called on the main thread only.
void setAppCallbackHandler(std::function<void(const std::string&)> handler);

} // namespace bridge
