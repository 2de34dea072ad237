// Cost of one steady frame of a normal run (480 x 320 class, generated resources): the engine's
// update with the run's tick and updateMovingObjects, the same with drawing to an offscreen
// surface, and beside them the bare Box2D step of the same world's bodies. Each also reports the
// heap allocations per frame (counted by the replaced operator new; target: none).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>  // b2World::Step, SetContactListener

#include <memory>  // std::unique_ptr

#include "bench/RunBenchSupport.h"                     // configureSmallClass, FrameAllocations
#include "engine/backend/headless/OffscreenSurface.h"  // tw::OffscreenSurface
#include "engine/core/Director.h"                      // tw::Director
#include "profile/Utility.h"                           // seedRandomGenerator
#include "run/GameLayer.h"                             // GameLayer
#include "run/GameScene.h"                             // GameScene

namespace {

using run_bench::currentRunLayer;
using run_bench::FrameAllocations;

// ---- A running normal run ------------------------------------------------------------------

/// Starts a fresh normal run and steps it past its start-up frames.
GameLayer* startRun() {
    run_bench::configureSmallClass("/tmp/tw-bench-run-profile");
    tw::Director* director = tw::Director::getInstance();
    seedRandomGenerator(7);
    director->replaceScene(GameScene::create(kSceneTypeNormal));
    for (int i = 0; i < 120; ++i) director->mainLoopStep();
    return currentRunLayer();
}
/// A run that is still flying; a dead or stuck one is replaced outside the timing.
GameLayer* steadyRun(benchmark::State& state, GameLayer* layer) {
    if (layer && layer->state.running && !layer->state.controlsLocked && currentRunLayer() == layer) return layer;
    state.PauseTiming();
    layer = startRun();
    state.ResumeTiming();
    return layer;
}

// ---- Benchmarks ----------------------------------------------------------------------------

void BM_RunFrameUpdate(benchmark::State& state) {
    tw::Director* director = tw::Director::getInstance();
    GameLayer* layer = startRun();
    FrameAllocations tally;
    for (auto _ : state) {
        layer = steadyRun(state, layer);
        tally.measure([&] { director->mainLoopStep(); });
    }
    tally.report(state);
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
    FrameAllocations tally;
    for (auto _ : state) {
        layer = steadyRun(state, layer);
        tally.measure([&] {
            director->mainLoopStep();
            surface->renderer().beginFrame();
            director->drawScene(surface->renderer());
            surface->renderer().endFrame();
        });
    }
    tally.report(state);
}
BENCHMARK(BM_RunFrameUpdateAndDraw);

void BM_BareBox2DStepOfTheRunsBodies(benchmark::State& state) {
    GameLayer* layer = startRun();
    b2World* world = layer->getWorld();
    world->SetContactListener(nullptr);  // physics only: no game rules
    FrameAllocations tally;
    for (auto _ : state) tally.measure([&] { world->Step(1.f / 60.f, 8, 1); });
    tally.report(state);
    state.counters["bodies"] = double(world->GetBodyCount());
    tw::Director::getInstance()->reset();
}
BENCHMARK(BM_BareBox2DStepOfTheRunsBodies);

}  // namespace

BENCHMARK_MAIN();
