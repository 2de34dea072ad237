// Cost of one frame of a normal run with a busy screen (480 x 320 class, generated resources):
// a full coin pattern, two obstacle patterns, a pick-up and the star trail on screen, kept there
// by putting them back outside the timing before they reach the character. Beside it the bare
// Box2D step of the same world's bodies. Each reports the heap allocations per frame and the
// share of frames that allocate (counted by the global operator new below; target: none).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>  // b2World::Step, SetContactListener

#include <climits>  // INT_MAX
#include <memory>   // std::unique_ptr
#include <utility>  // std::pair
#include <vector>   // std::vector

#include "engine/backend/headless/OffscreenSurface.h"  // tw::OffscreenSurface
#include "engine/audio/AudioEngine.h"                   // tw::AudioEngine::useSilentBackend
#include "engine/core/Director.h"                      // tw::Director
#include "engine/core/Log.h"                           // tw::Log::setEchoToStderr
#include "engine/io/FileUtils.h"                       // tw::FileUtils
#include "engine/io/SettingsStore.h"                   // tw::SettingsStore
#include "engine/render/Sprite.h"                      // tw::Sprite
#include "profile/Utility.h"                           // Utility, seedRandomGenerator
#include "run/Coins.h"                                 // Coins
#include "run/GameLayer.h"                             // GameLayer
#include "run/GameScene.h"                             // GameScene
#include "run/Obstacle.h"                              // Obstacle
#include "run/PowerUps.h"                              // PowerUps

// ---- Allocation counter ------------------------------------------------------------------

#include "bench/AllocationCounter.h"  // allocation_counter::count (replaces operator new)

namespace {

// ---- A run with a busy screen ------------------------------------------------------------

GameLayer* currentLayer() {
    auto* scene = dynamic_cast<GameScene*>(tw::Director::getInstance()->getRunningScene());
    return scene ? scene->getGameLayer() : nullptr;
}

/// Where each placed object starts, so it can be put back.
using Placement = std::vector<std::pair<tw::RefPtr<tw::Sprite>, tw::Vec2>>;

/// Starts a fresh normal run, fills the screen and returns where everything was placed.
GameLayer* startBusyRun(Placement& placement) {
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
        tw::SettingsStore::getInstance().setDirectory("/tmp/tw-bench-busy-profile");
        Utility::setShouldPlaySounds(false);
        tw::AudioEngine::getInstance().useSilentBackend();
        Utility::addSpriteSheet("character");
        Utility::addSpriteSheet("bgTexture");
    }
    seedRandomGenerator(7);
    director->replaceScene(GameScene::create(kSceneTypeNormal));
    director->mainLoopStep();
    GameLayer* layer = currentLayer();
    // Only what is placed here: no further patterns, and the cave stays straight.
    layer->nextObstacleAt = INT_MAX / 2;
    layer->nextCoinsAt = INT_MAX / 2;
    layer->phaseThreshold = INT_MAX / 2;
    Utility::setBarsInUpgrades(kPowerTypeCoins, 4);

    layer->addCoins();
    layer->addInitialObstacle();
    layer->addInitialObstacle();
    layer->addPowerUps();
    layer->addStarsParticle();
    // Patterns are made beyond the right edge; shift them onto the screen's right half.
    const float w = layer->winSize.width;
    placement.clear();
    auto place = [&](tw::Sprite* sprite, float x) {
        sprite->setPositionX(x);
        placement.emplace_back(sprite, sprite->getPosition());
    };
    for (auto& entry : layer->coins) place(entry.second->getSprite(), entry.second->getSprite()->getPositionX() - 0.6f * w);
    for (auto& obstacle : layer->obstacles) place(obstacle->getSprite(), obstacle->getSprite()->getPositionX() - 0.6f * w);
    for (auto& pickUp : layer->powerUps) place(pickUp->getSprite(), 0.8f * w);
    director->mainLoopStep();
    return layer;
}

/// Puts everything back to where it started before any of it reaches the character, and
/// starts again when something was taken or the run stopped; both outside the timing.
GameLayer* keepBusy(benchmark::State& state, GameLayer* layer, Placement& placement) {
    bool alive = layer && layer->running && !layer->controlsLocked && currentLayer() == layer &&
                 layer->coins.size() + layer->obstacles.size() + layer->powerUps.size() == placement.size();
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

void report(benchmark::State& state, GameLayer* layer, long allocations, long allocatingFrames) {
    const double frames = double(state.iterations());
    state.counters["allocs/frame"] = benchmark::Counter(double(allocations) / frames);
    state.counters["allocating frames %"] = benchmark::Counter(100.0 * allocatingFrames / frames);
    if (!layer) return;
    state.counters["bodies"] = double(layer->getWorld()->GetBodyCount());
    state.counters["coins"] = double(layer->coins.size());
    state.counters["walls"] = double(layer->obstacles.size());
}

// ---- Benchmarks ----------------------------------------------------------------------------

void BM_BusyRunFrameUpdate(benchmark::State& state) {
    tw::Director* director = tw::Director::getInstance();
    Placement placement;
    GameLayer* layer = startBusyRun(placement);
    long allocations = 0, allocatingFrames = 0;
    for (auto _ : state) {
        layer = keepBusy(state, layer, placement);
        const long before = allocation_counter::count;
        director->mainLoopStep();
        allocations += allocation_counter::count - before;
        allocatingFrames += allocation_counter::count != before;
    }
    report(state, layer, allocations, allocatingFrames);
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
    long allocations = 0, allocatingFrames = 0;
    for (auto _ : state) {
        layer = keepBusy(state, layer, placement);
        const long before = allocation_counter::count;
        director->mainLoopStep();
        surface->renderer().beginFrame();
        director->drawScene(surface->renderer());
        surface->renderer().endFrame();
        allocations += allocation_counter::count - before;
        allocatingFrames += allocation_counter::count != before;
    }
    report(state, layer, allocations, allocatingFrames);
}
BENCHMARK(BM_BusyRunFrameUpdateAndDraw);

void BM_BusyBareBox2DStep(benchmark::State& state) {
    Placement placement;
    GameLayer* layer = startBusyRun(placement);
    b2World* world = layer->getWorld();
    world->SetContactListener(nullptr);  // physics only: no game rules
    long allocations = 0, allocatingFrames = 0;
    for (auto _ : state) {
        const long before = allocation_counter::count;
        world->Step(1.f / 60.f, 8, 1);
        allocations += allocation_counter::count - before;
        allocatingFrames += allocation_counter::count != before;
    }
    report(state, layer, allocations, allocatingFrames);
    tw::Director::getInstance()->reset();
}
BENCHMARK(BM_BusyBareBox2DStep);

}  // namespace

BENCHMARK_MAIN();
