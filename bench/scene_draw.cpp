// The draw of every screen, at the large class's three common outputs (1024 x 768, 1920 x 1080
// and 2048 x 1536), against the least a frame can cost on the same software renderer: one
// opaque full-screen picture in the output's own pixel format, copied 1:1 as the game copies
// its pictures (blended, every pixel opaque). Each screen is reached as a player reaches it, in
// a game launched in-process for that size; each measured frame is updated (untimed), then drawn
// and the copy made, interleaved, in rounds:
//   "pause at 1920x1080 draw / opaque copy: 2.10x"
// then the most expensive screen against the run at the same size ("worst scene / run") and the
// heap allocations of the measured frames, updates included, over every screen ("steady
// allocations per frame, every scene"). Every screen is pressed and released now and then,
// warm-up included, where nothing the trace lists as touchable lies (a run's press is its
// thrust; the busy run hovers again after each); a screen that its presses leave is reported
// as not reached.
// TW_BENCH_SCENE=pause (a scene's name) measures that scene alone, at every size, for profiling;
// with TW_BENCH_TRACE_ALLOCATION set, the call stack of each scene's first steady allocation is
// printed to standard error.
#include <benchmark/benchmark.h>

#include <SDL.h>  // SDL_CreateTexture, SDL_RenderCopy (the floor's copy)

#include <algorithm>   // std::max
#include <cmath>       // std::ceil
#include <cstdio>      // std::snprintf
#include <cstdlib>     // std::getenv
#include <functional>  // std::function
#include <memory>      // std::unique_ptr
#include <string>      // std::string
#include <vector>      // std::vector

#include "bench/AllocationCounter.h"                   // allocation_counter::threadCount
#include "bench/FloorRatio.h"                          // floor_ratio::Rounds, timed, report
#include "bench/RunBenchSupport.h"                     // run_bench::fillWithPatterns, Placement
#include "engine/audio/AudioEngine.h"                  // tw::AudioEngine::useSilentBackend
#include "engine/backend/headless/OffscreenSurface.h"  // tw::OffscreenSurface
#include "engine/backend/FrameTrace.h"                 // tw::FrameTrace::touchables (where to press)
#include "engine/core/Director.h"                      // tw::Director
#include "engine/core/TouchDispatcher.h"               // tw::TouchDispatcher (presses and releases)
#include "engine/core/Log.h"                           // tw::Log::setEchoToStderr
#include "engine/core/Scene.h"                         // tw::Scene
#include "engine/io/FileUtils.h"                       // tw::FileUtils
#include "engine/io/SettingsStore.h"                   // tw::SettingsStore
#include "engine/render/ParticleSystem.h"              // tw::ParticleSystem (the menu's stars)
#include "engine/render/Renderer.h"                    // tw::Renderer
#include "engine/render/Sprite.h"                      // tw::Sprite
#include "engine/ui/ScrollView.h"                      // tw::ScrollView
#include "game/SceneFlow.h"                            // Screen
#include "menus/ObjectiveLayer.h"                      // ObjectiveLayer
#include "menus/TabScrollView.h"                       // TabScrollView::scrollView
#include "overlays/ContinueLayer.h"                    // ContinueLayer
#include "overlays/GameOverLayer.h"                    // GameOverLayer
#include "overlays/HUDLayer.h"                         // HUDLayer::pauseScreen
#include "profile/Utility.h"                           // Utility, seedRandomGenerator
#include "run/autopilot/Autopilot.h"                             // run::Autopilot
#include "run/loop/GameLayer.h"                             // GameLayer
#include "run/loop/GameScene.h"                             // GameScene
#include "shell/AppDelegate.h"                         // AppDelegate
#include "shell/GameFlow.h"                            // GameFlow

namespace {

struct OutputSize {
    int width, height;
};
constexpr OutputSize kSizes[] = {{1024, 768}, {1920, 1080}, {2048, 1536}};
constexpr int kRounds = 5, kRoundFrames = 12, kWarmUpFrames = 150;  // longer than every screen's animation cycle (the menu character's is the longest)

// ---- The game, launched in-process ------------------------------------------------------------

/// The first node of type T under `node` (depth first), or null.
template <class T>
T* findUnder(tw::Node* node) {
    if (!node) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (tw::Node* child : node->getChildren())
        if (T* found = findUnder<T>(child)) return found;
    return nullptr;
}
template <class T>
T* onStage() {
    return findUnder<T>(tw::Director::getInstance()->getRunningScene());
}

GameLayer* runLayer() { return RunProbe().layer(); }

void step(int frames) {
    for (int i = 0; i < frames; ++i) tw::Director::getInstance()->mainLoopStep();
}

/// Steps until `ready` holds, at most `limit` frames.
bool stepUntil(const std::function<bool()>& ready, int limit) {
    for (int i = 0; i < limit && !ready(); ++i) step(1);
    return ready();
}

/// A game launched on a window of `size` (the large class from 1024 wide), first showing
/// `first`; every run flies itself when `autopilot` is set.
std::unique_ptr<AppDelegate> launch(OutputSize size, Screen first, bool autopilot) {
    tw::Director* director = tw::Director::getInstance();
    director->reset();
    Utility::isGameScene = false;
    Utility::isPauseScene = false;
    seedRandomGenerator(3);
    run::Autopilot::setFlyEveryRun(autopilot);
    director->setFrameSize(tw::Size(float(size.width), float(size.height)));
    GameFlow::instance().setFirstScreen(first);
    std::unique_ptr<AppDelegate> app(new AppDelegate());
    app->applicationDidFinishLaunching();
    Utility::setShouldPlaySounds(false);
    return app;
}

// ---- The screens ------------------------------------------------------------------------------

/// A screen to measure: how to reach it after launch (false when it cannot be reached) and
/// what a player's frame does to it beside the update (scrolling a list).
struct SceneCase {
    const char* name;
    Screen first;
    bool autopilot;
    std::function<bool()> reach;
    std::function<void(int frame)> everyFrame;
};

// ---- Presses and releases ---------------------------------------------------------------------

/// Every measured screen is pressed and released now and then (a run's press is its thrust):
/// pressed at frame kPressAt of every kTapBeat frames, released at kReleaseAt.
constexpr int kTapBeat = 30, kPressAt = 3, kReleaseAt = 7, kHoverAt = 11;

/// A point of the screen where a press lands on nothing the trace lists as touchable (a grid
/// over the window, from its middle outwards), in design points; false when each is covered.
bool freeSpot(tw::Vec2* at) {
    const std::string listed = tw::FrameTrace::touchables();
    struct Box {
        float x, y, w, h;  // fractions of the window, from its top left
    };
    std::vector<Box> boxes;
    const std::string key = "\"rect\":[";
    for (size_t p = listed.find(key); p != std::string::npos; p = listed.find(key, p + 1)) {
        Box b{};
        if (std::sscanf(listed.c_str() + p + key.size(), "%f,%f,%f,%f", &b.x, &b.y, &b.w, &b.h) == 4) boxes.push_back(b);
    }
    constexpr float kMargin = 0.03f;
    const float steps[] = {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f, 0.1f, 0.9f};
    for (float y : steps)
        for (float x : steps) {
            bool covered = false;
            for (const Box& b : boxes)
                covered |= x > b.x - kMargin && x < b.x + b.w + kMargin && y > b.y - kMargin && y < b.y + b.h + kMargin;
            if (covered) continue;
            const tw::Size win = tw::Director::getInstance()->getWinSize();
            *at = tw::Vec2(x * win.width, (1.f - y) * win.height);
            return true;
        }
    return false;
}

void pressAndRelease(int frame, tw::Vec2 at) {
    tw::TouchDispatcher* touches = tw::Director::getInstance()->getTouchDispatcher();
    if (frame % kTapBeat == kPressAt) touches->touchBegan(0, at);
    if (frame % kTapBeat == kReleaseAt) touches->touchEnded(0, at);
}

/// The overlays the trace lists on the running screen: a press that left the screen (or opened
/// something on it) changes them.
std::string overlaysOnStage() {
    const std::string line = tw::FrameTrace::line(0, false);
    const size_t from = line.find("\"overlays\":"), to = line.find(']', from);
    return from == std::string::npos || to == std::string::npos ? line : line.substr(from, to - from);
}

/// Where the busy run's patterns started, to put them back before they reach the character.
run_bench::Placement g_busyPlacement;

/// A hovering run filled with patterns (run_bench::fillWithPatterns).
bool fillRun() {
    GameLayer* layer = runLayer();
    if (!layer) return false;
    step(60);
    run_bench::fillWithPatterns(layer, g_busyPlacement);
    return !g_busyPlacement.empty();
}

void keepBusy(int frame) {
    GameLayer* layer = runLayer();
    if (!layer) return;
    // After each of the frames' taps (pressAndRelease) the character hovers again, clear of
    // the patterns, as before its first touch.
    if (frame % kTapBeat == kHoverAt) RunProbe(layer).setFlyState("");
    const float nearest = 0.375f * RunProbe(layer).screenSize().width;
    bool nearing = false;
    for (auto& entry : g_busyPlacement) nearing |= entry.first->getPositionX() < nearest;
    if (nearing)
        for (auto& [sprite, at] : g_busyPlacement) sprite->setPosition(at);
}

/// A run the autopilot has flown for five seconds.
bool flownRun() {
    step(300);
    const RunProbe run;
    return run && run.running();
}

bool pauseRun() {
    if (!flownRun()) return false;
    HUDLayer* hud = onStage<HUDLayer>();
    if (!hud) return false;
    hud->pauseScreen();
    return tw::Director::getInstance()->isPaused();
}

bool continueOffer() { return stepUntil([] { return onStage<ContinueLayer>() != nullptr; }, 4000); }

bool gameOver() {
    if (!continueOffer()) return false;
    onStage<ContinueLayer>()->showGameOver(true);
    return stepUntil([] { return onStage<GameOverLayer>() != nullptr; }, 600);
}

bool allObjectives() {
    auto* layer = onStage<ObjectiveLayer>();
    if (!layer) return false;
    tw::RefPtr<tw::Node> allButton(tw::Node::create());
    allButton->setTag(ObjectiveLayer::kTagAll);
    layer->menuCallBack(allButton.get());
    step(10);
    return onStage<ObjectiveLayer>() && onStage<ObjectiveLayer>()->list();
}

/// The all-objectives list scrolled up and down, a little every frame, as a drag would.
void scrollObjectives(int frame) {
    auto* layer = onStage<ObjectiveLayer>();
    if (!layer || !layer->list()) return;
    tw::ScrollView* view = layer->list()->scrollView();
    const tw::Vec2 low = view->minContainerOffset(), high = view->maxContainerOffset();
    const int period = 240, phase = frame % period;
    const float t = float(phase < period / 2 ? phase : period - phase) / float(period / 2);
    view->setContentOffset(tw::Vec2(low.x + (high.x - low.x) * t, low.y + (high.y - low.y) * t));
}

/// A screen after its opening animations.
bool settled() {
    step(90);
    return true;
}

/// The main menu after two of its idle cycles (a spin or stars every few seconds, each made at
/// its first showing), reached while stars are out, so the warm-up's frames draw them (their
/// picture is uploaded at its first draw).
bool menuPastItsIdleCycles() {
    step(660);
    return stepUntil(
        [] {
            auto* stars = onStage<tw::ParticleSystem>();
            return stars && stars->isActive() && stars->getParticleCount() > 0;
        },
        600);
}
void nothing(int) {}

std::vector<SceneCase> sceneCases() {
    return {
        {"mainMenu", Screen::MainMenu, false, menuPastItsIdleCycles, nothing},
        {"run", Screen::Game, true, flownRun, nothing},
        {"busyRun", Screen::Game, false, fillRun, keepBusy},
        {"pause", Screen::Game, true, pauseRun, nothing},
        {"continue", Screen::Game, false, continueOffer, nothing},
        {"gameOver", Screen::Game, false, gameOver, nothing},
        {"upgrade", Screen::Upgrade, false, settled, nothing},
        {"objectives", Screen::Objectives, false, allObjectives, scrollObjectives},
        {"scores", Screen::Scores, false, settled, nothing},
        {"help", Screen::Help, false, settled, nothing},
    };
}

// ---- The floor --------------------------------------------------------------------------------

/// An opaque picture the size of the output, in the renderer's upload format (the output's own).
struct OpaqueCopy {
    explicit OpaqueCopy(tw::Renderer& renderer) : sdl(renderer.sdlRenderer()) {
        const tw::Size out = renderer.outputSize();
        const int w = int(out.width), h = int(out.height);
        texture = SDL_CreateTexture(sdl, renderer.uploadFormat(), SDL_TEXTUREACCESS_STREAMING, w, h);
        void* pixels = nullptr;
        int pitch = 0;
        if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + size_t(y) * pitch);
            for (int x = 0; x < w; ++x) row[x] = 0xFF000000u | uint32_t(x * 2654435761u >> 8 ^ y * 40503u) >> 8;
        }
        SDL_UnlockTexture(texture);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    ~OpaqueCopy() {
        if (texture) SDL_DestroyTexture(texture);
    }
    void draw() const { SDL_RenderCopy(sdl, texture, nullptr, nullptr); }
    SDL_Renderer* sdl;
    SDL_Texture* texture = nullptr;
};

// ---- The benchmark ----------------------------------------------------------------------------

std::string ratioName(const char* scene, OutputSize size) {
    char name[96];
    std::snprintf(name, sizeof name, "%s at %dx%d draw / opaque copy", scene, size.width, size.height);
    return name;
}

void BM_EverySceneDrawAgainstOpaqueCopy(benchmark::State& state) {
    tw::Log::setEchoToStderr(false);
    tw::FileUtils::getInstance().setResourceRoot(TW_RESOURCES_DIR);
    tw::SettingsStore::getInstance().setDirectory("/tmp/tw-bench-scenes-profile");
    tw::AudioEngine::getInstance().useSilentBackend();
    const std::vector<SceneCase> cases = sceneCases();
    const char* only = std::getenv("TW_BENCH_SCENE");
    const bool traceAllocation = std::getenv("TW_BENCH_TRACE_ALLOCATION") != nullptr;
    double worstAgainstRun = 0.0, worstAllocations = 0.0;
    std::string unreached;
    for (auto _ : state) {
        for (OutputSize size : kSizes) {
            std::unique_ptr<tw::OffscreenSurface> surface = tw::OffscreenSurface::create(size.width, size.height);
            if (!surface) {
                state.SkipWithError("no offscreen surface");
                return;
            }
            tw::Renderer& renderer = surface->renderer();
            OpaqueCopy copy(renderer);
            double runRatio = 0.0, worstRatio = 0.0;
            for (const SceneCase& scene : cases) {
                if (only && only != std::string(scene.name)) continue;
                std::unique_ptr<AppDelegate> app = launch(size, scene.first, scene.autopilot);
                if (!scene.reach()) {
                    unreached += std::string(" ") + scene.name;
                    continue;
                }
                tw::Director* director = tw::Director::getInstance();
                tw::Vec2 spot;
                if (!freeSpot(&spot)) {
                    unreached += std::string(" ") + scene.name + "(no spot free of touchables)";
                    continue;
                }
                const tw::Scene* reached = director->getRunningScene();
                const std::string overlays = overlaysOnStage();
                int frame = 0;
                auto update = [&] {
                    pressAndRelease(frame, spot);
                    scene.everyFrame(frame++);
                    director->mainLoopStep();
                };
                auto draw = [&] {
                    renderer.setDesignSize(director->getWinSize(), director->getScalePolicy());
                    renderer.beginFrame();
                    director->drawScene(renderer);
                    renderer.endFrame();
                };
                for (int i = 0; i < kWarmUpFrames; ++i) {
                    update();
                    draw();
                    copy.draw();
                }
                floor_ratio::Rounds rounds;
                if (traceAllocation) {
                    allocation_counter::armFirstAllocation();  // its first use of the unwinder allocates
                    allocation_counter::disarm();
                }
                long frameAllocations = 0;  // the game's own: updates and draws, not the tally's
                double drawNs = 0.0;
                for (int round = 0; round < kRounds; ++round) {
                    for (int i = 0; i < kRoundFrames; ++i) {
                        if (traceAllocation && !allocation_counter::caughtAllocation())
                            allocation_counter::armFirstAllocation();
                        const long before = allocation_counter::threadCount;
                        update();
                        const double drawn = floor_ratio::timed(draw);
                        frameAllocations += allocation_counter::threadCount - before;
                        allocation_counter::disarm();
                        rounds.add(drawn, floor_ratio::timed([&] { copy.draw(); }));
                        drawNs += drawn;
                    }
                    rounds.endRound();
                }
                if (traceAllocation && allocation_counter::caughtAllocation()) {
                    std::fprintf(stderr, "%s at %dx%d: ", scene.name, size.width, size.height);
                    allocation_counter::printFirstAllocation();
                }
                if (director->getRunningScene() != reached || overlaysOnStage() != overlays)
                    unreached += std::string(" ") + scene.name + "(left by its presses)";
                const double frames = double(kRounds * kRoundFrames);
                const double allocations = double(frameAllocations) / frames;
                worstAllocations = std::max(worstAllocations, allocations);
                const double ratio = rounds.median();
                floor_ratio::report(ratioName(scene.name, size), ratio, std::string(scene.name) == "run" ? 2.5 : 3.0);
                char counter[64];
                std::snprintf(counter, sizeof counter, "%s %d ms", scene.name, size.width);
                state.counters[counter] = drawNs / frames / 1e6;
                if (allocations > 0) {
                    std::snprintf(counter, sizeof counter, "%s %d allocs/frame", scene.name, size.width);
                    state.counters[counter] = allocations;
                }
                if (std::string(scene.name) == "run") runRatio = ratio;
                worstRatio = std::max(worstRatio, ratio);
                director->reset();
            }
            if (runRatio > 0.0) worstAgainstRun = std::max(worstAgainstRun, worstRatio / runRatio);
        }
    }
    run::Autopilot::setFlyEveryRun(false);
    GameFlow::instance().uninstall();
    if (!unreached.empty()) state.SkipWithError(("not reached:" + unreached).c_str());
    floor_ratio::report("worst scene / run", worstAgainstRun, 1.2);
    floor_ratio::report("steady allocations per frame, every scene", std::ceil(worstAllocations), 0.0, "", 0);
}
BENCHMARK(BM_EverySceneDrawAgainstOpaqueCopy)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

FLOOR_RATIO_BENCHMARK_MAIN();
