// The smallest move of a wall that leaves the character a way through its column: walls that
// leave one are never moved, a wall across the middle of a narrow lane moves to one side, a
// way out of reach of the wall before or of the lane beside the column is moved within reach,
// a lane too narrow gives up; and the sweep of a bobbing wall over the frames of a crossing.
#include <gtest/gtest.h>

#include "run/WallPassage.h"  // run::passageShift, run::freeStretches, run::bobSweep

namespace {

using run::Span;

// The small class's numbers: a 56-point wall, a 43.5-point character, a 56.5-point passage.
constexpr float kRadius = 21.75f, kPassage = 56.5f;

struct ShiftCase {
    const char* what;
    Span lane, wall;
    float expected;  ///< the move, points (up positive)
};

TEST(WallPassage, MovesAWallOnlyAsFarAsItMustToOpenOneSide) {
    const ShiftCase cases[] = {
        {"room above already", {96, 240}, {100, 156}, 0.f},
        {"room below already", {96, 240}, {170, 226}, 0.f},
        // 115-point lane, wall in the middle: 29.5 above and below. Down 27 opens 56.5 above.
        {"middle of a narrow lane", {96, 211}, {125.5f, 181.5f}, -27.f},
        // Nearer the ceiling: up is the shorter way (40 free below, 19 above).
        {"near the ceiling", {96, 211}, {136, 192}, 17.f},
        // Narrower than the wall and the passage: the wall goes partly into the rock (up 33
        // leaves 57 below it; down would take 37).
        {"lane narrower than wall and passage", {96, 196}, {120, 176}, 33.f},
        {"lane narrower than the passage", {96, 150}, {110, 140}, 0.f},
    };
    for (const ShiftCase& c : cases) {
        const run::WallColumn column{c.lane, c.wall, nullptr, 0};
        EXPECT_FLOAT_EQ(c.expected, run::passageShift(column, kPassage, kRadius, nullptr, 0)) << c.what;
    }
}

TEST(WallPassage, CountsTheOtherWallsOfTheColumn) {
    // Two walls 10 points apart across a wide lane: free below, between (too little) and above.
    const Span other{186, 242};
    const run::WallColumn open{{96, 300}, {120, 176}, &other, 1};
    EXPECT_FLOAT_EQ(0.f, run::passageShift(open, kPassage, kRadius, nullptr, 0)) << "58 free above the pair";
    // The same pair in a narrower lane (24, 10 and 8 free): the lower wall rises into the other
    // until 57 are free beneath it, a shorter move than the 47 down that would open between.
    const run::WallColumn closed{{96, 250}, {120, 176}, &other, 1};
    const float shift = run::passageShift(closed, kPassage, kRadius, nullptr, 0);
    EXPECT_FLOAT_EQ(33.f, shift) << "got " << shift;
}

TEST(WallPassage, KeepsTheWayWithinReachOfTheWayBefore) {
    // The wall leaves room only above (centre 190..218), but the character arrives at 90..140.
    const run::WallColumn column{{96, 240}, {100, 168}, nullptr, 0};
    const Span arrivals{90, 140};
    ASSERT_FLOAT_EQ(0.f, run::passageShift(column, kPassage, kRadius, nullptr, 0));
    const float shift = run::passageShift(column, kPassage, kRadius, &arrivals, 1);
    // Down 50 widens the way above until its lowest centre, 139.75, is within reach (up would
    // take 53 to open 57 below it).
    EXPECT_FLOAT_EQ(-50.f, shift) << "got " << shift;
    const Span unreachable{400, 500};
    EXPECT_FLOAT_EQ(0.f, run::passageShift(column, kPassage, kRadius, &unreachable, 1)) << "no move reaches it";
}

TEST(WallPassage, KeepsTheWayWithinWhatTheLaneBesideTheColumnAllows) {
    // Room above the wall (centre 189.75..218.25), but the ceiling just before the column is low:
    // the character meets the column with its centre at 120..180.
    run::WallColumn column{{96, 240}, {100, 168}, nullptr, 0};
    column.approach = Span{120, 180};
    const float shift = run::passageShift(column, kPassage, kRadius, nullptr, 0);
    // Down 10 lowers the way above until its lowest centre, 179.75, is within the approach
    // (up would take 53 to open 57 below the wall).
    EXPECT_FLOAT_EQ(-10.f, shift) << "got " << shift;
    column.approach = Span{300, 400};
    EXPECT_FLOAT_EQ(0.f, run::passageShift(column, kPassage, kRadius, nullptr, 0)) << "beyond the lane: stays";
}

TEST(WallPassage, FreeStretchesAndReach) {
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
    EXPECT_FLOAT_EQ(0.f, run::flightReach(0, 0.26f));
    EXPECT_FLOAT_EQ(0.26f * 55.f, run::flightReach(10, 0.26f)) << "0.26 + 0.52 + ... + 2.6";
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
