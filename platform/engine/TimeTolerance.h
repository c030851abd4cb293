#pragma once

namespace engine {

// Timers, actions and transitions keep their time in double and treat anything within this many seconds of an
// end as that end: summed frame times carry rounding, and 60 frames of 1/60 s must be exactly one second.
inline constexpr double kTimeEpsilon = 1e-6;

} // namespace engine
