// WallPool: the walls of one run, built again once they have left it, so that a new obstacle
// pattern in a steady frame allocates nothing. A wall is an Obstacle, its record (UserData) and
// its sprite, and a bobbing wall's bob; a wall is taken again only when nothing else holds any
// of them (its body destroyed, its sprite off the stage, no crumble keeping it), and it is then
// built exactly as a new one is (Obstacle::createSprite).
#pragma once

#include <string>  // std::string
#include <vector>  // std::vector

#include "engine/core/Ref.h"    // tw::RefPtr
#include "engine/core/Types.h"  // tw::Size

class Obstacle;
class UserData;
namespace tw {
class Action;
class Sprite;
}  // namespace tw

namespace run {

class WallPool {
public:
    /// Walls made ahead, at the run's start: more than a run has in play at once.
    static constexpr int kPrepared = 12;

    /// What take() gives: a wall with its record (showing the frame asked for, in a new
    /// record's state) and the bob to run on its sprite if it bobs. Null when the frame is
    /// missing: the caller then makes a new wall, which reports the missing frame.
    struct Wall {
        Obstacle* wall = nullptr;
        UserData* record = nullptr;
        tw::Action* bob = nullptr;  ///< ObstaclePattern::bob, for this wall's sprite
    };

    /// Makes kPrepared walls showing `frameName` (none when it is missing) for a window of
    /// `winSize` points (the bob's height). No random number is drawn, no tag taken.
    WallPool(const std::string& frameName, tw::Size winSize);
    WallPool(const WallPool&) = delete;
    WallPool& operator=(const WallPool&) = delete;

    /// A wall to build showing `frameName`: one that left the run and nothing holds any more,
    /// else a new one that the pool keeps.
    Wall take(const std::string& frameName);

private:
    struct Entry {
        tw::RefPtr<Obstacle> wall;
        tw::RefPtr<tw::Sprite> sprite;  ///< kept while the record has let it go
        tw::RefPtr<tw::Action> bob;
    };
    Entry make(const std::string& frameName) const;
    static bool idle(const Entry& entry);

    tw::Size winSize_;
    std::vector<Entry> entries_;
};

}  // namespace run
