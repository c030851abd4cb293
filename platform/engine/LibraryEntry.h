#pragma once
// The game library's entry point. The app's start-up calls it once, when it has loaded the library and before
// anything else of the game runs. It creates the game's engine::Application subclass and keeps it for the
// life of the process (a second call replaces and deletes the first); the start-up then finds it through
// engine::Application::getInstance() and calls its GL-attribute hook and its launch hook.
//
// The game defines it, at global scope, in one of its source files; the desktop host calls it.
void quorlindLibraryEntry();
