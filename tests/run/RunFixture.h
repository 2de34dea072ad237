// A normal run on the 480 x 320 class, stepped frame by frame as the headless backend does.
// The art is a small fixture made here so the numbers are known: character frames 40 x 40,
// cave pieces 128 wide and 256 high (ceiling anchored at the top edge, floor at the bottom edge,
// so the lane runs from y = 67 to 253), and a shape file whose pieces are boxes or circles.
#pragma once

#include <gtest/gtest.h>

#include <string>  // std::string

#include "engine/core/Types.h"       // tw::Vec2
#include "tests/support/RunProbe.h"  // RunProbe

class GameLayer;
class RandomParallaxBg;

/// How the fixture's cave pieces are shaped: Box2D then calls a box contact's wall fixture A,
/// and a circle contact's character fixture A (the character's body is made first).
enum class PieceShape { Box, Circle };

class RunFixture {
public:
    /// Builds the fixture art (once per process and shape), a fresh profile folder, seeds the
    /// generator and starts a run of the given kind as the running scene.
    void startRun(PieceShape shape = PieceShape::Box, int sceneType = 1, long seed = 7);
    void stopRun();

    /// Frames of the engine, with the layer's two call-backs.
    void step(int frames = 1);
    void press();
    void release();

    GameLayer* layer() const;
    /// The run on stage, for readings and set-ups.
    RunProbe probe() const { return RunProbe(layer()); }
    /// Moves a piece's sprite so its wall edge reaches `overlap` points into the character.
    void putWallOnCharacter(RandomParallaxBg* piece, bool ceiling, float overlap = 4.f);

    static constexpr float kWidth = 480.f;
    static constexpr float kHeight = 320.f;
    static constexpr float kPieceWidth = 128.f;
    static constexpr float kPieceHeight = 256.f;
    static constexpr float kCharacterSize = 40.f;

private:
    std::string profileDir_;
};

/// gtest fixture over RunFixture.
class RunTest : public ::testing::Test, public RunFixture {
protected:
    void TearDown() override { stopRun(); }
};
