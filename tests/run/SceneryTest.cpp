// Cave scenery: the initial chains, recycling of the pools, the process-wide tag counter, and
// the far background's copies.
#include <gtest/gtest.h>

#include <algorithm>  // std::sort
#include <vector>     // std::vector

#include "engine/render/Sprite.h"  // tw::Sprite
#include "run/loop/GameLayer.h"         // GameLayer
#include "run/objects/RandomParallaxBg.h"  // RandomParallaxBg
#include "run/objects/UserData.h"          // UserData
#include "tests/run/RunFixture.h"  // RunTest

namespace {
using Pool = std::vector<RandomParallaxBg*>;

/// x of every placed piece of a chain (grass and bare pools), sorted.
std::vector<float> chainXs(const Pool& grass, const Pool& bare) {
    std::vector<float> xs;
    for (const Pool* pool : {&grass, &bare}) {
        for (const auto& piece : *pool) {
            if (piece->inUse && piece->getSprite()->getPositionX() > -200.f)
                xs.push_back(piece->getSprite()->getPositionX());
        }
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}
}  // namespace

TEST_F(RunTest, InitialChainsStartAtTheRightEdge) {
    startRun();
    RunProbe run = probe();
    ASSERT_EQ(8u, run.cavePieces(CavePool::CeilingGrass).size());
    ASSERT_EQ(7u, run.cavePieces(CavePool::CeilingRock).size());
    ASSERT_EQ(8u, run.cavePieces(CavePool::FloorGrass).size());
    ASSERT_EQ(8u, run.cavePieces(CavePool::FloorRock).size());
    for (int i = 0; i < 8; ++i) {
        tw::Sprite* up = run.cavePiece(CavePool::CeilingGrass, i)->getSprite();
        EXPECT_EQ(tw::Vec2(kWidth + kPieceWidth * i, 1.59f * kHeight), up->getPosition()) << i;
        // The floor is built from index 7 down to 0: index 7 is leftmost.
        tw::Sprite* down = run.cavePiece(CavePool::FloorGrass, i)->getSprite();
        EXPECT_EQ(tw::Vec2(kWidth + kPieceWidth * i, -0.59f * kHeight), down->getPosition()) << i;
    }
    EXPECT_EQ(run.cavePiece(CavePool::CeilingGrass, 7), run.lastCeilingPiece());
    EXPECT_EQ(run.cavePiece(CavePool::FloorGrass, 7), run.lastFloorPiece());
    for (const auto& parked : run.cavePieces(CavePool::CeilingRock)) {
        EXPECT_TRUE(parked->inUse);
        EXPECT_EQ(tw::Vec2(-kWidth, 0.f), parked->getSprite()->getPosition());
    }
    EXPECT_TRUE(run.straightCave());
    EXPECT_GE(run.phaseThreshold(), 25);
    EXPECT_LE(run.phaseThreshold(), 29);
}

TEST_F(RunTest, TagsCountOnAcrossRuns) {
    startRun();
    const int first = probe().cavePiece(CavePool::CeilingGrass, 0)->userData->getTag();
    EXPECT_EQ(first + 31, RandomParallaxBg::nextSceneryTag());
    EXPECT_EQ(first, probe().cavePiece(CavePool::CeilingGrass, 0)->getSprite()->getTag());
    EXPECT_EQ(first + 8, probe().cavePiece(CavePool::CeilingRock, 0)->userData->getTag());
    stopRun();
    startRun();
    EXPECT_EQ(first + 31, probe().cavePiece(CavePool::CeilingGrass, 0)->userData->getTag());
}

TEST_F(RunTest, PiecesAreRecycledIntoClosedChains) {
    startRun();
    RunProbe run = probe();
    step(1100);  // into the first wavy phase
    ASSERT_FALSE(run.controlsLocked()) << "the hovering character met a wall";
    EXPECT_GT(run.upperPiecesAdded(), run.phaseThreshold());
    for (bool ceiling : {true, false}) {
        const std::vector<float> xs =
            ceiling ? chainXs(run.cavePieces(CavePool::CeilingGrass), run.cavePieces(CavePool::CeilingRock))
                    : chainXs(run.cavePieces(CavePool::FloorGrass), run.cavePieces(CavePool::FloorRock));
        ASSERT_GE(xs.size(), 5u);  // from x = -200 to the right edge
        for (size_t i = 1; i < xs.size(); ++i) {
            EXPECT_FLOAT_EQ(kPieceWidth, xs[i] - xs[i - 1]) << (ceiling ? "ceiling" : "floor") << " gap at " << i;
        }
        EXPECT_GE(xs.back(), kWidth - kPieceWidth) << "the chain reaches the right edge";
    }
    EXPECT_EQ(8u, run.cavePieces(CavePool::CeilingGrass).size()) << "no piece is made after set-up";
}

TEST_F(RunTest, TheFarBackgroundsCopiesNeverLieOnEachOther) {
    // Its copies scroll and wrap on their own; one lying exactly on another is a full-screen
    // picture drawn twice every frame for nothing.
    startRun();
    tw::Node* batch = probe().farBackground()->batchNode;
    ASSERT_NE(nullptr, batch);
    ASSERT_GE(batch->getChildren().size(), 2u);
    for (int frame = 1; frame <= 600; ++frame) {
        step(1);
        const auto& copies = batch->getChildren();
        for (size_t i = 0; i < copies.size(); ++i)
            for (size_t j = i + 1; j < copies.size(); ++j)
                ASSERT_NE(copies[i]->getPositionX(), copies[j]->getPositionX())
                    << "frame " << frame << ": copies " << i << " and " << j << " at x " << copies[i]->getPositionX();
    }
}
