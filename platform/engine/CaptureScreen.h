#pragma once
// Screen capture of the running scene.
#include <functional>
#include <string>

namespace engine::utils {

// Renders the scene the director shows now and writes it as PNG to `filename` (relative names go into the
// writable directory). `done` (may be empty) gets (succeeded, full path) on the main thread at the start of
// the next frame. A name with a ".." component or no scene to draw fails.
void captureScreen(const std::function<void(bool succeeded, const std::string& path)>& done,
                   const std::string& filename);

} // namespace engine::utils
