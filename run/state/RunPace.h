// The run's pace: scrolling speed in points per frame, the distance it adds each frame, and the
// distance marks at which the next obstacle and coin patterns are requested. Pure arithmetic so
// the per-frame loop and its tests share one definition.
#pragma once

namespace run {

/// Points per frame: the base speed (6 on the HD class, 4 otherwise, Utility::getInitGameSpeed)
/// plus the powered-flight bonus (20 on HD, 10 otherwise) while powered flight lasts. Nothing
/// else changes it.
inline float gameSpeed(float baseSpeed, bool hdClass, bool poweredFlight) {
    if (!poweredFlight) return baseSpeed;
    return baseSpeed + (hdClass ? 20.0f : 10.0f);
}

/// Distance after one running frame: truncate(distance + speed / 4). 1 per frame at speed 4
/// or 6, 3 at 14, 6 at 26.
inline int distanceAfterFrame(int distance, float speed) {
    return static_cast<int>(distance + speed * 0.25);
}

/// The step between two obstacle requests, in distance units: 8% of the window width on the
/// HD class, 10% otherwise.
inline float obstacleSpacing(bool hdClass, float winWidth) {
    return hdClass ? winWidth * 0.08f : winWidth * 0.1f;
}

/// What one running frame asks of the obstacle and coin spawners.
struct PatternRequests {
    bool obstacle = false;
    bool coins = false;
};

/// Advances the two marks after `distance` has been updated. A coin pattern is asked for only
/// in a frame that also asks for an obstacle pattern (and only in a normal run).
inline PatternRequests advancePatternMarks(int distance, bool hdClass, float winWidth,
                                           bool normalRun, int& nextObstacleAt,
                                           int& nextCoinsAt) {
    PatternRequests requests;
    if (distance <= nextObstacleAt) return requests;
    nextObstacleAt = static_cast<int>(nextObstacleAt + obstacleSpacing(hdClass, winWidth));
    requests.obstacle = true;
    if (normalRun && distance > nextCoinsAt) {
        nextCoinsAt = static_cast<int>(nextCoinsAt + winWidth);
        requests.coins = true;
    }
    return requests;
}

}  // namespace run
