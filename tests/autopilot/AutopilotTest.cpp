// The autopilot flies real runs: the game as the program starts it with --start game
// (start-up, the generated resources of the window's class, a normal run), stepped headless
// without drawing, with every run flying itself. Four seeds must fly two minutes without a
// death, and the same seed must give the same flight. On the way, on both classes, the walls
// the run moves to leave the character a way past them are watched: only walls that left none
// anywhere in the lane are moved.
#include <gtest/gtest.h>

#include <algorithm>   // std::min, std::max
#include <cstdio>      // std::printf
#include <cstdlib>     // mkdtemp
#include <functional>  // std::function
#include <map>         // std::map
#include <set>         // std::set
#include <string>      // std::string
#include <vector>      // std::vector

#include "engine/audio/AudioEngine.h"      // tw::AudioEngine::useSilentBackend
#include "engine/core/Director.h"          // tw::Director
#include "engine/core/Log.h"               // tw::Log::setEchoToStderr
#include "engine/io/FileUtils.h"           // tw::FileUtils
#include "engine/render/ParticleSystem.h"  // tw::ParticleSystem::setRandomSeed
#include "engine/render/Sprite.h"          // tw::Sprite
#include "profile/Utility.h"               // seedRandomGenerator
#include "run/autopilot/Autopilot.h"                 // run::Autopilot
#include "run/objects/Character.h"                 // Character::bodyRadius
#include "run/objects/Obstacle.h"                  // Obstacle
#include "run/objects/ObstaclePattern.h"           // kBobRise
#include "run/objects/WallPassage.h"               // run::Span, run::widestFreeStretch
#include "shell/AppDelegate.h"             // AppDelegate
#include "shell/GameFlow.h"                // GameFlow::setFirstScreen
#include "tests/support/RunProbe.h"        // RunProbe

namespace {

struct Flight {
    int framesAlive = 0;  ///< frames before the first death (or all of them)
    int distance = 0, coins = 0, wallsSmashed = 0, pickUps = 0, taps = 0;
};

/// Called before and after every frame of the flight with the run's layer.
using FrameWatch = std::function<void(const RunProbe&, bool after)>;

/// Launches the game as the program does on a `window` window and flies `frames` frames (or
/// until the first death).
Flight fly(long seed, int frames, tw::Size window = tw::Size(1024, 768), const FrameWatch& watch = nullptr) {
    tw::Log::setEchoToStderr(false);
    tw::Director* director = tw::Director::getInstance();
    director->reset();
    director->setFrameSize(window);
    std::string profile = "/tmp/tw-autopilot-XXXXXX";
    std::vector<char> name(profile.begin(), profile.end());
    name.push_back('\0');
    tw::FileUtils& files = tw::FileUtils::getInstance();
    files.setResourceRoot(TW_RESOURCES_DIR);
    files.setWritablePath(mkdtemp(name.data()));
    tw::AudioEngine::getInstance().useSilentBackend();
    seedRandomGenerator(seed);
    tw::ParticleSystem::setRandomSeed(static_cast<uint64_t>(seed));
    run::Autopilot::setFlyEveryRun(true);
    Flight flight;
    {
        AppDelegate app;
        GameFlow::instance().setFirstScreen(Screen::Game);  // as --start game: straight into a run
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        GameFlow::instance().setFirstScreen(Screen::MainMenu);
        const RunProbe run;
        EXPECT_TRUE(run);
        for (int frame = 0; run && frame < frames; ++frame) {
            if (watch) watch(run, false);
            director->mainLoopStep();
            if (RunProbe() != run || run.controlsLocked()) break;  // died
            if (watch) watch(run, true);
            flight.framesAlive = frame + 1;
            flight.distance = run.distance();
            flight.coins = run.coinsCollected();
            flight.wallsSmashed = run.wallsSmashed();
            flight.pickUps = run.pickupCount();
            flight.taps = run.tapCount();
        }
        director->reset();
    }
    run::Autopilot::setFlyEveryRun(false);
    return flight;
}

TEST(Autopilot, FliesTwoMinutesOnFourSeedsTakingCoinsWallsAndPickUps) {
    constexpr int kTwoMinutes = 2 * 60 * 60;
    // Seeds 1-10 all fly five minutes on this class. Seed 1 meets a solid wall while the run
    // breaks walls: one being smashed must not count as in the way.
    for (long seed : {1L, 4L, 6L, 8L}) {
        const Flight flight = fly(seed, kTwoMinutes);
        EXPECT_EQ(flight.framesAlive, kTwoMinutes) << "seed " << seed << " died after " << flight.framesAlive
                                                   << " frames";
        // Two minutes at 6 points a frame, and what a player would take on the way.
        EXPECT_GE(flight.distance, kTwoMinutes) << "seed " << seed;
        EXPECT_GE(flight.coins, 10) << "seed " << seed;
        EXPECT_GE(flight.wallsSmashed, 5) << "seed " << seed;
        EXPECT_GE(flight.pickUps, 2) << "seed " << seed;
        EXPECT_GT(flight.taps, 100) << "seed " << seed << ": the autopilot touches as a player would";
    }
}

TEST(Autopilot, TheSameSeedFliesTheSameFlight) {
    const Flight a = fly(3, 900), b = fly(3, 900);
    EXPECT_EQ(a.framesAlive, b.framesAlive);
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_EQ(a.coins, b.coins);
    EXPECT_EQ(a.taps, b.taps);
    EXPECT_GT(a.taps, 0);
}

/// Watches the solid walls of a run from frame to frame. A wall whose height changed (a
/// standing wall's y, a bobbing wall's lowest point) was moved by the run; its column, with
/// every wall where it stood before that frame, must have left the character's centre no
/// height free of the cave and the walls, and with the walls moved it must leave one.
class WallWatch {
public:
    int solidWalls() const { return static_cast<int>(heightBefore_.size()); }
    int moved() const { return static_cast<int>(moved_.size()); }
    int movedWithAWay = 0;     ///< moved although the column left a way
    int leftWithoutAWay = 0;   ///< moved, and still no way (standing walls only)
    std::string firstFault;

    void operator()(const RunProbe& run, bool after) {
        if (!after) {
            for (const auto& wall : run.walls())
                if (solid(*wall)) heightBefore_[tag(*wall)] = height(*wall);
            return;
        }
        const float r = run.character()->bodyRadius(true);
        for (const auto& wall : run.walls()) {
            const auto before = heightBefore_.find(tag(*wall));
            if (!solid(*wall) || before == heightBefore_.end() || before->second == height(*wall)) continue;
            moved_.insert(tag(*wall));
            const tw::Rect box = wall->getSprite()->getBoundingBox();
            const float a = box.minX() - r, b = box.maxX() + r;
            const float was = room(run, a, b, r, true), is = room(run, a, b, r, false);
            if (was >= 1.f) {
                ++movedWithAWay;
                note(wall->getSprite()->getTag(), "moved although its column left the centre", was);
            }
            if (is < 1.f && is != kBobbing) {
                ++leftWithoutAWay;
                note(wall->getSprite()->getTag(), "moved, and its column still leaves the centre", is);
            }
        }
    }

private:
    static constexpr float kBobbing = -1e9f;  ///< a bobbing wall in the column: the room moved is not judged

    static int tag(const Obstacle& wall) { return wall.getSprite()->getTag(); }
    static bool solid(const Obstacle& wall) {
        return wall.getSprite() && wall.userData && wall.userData->getUserDataType() == kObstacleTypeSolid &&
               !wall.userData->getCollision() && !wall.userData->getReadyForDeletion();
    }
    static float height(const Obstacle& wall) { return wall.moving ? wall.bobLowY : wall.getSprite()->getPositionY(); }

    /// The widest room for the character's centre over the column [a, b]: the lane where the
    /// round character touches neither floor nor ceiling, less every solid wall there (its
    /// picture widened by the radius; a bobbing wall over its whole bob), each at its height
    /// before the frame (`before`) or now.
    float room(const RunProbe& run, float a, float b, float r, bool before) const {
        run::Span lane{};
        if (!run.layer()->laneOver(a, b, &lane, r)) return 0.f;
        run::Span spans[16];
        int n = 0;
        bool bobbing = false;
        for (const auto& wall : run.walls()) {
            if (!solid(*wall) || n == 16) continue;
            const tw::Rect box = wall->getSprite()->getBoundingBox();
            if (box.maxX() < a || box.minX() > b) continue;
            const auto old = heightBefore_.find(tag(*wall));
            const float y = before && old != heightBefore_.end() ? old->second : height(*wall);
            const float low = box.minY() - wall->getSprite()->getPositionY() + y;
            const float rise = wall->moving ? kBobRise * run.screenSize().height : 0.f;
            spans[n++] = run::Span{low - r, low + box.size.height + rise + r};
            bobbing = bobbing || wall->moving;
        }
        const float widest = run::widestFreeStretch(lane, spans, n);
        return !before && bobbing ? kBobbing : widest;
    }

    void note(int wallTag, const char* what, float room) {
        if (!firstFault.empty()) return;
        firstFault = "wall " + std::to_string(wallTag) + " " + what + " " + std::to_string(room) + " points";
    }

    std::map<int, float> heightBefore_;
    std::set<int> moved_;
};

/// Flies seeds 1-10 on `window` for `frames` frames each, watching the walls the run moves;
/// returns how many were moved.
int flyWatchingWalls(tw::Size window, int frames) {
    int solid = 0, moved = 0, flown = 0;
    for (long seed = 1; seed <= 10; ++seed) {
        WallWatch watch;
        int reported = -1;
        const Flight flight = fly(seed, frames, window, [&](const RunProbe& run, bool after) {
            watch(run, after);
            if (after) reported = run.wallsMoved();
        });
        EXPECT_EQ(0, watch.movedWithAWay + watch.leftWithoutAWay)
            << window.width << " x " << window.height << ", seed " << seed << ": " << watch.firstFault;
        EXPECT_EQ(watch.moved(), reported) << "seed " << seed << ": the run's wallsMoved";
        solid += watch.solidWalls();
        moved += watch.moved();
        flown += flight.framesAlive;
        if (flight.framesAlive < frames) std::printf("seed %ld died after %d frames\n", seed, flight.framesAlive);
    }
    std::printf("%g x %g: %d of %d solid walls moved (%.1f %%) in %d frames\n", window.width, window.height, moved,
                solid, 100.0 * moved / std::max(1, solid), flown);
    EXPECT_LT(moved * 5, solid) << "most walls leave a way where their pattern puts them";
    return moved;
}

// 50 seconds per seed: straight, wavy, straight and wavy again, where the lane narrows most.
constexpr int kWatchedFrames = 3000;

TEST(Autopilot, OnTheSmallClassOnlyWallsLeavingNoWayAreMoved) {
    EXPECT_GT(flyWatchingWalls(tw::Size(480, 320), kWatchedFrames), 0)
        << "the narrowed wavy lane leaves some walls no way";
}

TEST(Autopilot, OnTheLargeClassOnlyWallsLeavingNoWayAreMoved) {
    flyWatchingWalls(tw::Size(1024, 768), kWatchedFrames);
}

}  // namespace
