// Cost of drawing a frame of many sprites offscreen with the software renderer (what the
// headless runs and tests pay per frame), and of the renderer's own work with the SDL
// rasterising left out as far as possible (tiny output). Both report the heap allocations per
// drawn frame (target: none once the renderer's buffers have grown).
#include <benchmark/benchmark.h>

#include <vector>  // std::vector

#include "engine/backend/headless/HeadlessBackend.h"  // HeadlessBackend
#include "engine/core/Director.h"                     // Director
#include "engine/core/Scene.h"                        // Scene
#include "engine/render/Renderer.h"                   // Renderer stats
#include "engine/render/Sprite.h"                     // Sprite
#include "engine/render/SpriteBatchNode.h"            // SpriteBatchNode
#include "engine/render/Texture.h"                    // Texture::createWithRGBA

#include "bench/AllocationCounter.h"  // allocation_counter::count (counts every malloc)

namespace {

// A scene of `count` 32x32 sprites from one 64x64 texture, scattered, turned and faded like
// coins and scenery, half of them in a batch node.
void buildScene(int count) {
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = uint8_t(i * 7);
        pixels[i + 1] = uint8_t(i * 3);
        pixels[i + 2] = 200;
        pixels[i + 3] = (i / 4) % 5 == 0 ? 0 : 255;
    }
    tw::Texture* texture = tw::Texture::createWithRGBA(64, 64, pixels.data(), "bench");
    tw::Scene* scene = tw::Scene::create();
    tw::SpriteBatchNode* batch = tw::SpriteBatchNode::createWithTexture(texture, count / 2);
    scene->addChild(batch);
    for (int i = 0; i < count; ++i) {
        tw::Sprite* sprite = tw::Sprite::createWithTexture(texture, tw::Rect(float(i % 2) * 32, 0, 32, 32));
        sprite->setPosition(float((i * 37) % 1024), float((i * 53) % 768));
        sprite->setRotation(float(i % 4 == 0 ? (i * 13) % 360 : 0));
        sprite->setOpacity(uint8_t(i % 3 == 0 ? 160 : 255));
        sprite->setFlippedX(i % 5 == 0);
        if (i % 2 == 0) batch->addChild(sprite);
        else scene->addChild(sprite);
    }
    tw::Director::getInstance()->runWithScene(scene);
}

void drawSprites(benchmark::State& state, int width, int height) {
    const int count = static_cast<int>(state.range(0));
    auto backend = tw::HeadlessBackend::create(width, height);
    tw::Director::getInstance()->setDesignResolutionSize(tw::Size(1024, 768));
    buildScene(count);
    backend->step(1);
    long allocations = 0;
    for (auto _ : state) {
        const long before = allocation_counter::count;
        backend->draw();
        allocations += allocation_counter::count - before;
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["drawCalls"] = backend->renderer().drawCallsLastFrame();
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    backend.reset();
    tw::Director::getInstance()->reset();
}

void BM_DrawSprites1024x768(benchmark::State& state) { drawSprites(state, 1024, 768); }
void BM_DrawSpritesTinyOutput(benchmark::State& state) { drawSprites(state, 64, 48); }

}  // namespace

BENCHMARK(BM_DrawSprites1024x768)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSpritesTinyOutput)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
