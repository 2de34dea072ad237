// Cost of one frame of a normal run with a busy screen (480 x 320 class, generated resources):
// a full coin pattern, two obstacle patterns, a pick-up and the star trail on screen, kept there
// by putting them back outside the timing before they reach the character. Each reports the heap
// allocations per frame and the share of frames that allocate (counted at malloc level; target:
// none). And the busy frame against its honest floor, interleaved frame by frame: Box2D stepping
// a copy of the same bodies moved kinematically by the scroll velocity, with the same settings
// and contact rules (bench/KinematicFloor.h): "busy run frame / kinematic floor: 1.3x".
#include <benchmark/benchmark.h>

#include <memory>   // std::unique_ptr
#include <utility>  // std::pair
#include <vector>   // std::vector

#include "bench/FloorRatio.h"                          // floor_ratio::Rounds, timed, report
#include "bench/KinematicFloor.h"                      // run_bench::KinematicFloor
#include "bench/RunBenchSupport.h"                     // configureSmallClass, FrameAllocations
#include "engine/backend/headless/OffscreenSurface.h"  // tw::OffscreenSurface
#include "engine/core/Director.h"                      // tw::Director
#include "engine/render/Sprite.h"                      // tw::Sprite
#include "profile/Utility.h"                           // Utility, seedRandomGenerator
#include "run/objects/Coins.h"                                 // Coins
#include "run/loop/GameLayer.h"                             // GameLayer
#include "run/loop/GameScene.h"                             // GameScene
#include "run/objects/Obstacle.h"                              // Obstacle
#include "run/objects/PowerUps.h"                              // PowerUps

namespace {

using run_bench::currentRunLayer;
using run_bench::FrameAllocations;

// ---- A run with a busy screen ------------------------------------------------------------

using run_bench::Placement;

/// Starts a fresh normal run, fills the screen and returns where everything was placed.
GameLayer* startBusyRun(Placement& placement) {
    run_bench::configureSmallClass("/tmp/tw-bench-busy-profile");
    tw::Director* director = tw::Director::getInstance();
    seedRandomGenerator(7);
    director->replaceScene(GameScene::create(kSceneTypeNormal));
    director->mainLoopStep();
    GameLayer* layer = currentRunLayer();
    Utility::setBarsInUpgrades(kPowerTypeCoins, 4);
    run_bench::fillWithPatterns(layer, placement);
    director->mainLoopStep();
    return layer;
}

/// Puts everything back to where it started before any of it reaches the character, and
/// starts again when something was taken or the run stopped; both outside the timing.
GameLayer* keepBusy(benchmark::State& state, GameLayer* layer, Placement& placement) {
    const RunProbe run(layer);
    bool alive = run && run.running() && !run.controlsLocked() && RunProbe() == run &&
                 size_t(run.coinsInPlay() + run.wallsInPlay() + run.pickUpsInPlay()) == placement.size();
    bool nearing = false;
    for (auto& entry : placement) nearing |= entry.first->getPositionX() < 180.f;
    if (alive && !nearing) return layer;
    state.PauseTiming();
    if (alive) {
        for (auto& [sprite, at] : placement) sprite->setPosition(at);
    } else {
        layer = startBusyRun(placement);
    }
    state.ResumeTiming();
    return layer;
}

void report(benchmark::State& state, GameLayer* layer, const FrameAllocations& tally) {
    tally.report(state);
    if (!layer) return;
    const RunProbe run(layer);
    state.counters["bodies"] = double(run.world()->GetBodyCount());
    state.counters["coins"] = double(run.coinsInPlay());
    state.counters["walls"] = double(run.wallsInPlay());
}

// ---- Benchmarks ----------------------------------------------------------------------------

void BM_BusyRunFrameUpdate(benchmark::State& state) {
    tw::Director* director = tw::Director::getInstance();
    Placement placement;
    GameLayer* layer = startBusyRun(placement);
    FrameAllocations tally;
    for (auto _ : state) {
        layer = keepBusy(state, layer, placement);
        tally.measure([&] { director->mainLoopStep(); });
    }
    report(state, layer, tally);
}
BENCHMARK(BM_BusyRunFrameUpdate);

void BM_BusyRunFrameUpdateAndDraw(benchmark::State& state) {
    tw::Director* director = tw::Director::getInstance();
    std::unique_ptr<tw::OffscreenSurface> surface = tw::OffscreenSurface::create(480, 320);
    if (!surface) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    Placement placement;
    GameLayer* layer = startBusyRun(placement);
    FrameAllocations tally;
    for (auto _ : state) {
        layer = keepBusy(state, layer, placement);
        tally.measure([&] {
            director->mainLoopStep();
            surface->renderer().beginFrame();
            director->drawScene(surface->renderer());
            surface->renderer().endFrame();
        });
    }
    report(state, layer, tally);
}
BENCHMARK(BM_BusyRunFrameUpdateAndDraw);

void BM_BusyRunFrameAgainstKinematicFloor(benchmark::State& state) {
    constexpr int kRoundFrames = 400, kCopyEvery = 60, kRounds = 7;
    tw::Director* director = tw::Director::getInstance();
    run_bench::KinematicFloor floor;
    floor_ratio::Rounds rounds;
    double frameNs = 0.0, floorNs = 0.0;
    long frames = 0;
    Placement placement;
    for (auto _ : state) {
        GameLayer* layer = startBusyRun(placement);
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < kRoundFrames; ++i) {
                GameLayer* busy = keepBusy(state, layer, placement);
                if (busy != layer || i % kCopyEvery == 0) floor.copyFrom(*busy, busy->getGameSpeed());
                layer = busy;
                const double frame = floor_ratio::timed([&] { director->mainLoopStep(); });
                const double step = floor_ratio::timed([&] { floor.step(); });
                rounds.add(frame, step);
                frameNs += frame;
                floorNs += step;
                ++frames;
            }
            rounds.endRound();
        }
        state.counters["bodies"] = double(RunProbe(layer).world()->GetBodyCount());
    }
    state.counters["frame us"] = frameNs / frames / 1000.0;
    state.counters["floor us"] = floorNs / frames / 1000.0;
    state.counters["ratio"] = rounds.median();
    floor_ratio::report("busy run frame / kinematic floor", rounds.median(), 1.5);
    tw::Director::getInstance()->reset();
}
BENCHMARK(BM_BusyRunFrameAgainstKinematicFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

FLOOR_RATIO_BENCHMARK_MAIN();
