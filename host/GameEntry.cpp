#include "GameEntry.h"

#include <memory>

#include "DemoApplication.h"
#include "engine/LibraryEntry.h"

#ifdef QUORLIND_GAME_ENTRY
bool gameLibraryLinked() {
    return true;
}
#else
// No game source defines the entry point yet (host/CMakeLists.txt looks): the reference stays null and the
// host runs its demonstration.
extern void quorlindLibraryEntry() __attribute__((weak));
bool gameLibraryLinked() {
    return &quorlindLibraryEntry != nullptr;
}
#endif

engine::Application* callLibraryEntry() {
    if (gameLibraryLinked()) {
        quorlindLibraryEntry();
        return engine::Application::getInstance();
    }
    // Lives for the process, like the game's application object.
    static std::unique_ptr<DemoApplication> demo;
    demo = std::make_unique<DemoApplication>();
    return demo.get();
}
