// Choosing and placing obstacle patterns.
#include "run/objects/ObstaclePattern.h"

#include <cstdio>  // std::snprintf

#include "engine/actions/Actions.h"  // RepeatForever, Sequence, MoveBy
#include "engine/render/Sprite.h"    // tw::Sprite
#include "profile/Utility.h"         // Utility::randomFloatBetween, randomIntBetween, isIPad
#include "run/objects/Obstacle.h"     // Obstacle
#include "run/objects/RunCast.h"      // run::RunCast::obstacles, coins, walls
#include "run/objects/WallPool.h"     // run::WallPool::take
#include "run/state/RunContext.h"     // run::RunContext
#include "run/state/RunState.h"       // RunState::sceneType, straightCave

// Turns random draws into one group of walls just off the right edge of the screen.
// createWithObstacle draws a base point and a pattern number, layoutFor maps the number to a kind
// and a set of rows without touching the run, and addObstacle builds each wall and appends it to
// the cast's obstacles. The result is either one bobbing wall or one or two still walls that share
// a pattern number.
ObstaclePattern* ObstaclePattern::create() { return tw::createAndInit<ObstaclePattern>(); }

ObstacleLayout ObstaclePattern::layoutFor(int d, bool helpRun, bool helpSolid, bool straightCave,
                                          bool hdClass) {
    static const int* const kTables[8] = {nullptr,      obstacleArr1, obstacleArr2, obstacleArr3,
                                          obstacleArr4, obstacleArr5, obstacleArr6, obstacleArr7};
    ObstacleLayout layout;
    layout.rowSpacing = 22.f * (hdClass ? 2.f : 1.f);
    layout.kind = d > 5 ? kObstacleTypeWeakWall : kObstacleTypeSolid;
    if (helpRun) layout.kind = helpSolid ? kObstacleTypeSolid : kObstacleTypeWeakWall;
    // The kind is already fixed here, so a 5 turned into 6 fills only row 3 but stays solid, while
    // a 6 drawn outside a help run is a weak wall.
    if (d == 5 && !helpRun && !straightCave) d = 6;
    layout.pattern = d;
    // Zero and numbers outside the tables leave before kTables is indexed, because its entry 0 is
    // null.
    if (d <= 0 || d > 7) {
        layout.moving = true;
        return layout;
    }
    for (int r = 0; r < 4; ++r) layout.rows[r] = kTables[d][r] == 1;
    return layout;
}

void ObstaclePattern::createWithObstacle(const run::RunContext& context, const run::RunCast& cast,
                                         bool helpSolid) {
    const tw::Size win = context.winSize;
    // Separate statements fix the order of the draws; swapping them would build another pattern
    // from the same random numbers.
    const float x0 = Utility::randomFloatBetween(1.25f * win.width, 1.35f * win.width);
    const float y0 = Utility::randomFloatBetween(0.3f * win.height, 0.5f * win.height);
    const int d = Utility::randomIntBetween(0, 8);
    const ObstacleLayout layout = layoutFor(d, context.state->sceneType == kSceneTypeHelp, helpSolid,
                                            context.state->straightCave, Utility::isIPad());
    char frame[32];
    std::snprintf(frame, sizeof frame, "obstacle_%d.png", static_cast<int>(layout.kind));
    if (layout.moving) {
        addObstacle(context, cast, layout.kind, frame, tw::Vec2(x0, y0), true);
        return;
    }
    // Taken once before the loop: addObstacle gives each wall its own pattern number, which is
    // then overwritten so that both walls of pattern 5 carry the same one.
    const int pattern = Obstacle::nextObstacleTag();
    for (int r = 0; r < 4; ++r) {
        if (!layout.rows[r]) continue;
        // With a base height of 200 and 22-point spacing, pattern 5 places walls at 200 and 266.
        addObstacle(context, cast, layout.kind, frame, tw::Vec2(x0, y0 + layout.rowSpacing * r), false);
        cast.obstacles->back()->pattern = pattern;
    }
}

void ObstaclePattern::addObstacle(const run::RunContext& context, const run::RunCast& cast, ObstacleType type,
                                  const std::string& frameName, tw::Vec2 position, bool moving) {
    // Without a pool the empty Wall makes the code below create a new wall and a new bob.
    const run::WallPool::Wall kept = cast.walls ? cast.walls->take(frameName) : run::WallPool::Wall{};
    Obstacle* obstacle = kept.wall ? kept.wall : Obstacle::create();
    obstacle->createSprite(context, *cast.coins, type, frameName, position, kept.record);
    obstacle->moving = moving;
    obstacle->pattern = obstacle->getSprite()->getTag();  // a pattern of its own until told otherwise
    cast.obstacles->emplace_back(obstacle);
    if (!moving) return;
    // The bob moves up first, so the starting height is also its lowest point.
    obstacle->bobLowY = obstacle->bobLastY = obstacle->getSprite()->getPositionY();
    obstacle->getSprite()->runAction(kept.bob ? kept.bob : bob(context.winSize));
}

tw::Action* ObstaclePattern::bob(tw::Size winSize) {
    const float rise = kBobRise * winSize.height;
    const float seconds = kBobFrames / 60.f;
    return tw::RepeatForever::create(tw::Sequence::create({
        tw::MoveBy::create(seconds, tw::Vec2(0.f, rise)),
        tw::MoveBy::create(seconds, tw::Vec2(0.f, -rise)),
    }));
}
