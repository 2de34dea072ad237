// SdlBackend: the window (placed, remembered, fullscreen and letterbox toggles) and the
// fixed-step frame loop; SdlEvents says what each event means.
//
// Index
//   1. Window and renderer
//   2. Frame loop
//   3. In a browser (Emscripten): the loop as the page's per-frame callback
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>  // SDL_CreateWindow, SDL_PollEvent, SDL_GetPerformanceCounter
#ifndef __EMSCRIPTEN__
#include <SDL_opengl.h>  // GL_RENDERER, glGetString's type (through SDL_GL_GetProcAddress)
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>  // emscripten_set_main_loop_arg, EM_ASM
#endif

#include <algorithm>   // std::clamp, std::min
#include <cstring>     // std::strncmp
#include <functional>  // std::function
#include <memory>     // std::unique_ptr
#include <string>     // std::string
#include <vector>     // std::vector

#include "engine/audio/AudioEngine.h"       // AudioEngine::openDeviceAhead, decodeNextPreload, finishClosing
#include "engine/backend/CommandLine.h"     // LaunchOptions
#include "engine/backend/EngineShutdown.h"  // shutDownEngine
#include "engine/backend/FrameTrace.h"      // FrameTrace::stop (in a browser)
#include "engine/backend/InputRouter.h"     // InputRouter
#include "engine/backend/InputScript.h"     // InputScript
#include "engine/backend/StopSignals.h"     // installHangUpHandler, pendingStopSignal
#include "engine/backend/RoutedInput.h"     // RoutedInput::runFeed
#include "engine/io/DesktopSettings.h"  // DesktopPreferences (fullscreen, window place)
#include "engine/backend/PreferenceEffects.h"  // PreferenceEffects (volumes, letterbox)
#include "engine/backend/RendererChoice.h"  // chooseWindowRenderer, probeGpuDevices, isCpuRasteriser
#include "engine/backend/WindowPlacement.h"  // chooseWindowRect
#include "engine/backend/sdl/SdlEvents.h"    // SdlEvents, WindowControls
#include "engine/core/Application.h"        // Application
#include "engine/core/Director.h"           // Director
#include "engine/core/Log.h"                // logLine
#include "engine/io/FileUtils.h"            // FileUtils (the window icon)
#include "engine/io/SettingsStore.h"        // SettingsStore::flush (quitting in a browser)
#include "engine/render/PngFile.h"          // readPngSize, decodePng, writePng (icon, screenshots)
#include "engine/render/Renderer.h"         // Renderer
#include "engine/input/TextInput.h"            // TextInput (edit boxes)

namespace tw {
namespace {

// runProgram passes this same mask to SDL_InitSubSystem and SDL_QuitSubSystem. SDL counts starts
// per subsystem, so both calls must name the same set.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER;
constexpr const char* kIconFile = "thrustwick-icon.png";

// ---- 1. Window and renderer --------------------------------------------------------------------

// The window icon is a resource like the others ("thrustwick-icon.png", in "Resources").
void setWindowIcon(SDL_Window* window) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(kIconFile);
    int w = 0, h = 0;
    std::string error = path.empty() ? "not found" : "";
    SDL_Surface* icon = nullptr;
    if (error.empty() && readPngSize(path, w, h, error)) {
        icon = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!icon) error = SDL_GetError();
        else if (!decodePng(path, w, h, static_cast<uint8_t*>(icon->pixels), icon->pitch, error)) {
            SDL_FreeSurface(icon);
            icon = nullptr;
        }
    }
    if (!icon) {
        logLine("WINDOW: no window icon (%s): %s", kIconFile, error.c_str());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

#ifndef __EMSCRIPTEN__
/// What OpenGL says draws `renderer`'s context (GL_RENDERER), on SDL's GL renderers; else empty.
std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}
#endif

// Usable bounds leave out taskbars and docks. A display whose query fails or whose area is empty
// is skipped, and a negative display count (SDL's error result) skips the loop, so the list may be
// empty.
std::vector<WindowRect> usableDisplayAreas() {
    std::vector<WindowRect> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

// The window with its renderer. It follows the desktop preferences' fullscreen choice (F11,
// the settings screen) and remembers its windowed place there.
class DesktopWindow : public WindowControls {
public:
    ~DesktopWindow() override {
        if (observer_) DesktopPreferences::getInstance().removeObserver(observer_);
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (window) SDL_DestroyWindow(window);
    }

    bool open(const LaunchOptions& options) {
        DesktopPreferences& preferences = DesktopPreferences::getInstance();
        const DesktopSettings& settings = preferences.get();
        WindowRect asked;
        if (options.windowSizeGiven) asked = WindowRect{0, 0, options.windowWidth, options.windowHeight};
        const WindowRect place = chooseWindowRect(usableDisplayAreas(), asked, settings.hasWindow, settings.window);
        const bool fullscreen = options.fullscreen || settings.fullscreen;
        Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
        if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window = SDL_CreateWindow("Thrustwick", place.x, place.y, place.w, place.h, flags);
        if (!window) {
            logLine("WINDOW: cannot open a %dx%d window: %s", place.w, place.h, SDL_GetError());
            return false;
        }
        windowed_ = place;
        observer_ = preferences.addObserver([this](const DesktopSettings& now) { followFullscreen(now.fullscreen); });
        // Text input (and the on-screen keyboard where there is one) only while an edit box has
        // the focus; SDL starts with it on.
        SDL_StopTextInput();
        TextInput::setPlatformHooks([] { SDL_StartTextInput(); }, [] { SDL_StopTextInput(); });
        return true;
    }

    /// The window's renderer: SDL's software renderer drawing into the window's surface where
    /// RendererChoice says so, else SDL's accelerated one (vsynced); either falls back on the
    /// other. False, logged, when there is none.
    bool createRenderer(const std::string& asked) {
        if (!asked.empty()) SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, asked.c_str(), SDL_HINT_OVERRIDE);
#ifdef __EMSCRIPTEN__
        const RendererChoice choice{false, "the browser's"};
#else
        const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const RendererChoice choice = chooseWindowRenderer(asked, hint ? hint : "", probeGpuDevices());
#endif
        std::string why = choice.reason;
        if (choice.software && !createSoftwareRenderer())
            why = "the software renderer did not start (" + std::string(SDL_GetError()) + ")";
        if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
#ifndef __EMSCRIPTEN__
        if (sdlRenderer && !choice.software && !choice.asked) replaceGlDrawnByCpu(why);
#endif
        if (!sdlRenderer && !choice.software) {
            why = "no accelerated renderer (" + std::string(SDL_GetError()) + ")";
            createSoftwareRenderer();
        }
        if (!sdlRenderer) {
            logLine("WINDOW: cannot create a renderer: %s", SDL_GetError());
            return false;
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(sdlRenderer, &info);
        int x = 0, y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        const Size size = windowSize();
        // SDL's software renderer says it has vsync but never waits; the frame loop's own timing
        // paces it.
        const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !drawsOnSurface_;
        logInfo("WINDOW: opened %.0fx%.0f at %d,%d with the %s renderer%s%s (%s)", size.width, size.height, x, y,
                info.name, vsync ? " (vsync)" : "", isFullscreen() ? ", fullscreen" : "", why.c_str());
        return true;
    }

#ifndef __EMSCRIPTEN__
    /// A GL renderer whose GL names a CPU rasteriser (a remote desktop on a machine with a GPU,
    /// a GPU driver that did not load) gives way to the software renderer, which draws the same
    /// frames for a fraction of the CPU; it stays where that cannot start.
    void replaceGlDrawnByCpu(std::string& why) {
        const std::string gl = glRendererName(sdlRenderer);
        if (!isCpuRasteriser(gl)) return;
        SDL_DestroyRenderer(sdlRenderer);
        sdlRenderer = nullptr;
        if (createSoftwareRenderer()) why = "GL is drawn by the CPU here: " + gl;
        else sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
#endif

    /// The SDL pixel format the renderer draws in: the window surface's on the software
    /// renderer, 0 (read from the window) on the others.
    uint32_t outputFormat() const { return drawsOnSurface_ ? surface_->format->format : 0; }

    /// Before each frame: gives a software renderer the window's surface to blend into
    /// (Renderer::setSoftwareTarget). SDL frees the surface and makes a new one when the window's
    /// size changes (a resize, fullscreen on or off, a move to another display), so it is
    /// fetched again each frame (a pointer read while it stands), and handed over again whenever
    /// it may be another. A new surface may come at the old one's address and size (the size
    /// changed and changed back between two frames) and holds none of the last frame's pixels:
    /// the renderer then draws the next frame whole (Renderer::forgetKeptFrame). Between
    /// presents SDL leaves the surface's pixels as drawn, so the renderer may draw only what
    /// changed (SDL_UpdateWindowSurface sends the whole surface every present).
    void giveSurfaceTo(Renderer& renderer) {
        if (!drawsOnSurface_) return;
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == surface_ && !surfaceMayHaveChanged_ && surface && surface->w == surfaceW_ && surface->h == surfaceH_)
            return;
        surface_ = surface;
        surfaceW_ = surface ? surface->w : 0;
        surfaceH_ = surface ? surface->h : 0;
        surfaceMayHaveChanged_ = false;
        renderer.setSoftwareTarget(surface);
        renderer.forgetKeptFrame();
    }

    /// Remembers the last windowed place (when it changed).
    void saveSettings() {
        if (!moved_) return;
        DesktopPreferences::getInstance().rememberWindow(windowed_);
        moved_ = false;
    }

    void followFullscreen(bool on) {
        if (on == isFullscreen()) return;
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            logLine("WINDOW: cannot switch fullscreen %s: %s", on ? "on" : "off", SDL_GetError());
            return;
        }
        logInfo("WINDOW: fullscreen %s", on ? "on" : "off");
    }

    void windowMovedOrResized() override {
        surfaceMayHaveChanged_ = true;  // SDL makes a new window surface for a new size
        if (isFullscreen()) return;  // the windowed place is what comes back after fullscreen
        WindowRect r;
        SDL_GetWindowPosition(window, &r.x, &r.y);
        SDL_GetWindowSize(window, &r.w, &r.h);
        if (r == windowed_) return;
        windowed_ = r;
        moved_ = true;
    }

    // Window coordinates, the units SDL also uses for mouse positions. SdlEvents multiplies finger
    // positions (0 to 1) by this size, so fingers and mouse share one space with the director's
    // frame size.
    Size windowSize() override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return Size(float(w), float(h));
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;

private:
    // SDL's desktop-fullscreen value contains the plain fullscreen bit, so this one test
    // recognises both kinds.
    bool isFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

    /// SDL's software renderer on the window. SDL would otherwise make the window's surface a
    /// streaming texture of a GL renderer of its own (its "framebuffer acceleration"), which is
    /// the GL start-up and the CPU-drawn GL this renderer is chosen to avoid. (A player's own
    /// SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.)
    bool createSoftwareRenderer() {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        surface_ = sdlRenderer ? SDL_GetWindowSurface(window) : nullptr;
        if (sdlRenderer && !surface_) {
            SDL_DestroyRenderer(sdlRenderer);
            sdlRenderer = nullptr;
        }
        drawsOnSurface_ = sdlRenderer != nullptr;
        surfaceMayHaveChanged_ = true;
        return drawsOnSurface_;
    }

    int observer_ = 0;
    bool drawsOnSurface_ = false;  ///< the software renderer, on surface_
    SDL_Surface* surface_ = nullptr;  ///< the window's surface as last handed to the renderer
    int surfaceW_ = 0, surfaceH_ = 0;
    bool surfaceMayHaveChanged_ = false;  ///< moved or resized since
    WindowRect windowed_;
    bool moved_ = false;
};

bool saveRendererPng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<uint8_t> rgba(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 4);
    std::string error;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0)
        error = SDL_GetError();
    const bool ok = error.empty() && writePng(path, w, h, rgba.data(), w * 4, error);
    if (ok) logInfo("WINDOW: wrote screenshot %s (%dx%d)", path.c_str(), w, h);
    else logLine("WINDOW: cannot write screenshot %s: %s", path.c_str(), error.c_str());
    return ok;
}

// ---- 2. Frame loop -----------------------------------------------------------------------------

void drawFrame(DesktopWindow& window, Renderer& renderer) {
    window.giveSurfaceTo(renderer);
    Director* director = Director::getInstance();
    renderer.setDesignSize(director->getWinSize(), director->getScalePolicy());
    renderer.beginFrame(Color4B(0, 0, 0, 255));
    director->drawScene(renderer);
    renderer.endFrame();
}

struct Loop {
    const LaunchOptions& options;
    DesktopWindow& window;
    SDL_Renderer* sdlRenderer;
    Renderer& renderer;
    InputScript& script;
    InputRouter& input;
    SdlEvents& events;
    uint64_t updates = 0;
    std::vector<bool> shotTaken = std::vector<bool>(options.screenshots.size(), false);
    int exitCode = 0;
    double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 previous = SDL_GetPerformanceCounter();
    // Real seconds not yet turned into updates. The first pass updates and draws at once: a
    // launch shows its first screen without waiting an interval for it.
    double pending = Director::getInstance()->getAnimationInterval();
    // Seconds an update may come early. The desktop waits for a whole interval; a browser calls
    // once per display refresh, whose period jitters around the interval, so waiting for all of
    // it would alternate frames of zero and two updates.
    double earlyBy = 0.0;
    bool lastPassUpdated = true;  // else the desktop loop sleeps a little before the next
    bool presented = false;       // a frame was shown

    void run() {
        while (step())
            if (!lastPassUpdated) SDL_Delay(1);
        finish();
    }

    /// One pass: the events, the updates that are due (at most kMaxUpdatesPerDraw) and, when any
    /// ran, a drawn frame. False when the program should stop.
    bool step() {
        Director* director = Director::getInstance();
        lastPassUpdated = true;
        if (director->isEnding()) return false;
        bool running = true;
        if (const int signal = pendingStopSignal()) {  // the terminal closed: quit as on Ctrl+Q
            logLine("WINDOW: stopped by %s after %llu frames", stopSignalName(signal),
                    static_cast<unsigned long long>(updates));
            exitCode = exitCodeForSignal(signal);
            return false;
        }
        SDL_Event event;
        // While the frame loop is stopped (in the background) wait for events, don't spin.
        if (!director->isAnimating() && SDL_WaitEventTimeout(&event, 100)) running = events.handle(event);
        while (running && SDL_PollEvent(&event)) running = events.handle(event);
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - previous) / frequency;
        previous = now;
        if (!running) return false;
        if (!director->isAnimating()) {
            pending = 0.0;
            return true;
        }
        const double interval = std::clamp(director->getAnimationInterval(), 1.0 / 240.0, 1.0 / 10.0);
        pending += elapsed;
        int steps = 0;
        bool lastFrame = false;
        while (pending >= interval - earlyBy && steps < SdlBackend::kMaxUpdatesPerDraw && !director->isEnding() &&
               !lastFrame && !screenshotDue()) {
            ++updates;
            for (const ScriptEvent& e : script.takeEventsFor(updates)) input.apply(e);
            RoutedInput::runFeed();  // a replay's recorded input
            director->mainLoopStep();
            pending -= interval;
            ++steps;
            lastFrame = options.frames != 0 && updates >= options.frames;
        }
        pending = std::min(pending, interval);  // a stall longer than the cap is dropped
        if (steps == 0) {
            lastPassUpdated = false;
            return true;
        }
        drawFrame(window, renderer);
        maybeScreenshot(lastFrame || director->isEnding());
        presentFrame();
        // The sounds preloaded at launch are decoded one a frame once the first is shown.
        if (!lastFrame) AudioEngine::getInstance().decodeNextPreload();
        return !lastFrame;
    }

    /// Shows the frame drawn. The first one is shown at once, without waiting for the display's
    /// next refresh (nothing was on the window before it to tear); the others keep the
    /// renderer's vertical sync.
    void presentFrame() {
#ifndef __EMSCRIPTEN__
        SDL_RendererInfo info;
        const bool waitsForSync = !presented && SDL_GetRendererInfo(sdlRenderer, &info) == 0 &&
                                  (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        if (waitsForSync) SDL_RenderSetVSync(sdlRenderer, 0);
        SDL_RenderPresent(sdlRenderer);
        if (waitsForSync) SDL_RenderSetVSync(sdlRenderer, 1);
#else
        SDL_RenderPresent(sdlRenderer);
#endif
        presented = true;
    }

    /// After the last pass: says which screenshots were never reached.
    void finish() {
        for (size_t i = 0; i < shotTaken.size(); ++i)
            if (!shotTaken[i])
                logLine("WINDOW: no screenshot %s written: the program ended after %llu frames",
                        options.screenshots[i].path.c_str(), static_cast<unsigned long long>(updates));
        logInfo("WINDOW: ran %llu frames", static_cast<unsigned long long>(updates));
    }

    /// A screenshot asks for the frame just updated: it is drawn before any further update, so
    /// the picture shows exactly that frame.
    bool screenshotDue() const {
        for (size_t i = 0; i < shotTaken.size(); ++i)
            if (!shotTaken[i] && options.screenshots[i].frame != 0 && options.screenshots[i].frame == updates)
                return true;
        return false;
    }

    // Read back after drawing and before presenting: the back buffer holds this frame.
    void maybeScreenshot(bool lastFrame) {
        for (size_t i = 0; i < shotTaken.size(); ++i) {
            const ScreenshotRequest& shot = options.screenshots[i];
            // Several updates may pass between two draws, hence >= and not ==. A shot asked for at
            // 7, with draws after updates 5 and 8, is taken at 8. Frame 0 stands for the last
            // frame.
            const bool due = shot.frame != 0 ? updates >= shot.frame : lastFrame;
            if (shotTaken[i] || !due) continue;
            // Marked before writing, so a failed write is not tried again on every later frame.
            shotTaken[i] = true;
            if (!saveRendererPng(sdlRenderer, shot.path)) exitCode = 1;
        }
    }
};

#ifdef __EMSCRIPTEN__
// ---- 3. In a browser ---------------------------------------------------------------------------

struct BrowserLoop {
    Loop* loop = nullptr;
    std::function<void()> shutDown;
};

// One display refresh. When the loop stops (the player quit, --frames ran out) the profile is
// written (and stored by the page), the engine shuts down and the page shows its end state.
void browserFrame(void* state) {
    auto* browser = static_cast<BrowserLoop*>(state);
    if (browser->loop->step()) return;
    emscripten_cancel_main_loop();
    browser->loop->finish();
    SettingsStore::getInstance().flush();  // a desktop quit writes it as the application goes
    browser->shutDown();
    FrameTrace::stop();
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, browser->loop->exitCode);
}

// Hands the loop to the browser's frame callback. The caller's stack stays where it is while
// the browser calls (so `loop` and what it refers to live on) and control never comes back.
void runInBrowser(Loop& loop, std::function<void()> shutDown) {
    loop.earlyBy = 0.25 * Director::getInstance()->getAnimationInterval();
    static BrowserLoop browser;
    browser.loop = &loop;
    browser.shutDown = std::move(shutDown);
    emscripten_set_main_loop_arg(browserFrame, &browser, 0, 1);
}
#endif

}  // namespace

int SdlBackend::runProgram(Application& app, const LaunchOptions& options) {
    InputScript script;
    if (!options.inputScript.empty() && !script.load(options.inputScript)) return 2;
    installHangUpHandler();  // SDL turns SIGINT and SIGTERM into a quit event itself
    // The click that brings the window to the front is a touch like any other. (Hints are set
    // before the sound device's thread starts, which reads them.)
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        logLine("WINDOW: cannot start SDL video: %s", SDL_GetError());
        return 1;
    }
    // The sound device opens while the window, the renderer and the first screen are made.
    AudioEngine::getInstance().openDeviceAhead();
    int exitCode = 1;
    {
        DesktopWindow window;
        // The first screen is made (so its pictures start decoding, PngPrefetch) before the
        // renderer, whose start (a GL driver's) is the longest part of opening the window.
        std::unique_ptr<Renderer> renderer;
        if (window.open(options)) {
            Director::getInstance()->setFrameSize(window.windowSize());
            const bool launched = app.applicationDidFinishLaunching();
            if (launched && window.createRenderer(options.renderer))
                renderer = std::make_unique<Renderer>(window.sdlRenderer, window.outputFormat());
            if (renderer) {
                setWindowIcon(window.window);  // after launch: the resource folders are known then
                PreferenceEffects preferences(options.letterbox);
                InputRouter input;
                SdlEvents events(input, window);
                Loop loop{options, window, window.sdlRenderer, *renderer, script, input, events};
#ifdef __EMSCRIPTEN__
                // The browser calls the loop once per display refresh; this never returns.
                runInBrowser(loop, [&] {
                    window.saveSettings();
                    shutDownEngine();
                    renderer.reset();
                });
#endif
                loop.run();
                exitCode = loop.exitCode;
            } else if (!launched) {
                logLine("WINDOW: the application did not launch");
            }
            window.saveSettings();
            shutDownEngine();
            renderer.reset();  // drops texture uploads before the SDL renderer goes
        }
    }
    AudioEngine::getInstance().finishClosing();  // no two threads quit SDL's subsystems at once
    SDL_QuitSubSystem(kSubsystems);
    return exitCode;
}

}  // namespace tw
