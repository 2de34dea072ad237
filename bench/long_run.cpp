// An hour of play: the autopilot flies normal runs (480 x 320 class, generated resources, every
// frame drawn offscreen) for 216,000 frames; a run that ends (a death) is followed by a fresh one
// at once. The game's own time of the last minute's frames (update and draw, without the
// autopilot's deciding, which is reported apart) against the first minute's, and the growth of
// the resident memory from the end of the first minute to the end of the hour, scaled to an
// hour: "long run with drawing: last minute / first minute: 0.98x", "long run: resident memory
// growth: 0.1 MiB per hour". Slower frames late in the run (a list that only grows, a leak the
// allocator has to work around, a draw that piles up, a picture left on a dearer way to the
// screen by something that happened once) or memory that does not come back show here. One
// minute is noisy on a loaded machine: the mean minute of minutes 2-11 against that of the last
// ten is a line too, and the counters give the draw's own time in the first and the last minute.
#include <benchmark/benchmark.h>

#include <unistd.h>  // sysconf

#include <cstdio>  // std::fopen, std::fscanf
#include <memory>  // std::unique_ptr

#include "bench/FloorRatio.h"       // floor_ratio::timed, report
#include "bench/RunBenchSupport.h"  // configureSmallClass, currentRunLayer
#include "engine/backend/headless/OffscreenSurface.h"  // tw::OffscreenSurface
#include "engine/core/Director.h"   // tw::Director
#include "engine/render/Renderer.h"  // tw::Renderer
#include "profile/Utility.h"        // seedRandomGenerator
#include "run/autopilot/Autopilot.h"          // run::Autopilot
#include "run/loop/GameLayer.h"          // GameLayer
#include "run/loop/GameScene.h"          // GameScene

namespace {

/// Resident memory of this process in MiB.
double residentMiB() {
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0.0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// A flying run: the current one, or a fresh one once it has ended. A death leads to the
/// continue offer and the game-over screen, which pause the director; a run whose distance has
/// not grown for ten seconds has ended too (leaning on grass kills after three).
GameLayer* flyingRun(GameLayer* layer, int frame, int& lastProgressFrame, int& lastDistance, long& newRuns) {
    tw::Director* director = tw::Director::getInstance();
    const RunProbe current;
    // A new layer may take the old one's address: a run whose distance went back is new too.
    if (current && current.layer() == layer && current.distance() < lastDistance) ++newRuns;
    if (current && current.layer() == layer) {
        if (current.distance() != lastDistance) {
            lastDistance = current.distance();
            lastProgressFrame = frame;
        }
        const bool ended = director->isPaused() || current.controlsLocked() || current.ended() ||
                           frame - lastProgressFrame > 600;
        if (!ended) return layer;
    }
    if (director->isPaused()) director->resume();
    ++newRuns;
    director->replaceScene(GameScene::create(kSceneTypeNormal));
    director->mainLoopStep();
    lastProgressFrame = frame;
    lastDistance = -1;
    return run_bench::currentRunLayer();
}

void BM_LongAutopilotRun(benchmark::State& state) {
    constexpr int kMinute = 60 * 60;
    constexpr int kHour = 60 * kMinute;
    run_bench::configureSmallClass("/tmp/tw-bench-long-profile");
    run::Autopilot::setFlyEveryRun(true);
    seedRandomGenerator(11);
    tw::Director* director = tw::Director::getInstance();
    std::unique_ptr<tw::OffscreenSurface> surface = tw::OffscreenSurface::create(480, 320);
    if (!surface) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    tw::Renderer& renderer = surface->renderer();
    long runs = 0;
    for (auto _ : state) {
        GameLayer* layer = nullptr;
        int lastProgressFrame = 0, lastDistance = -1;
        double firstMinuteNs = 0.0, lastMinuteNs = 0.0, residentAfterFirst = 0.0, pilotNs = 0.0, totalNs = 0.0;
        double secondTenNs = 0.0, lastTenNs = 0.0;  // minutes 2-11 and the last ten
        double firstMinuteDrawNs = 0.0, lastMinuteDrawNs = 0.0;
        for (int frame = 0; frame < kHour; ++frame) {
            layer = flyingRun(layer, frame, lastProgressFrame, lastDistance, runs);
            const uint64_t decidingBefore = run::Autopilot::nanosecondsDeciding();
            const double updateNs = floor_ratio::timed([&] { director->mainLoopStep(); });
            const double drawNs = floor_ratio::timed([&] {
                renderer.setDesignSize(director->getWinSize(), director->getScalePolicy());
                renderer.beginFrame();
                director->drawScene(renderer);
                renderer.endFrame();
            });
            const double ns = updateNs + drawNs;
            const double deciding = double(run::Autopilot::nanosecondsDeciding() - decidingBefore);
            const double own = ns - deciding;  // the game's update and draw
            if (frame < kMinute) firstMinuteDrawNs += drawNs;
            if (frame >= kHour - kMinute) lastMinuteDrawNs += drawNs;
            pilotNs += deciding;
            totalNs += ns;
            if (frame < kMinute) firstMinuteNs += own;
            if (frame >= kHour - kMinute) lastMinuteNs += own;
            if (frame >= kMinute && frame < 11 * kMinute) secondTenNs += own;
            if (frame >= kHour - 10 * kMinute) lastTenNs += own;
            if (frame == kMinute - 1) residentAfterFirst = residentMiB();
        }
        const double growthPerHour = (residentMiB() - residentAfterFirst) * double(kHour) / double(kHour - kMinute);
        state.counters["first minute ms"] = firstMinuteNs / 1e6;
        state.counters["last minute ms"] = lastMinuteNs / 1e6;
        state.counters["first minute draw ms"] = firstMinuteDrawNs / 1e6;
        state.counters["last minute draw ms"] = lastMinuteDrawNs / 1e6;
        state.counters["minutes 2-11 ms/min"] = secondTenNs / 10 / 1e6;
        state.counters["last 10 minutes ms/min"] = lastTenNs / 10 / 1e6;
        state.counters["autopilot share %"] = 100.0 * pilotNs / totalNs;
        state.counters["runs"] = double(runs);
        state.counters["resident MiB"] = residentMiB();
        floor_ratio::report("long run with drawing: last minute / first minute", lastMinuteNs / firstMinuteNs, 1.05);
        floor_ratio::report("long run: last ten minutes / minutes 2-11", lastTenNs / secondTenNs, 1.05);
        floor_ratio::report("long run: autopilot's share of the frame time", 100.0 * pilotNs / totalNs, 100.0, " %");
        floor_ratio::report("long run: resident memory growth", growthPerHour, 1.0, " MiB per hour");
    }
    run::Autopilot::setFlyEveryRun(false);
    director->reset();
}
BENCHMARK(BM_LongAutopilotRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

FLOOR_RATIO_BENCHMARK_MAIN();
