// HeadlessBackend: the frame loop without a window, and the --headless program.
#include "engine/backend/headless/HeadlessBackend.h"

#include <algorithm>  // std::max
#include <chrono>     // steady_clock: --sound paces frames
#include <thread>     // std::this_thread::sleep_until
#include <utility>    // std::move

#include "engine/audio/AudioEngine.h"       // AudioEngine: silent unless --sound

#include "engine/backend/CommandLine.h"     // LaunchOptions
#include "engine/backend/EngineShutdown.h"  // shutDownEngine
#include "engine/backend/PreferenceEffects.h"  // PreferenceEffects (volumes, letterbox)
#include "engine/backend/RoutedInput.h"     // RoutedInput::runFeed
#include "engine/backend/StopSignals.h"     // installStopSignalHandlers, pendingStopSignal, stopSignalName
#include "engine/core/Application.h"        // Application
#include "engine/core/Director.h"           // Director
#include "engine/core/Log.h"                // logLine
#include "engine/render/Renderer.h"         // Renderer

namespace tw {

std::unique_ptr<HeadlessBackend> HeadlessBackend::create(int widthPx, int heightPx) {
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::create(widthPx, heightPx);
    if (!surface) return nullptr;
    std::unique_ptr<HeadlessBackend> backend(new HeadlessBackend());
    backend->surface_ = std::move(surface);
    Director::getInstance()->setFrameSize(Size(float(widthPx), float(heightPx)));
    return backend;
}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::step(uint64_t frames) {
    Director* director = Director::getInstance();
    for (uint64_t i = 0; i < frames; ++i) {
        ++frames_;
        for (const ScriptEvent& event : script_.takeEventsFor(frames_ - scriptBase_)) input_.apply(event);
        RoutedInput::runFeed();  // a replay's recorded input
        if (!director->isAnimating()) continue;
        director->mainLoopStep();
        if (drawing_) draw();
    }
}

void HeadlessBackend::draw() {
    Director* director = Director::getInstance();
    Renderer& r = surface_->renderer();
    r.setDesignSize(director->getWinSize(), director->getScalePolicy());
    r.beginFrame(Color4B(0, 0, 0, 255));
    director->drawScene(r);
    r.endFrame();
}

Vec2 HeadlessBackend::designToWindow(Vec2 design) const {
    return Director::getInstance()->designToFrameTransform().apply(design);
}

void HeadlessBackend::touchDown(Vec2 design) { input_.pointerDown(InputRouter::kMouseTouch, designToWindow(design)); }
void HeadlessBackend::touchMove(Vec2 design) { input_.pointerMove(InputRouter::kMouseTouch, designToWindow(design)); }
void HeadlessBackend::touchUp(Vec2 design) { input_.pointerUp(InputRouter::kMouseTouch, designToWindow(design)); }

namespace {

// Writes every screenshot due at `frame` (frame 0 = the last frame, written by writeRemaining).
bool writeScreenshotsOf(const HeadlessBackend& backend, const LaunchOptions& options, uint64_t frame) {
    bool ok = true;
    for (const ScreenshotRequest& shot : options.screenshots)
        if (shot.frame == frame && !backend.saveScreenshot(shot.path)) ok = false;
    return ok;
}

// After the loop: the last-frame screenshots, and those whose frame was never reached (they
// show the last frame, with a line saying so).
bool writeRemainingScreenshots(const HeadlessBackend& backend, const LaunchOptions& options) {
    bool ok = true;
    for (const ScreenshotRequest& shot : options.screenshots) {
        if (shot.frame != 0 && shot.frame <= backend.framesRun()) continue;
        if (shot.frame != 0)
            logLine("HEADLESS: frame %llu was never reached; %s shows frame %llu",
                    static_cast<unsigned long long>(shot.frame), shot.path.c_str(),
                    static_cast<unsigned long long>(backend.framesRun()));
        if (!backend.saveScreenshot(shot.path)) ok = false;
    }
    return ok;
}

}  // namespace

int HeadlessBackend::runProgram(Application& app, const LaunchOptions& options) {
    InputScript script;
    if (!options.inputScript.empty() && !script.load(options.inputScript)) return 2;
    installStopSignalHandlers();
    int exitCode = 0;
    {
        std::unique_ptr<HeadlessBackend> backend = create(options.windowWidth, options.windowHeight);
        if (!backend) return 1;
        backend->setScript(std::move(script));
        // Without --sound nothing may depend on a device: the silent backend keeps the run
        // deterministic. With it the real mixer plays on SDL_AUDIODRIVER's device, and frames
        // keep the window's pace so every sound lasts as long as in play.
        if (options.sound) AudioEngine::getInstance().useMixerBackend();
        else AudioEngine::getInstance().useSilentBackend();
        PreferenceEffects preferences(options.letterbox);
        if (!app.applicationDidFinishLaunching()) {
            logLine("HEADLESS: the application did not launch");
            shutDownEngine();
            return 1;
        }
        constexpr uint64_t kDefaultFrames = 600;
        uint64_t frames = options.frames;
        if (frames == 0) frames = std::max(kDefaultFrames, lastScreenshotFrame(options));
        Director* director = Director::getInstance();
        bool shotsOk = true;
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        while (backend->framesRun() < frames && !director->isEnding() && pendingStopSignal() == 0) {
            if (options.sound)  // frame n starts n/60 s after the first, however long frames take
                std::this_thread::sleep_until(start + std::chrono::microseconds(backend->framesRun() * 1000000 / 60));
            backend->step(1);
            shotsOk = writeScreenshotsOf(*backend, options, backend->framesRun()) && shotsOk;
            AudioEngine::getInstance().decodeNextPreload();  // as a window does after each frame
        }
        if (const int signal = pendingStopSignal()) {
            logLine("HEADLESS: stopped by %s after %llu frames", stopSignalName(signal),
                    static_cast<unsigned long long>(backend->framesRun()));
            exitCode = exitCodeForSignal(signal);
        } else {
            shotsOk = writeRemainingScreenshots(*backend, options) && shotsOk;
            if (!shotsOk) exitCode = 1;
        }
        logInfo("HEADLESS: ran %llu frames", static_cast<unsigned long long>(backend->framesRun()));
        shutDownEngine();
    }
    return exitCode;
}

}  // namespace tw
