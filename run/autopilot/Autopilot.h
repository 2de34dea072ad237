// The autopilot: flies a run in the player's place by reading the cave. At the end of every
// frame it looks at what lies ahead of the character (the cave pieces above and below, the
// walls, coins and pick-ups, all from their physics shapes placed at their sprites), predicts
// the next 90 frames of flight for a fixed set of touch plans (plus last frame's best plan, one
// frame on), and holds or lifts the touch as the best plan says: no contact with a wall or the
// cave, as many coins, pick-ups and weak walls as it can reach. Beyond the end of the cave's
// chains it takes the lane to go on as it went. It only reads the run and touches the run's layer as a finger would, so the
// same seed gives the same flight. Used by --autopilot (every run flies itself), by long-run
// benchmarks and soak tests, and by an attract mode (attach it to a run shown behind a menu).
#pragma once

#include <cstdint>  // uint64_t
#include <vector>   // std::vector

#include "engine/core/Ref.h"  // tw::Ref
#include "run/objects/ShapeExtent.h"  // run::ShapePoint

class GameLayer;
class b2Body;
namespace tw {
struct Touch;
}

namespace run {

class Autopilot : public tw::Ref {
public:
    /// Process-wide switch (--autopilot): every run layer that enters the stage gets an
    /// autopilot. Off by default.
    static void setFlyEveryRun(bool fly);
    static bool fliesEveryRun();

    /// Lets `layer` fly itself from its next frame on: the autopilot is scheduled on the layer
    /// (after the run's own call-backs) and lives as long as the layer's schedule. Attaching
    /// twice does nothing.
    static void attach(GameLayer* layer);
    /// Whether `layer` flies itself.
    static bool isAttached(const GameLayer* layer);

    /// One decision, at the end of a frame (public for tests).
    void decide();

    /// Nanoseconds every autopilot of the process has spent deciding so far (benchmarks report
    /// the game's own frame time apart from it).
    static uint64_t nanosecondsDeciding();

    /// Touches begun by this autopilot (for tests and the log).
    uint64_t touchesBegun() const { return touchesBegun_; }

private:
    explicit Autopilot(GameLayer* layer);

    /// A rectangle of what lies ahead, in points, with what touching it means.
    struct Item {
        float x0, x1, y0, y1;
        float value;       ///< > 0 wanted (coin, pick-up, weak wall), 0 to avoid
        int group;         ///< index of a wanted body, so it counts once per plan; -1 others
        int side;          ///< 1 a ceiling piece, -1 a floor piece, 0 anything else
        int firstVertex;   ///< a polygon's corners in vertices_ (points), none for a circle
        int vertexCount;
        float bobSpeed;    ///< points per frame of a bobbing wall (signed), 0 otherwise
        float bobLow, bobHigh;  ///< its range of y offsets from now
    };
    struct Interval {
        float low, high;
    };
    /// The finger: Down holds the touch (the character climbs), Up lifts it (it sinks).
    enum class Touch { Up, Down };

    /// A touch plan: `first` for `firstFrames`, hovering for `hoverFrames`, `second` for
    /// `secondFrames`, then hovering to the end.
    struct Plan {
        Touch first;
        int firstFrames;
        int hoverFrames;
        Touch second;
        int secondFrames;
    };
    /// A plan's flight so far: the character's height and step, and what the plan has cost.
    struct Flight {
        float y = 0.f, step = 0.f;
        int direction = 0;  ///< 1 climbing, -1 sinking, 0 hovering before the first touch
        int k = 0;          ///< look-ahead frames flown
        float cost = 0.f;
        bool hitSeen = false;
        uint64_t taken = 0;  ///< wanted bodies taken, one bit per group
    };
    static Touch opposite(Touch touch);
    static Touch touchAt(int k, const Plan& plan);
    /// The same plan seen one frame later.
    static Plan nextFrameOf(const Plan& plan);
    Flight startingFlight() const;
    /// One more look-ahead frame of `flight` with `touch` held or lifted, and its cost.
    void advance(Flight& flight, Touch touch, float speed) const;
    /// The cost of `flight` hovering to the end of the look-ahead after `last`.
    float hoverToTheEnd(Flight flight, Touch last, float speed) const;
    void gather();
    void addBody(b2Body* body);
    void buildBlocked(float speed);
    void extendLane(int lastKnown, bool ceiling, float reachY);
    /// The lowest and highest points of a polygon item between x = a and x = b (points); left
    /// as they are for circles and for a polygon that does not reach into the window.
    void extentOver(const Item& item, float a, float b, float* low, float* high) const;
    void press(Touch touch);
    void pressToggling(Touch touch, const tw::Touch& finger, bool climbing);
    float bobOffset(const Item& item, int frames) const;

    GameLayer* layer_;
    std::vector<Item> items_;
    std::vector<ShapePoint> vertices_;  ///< corners of the polygon items, points
    /// Per look-ahead frame k, the y ranges where the character's centre would touch something.
    std::vector<std::vector<Interval>> blocked_;
    /// Per look-ahead frame k, the wanted items (indices into items_) level with the character.
    std::vector<std::vector<int>> wantedAt_;
    /// Per look-ahead frame k, the middle between the cave's floor and ceiling at the character.
    std::vector<float> laneMiddle_;
    /// Per look-ahead frame k, the cave's floor top and ceiling bottom at the character.
    struct Lane {
        float floorTop, ceilingBottom;
    };
    std::vector<Lane> lanes_;
    int wantedBodies_ = 0;  ///< wanted bodies this frame (each counts once per plan)
    Plan plan_{};            ///< the best plan of the last frame, one frame on
    bool havePlan_ = false;
    bool holding_ = false;
    uint64_t touchesBegun_ = 0;
    float radius_ = 0.f;
};

}  // namespace run
