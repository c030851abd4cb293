#pragma once
// The seam between the host and the game library.
#include "engine/Application.h"

// Calls the game library's entry point; answers the application it made (null if it made none).
engine::Application* callLibraryEntry();

// The game's battle-level entry for --level: 0 while the boot is still loading, 1 when the level is being
// entered, -1 for an unknown level.
int callLevelEntry(const char* levelId);

// Saves of the game's documents that failed in this process (the summary counts them).
int callFailedSaveCount();
