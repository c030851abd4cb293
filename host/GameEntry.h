#pragma once
// The seam between the host and the game library.
#include "engine/Application.h"

// True when the game library (its entry point) is linked into this program.
bool gameLibraryLinked();

// Calls the game library's entry point, or, without the game, makes the host's demonstration application.
// Answers the application the start-up goes on with (null if the entry point made none).
engine::Application* callLibraryEntry();
