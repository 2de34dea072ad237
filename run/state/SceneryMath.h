// Geometry of the cave chains: where the next ceiling or floor piece goes in the straight and
// the wavy cave, how the wavy slope accelerates and turns, when a piece leaves its chain, and
// how the far background wraps. Heights are sprite positions in points (window height h).
#pragma once

namespace run {

/// Fixed heights of the straight cave, as fractions of the window height.
constexpr float kCeilingHeight = 1.59f;
constexpr float kFloorHeight = -0.59f;
/// Where the wide lane takes every piece (sprite y, fractions of the window height).
constexpr float kWideCeilingHeight = 1.6f;
constexpr float kWideFloorHeight = -0.6f;

/// Wavy-slope state of the ceiling and floor chains; kept across straight phases.
struct WaveState {
    float upperStep = 1.59f;   ///< offset from one ceiling piece to the next, points
    float lowerStep = -0.59f;  ///< offset from one floor piece to the next, points
    bool upperGoingDown = true;
    bool lowerFalling = false;
    bool lowerWaveEnabled = false;  ///< set the first time the ceiling reaches its low point
};

/// A slope step keeps accelerating while the direction stays, and restarts from zero when the
/// direction changes.
inline float steppedSlope(float step, bool down, float amount) {
    if (down) {
        if (step > 0.f) step = 0.f;
        return step - amount;
    }
    if (step < 0.f) step = 0.f;
    return step + amount;
}

/// Ceiling slope grows by 0.625% of the window height, the floor slope by a fixed 2 points.
inline float ceilingSlopeAmount(float winHeight) { return 0.00625f * winHeight; }
constexpr float kFloorSlopeAmount = 2.0f;

/// Height of the next wavy ceiling piece placed after one at `lastY`; then updates the slope
/// from the new piece's bottom edge (y - height) and top position.
inline float nextWavyCeilingY(WaveState& wave, float lastY, float pieceHeight, float winHeight) {
    const float y = lastY + wave.upperStep;
    const float bottom = y - pieceHeight;
    if (wave.upperGoingDown) {
        wave.upperStep = steppedSlope(wave.upperStep, true, ceilingSlopeAmount(winHeight));
        if (bottom <= 0.66f * winHeight) {
            wave.upperGoingDown = false;
            wave.lowerWaveEnabled = true;
        }
    } else {
        wave.upperStep = steppedSlope(wave.upperStep, false, ceilingSlopeAmount(winHeight));
        if (y >= 1.5f * winHeight) wave.upperGoingDown = true;
    }
    return y;
}

/// Height of the next wavy floor piece placed after one at `lastY`. Until the ceiling has once
/// reached its low point the floor keeps the current step without changing it.
inline float nextWavyFloorY(WaveState& wave, float lastY, float pieceHeight, float winHeight) {
    const float y = lastY + wave.lowerStep;
    if (!wave.lowerWaveEnabled) return y;
    const float top = y + pieceHeight;
    if (!wave.lowerFalling) {
        wave.lowerStep = steppedSlope(wave.lowerStep, false, kFloorSlopeAmount);
        if (top >= 0.3f * winHeight) wave.lowerFalling = true;
    } else {
        wave.lowerStep = steppedSlope(wave.lowerStep, true, kFloorSlopeAmount);
        if (y <= -0.5f * winHeight) wave.lowerFalling = false;
    }
    return y;
}

/// A piece leaves its chain once it would be more than half its width beyond -w.
inline bool pieceRetires(float newX, float pieceWidth, float winWidth) {
    return newX + pieceWidth / 2.f < -winWidth;
}

/// Far background: two copies side by side; a copy that scrolls past -w jumps 2w - 2 to the
/// right (and past w - 1 to the left, for a backwards move).
inline float wrappedBackgroundX(float x, float dx, float winWidth) {
    x += dx;
    if (x < -winWidth) return x + (2.f * winWidth - 2.f);
    if (x > winWidth - 1.f) return x - (2.f * winWidth - 2.f);
    return x;
}

}  // namespace run
