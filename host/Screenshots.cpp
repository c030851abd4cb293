/*
 * Draws scenes into numbered PNG files with a renderer of its own, made on the first write and
 * reused, and remembers the paths that succeeded.
 */
#include "Screenshots.h"

#include <cstdio>
#include <filesystem>

#include "engine/Renderer.h"
#include "engine/Scene.h"

Screenshots::Screenshots(std::string directory) : m_directory(std::move(directory)) {
    std::error_code ec;
    std::filesystem::create_directories(m_directory, ec);
    // A failure is reported once here; each later write() then returns false without another
    // message.
    m_ready = !ec && std::filesystem::is_directory(m_directory, ec);
    if (!m_ready)
        std::fprintf(stderr, "quorlind: cannot create the screenshot folder %s\n", m_directory.c_str());
}

Screenshots::~Screenshots() = default;

bool Screenshots::write(engine::Scene* scene, long frame) {
    if (!m_ready || !scene) return false;
    if (!m_renderer) m_renderer = std::make_unique<engine::Renderer>();
    char name[32];
    // Zero padding makes names sort by frame: 42 becomes frame_000042.png.
    std::snprintf(name, sizeof name, "frame_%06ld.png", frame);
    const std::string path = (std::filesystem::path(m_directory) / name).string();
    if (!m_renderer->renderToPNG(scene, path)) {
        std::fprintf(stderr, "quorlind: cannot write %s\n", path.c_str());
        return false;
    }
    m_written.push_back(path);
    return true;
}
