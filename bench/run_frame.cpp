// Cost of one steady frame of a normal run (480 x 320 class, generated resources), the
// character hovering while the cave, its walls and coins scroll: the engine's update with the
// run's tick and updateMovingObjects, the same with drawing to an offscreen surface, each with
// the heap allocations per frame (counted at malloc level; target: none). And the run frame
// against its honest floor, measured interleaved frame by frame: Box2D stepping a copy of the
// same bodies moved kinematically by the scroll velocity, with the same settings and contact
// rules (bench/KinematicFloor.h). Printed as "run frame / kinematic floor: 1.21x".
#include <benchmark/benchmark.h>

#include <memory>  // std::unique_ptr

#include "bench/FloorRatio.h"                          // floor_ratio::Rounds, timed, report
#include "bench/KinematicFloor.h"                      // run_bench::KinematicFloor
#include "bench/RunBenchSupport.h"                     // configureSmallClass, FrameAllocations
#include "engine/backend/headless/OffscreenSurface.h"  // tw::OffscreenSurface
#include "engine/core/Director.h"                      // tw::Director
#include "profile/Utility.h"                           // seedRandomGenerator
#include "run/loop/GameLayer.h"                             // GameLayer
#include "run/loop/GameScene.h"                             // GameScene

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
bool flying(GameLayer* layer) {
    const RunProbe run(layer);
    return run && run.running() && !run.controlsLocked() && RunProbe() == run;
}
/// A run that is still flying; a dead or stuck one is replaced outside the timing.
GameLayer* steadyRun(benchmark::State& state, GameLayer* layer) {
    if (flying(layer)) return layer;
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

/// Frames of a round, frames between two copies of the run into the floor, rounds.
constexpr int kRoundFrames = 600;
constexpr int kCopyEvery = 60;
constexpr int kRounds = 7;

void BM_RunFrameAgainstKinematicFloor(benchmark::State& state) {
    tw::Director* director = tw::Director::getInstance();
    run_bench::KinematicFloor floor;
    floor_ratio::Rounds rounds;
    double frameNs = 0.0, floorNs = 0.0;
    long frames = 0;
    for (auto _ : state) {
        GameLayer* layer = startRun();
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < kRoundFrames; ++i) {
                if (!flying(layer)) layer = startRun();
                if (i % kCopyEvery == 0) floor.copyFrom(*layer, layer->getGameSpeed());
                const double frame = floor_ratio::timed([&] { director->mainLoopStep(); });
                const double step = floor_ratio::timed([&] { floor.step(); });
                rounds.add(frame, step);

                frameNs += frame;
                floorNs += step;
                ++frames;
            }
            rounds.endRound();
        }
    }
    state.counters["frame us"] = frameNs / frames / 1000.0;
    state.counters["floor us"] = floorNs / frames / 1000.0;
    state.counters["bodies"] = floor.bodyCount();
    state.counters["ratio"] = rounds.median();

    floor_ratio::report("run frame / kinematic floor", rounds.median(), 1.3);
    tw::Director::getInstance()->reset();
}
BENCHMARK(BM_RunFrameAgainstKinematicFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

FLOOR_RATIO_BENCHMARK_MAIN();
