// Vertical flight of the character. The sprite, not physics, moves: each frame of flight the
// step grows by a fixed amount plus 1% of the run speed, so a held touch accelerates the climb
// and a released one accelerates the fall. A character that leaves the screen at the top comes
// back from below, and one that leaves at the bottom comes back from above.
#pragma once

namespace run {

/// The step after one more frame of flight, in points (also the amount moved that frame).
inline float grownVerticalStep(float verticalSpeed, bool hdClass, float gameSpeed) {
    return verticalSpeed + (hdClass ? 0.4f : 0.2f) + gameSpeed * 0.01f;
}

/// New height after a climbing frame. `y0` is the height before the frame, `step` the grown
/// step (only applied when the way up is free). The wrap looks at the height before the move.
inline float climbedY(float y0, float step, bool upBlocked, bool running, float winHeight) {
    float y = upBlocked ? y0 : y0 + step;
    if (y0 > winHeight && running) y = -0.1f * winHeight;
    return y;
}

/// New height after a sinking frame; the wrap to the top needs touches to be enabled.
inline float sunkY(float y0, float step, bool downBlocked, bool touchEnabled, float winHeight) {
    float y = downBlocked ? y0 : y0 - step;
    if (y0 < 0.f && touchEnabled) y = 1.1f * winHeight;
    return y;
}

}  // namespace run
