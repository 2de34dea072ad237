// Obstacle patterns: the table of what each drawn number places, the order of the random
// draws, and walls and coins keeping apart.
#include <gtest/gtest.h>

#include <algorithm>  // std::max
#include <cmath>      // std::fabs

#include "engine/core/Log.h"                // tw::Log::recentLines
#include "engine/render/Sprite.h"           // tw::Sprite
#include "profile/Utility.h"                // Utility, seedRandomGenerator
#include "run/objects/Coins.h"                      // Coins
#include "run/loop/GameLayer.h"                  // GameLayer
#include "run/objects/Obstacle.h"                   // Obstacle
#include "run/objects/ObstaclePattern.h"            // ObstaclePattern, ObstacleLayout
#include "run/objects/RandomParallaxBg.h"           // RandomParallaxBg
#include "run/objects/Character.h"                  // Character::getSprite
#include "run/objects/WallPassage.h"                // run::Span
#include "tests/run/fill/FillFixture.h"     // FillTest

namespace {

// Checks which walls a drawn pattern number places, and how walls, coins and cave keep out of each
// other's way. The table tests ask ObstaclePattern::layoutFor directly and compare each layout as
// a short row string. The other tests start a run, place objects or call addInitialObstacle, and
// read positions and tags back from the run's list of walls. That list grows with each pattern, so
// tests that add several compare its size or look at its last entries.
struct PatternCase {
    int d;
    bool straightCave;
    int kind;
    const char* rows;  // '1' where a wall stands, row 0 first; "m" for the bobbing wall
};

// A moving layout gives "m" without a look at its rows, so the table makes no claim about the rows
// of a bobbing wall.
std::string rowsOf(const ObstacleLayout& layout) {
    if (layout.moving) return "m";
    std::string rows;
    for (bool row : layout.rows) rows += row ? '1' : '0';
    return rows;
}

}  // namespace

// Number 5 is the one whose rows depend on the cave phase here: "1001" in a straight cave, "0001"
// in a wavy one. Numbers 1 to 4 are checked for the straight cave only.
TEST(ObstaclePatternTable, KindsAndRowsOfEveryNumberInBothCavePhases) {
    const PatternCase cases[] = {
        {0, true, 20, "m"},     {1, true, 20, "1000"},  {2, true, 20, "0100"},
        {3, true, 20, "0010"},  {4, true, 20, "0001"},  {5, true, 20, "1001"},
        {6, true, 21, "0001"},  {7, true, 21, "0010"},  {5, false, 20, "0001"},
        {0, false, 20, "m"},    {6, false, 21, "0001"}, {7, false, 21, "0010"},
    };
    for (const PatternCase& c : cases) {
        const ObstacleLayout layout = ObstaclePattern::layoutFor(c.d, false, false, c.straightCave, false);
        EXPECT_EQ(c.kind, layout.kind) << "d = " << c.d << ", straight " << c.straightCave;
        EXPECT_EQ(c.rows, rowsOf(layout)) << "d = " << c.d << ", straight " << c.straightCave;
    }
    // The last argument doubles the row spacing, so the two walls of pattern 5 stand 3 x 22 = 66
    // points apart, or 3 x 44 = 132.
    EXPECT_EQ(22.f, ObstaclePattern::layoutFor(5, false, false, true, false).rowSpacing);
    EXPECT_EQ(44.f, ObstaclePattern::layoutFor(5, false, false, true, true).rowSpacing);
}

// The second argument selects the help run and the third its kind, true for solid and false for
// weak. The drawn number then has no say in the kind.
TEST(ObstaclePatternTable, HelpRunKindFollowsTheStepAndKeepsPatternFive) {
    for (int d = 0; d < 8; ++d) {
        EXPECT_EQ(kObstacleTypeSolid, ObstaclePattern::layoutFor(d, true, true, false, false).kind) << d;
        EXPECT_EQ(kObstacleTypeWeakWall, ObstaclePattern::layoutFor(d, true, false, true, false).kind) << d;
    }
    // The cave is wavy in this call, yet both walls stay, unlike in a normal run, where number 5
    // would give "0001".
    EXPECT_EQ("1001", rowsOf(ObstaclePattern::layoutFor(5, true, true, false, false)));
}

TEST_F(FillTest, PatternUsesTheDrawsInOrderAndConsecutiveTags) {
    startFilledRun();
    RunProbe run = probe();
    // Find a seed whose pattern number is 5, drawing exactly as the pattern does.
    long seed = 1;
    float x0 = 0.f, y0 = 0.f;
    // The draws must match the pattern's in order, count and ranges, because each one advances the
    // generator. When the loop ends, x0 and y0 hold the values that belong to the seed found.
    for (;; ++seed) {
        seedRandomGenerator(seed);
        x0 = Utility::randomFloatBetween(1.25f * kWidth, 1.35f * kWidth);
        y0 = Utility::randomFloatBetween(0.3f * kHeight, 0.5f * kHeight);
        if (Utility::randomIntBetween(0, 8) == 5) break;
    }
    run.setStraightCave(true);
    // Reading the next tag does not use it up: the first wall placed below must carry this very
    // number.
    const int firstTag = Obstacle::nextObstacleTag();
    // Seeding again rewinds the generator, so the pattern draws the same x, y and number 5 as the
    // search did.
    seedRandomGenerator(seed);
    run.layer()->addInitialObstacle();
    ASSERT_EQ(2u, run.walls().size());
    const tw::Vec2 low = run.walls()[0]->getSprite()->getPosition();
    const tw::Vec2 high = run.walls()[1]->getSprite()->getPosition();
    EXPECT_FLOAT_EQ(x0, low.x);
    EXPECT_FLOAT_EQ(y0, low.y);
    EXPECT_FLOAT_EQ(y0 + 66.f, high.y) << "rows 0 and 3, 22 points apart";
    EXPECT_EQ(firstTag, run.walls()[0]->userData->getTag());
    EXPECT_EQ(firstTag + 1, run.walls()[1]->getSprite()->getTag());
    EXPECT_EQ(kGroupKindObstacle, run.walls()[1]->userData->getVirtualUserDataType());

    // The same seed repeats y0 and number 5, so only the cave phase differs. The two earlier walls
    // are still in the list, which puts the new one at index 2.
    run.setStraightCave(false);
    seedRandomGenerator(seed);
    run.layer()->addInitialObstacle();
    ASSERT_EQ(3u, run.walls().size()) << "a wavy cave keeps only the top wall";
    EXPECT_FLOAT_EQ(y0 + 66.f, run.walls()[2]->getSprite()->getPositionY());
    EXPECT_EQ(kObstacleTypeSolid, run.walls()[2]->userData->getUserDataType());
}

TEST_F(FillTest, WallPlacedOverCoinsMovesRightByOneCoinWidthPerCoin) {
    startFilledRun();
    const tw::Vec2 at(700.f, 150.f);
    addCoin(201, at);
    addCoin(201, tw::Vec2(at.x + kCoinSize, at.y));  // covered only once the wall has moved
    // The wall starts at 700, moves to 722 to clear the first coin, meets the second one there and
    // ends at 744. A single check at the starting place would leave it at 722.
    Obstacle* wall = addWall(kObstacleTypeWeakWall, at);
    EXPECT_FLOAT_EQ(at.x + 2.f * kCoinSize, wall->getSprite()->getPositionX());
    EXPECT_FLOAT_EQ(at.y, wall->getSprite()->getPositionY());
}

TEST_F(FillTest, CoinPlacedOverAWallMovesRightByThreeWallWidths) {
    startFilledRun();
    const tw::Vec2 at(700.f, 150.f);
    addWall(kObstacleTypeSolid, at);
    // Clearing the log first ties the message looked for below to this one placement.
    tw::Log::clearRecent();
    // The wall covers x 687 to 713 and y 122 to 178, so the coin's point (705, 170) is inside. It
    // moves by 3 x 26 = 78 to 783.
    Coins* coin = addCoin(202, tw::Vec2(at.x + 5.f, at.y + 20.f));
    EXPECT_FLOAT_EQ(at.x + 5.f + 3.f * kWallWidth, coin->getSprite()->getPositionX());
    EXPECT_NE(std::string::npos, tw::Log::recentLines().find("Rect Contains Point"));
    // At y = 190 the centre is 12 above the wall's top edge, and even the coin's lower edge, at
    // 179, clears it.
    Coins* clear = addCoin(202, tw::Vec2(at.x, at.y + 40.f));  // above the wall's rectangle
    EXPECT_FLOAT_EQ(at.x, clear->getSprite()->getPositionX());
}

TEST_F(FillTest, HelpRunPlacesWallsOnlyAtItsWallStepsAndScrollsThemFromStepThree) {
    // The start above brings the art and shapes into the caches; this one begins the help run that
    // is tested. The probe is taken only afterwards, so it belongs to this run.
    startRun(PieceShape::Box, kSceneTypeHelp);
    step(1);
    RunProbe run = probe();
    run.setHelpStep(3);
    run.layer()->addInitialObstacle();
    EXPECT_TRUE(run.walls().empty()) << "walls wait for the second help page";

    run.setObstaclesActive(true);
    run.layer()->addInitialObstacle();
    ASSERT_FALSE(run.walls().empty());
    for (const auto& wall : run.walls()) EXPECT_EQ(kObstacleTypeSolid, wall->userData->getUserDataType());
    const size_t solid = run.walls().size();
    run.setHelpStep(4);
    // New walls go to the end of the list, so back() is one from this pattern while the solid ones
    // stay in front.
    run.layer()->addInitialObstacle();
    ASSERT_GT(run.walls().size(), solid);
    EXPECT_EQ(kObstacleTypeWeakWall, run.walls().back()->userData->getUserDataType());

    tw::Sprite* wall = run.walls().back()->getSprite();
    run.setHelpStep(2);
    const float x = wall->getPositionX();
    step(1);
    EXPECT_FLOAT_EQ(x, wall->getPositionX()) << "no scrolling before step 3";
    run.setHelpStep(3);
    step(1);
    EXPECT_LT(wall->getPositionX(), x);
}

TEST_F(FillTest, OnlyASolidWallBeyondTheEdgeThatLeavesNoWayIsMovedAndOnlyAsFarAsItMust) {
    startFilledRun();
    RunProbe run = probe();
    const float w = run.screenSize().width;
    // The lane is measured over 60 points either side of the wall's centre, well beyond the wall's
    // own half width of 13.
    const float x = w + 60.f, a = x - 60.f, b = x + 60.f;
    run::Span lane{};
    ASSERT_TRUE(run.layer()->laneOver(a, b, &lane)) << "the fixture's cave reaches beyond the edge";
    // Bring the ceiling down until the lane is 110 points: a wall across its middle leaves 27
    // above and below, for a character 2 x 0.34 x 40 = 27.2 points across.
    const float lower = lane.high - (lane.low + 110.f);
    // Both ceiling pools come down by the same amount. If one stayed behind, the grass and rock
    // would no longer line up and the lane could be limited by the wrong piece.
    for (const auto& piece : run.cavePieces(CavePool::CeilingGrass))
        if (piece->inUse) piece->getSprite()->setPositionY(piece->getSprite()->getPositionY() - lower);
    for (const auto& piece : run.cavePieces(CavePool::CeilingRock))
        if (piece->inUse) piece->getSprite()->setPositionY(piece->getSprite()->getPositionY() - lower);
    // The lane is measured again because its upper bound has changed, and the wall heights below
    // are taken from it.
    ASSERT_TRUE(run.layer()->laneOver(a, b, &lane));
    ASSERT_NEAR(110.f, lane.high - lane.low, 0.5f);
    const float middle = 0.5f * (lane.low + lane.high);
    const float diameter = 2.f * run.character()->bodyRadius(true);
    Obstacle* ahead = addWall(kObstacleTypeSolid, tw::Vec2(x, middle));
    // Far off the middle, beyond the edge: 52 free above, 2 below; a way, so it stays.
    Obstacle* aside = addWall(kObstacleTypeSolid, tw::Vec2(x + 400.f, middle - 25.f));
    // This wall leaves the same narrow gaps as the one ahead, but stands at 0.6 of the screen
    // width. It shows that being in view is enough to keep a wall where it is.
    Obstacle* inView = addWall(kObstacleTypeSolid, tw::Vec2(0.6f * w, middle));
    step(1);

    const tw::Rect box = ahead->getSprite()->getBoundingBox();
    const float above = lane.high - box.maxY(), below = box.minY() - lane.low;
    // One gap wide enough is a way through, so the larger of the two decides and the wall may have
    // moved up or down.
    EXPECT_GE(std::max(above, below), diameter + 1.f)
        << "free above " << above << ", below " << below << ", for a character " << diameter << " across";
    // 27 free needs 1.2 more for the diameter and a point: 2 whole points.
    EXPECT_FLOAT_EQ(2.f, std::fabs(ahead->getSprite()->getPositionY() - middle)) << "moved as far as needed";
    EXPECT_EQ(middle - 25.f, aside->getSprite()->getPositionY()) << "a wall leaving a way was moved";
    EXPECT_EQ(middle, inView->getSprite()->getPositionY()) << "a wall the player can see was moved";
    EXPECT_EQ(1, run.wallsMoved());
    // After its move the wall leaves a way, so a second pass has nothing to do and the count must
    // stay at 1.
    step(1);
    EXPECT_EQ(1, run.wallsMoved()) << "a wall counts once";
}
