// ObstaclePattern: chooses one small pattern of walls and places it just beyond the right edge
// of the screen. Pattern d (0-7, equally likely) is a single bobbing wall (0) or walls in the
// rows of the column table obstacleArr<d> (1-7), rows 22 points apart (44 on the HD class).
#pragma once

#include <string>  // std::string

#include "engine/core/Ref.h"    // tw::Ref
#include "engine/core/Types.h"  // tw::Vec2
#include "game/GameTypes.h"    // ObstacleType

namespace tw {
class Action;
}
namespace run {
struct RunCast;
struct RunContext;
}

/// The bob of pattern 0's wall: up by this fraction of the window height in kBobFrames frames
/// (1.5 s), down again in as many, for ever.
constexpr float kBobRise = 0.2f;
constexpr int kBobFrames = 90;

/// What one pattern places, relative to its base point.
struct ObstacleLayout {
    ObstacleType kind = kObstacleTypeSolid;
    bool moving = false;  ///< pattern 0: one bobbing wall at the base point
    bool rows[4] = {false, false, false, false};
    float rowSpacing = 22.f;  ///< points between rows
    int pattern = 0;          ///< the pattern actually used (5 becomes 6 in a wavy cave)
};

/// Holds nothing between patterns: the run keeps one and asks it for each pattern.
class ObstaclePattern : public tw::Ref {
public:
    static ObstaclePattern* create();
    bool init() { return true; }

    /// Draws the base point (x in [1.25 w, 1.35 w), then y in [0.3 h, 0.5 h)) and the pattern
    /// number from the run's generator and places the pattern. `helpSolid` picks the kind in a
    /// help run (solid when set, weak wall otherwise).
    void createWithObstacle(const run::RunContext& context, const run::RunCast& cast, bool helpSolid);
    /// Creates one obstacle and appends it to the cast's obstacles; a moving one bobs by 0.2 h
    /// up and down, 1.5 s each way, forever.
    void addObstacle(const run::RunContext& context, const run::RunCast& cast, ObstacleType type,
                     const std::string& frameName, tw::Vec2 position, bool moving);

    /// The pattern for the drawn number `d` (0-7): kind 21 for d > 5, else 20 (in a help run
    /// the kind follows `helpSolid`); in a wavy normal-run cave pattern 5 becomes pattern 6,
    /// keeping its kind.
    /// A bobbing wall's action: up by kBobRise of the window's height in kBobFrames frames, down
    /// again as long, forever. Autoreleased.
    static tw::Action* bob(tw::Size winSize);
    static ObstacleLayout layoutFor(int d, bool helpRun, bool helpSolid, bool straightCave,
                                    bool hdClass);

    // Column tables: entry r = 1 places a wall in row r, counted upward from the base point.
    static constexpr int obstacleArr1[4] = {1, 0, 0, 0};
    static constexpr int obstacleArr2[4] = {0, 1, 0, 0};
    static constexpr int obstacleArr3[4] = {0, 0, 1, 0};
    static constexpr int obstacleArr4[4] = {0, 0, 0, 1};
    static constexpr int obstacleArr5[4] = {1, 0, 0, 1};
    static constexpr int obstacleArr6[4] = {0, 0, 0, 1};
    static constexpr int obstacleArr7[4] = {0, 0, 1, 0};
};
