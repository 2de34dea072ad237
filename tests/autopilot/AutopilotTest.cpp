// The autopilot flies real runs: the game as the program starts it with --start game
// (start-up, the generated resources of the large-screen class, a normal run), stepped headless
// without drawing, with every run flying itself. Four seeds must fly two minutes without a death, and the same seed
// must give the same flight.
#include <gtest/gtest.h>

#include <cstdlib>  // mkdtemp
#include <string>   // std::string
#include <vector>   // std::vector

#include "engine/audio/AudioEngine.h"      // tw::AudioEngine::useSilentBackend
#include "engine/core/Director.h"          // tw::Director
#include "engine/core/Log.h"               // tw::Log::setEchoToStderr
#include "engine/io/FileUtils.h"           // tw::FileUtils
#include "engine/render/ParticleSystem.h"  // tw::ParticleSystem::setRandomSeed
#include "profile/Utility.h"               // seedRandomGenerator
#include "run/Autopilot.h"                 // run::Autopilot
#include "run/GameLayer.h"                 // GameLayer
#include "run/GameScene.h"                 // GameScene
#include "shell/AppDelegate.h"             // AppDelegate
#include "shell/GameFlow.h"                // GameFlow::setFirstScreen

namespace {

struct Flight {
    int framesAlive = 0;  ///< frames before the first death (or all of them)
    int distance = 0, coins = 0, wallsSmashed = 0, pickUps = 0, taps = 0;
};

GameLayer* runLayer() {
    auto* scene = dynamic_cast<GameScene*>(tw::Director::getInstance()->getRunningScene());
    return scene ? scene->getGameLayer() : nullptr;
}

/// Launches the game as the program does on a 1024 x 768 window and flies `frames` frames.
Flight fly(long seed, int frames) {
    tw::Log::setEchoToStderr(false);
    tw::Director* director = tw::Director::getInstance();
    director->reset();
    director->setFrameSize(tw::Size(1024, 768));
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
        GameLayer* layer = runLayer();
        EXPECT_NE(layer, nullptr);
        for (int frame = 0; layer && frame < frames; ++frame) {
            director->mainLoopStep();
            if (runLayer() != layer || layer->state.controlsLocked) break;  // died
            flight.framesAlive = frame + 1;
            flight.distance = layer->state.distance;
            flight.coins = layer->state.coinsCollected;
            flight.wallsSmashed = layer->state.wallsSmashed;
            flight.pickUps = layer->state.pickupCount;
            flight.taps = layer->state.tapCount;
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

}  // namespace
