// Drawing a frame of a run on the large-screen class at twice the design size (a 2048 x 1536
// output for the 1024 x 768 design, as on a tablet), with SDL's software renderer, against
// the least a frame costs on the same renderer: one blended copy of a full-screen picture.
// Measured interleaved, frame for frame: "HD draw / full-screen copy: 2.4x".
#include <benchmark/benchmark.h>

#include <memory>  // std::unique_ptr
#include <vector>  // std::vector

#include "bench/AllocationCounter.h"                   // allocation_counter::count (counts every malloc)
#include "bench/FloorRatio.h"                          // floor_ratio::Rounds, timed, report
#include "engine/audio/AudioEngine.h"                  // tw::AudioEngine::useSilentBackend
#include "engine/backend/headless/OffscreenSurface.h"  // tw::OffscreenSurface
#include "engine/core/Director.h"                      // tw::Director
#include "engine/core/Log.h"                           // tw::Log::setEchoToStderr
#include "engine/io/FileUtils.h"                       // tw::FileUtils
#include "engine/io/SettingsStore.h"                   // tw::SettingsStore
#include "engine/render/Renderer.h"                    // tw::Renderer
#include "engine/render/Texture.h"                     // tw::Texture
#include "profile/Utility.h"                           // Utility, seedRandomGenerator
#include "run/Autopilot.h"                             // run::Autopilot
#include "run/GameScene.h"                             // GameScene
#include "shell/AppDelegate.h"                         // AppDelegate::resourceDirectories

namespace {

constexpr int kOutputWidth = 2048, kOutputHeight = 1536;
constexpr int kDesignWidth = 1024, kDesignHeight = 768;

/// A large-screen run flown by the autopilot for a few seconds, so walls, coins and the cave
/// fill the screen; then it stands still and the same frame is drawn again and again.
void startHdRun() {
    tw::Log::setEchoToStderr(false);
    tw::Director* director = tw::Director::getInstance();
    director->reset();
    director->setFrameSize(tw::Size(kOutputWidth, kOutputHeight));
    director->setDesignResolutionSize(tw::Size(1024, 768));
    Utility::isPad = true;
    tw::FileUtils& files = tw::FileUtils::getInstance();
    files.setResourceRoot(TW_RESOURCES_DIR);
    files.setSearchPaths(AppDelegate::resourceDirectories(true));
    tw::SettingsStore::getInstance().setDirectory("/tmp/tw-bench-hd-profile");
    Utility::setShouldPlaySounds(false);
    tw::AudioEngine::getInstance().useSilentBackend();
    for (const char* sheet : {"character", "bgTexture", "buttonTexture"}) Utility::addSpriteSheet(sheet);
    Utility::raiseUnsetUpgradeLevels();
    seedRandomGenerator(2);
    run::Autopilot::setFlyEveryRun(true);
    director->runWithScene(GameScene::create(kSceneTypeNormal));
    for (int i = 0; i < 900; ++i) director->mainLoopStep();
    run::Autopilot::setFlyEveryRun(false);
}

/// A full-screen picture with some transparency, so its copy is blended like the sprites. It
/// has the design's size, as the game's pictures have: the renderer copies it at the output's
/// size, 1:1 from its upload at the output scale (Texture::sdlTexture).
tw::Texture* fullScreenPicture() {
    std::vector<uint8_t> pixels(size_t(kDesignWidth) * kDesignHeight * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = uint8_t(i * 7);
        pixels[i + 1] = uint8_t(i * 3);
        pixels[i + 2] = 180;
        pixels[i + 3] = (i / 4) % 7 == 0 ? 128 : 255;
    }
    return tw::Texture::createWithRGBA(kDesignWidth, kDesignHeight, pixels.data(), "fullScreen");
}

void BM_HdDrawAgainstFullScreenCopy(benchmark::State& state) {
    constexpr int kRoundFrames = 40, kRounds = 7;
    std::unique_ptr<tw::OffscreenSurface> surface = tw::OffscreenSurface::create(kOutputWidth, kOutputHeight);
    if (!surface) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    startHdRun();
    tw::Director* director = tw::Director::getInstance();
    tw::Renderer& renderer = surface->renderer();
    renderer.setDesignSize(tw::Size(1024, 768));
    tw::RefPtr<tw::Texture> picture(fullScreenPicture());
    auto drawRun = [&] {
        renderer.beginFrame();
        director->drawScene(renderer);
        renderer.endFrame();
    };
    auto copyPicture = [&] {
        renderer.beginFrame();
        renderer.drawTexturedQuad(*picture, tw::Rect(0, 0, kDesignWidth, kDesignHeight), tw::Size(kDesignWidth, kDesignHeight),
                                  tw::AffineTransform(), tw::Color4B(255, 255, 255, 255));
        renderer.endFrame();
    };
    drawRun();  // uploads
    copyPicture();
    floor_ratio::Rounds rounds;
    double drawNs = 0.0, copyNs = 0.0;
    long frames = 0, allocations = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < kRoundFrames; ++i) {
                const long before = allocation_counter::count;
                const double draw = floor_ratio::timed(drawRun);
                allocations += allocation_counter::count - before;
                const double copy = floor_ratio::timed(copyPicture);
                rounds.add(draw, copy);
                drawNs += draw;
                copyNs += copy;
                ++frames;
            }
            rounds.endRound();
        }
    }
    state.counters["draw ms"] = drawNs / frames / 1e6;
    state.counters["copy ms"] = copyNs / frames / 1e6;
    state.counters["allocs/frame"] = double(allocations) / frames;
    floor_ratio::report("HD draw / full-screen copy", rounds.median(), 2.5);
    director->reset();
}
BENCHMARK(BM_HdDrawAgainstFullScreenCopy)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

FLOOR_RATIO_BENCHMARK_MAIN();
