// Cost of a busy particle system: one frame of simulation, and one frame drawn to an offscreen
// surface (software renderer), with 500 and 2000 live additive particles on one texture.
#include <benchmark/benchmark.h>

#include <string>   // std::string

#include "engine/backend/headless/OffscreenSurface.h"  // OffscreenSurface
#include "engine/core/Director.h"                      // Director
#include "engine/core/Scene.h"                         // Scene
#include "engine/render/ParticleSystem.h"              // ParticleSystem
#include "engine/render/TextureCache.h"                // TextureCache

// Counts heap allocations so the benchmark can report how many a steady frame makes (0 is the
// goal: the particle pool and the vertex arrays are sized when the system is made).
#include "bench/AllocationCounter.h"  // allocation_counter::count

namespace {

tw::ParticleSettings busySettings(int particles) {
    tw::ParticleSettings s;
    s.maxParticles = particles;
    s.duration = -1.f;
    s.life = 2.f;
    s.lifeVariance = 0.5f;
    s.emissionRate = static_cast<float>(particles) / 1.5f;
    s.angle = 90.f;
    s.angleVariance = 60.f;
    s.speed = 150.f;
    s.speedVariance = 40.f;
    s.gravity = tw::Vec2(0, -60.f);
    s.startSize = 24.f;
    s.startSizeVariance = 8.f;
    s.endSize = 6.f;
    s.startColor = tw::Color4F(1.f, 0.8f, 0.3f, 1.f);
    s.endColor = tw::Color4F(1.f, 0.2f, 0.f, 0.f);
    s.endSpin = 180.f;
    s.additive = true;
    return s;
}

/// A running scene with one system that has reached its steady particle count.
tw::ParticleSystem* busyScene(int particles) {
    tw::Director* director = tw::Director::getInstance();
    director->reset();
    director->setDesignResolutionSize(tw::Size(1024, 768));
    tw::Scene* scene = tw::Scene::create();
    director->runWithScene(scene);
    tw::Texture* texture = tw::TextureCache::getInstance().addImage(std::string(TW_FIXTURES_DIR) + "/widgets/spark.png");
    tw::ParticleSystem* system = tw::ParticleSystem::createWithSettings(busySettings(particles), texture);
    system->setPosition(tw::Vec2(512, 300));
    scene->addChild(system);
    for (int i = 0; i < 180; ++i) director->mainLoopStep();
    return system;
}

void BM_ParticleUpdate(benchmark::State& state) {
    tw::ParticleSystem* system = busyScene(static_cast<int>(state.range(0)));
    long allocations = 0;
    for (auto _ : state) {
        const long before = allocation_counter::count.load();
        tw::Director::getInstance()->mainLoopStep();
        allocations += allocation_counter::count.load() - before;
    }
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["particles"] = system->getParticleCount();
    tw::Director::getInstance()->reset();
}
BENCHMARK(BM_ParticleUpdate)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ParticleUpdateAndDraw(benchmark::State& state) {
    tw::ParticleSystem* system = busyScene(static_cast<int>(state.range(0)));
    auto surface = tw::OffscreenSurface::create(1024, 768);
    if (!surface) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    surface->renderer().setDesignSize(tw::Size(1024, 768));
    auto drawFrame = [&] {
        surface->renderer().beginFrame(tw::Color4B(0, 0, 0, 255));
        tw::Director::getInstance()->drawScene(surface->renderer());
        surface->renderer().endFrame();
    };
    drawFrame();  // warm-up: the renderer's batch buffers reach their size
    // Counted inside the loop: the benchmark library allocates a little when the loop starts.
    long allocations = 0;
    for (auto _ : state) {
        const long before = allocation_counter::count.load();
        tw::Director::getInstance()->mainLoopStep();
        drawFrame();
        allocations += allocation_counter::count.load() - before;
    }
    state.counters["particles"] = system->getParticleCount();
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = surface->renderer().drawCallsLastFrame();
    tw::Director::getInstance()->reset();
}
BENCHMARK(BM_ParticleUpdateAndDraw)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
