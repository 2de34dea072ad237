// What the run benchmarks share: one set-up of the small-screen class on the generated
// resources, the run layer on stage, and the allocation tally per measured frame.
#pragma once

#include <benchmark/benchmark.h>  // benchmark::State, Counter

#include <climits>  // INT_MAX
#include <utility>  // std::forward, std::pair
#include <vector>   // std::vector

#include "bench/AllocationCounter.h"   // allocation_counter::count (counts every malloc)
#include "engine/audio/AudioEngine.h"  // tw::AudioEngine::useSilentBackend
#include "engine/core/Director.h"      // tw::Director
#include "engine/core/Log.h"           // tw::Log::setEchoToStderr
#include "engine/io/FileUtils.h"       // tw::FileUtils
#include "engine/io/SettingsStore.h"   // tw::SettingsStore
#include "engine/render/Sprite.h"      // tw::Sprite
#include "profile/Utility.h"           // Utility
#include "run/objects/Coins.h"                 // Coins (placed by fillWithPatterns)
#include "run/loop/GameLayer.h"             // GameLayer
#include "run/objects/Obstacle.h"              // Obstacle
#include "run/objects/PowerUps.h"              // PowerUps
#include "run/loop/GameScene.h"             // GameScene
#include "shell/AppDelegate.h"         // AppDelegate::resourceDirectories
#include "tests/support/RunProbe.h"    // RunProbe

namespace run_bench {

/// Once per process: the 480 x 320 class with the start-up's own resource directories, a profile
/// in `profileDir`, no sounds, and the sheets the run draws from.
inline void configureSmallClass(const char* profileDir) {
    static bool configured = false;
    if (configured) return;
    configured = true;
    tw::Log::setEchoToStderr(false);
    tw::Director* director = tw::Director::getInstance();
    director->setFrameSize(tw::Size(480, 320));
    director->setDesignResolutionSize(tw::Size(480, 320));
    tw::FileUtils& files = tw::FileUtils::getInstance();
    files.setResourceRoot(TW_RESOURCES_DIR);
    files.setSearchPaths(AppDelegate::resourceDirectories(false));
    tw::SettingsStore::getInstance().setDirectory(profileDir);
    Utility::setShouldPlaySounds(false);
    tw::AudioEngine::getInstance().useSilentBackend();
    Utility::addSpriteSheet("character");
    Utility::addSpriteSheet("bgTexture");
}

/// The run layer of the running scene, or null when no run is on stage.
inline GameLayer* currentRunLayer() { return RunProbe().layer(); }

/// Where each placed object starts, so it can be put back.
using Placement = std::vector<std::pair<tw::RefPtr<tw::Sprite>, tw::Vec2>>;

/// A busy screen: a full coin pattern, two wall patterns, a pick-up and the star trail on the
/// right half of `layer`'s screen, and no further patterns (the cave stays straight). Where each
/// was put goes to `placement`.
inline void fillWithPatterns(GameLayer* layer, Placement& placement) {
    const RunProbe run(layer);
    run.stopPatterns();
    layer->addCoins();
    layer->addInitialObstacle();
    layer->addInitialObstacle();
    layer->addPowerUps();
    layer->addStarsParticle();
    // Patterns are made beyond the right edge; shift them onto the screen's right half.
    const float w = run.screenSize().width;
    placement.clear();
    auto place = [&](tw::Sprite* sprite, float x) {
        sprite->setPositionX(x);
        placement.emplace_back(sprite, sprite->getPosition());
    };
    for (Coins* coin : run.coins()) place(coin->getSprite(), coin->getSprite()->getPositionX() - 0.6f * w);
    for (Obstacle* obstacle : run.walls()) place(obstacle->getSprite(), obstacle->getSprite()->getPositionX() - 0.6f * w);
    for (PowerUps* pickUp : run.pickUps()) place(pickUp->getSprite(), 0.8f * w);
}

/// Heap allocations of the measured frames: the average per frame and the share of frames
/// that allocated at all (target for a steady frame: none).
struct FrameAllocations {
    long allocations = 0;
    long allocatingFrames = 0;

    template <class Frame>
    void measure(Frame&& frame) {
        const long before = allocation_counter::count;
        std::forward<Frame>(frame)();
        allocations += allocation_counter::count - before;
        allocatingFrames += allocation_counter::count != before;
    }

    void report(benchmark::State& state) const {
        const double frames = double(state.iterations());
        state.counters["allocs/frame"] = benchmark::Counter(double(allocations) / frames);
        state.counters["allocating frames %"] = benchmark::Counter(100.0 * allocatingFrames / frames);
    }
};

}  // namespace run_bench
