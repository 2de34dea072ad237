// The smallest move of a pattern's walls that leaves the character a way through their column:
// walls that leave one anywhere are never moved, a wall across the middle of a narrow lane
// moves to one side, a pattern's walls move together, other walls count and stay, a lane too
// narrow gives up; and the sweep of a bobbing wall over the frames of a crossing.
#include <gtest/gtest.h>

#include <vector>  // std::vector

#include "run/objects/WallPassage.h"  // run::passageShift, run::freeStretches, run::bobSweep

namespace {

using run::Span;

// The small class's numbers: a 56-point wall, a 43.5-point character, a passage of its
// diameter and a point.
constexpr float kPassage = 44.5f;

struct ShiftCase {
    const char* what;
    Span lane;
    std::vector<Span> walls;   ///< the pattern's walls, moving together
    std::vector<Span> others;  ///< other walls of the column, staying
    float expected;            ///< the move, points (up positive)
};

TEST(WallPassage, MovesAPatternOnlyWhenNoWayIsLeftAndOnlyAsFarAsItMust) {
    const ShiftCase cases[] = {
        {"room above already", {96, 240}, {{100, 156}}, {}, 0.f},
        {"room below already", {96, 240}, {{170, 226}}, {}, 0.f},
        // Exactly the passage above, none below: a way is a way, however far from the middle.
        {"just the passage above", {96, 240}, {{139.5f, 195.5f}}, {}, 0.f},
        // 0.5 short above and below: one point down opens 44.5 above.
        {"a point short on both sides", {96, 239}, {{140, 195}}, {}, -1.f},
        // 110-point lane, wall in the middle: 27 above and below. Down 18 opens 45 above.
        {"middle of a narrow lane", {96, 206}, {{123, 179}}, {}, -18.f},
        // Nearer the ceiling: up is the shorter way (40 free below, 14 above).
        {"near the ceiling", {96, 206}, {{136, 192}}, {}, 5.f},
        // Narrower than the wall and the passage: the wall goes partly into the rock (up 21
        // leaves 45 below it; down would take 26).
        {"lane narrower than wall and passage", {96, 186}, {{120, 176}}, {}, 21.f},
        {"lane narrower than the passage", {96, 140}, {{110, 130}}, {}, 0.f},
        // Pattern five: rows 0 and 3, 10 points apart, leave 38 below, 10 between and 44
        // above. The pair moves as one: down 1 opens 45 above (the lower wall alone would
        // have to rise 7).
        {"a pattern's two walls move together", {96, 300}, {{134, 190}, {200, 256}}, {}, -1.f},
        // A wall of another pattern in the same column counts and stays: free 24 below, 10
        // between, 8 above. The lower wall rises into the other until 45 are free below.
        {"another pattern's wall counts", {96, 250}, {{120, 176}}, {{186, 242}}, 21.f},
        {"another pattern's wall leaves room", {96, 300}, {{120, 176}}, {{186, 242}}, 0.f},
    };
    for (const ShiftCase& c : cases) {
        const run::WallColumn column{c.lane, c.walls.data(), static_cast<int>(c.walls.size()), c.others.data(),
                                     static_cast<int>(c.others.size())};
        EXPECT_FLOAT_EQ(c.expected, run::passageShift(column, kPassage)) << c.what;
    }
}

TEST(WallPassage, FreeStretches) {
    const Span walls[] = {{150, 200}, {100, 120}, {300, 400}};
    Span out[4];
    ASSERT_EQ(3, run::freeStretches({96, 260}, walls, 3, out, 4));
    EXPECT_FLOAT_EQ(96, out[0].low);
    EXPECT_FLOAT_EQ(100, out[0].high);
    EXPECT_FLOAT_EQ(120, out[1].low);
    EXPECT_FLOAT_EQ(150, out[1].high);
    EXPECT_FLOAT_EQ(200, out[2].low);
    EXPECT_FLOAT_EQ(260, out[2].high);
    EXPECT_FLOAT_EQ(4.f, run::widestFreeStretch({96, 120}, walls + 1, 1)) << "free under a wall from 100";
}

TEST(WallPassage, BobSweepTurnsAtBothEnds) {
    struct SweepCase {
        const char* what;
        float offset;
        bool rising;
        int from, to;
        Span expected;
    };
    // 64 points in 90 frames is 0.7111 a frame; whole numbers here: 1 a frame, rise 10.
    const SweepCase cases[] = {
        {"rising, no turn", 2, true, 0, 5, {2, 7}},
        {"rising past the top", 8, true, 0, 5, {7, 10}},
        {"falling past the bottom", 2, false, 1, 6, {0, 4}},
        {"a window later on", 0, true, 12, 14, {6, 8}},
    };
    for (const SweepCase& c : cases) {
        const Span sweep = run::bobSweep(c.offset, c.rising, 10.f, 1.f, c.from, c.to);
        EXPECT_FLOAT_EQ(c.expected.low, sweep.low) << c.what;
        EXPECT_FLOAT_EQ(c.expected.high, sweep.high) << c.what;
    }
}

}  // namespace
