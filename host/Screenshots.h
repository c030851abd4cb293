#pragma once
// Screenshots of the host through the software renderer: "<dir>/frame_<frame, 6 digits>.png".
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Renderer;
class Scene;
} // namespace engine

class Screenshots {
public:
    explicit Screenshots(std::string directory);
    ~Screenshots();

    // Draws the scene and writes it as the picture of `frame`; false (with a message on stderr) when the
    // folder or the file cannot be written.
    bool write(engine::Scene* scene, long frame);
    const std::vector<std::string>& written() const { return m_written; }
    const std::string& directory() const { return m_directory; }
    // The renderer the pictures were drawn with (null before the first one).
    const engine::Renderer* renderer() const { return m_renderer.get(); }

private:
    std::string m_directory;
    bool m_ready = false;
    std::unique_ptr<engine::Renderer> m_renderer; // made at the first picture, when the window size is known
    std::vector<std::string> m_written;
};
