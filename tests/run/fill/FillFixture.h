// Fixture art for the walls, coins and pick-ups of a run, added on top of RunFixture's cave:
// frames of the normal class's sizes (walls 26 x 56, coins 22 x 22, pick-ups 36 x 36) and
// shapes that are boxes of those sizes, or circles, anchored at their centres.
#pragma once

#include "engine/core/Types.h"     // tw::Vec2
#include "tests/run/RunFixture.h"  // RunFixture, PieceShape

class Coins;
class GameLayer;
class Obstacle;
class PowerUps;

class FillFixture : public RunFixture {
public:
    /// Starts a normal run whose coins, walls and pick-ups have `shape` bodies. Obstacle and coin
    /// marks are moved out of reach and the cave stays straight, so tests place what they need.
    void startFilledRun(PieceShape shape = PieceShape::Box, long seed = 7);

    /// A wall / coin / pick-up made the way the run makes them, at `at`.
    Obstacle* addWall(int kind, tw::Vec2 at, bool moving = false);
    Coins* addCoin(int kind, tw::Vec2 at);
    PowerUps* addPickUp(int kind, tw::Vec2 at);

    /// The character's centre.
    tw::Vec2 characterAt() const;
    /// Where a wall overlaps the character's circle by 3 points on its right, clear of the
    /// squeeze sensor (the vertical line through the centre).
    tw::Vec2 wallTouchingCharacter() const;

    static constexpr float kWallWidth = 26.f;
    static constexpr float kWallHeight = 56.f;
    static constexpr float kCoinSize = 22.f;
    static constexpr float kPickUpSize = 36.f;
};

class FillTest : public ::testing::Test, public FillFixture {
protected:
    void TearDown() override { stopRun(); }
};
