#pragma once
// Screen capture of the running scene.
#include <functional>
#include <string>

namespace engine::utils {

// Writes the frame the director draws next as PNG to `filename` (relative names go into the writable
// directory); with the frame loop stopped, the scene as it stands now. `done` (may be empty) gets
// (succeeded, full path) on the main thread at the start of a frame once the file is written. A name with a
// ".." component, or no scene to draw, fails.
//
// Encoding a full-screen PNG takes longer than a frame, so it happens on a worker thread and the frame that
// asked only pays for a copy of its pixels. On the virtual clock the next frame waits for that worker before
// it starts, so a test or a scripted run finds the file, and gets the callback, in a fixed frame.
void captureScreen(const std::function<void(bool succeeded, const std::string& path)>& done,
                   const std::string& filename);

// Blocks until every capture still being written has been written (the host calls it before it exits).
void waitForCaptures();

} // namespace engine::utils
