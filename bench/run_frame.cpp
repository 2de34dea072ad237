// Cost of one steady frame of a normal run (480 x 320 class, generated resources): the engine's
// update with the run's tick and updateMovingObjects, the same with drawing to an offscreen
// surface, and beside them the bare Box2D step of the same world's bodies. Each also reports the
// heap allocations per frame (counted by the replaced operator new; target: none).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>  // b2World::Step, SetContactListener

#include <memory>   // std::unique_ptr

#include "engine/backend/headless/OffscreenSurface.h"  // tw::OffscreenSurface
#include "engine/core/Director.h"                      // tw::Director
#include "engine/core/Log.h"                           // tw::Log::setEchoToStderr
#include "engine/io/FileUtils.h"                       // tw::FileUtils
#include "engine/io/SettingsStore.h"                   // tw::SettingsStore
#include "profile/Utility.h"                           // Utility, seedRandomGenerator
#include "run/GameLayer.h"                             // GameLayer
#include "run/GameScene.h"                             // GameScene

// ---- Allocation counter ------------------------------------------------------------------

#include "bench/AllocationCounter.h"  // allocation_counter::count (replaces operator new)

namespace {

// ---- A running normal run ------------------------------------------------------------------

GameLayer* currentLayer() {
    auto* scene = dynamic_cast<GameScene*>(tw::Director::getInstance()->getRunningScene());
    return scene ? scene->getGameLayer() : nullptr;
}

/// Starts a fresh normal run and steps it past its start-up frames.
GameLayer* startRun() {
    static bool configured = false;
    tw::Director* director = tw::Director::getInstance();
    if (!configured) {
        configured = true;
        tw::Log::setEchoToStderr(false);
        director->setFrameSize(tw::Size(480, 320));
        director->setDesignResolutionSize(tw::Size(480, 320));
        tw::FileUtils& files = tw::FileUtils::getInstance();
        files.setResourceRoot(TW_RESOURCES_DIR);
        files.setSearchPaths({"Images/Normal", "Particles/Normal", "Physics/Normal",
                              "Sheets/Normal/Backgrounds", "Sheets/Normal/ButtonsAndIcons",
                              "Sheets/Normal/Character", "Sheets/Normal/Caves", "sounds",
                              "Resources", "CommonPlist", "Fonts"});
        tw::SettingsStore::getInstance().setDirectory("/tmp/tw-bench-run-profile");
        Utility::setShouldPlaySounds(false);
        Utility::addSpriteSheet("character");
        Utility::addSpriteSheet("bgTexture");
    }
    seedRandomGenerator(7);
    director->replaceScene(GameScene::create(kSceneTypeNormal));
    for (int i = 0; i < 120; ++i) director->mainLoopStep();
    return currentLayer();
}

/// A run that is still flying; a dead or stuck one is replaced outside the timing.
GameLayer* steadyRun(benchmark::State& state, GameLayer* layer) {
    if (layer && layer->running && !layer->controlsLocked && currentLayer() == layer) return layer;
    state.PauseTiming();
    layer = startRun();
    state.ResumeTiming();
    return layer;
}

/// Allocations per frame on average, and the share of frames that allocated at all (the frames
/// in which a pattern, a pick-up, a grass burst or a death is created; the others are steady).
void reportAllocations(benchmark::State& state, long allocations, long framesWithAllocations) {
    const double frames = double(state.iterations());
    state.counters["allocs/frame"] = benchmark::Counter(double(allocations) / frames);
    state.counters["allocating frames %"] = benchmark::Counter(100.0 * framesWithAllocations / frames);
}

// ---- Benchmarks ----------------------------------------------------------------------------

void BM_RunFrameUpdate(benchmark::State& state) {
    tw::Director* director = tw::Director::getInstance();
    GameLayer* layer = startRun();
    long allocations = 0, allocatingFrames = 0;
    for (auto _ : state) {
        layer = steadyRun(state, layer);
        const long before = allocation_counter::count;
        director->mainLoopStep();
        allocations += allocation_counter::count - before;
        allocatingFrames += allocation_counter::count != before;
    }
    reportAllocations(state, allocations, allocatingFrames);
}
BENCHMARK(BM_RunFrameUpdate);

void BM_RunFrameUpdateAndDraw(benchmark::State& state) {
    tw::Director* director = tw::Director::getInstance();
    std::unique_ptr<tw::OffscreenSurface> surface = tw::OffscreenSurface::create(480, 320);
    if (!surface) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    GameLayer* layer = startRun();
    long allocations = 0, allocatingFrames = 0;
    for (auto _ : state) {
        layer = steadyRun(state, layer);
        const long before = allocation_counter::count;
        director->mainLoopStep();
        surface->renderer().beginFrame();
        director->drawScene(surface->renderer());
        surface->renderer().endFrame();
        allocations += allocation_counter::count - before;
        allocatingFrames += allocation_counter::count != before;
    }
    reportAllocations(state, allocations, allocatingFrames);
}
BENCHMARK(BM_RunFrameUpdateAndDraw);

void BM_BareBox2DStepOfTheRunsBodies(benchmark::State& state) {
    GameLayer* layer = startRun();
    b2World* world = layer->getWorld();
    world->SetContactListener(nullptr);  // physics only: no game rules
    long allocations = 0, allocatingFrames = 0;
    for (auto _ : state) {
        const long before = allocation_counter::count;
        world->Step(1.f / 60.f, 8, 1);
        allocations += allocation_counter::count - before;
        allocatingFrames += allocation_counter::count != before;
    }
    reportAllocations(state, allocations, allocatingFrames);
    state.counters["bodies"] = double(world->GetBodyCount());
    tw::Director::getInstance()->reset();
}
BENCHMARK(BM_BareBox2DStepOfTheRunsBodies);

}  // namespace

BENCHMARK_MAIN();
