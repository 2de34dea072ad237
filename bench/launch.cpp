// Launch of the game to its first drawn frame, as a player starts it: the game's own program in
// a fresh process on a 1024 x 768 window (under the display in DISPLAY, Xvfb for instance; the
// headless program where there is none), run for one frame, against a fresh process that
// decodes, one after the other, the PNG files whose pixels launch decodes (a sheet that launch
// only opens for a later screen, as the main menu does the run's, is not among them), in
// alternation:
// "windowed launch / fresh decode: 1.3x" (or "headless launch / fresh decode"). Both processes
// are timed from their start to their exit. The list of pictures, and the peak resident memory
// of a launch against the bytes of its decoded pictures ("launch peak memory / decoded
// pictures"), come from launches in this process (start-up as the headless program does it,
// from empty caches, one frame updated and drawn offscreen; their times are shown too).
#include <benchmark/benchmark.h>

#include <fcntl.h>         // O_WRONLY
#include <spawn.h>         // posix_spawn
#include <sys/resource.h>  // getrusage
#include <sys/wait.h>      // waitpid

#include <cstdlib>  // std::getenv
#include <cstring>  // std::strcmp
#include <fstream>  // std::ifstream, std::ofstream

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

/// Makes this program the floor's fresh process: `bench_launch --decode-pictures LIST`.
constexpr const char* kDecodeOption = "--decode-pictures";
/// The PNG files the in-process launch decoded, for the fresh processes.
std::vector<std::string> g_opened;

void emptyCaches() {
    tw::Director::getInstance()->reset();
    tw::SpriteFrameCache::getInstance().removeAllSpriteFrames();
    tw::TextureCache::getInstance().removeAllTextures();
    tw::ShapeCache::getInstance().clear();
    tw::BitmapFont::purgeCache();  // its page pictures are textures too
}

/// One launch to the first drawn frame; returns the PNG files whose pixels it decoded.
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
        // A sheet loaded for later screens (the run's, on the main menu) is only opened: its
        // pixels are decoded when something shows it, which the first frame does not.
        if (!texture->pixelsWanted()) continue;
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
    std::vector<std::string> opened;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            emptyCaches();
            seedRandomGenerator(1);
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
    state.counters["in-process launch ms"] = launchNs / kRounds / 1e6;
    state.counters["in-process decode ms"] = decodeNs / kRounds / 1e6;
    state.counters["in-process ratio"] = rounds.median();
    state.counters["pictures"] = double(pictures);
    state.counters["decoded MiB"] = decodedBytes / (1024.0 * 1024.0);
    state.counters["peak MiB"] = peak / (1024.0 * 1024.0);
    state.counters["peak before launch MiB"] = before / (1024.0 * 1024.0);
    g_opened = opened;
    floor_ratio::report("launch peak memory / decoded pictures", decodedBytes > 0 ? peak / decodedBytes : 0.0, 2.0);
    emptyCaches();
}
BENCHMARK(BM_LaunchAgainstDecodingItsPictures)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Nanoseconds from starting `args` (the program first) in a fresh process to its exit, its
/// output thrown away; negative when it could not start or did not exit with 0.
double runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    const double ns = floor_ratio::timed([&] {
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    });
    posix_spawn_file_actions_destroy(&actions);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ns : -1.0;
}

void BM_FreshProcessLaunchAgainstFreshDecode(benchmark::State& state) {
    constexpr int kRounds = 7;
    if (g_opened.empty()) {
        state.SkipWithError("no pictures: the in-process launch did not run");
        return;
    }
    const char* display = std::getenv("DISPLAY");
    const bool windowed = display && *display;
    const std::string list = "/tmp/tw-bench-launch-pictures.txt";
    {
        std::ofstream out(list);
        for (const std::string& path : g_opened) out << path << "\n";
    }
    std::vector<std::string> game = {TW_GAME_BINARY, "--window", "1024x768", "--seed", "1", "--frames", "1",
                                     "--profile-dir", "/tmp/tw-bench-launch-fresh-profile"};
    if (!windowed) game.insert(game.begin() + 1, "--headless");
    const std::vector<std::string> decoder = {"/proc/self/exe", kDecodeOption, list};
    floor_ratio::Rounds rounds;
    double launchNs = 0.0, decodeNs = 0.0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const double launched = runProcess(game), decoded = runProcess(decoder);
            if (launched < 0.0 || decoded < 0.0) {
                state.SkipWithError("a fresh process failed");
                return;
            }
            rounds.add(launched, decoded);
            rounds.endRound();
            launchNs += launched;
            decodeNs += decoded;
        }
    }
    state.counters["launch ms"] = launchNs / kRounds / 1e6;
    state.counters["decode ms"] = decodeNs / kRounds / 1e6;
    floor_ratio::report(windowed ? "windowed launch / fresh decode" : "headless launch / fresh decode", rounds.median(),
                        1.5);
}
BENCHMARK(BM_FreshProcessLaunchAgainstFreshDecode)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The floor's process: decodes every picture listed in `listFile` (one path a line).
int decodeListed(const char* listFile) {
    std::ifstream in(listFile);
    std::vector<std::string> pictures;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) pictures.push_back(line);
    return decode(pictures) > 0.0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kDecodeOption) == 0) return decodeListed(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    floor_ratio::printLines();
    return 0;
}
