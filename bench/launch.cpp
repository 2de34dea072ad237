// Launch of the game to its first drawn frame (start-up as the headless program does it on a
// 1024 x 768 window: device class, resource folders, profile defaults, the first scene, one
// frame updated and drawn offscreen) against decoding the PNG files that launch opens, measured
// in alternation: "launch / decoding its pictures: 1.3x". Each launch starts from empty caches,
// as a fresh process would. Beside it the peak resident memory of the process after the first
// launch against the bytes of the decoded pictures: "launch peak memory / decoded pictures".
#include <benchmark/benchmark.h>

#include <sys/resource.h>  // getrusage

#include <cstdint>  // uint8_t
#include <memory>   // std::unique_ptr
#include <string>   // std::string
#include <vector>   // std::vector

#include "bench/FloorRatio.h"                          // floor_ratio::Rounds, timed, report
#include "engine/audio/AudioEngine.h"                  // tw::AudioEngine::useSilentBackend
#include "engine/backend/headless/OffscreenSurface.h"  // tw::OffscreenSurface
#include "engine/core/Director.h"                      // tw::Director
#include "engine/core/Log.h"                           // tw::Log::setEchoToStderr
#include "engine/io/FileUtils.h"                       // tw::FileUtils
#include "engine/physics/ShapeCache.h"                 // tw::ShapeCache::clear
#include "engine/render/BitmapFont.h"                  // tw::BitmapFont::purgeCache
#include "engine/render/PngFile.h"                     // tw::readPngSize, tw::decodePng
#include "engine/render/Renderer.h"                    // tw::Renderer
#include "engine/render/SpriteFrameCache.h"            // tw::SpriteFrameCache
#include "engine/render/Texture.h"                     // tw::Texture
#include "engine/render/TextureCache.h"                // tw::TextureCache
#include "profile/Utility.h"                           // seedRandomGenerator
#include "shell/AppDelegate.h"                         // AppDelegate

namespace {

void emptyCaches() {
    tw::Director::getInstance()->reset();
    tw::SpriteFrameCache::getInstance().removeAllSpriteFrames();
    tw::TextureCache::getInstance().removeAllTextures();
    tw::ShapeCache::getInstance().clear();
    tw::BitmapFont::purgeCache();  // its page pictures are textures too
}

/// One launch to the first drawn frame; returns the PNG files it opened.
std::vector<std::string> launch(tw::Renderer& renderer) {
    tw::Director* director = tw::Director::getInstance();
    director->setFrameSize(tw::Size(1024, 768));
    AppDelegate app;
    app.applicationDidFinishLaunching();
    director->mainLoopStep();
    renderer.setDesignSize(director->getWinSize());
    renderer.beginFrame();
    director->drawScene(renderer);
    renderer.endFrame();
    std::vector<std::string> pictures;
    for (tw::Texture* texture : tw::TextureCache::getInstance().textures()) {
        const std::string& path = texture->path();
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) pictures.push_back(path);
    }
    director->reset();  // the scene goes with the app, as at the end of a process
    return pictures;
}

/// Decodes every picture as the texture loader does (its header, then its pixels as 8-bit RGBA
/// into fresh memory); returns the decoded bytes.
double decode(const std::vector<std::string>& pictures) {
    double bytes = 0.0;
    for (const std::string& path : pictures) {
        int width = 0, height = 0;
        std::string error;
        if (!tw::readPngSize(path, width, height, error)) continue;
        const size_t size = size_t(width) * size_t(height) * 4;
        std::unique_ptr<uint8_t[]> pixels(new uint8_t[size]);
        if (tw::decodePng(path, width, height, pixels.get(), width * 4, error)) bytes += double(size);
    }
    return bytes;
}

double peakResidentBytes() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

void BM_LaunchAgainstDecodingItsPictures(benchmark::State& state) {
    constexpr int kRounds = 9;
    tw::Log::setEchoToStderr(false);
    std::unique_ptr<tw::OffscreenSurface> surface = tw::OffscreenSurface::create(1024, 768);
    if (!surface) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    tw::FileUtils& files = tw::FileUtils::getInstance();
    files.setResourceRoot(TW_RESOURCES_DIR);
    files.setWritablePath("/tmp/tw-bench-launch-profile");
    tw::AudioEngine::getInstance().useSilentBackend();  // as a headless launch plays
    floor_ratio::Rounds rounds;
    const double before = peakResidentBytes();  // the program itself, before any launch
    double launchNs = 0.0, decodeNs = 0.0, decodedBytes = 0.0, peak = 0.0;
    size_t pictures = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            emptyCaches();
            seedRandomGenerator(1);
            std::vector<std::string> opened;
            const double launched = floor_ratio::timed([&] { opened = launch(surface->renderer()); });
            if (round == 0) peak = peakResidentBytes();
            emptyCaches();
            const double decoded = floor_ratio::timed([&] { decodedBytes = decode(opened); });
            rounds.add(launched, decoded);
            rounds.endRound();
            launchNs += launched;
            decodeNs += decoded;
            pictures = opened.size();
        }
    }
    state.counters["launch ms"] = launchNs / kRounds / 1e6;
    state.counters["decode ms"] = decodeNs / kRounds / 1e6;
    state.counters["pictures"] = double(pictures);
    state.counters["decoded MiB"] = decodedBytes / (1024.0 * 1024.0);
    state.counters["peak MiB"] = peak / (1024.0 * 1024.0);
    state.counters["peak before launch MiB"] = before / (1024.0 * 1024.0);
    floor_ratio::report("launch / decoding its pictures", rounds.median(), 1.3);
    floor_ratio::report("launch peak memory / decoded pictures", decodedBytes > 0 ? peak / decodedBytes : 0.0, 2.0);
    emptyCaches();
}
BENCHMARK(BM_LaunchAgainstDecodingItsPictures)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

FLOOR_RATIO_BENCHMARK_MAIN();
