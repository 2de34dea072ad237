// The fixed frame clock of the engine: the game updates exactly 60 times per second of game time,
// and every duration in seconds (actions, scheduled call-backs) is turned into whole frames here.
#pragma once

#include <cmath>    // std::lround
#include <cstdint>  // uint32_t, UINT32_MAX

namespace tw {

/// Updates per second of game time.
constexpr int kFramesPerSecond = 60;
/// Game time advanced by one Director::mainLoopStep(), in seconds.
constexpr float kFrameSeconds = 1.0f / kFramesPerSecond;

/// Whole frames for a duration in seconds: round(seconds * 60); negative or NaN gives 0, and
/// durations beyond the range (over two years) give the largest count instead of wrapping.
inline uint32_t framesForSeconds(float seconds) {
    if (!(seconds > 0.f)) return 0;
    const double frames = static_cast<double>(seconds) * kFramesPerSecond;
    if (frames >= static_cast<double>(UINT32_MAX)) return UINT32_MAX;
    return static_cast<uint32_t>(std::lround(frames));
}

}  // namespace tw
