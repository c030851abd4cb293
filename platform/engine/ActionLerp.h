#pragma once
// Interpolation shared by the interval actions: exact at both ends (t = 0 gives a, t = 1 gives b bit for
// bit), so an action that finishes lands on its end value whatever the float rounding of the frames before.
namespace engine {

inline float lerp(float a, float b, float t) {
    return a * (1.f - t) + b * t;
}

} // namespace engine
