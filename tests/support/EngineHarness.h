#pragma once
// Drives the engine headless for tests: a virtual clock, a fresh director with a 2208 × 1242 design space,
// frames of 1/60 s, scripted touches through the touch dispatcher, node lookup by name path and tree dumps.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace support {

class EngineHarness {
public:
    static constexpr float kFrame = 1.f / 60.f;

    // Resets the director, the clock (virtual, wall clock at wallEpochSeconds) and the random source (seed
    // 1). The destructor resets the director and the clock again, which wakes every worker still asleep.
    explicit EngineHarness(float designHeight = 1242.f, double wallEpochSeconds = 1767225600.0);
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    // Runs a new empty scene (or the given one) at once.
    engine::Scene* runScene(engine::Scene* scene = nullptr);
    engine::Scene* runningScene() const;

    void step(int frames = 1);
    void stepSeconds(double seconds);
    // Steps until pred() holds or maxFrames have run; answers whether it held.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 6000);

    // Touches in design coordinates.
    void touchBegin(int id, float x, float y);
    void touchMove(int id, float x, float y);
    void touchEnd(int id, float x, float y);
    void touchCancel(int id, float x, float y);
    void touchesMove(const std::vector<std::pair<int, engine::Vec2>>& moved);
    // Begin and end at one point, one frame apart.
    void tap(float x, float y, int id = 0);

    // The exit status the game asked for, if it did.
    std::optional<int> terminatedWith() const { return m_terminated; }

    // "a/b/c": children by name from the root (the running scene by default); null when a step is missing.
    static engine::Node* find(const std::string& path, engine::Node* root = nullptr);
    // One line per node: kind, name, tag, position, visible, opacity, actions, timers.
    static std::string dump(const engine::Node* node, int depth = 0);

private:
    std::optional<int> m_terminated;
};

} // namespace support
