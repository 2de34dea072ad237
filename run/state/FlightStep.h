// Vertical flight of the character. The sprite, not physics, moves: each frame of flight the
// step grows by a fixed amount plus 1% of the run speed, so a held touch accelerates the climb
// and a released one accelerates the fall.
#pragma once

namespace run {

/// The step after one more frame of flight, in points (also the amount moved that frame).
inline float grownVerticalStep(float verticalSpeed, bool hdClass, float gameSpeed) {
    return verticalSpeed + (hdClass ? 0.4f : 0.2f) + gameSpeed * 0.01f;
}

}  // namespace run
