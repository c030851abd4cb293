#include "GameEntry.h"

#include "engine/LibraryEntry.h"

// Defined by the game library (battle/BattleLevelEntry.cpp).
int gameLevelEntry(const char* levelId);
// Defined by the game library (core/GameManagerFiles.cpp).
int gameFailedSaveCount();

engine::Application* callLibraryEntry() {
    quorlindLibraryEntry();
    return engine::Application::getInstance();
}

int callLevelEntry(const char* levelId) {
    return gameLevelEntry(levelId);
}

int callFailedSaveCount() {
    return gameFailedSaveCount();
}
