// What the run benchmarks share: one set-up of the small-screen class on the generated
// resources, the run layer on stage, and the allocation tally per measured frame.
#pragma once

#include <benchmark/benchmark.h>  // benchmark::State, Counter

#include <utility>  // std::forward

#include "bench/AllocationCounter.h"   // allocation_counter::count (counts every malloc)
#include "engine/audio/AudioEngine.h"  // tw::AudioEngine::useSilentBackend
#include "engine/core/Director.h"      // tw::Director
#include "engine/core/Log.h"           // tw::Log::setEchoToStderr
#include "engine/io/FileUtils.h"       // tw::FileUtils
#include "engine/io/SettingsStore.h"   // tw::SettingsStore
#include "profile/Utility.h"           // Utility
#include "run/GameLayer.h"             // GameLayer
#include "run/GameScene.h"             // GameScene
#include "shell/AppDelegate.h"         // AppDelegate::resourceDirectories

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
inline GameLayer* currentRunLayer() {
    auto* scene = dynamic_cast<GameScene*>(tw::Director::getInstance()->getRunningScene());
    return scene ? scene->getGameLayer() : nullptr;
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
