// SdlBackend: window, event translation and the fixed-step frame loop.
//
// Index
//   1. Window and renderer
//   2. Events
//   3. Frame loop
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>        // SDL_CreateWindow, SDL_PollEvent, SDL_GetPerformanceCounter
#include <SDL_image.h>  // IMG_SavePNG

#include <algorithm>  // std::clamp, std::min
#include <memory>     // std::unique_ptr
#include <string>     // std::string
#include <vector>     // std::vector

#include "engine/backend/CommandLine.h"     // LaunchOptions
#include "engine/backend/EngineShutdown.h"  // shutDownEngine
#include "engine/backend/InputRouter.h"     // InputRouter
#include "engine/backend/InputScript.h"     // InputScript
#include "engine/core/Application.h"        // Application
#include "engine/core/Director.h"           // Director
#include "engine/core/Log.h"                // logLine
#include "engine/io/FileUtils.h"            // FileUtils (the window icon)
#include "engine/render/Renderer.h"         // Renderer
#include "engine/input/TextInput.h"            // TextInput (edit boxes)

namespace tw {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
constexpr const char* kIconFile = "thrustwick-icon.png";

// ---- 1. Window and renderer --------------------------------------------------------------------

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    ~Window() {
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// The window icon is a resource like the others ("thrustwick-icon.png", in "Resources").
void setWindowIcon(SDL_Window* window) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(kIconFile);
    SDL_Surface* icon = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (!icon) {
        logLine("WINDOW: no window icon (%s): %s", kIconFile, path.empty() ? "not found" : IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool openWindow(const LaunchOptions& options, Window* out) {
    // The click that brings the window to the front is a touch like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    out->window = SDL_CreateWindow("Thrustwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.windowWidth, options.windowHeight, flags);
    if (!out->window) {
        logLine("WINDOW: cannot open a %dx%d window: %s", options.windowWidth, options.windowHeight, SDL_GetError());
        return false;
    }
    // Text input (and the on-screen keyboard where there is one) only while an edit box has
    // the focus; SDL starts with it on.
    SDL_StopTextInput();
    TextInput::setPlatformHooks([] { SDL_StartTextInput(); }, [] { SDL_StopTextInput(); });
    out->sdlRenderer = SDL_CreateRenderer(out->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!out->sdlRenderer) {
        logLine("WINDOW: no accelerated renderer (%s); using the software renderer", SDL_GetError());
        out->sdlRenderer = SDL_CreateRenderer(out->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!out->sdlRenderer) {
        logLine("WINDOW: cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(out->sdlRenderer, &info);
    int w = 0, h = 0;
    SDL_GetWindowSize(out->window, &w, &h);
    logInfo("WINDOW: opened %dx%d with the %s renderer%s", w, h, info.name,
            (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " (vsync)" : "");
    return true;
}

Size windowSize(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return Size(float(w), float(h));
}

bool saveRendererPng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const bool ok = shot &&
                    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
                    IMG_SavePNG(shot, path.c_str()) == 0;
    if (ok) logInfo("WINDOW: wrote screenshot %s (%dx%d)", path.c_str(), w, h);
    else logLine("WINDOW: cannot write screenshot %s: %s", path.c_str(), SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

// ---- 2. Events ---------------------------------------------------------------------------------

// Fingers get touch ids from kFirstFinger on; SDL finger ids are large and arbitrary.
int fingerTouchId(SDL_FingerID finger) {
    return InputRouter::kFirstFinger + static_cast<int>(static_cast<Uint64>(finger) % 1000000u);
}

Vec2 fingerPixel(const SDL_TouchFingerEvent& finger, Size window) {
    return Vec2(finger.x * window.width, finger.y * window.height);
}

/// Handles one event; returns false when the program should quit.
bool handleEvent(const SDL_Event& e, SDL_Window* window, InputRouter& input) {
    switch (e.type) {
        case SDL_QUIT: return false;
        // Mouse events that SDL makes up from fingers are skipped: the fingers come on their own.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input.pointerDown(InputRouter::kMouseTouch, Vec2(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                input.pointerMove(InputRouter::kMouseTouch, Vec2(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input.pointerUp(InputRouter::kMouseTouch, Vec2(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEWHEEL:
            // preciseY keeps a touchpad's fractions; a "natural" (flipped) system setting is
            // already in its sign, so lists follow the player's choice.
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                input.wheel(Vec2(float(e.wheel.mouseX), float(e.wheel.mouseY)), e.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
            input.pointerDown(fingerTouchId(e.tfinger.fingerId), fingerPixel(e.tfinger, windowSize(window)));
            break;
        case SDL_FINGERMOTION:
            input.pointerMove(fingerTouchId(e.tfinger.fingerId), fingerPixel(e.tfinger, windowSize(window)));
            break;
        case SDL_FINGERUP:
            input.pointerUp(fingerTouchId(e.tfinger.fingerId), fingerPixel(e.tfinger, windowSize(window)));
            break;
        case SDL_TEXTINPUT: TextInput::deliverText(e.text.text); break;
        case SDL_KEYDOWN:
            if (TextInput::isOpen()) {
                // Typing a name: space is text, not a touch; editing keys go to the edit box.
                const SDL_Keycode key = e.key.keysym.sym;
                if (key == SDLK_BACKSPACE) TextInput::deliverBackspace();
                else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) TextInput::deliverReturn();
                else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) TextInput::detach(TextInput::focused());
                break;
            }
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_SPACE) input.spaceDown();
            else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) input.back();
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_SPACE) input.spaceUp();
            break;
        case SDL_APP_WILLENTERBACKGROUND: input.enterBackground(); break;
        case SDL_APP_DIDENTERFOREGROUND: input.enterForeground(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: input.enterBackground(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: input.enterForeground(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: Director::getInstance()->setFrameSize(windowSize(window)); break;
                default: break;
            }
            break;
        default: break;
    }
    return true;
}

// ---- 3. Frame loop -----------------------------------------------------------------------------

void drawFrame(Renderer& renderer) {
    Director* director = Director::getInstance();
    renderer.setDesignSize(director->getWinSize(), director->getScalePolicy());
    renderer.beginFrame(Color4B(0, 0, 0, 255));
    director->drawScene(renderer);
    renderer.endFrame();
}

struct Loop {
    const LaunchOptions& options;
    SDL_Window* window;
    SDL_Renderer* sdlRenderer;
    Renderer& renderer;
    InputScript& script;
    InputRouter input;
    uint64_t updates = 0;
    std::vector<bool> shotTaken = std::vector<bool>(options.screenshots.size(), false);
    int exitCode = 0;

    void run() {
        Director* director = Director::getInstance();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 previous = SDL_GetPerformanceCounter();
        double pending = 0.0;  // real seconds not yet turned into updates
        bool running = true;
        while (running && !director->isEnding()) {
            SDL_Event event;
            // While the frame loop is stopped (in the background) wait for events, don't spin.
            if (!director->isAnimating() && SDL_WaitEventTimeout(&event, 100))
                running = handleEvent(event, window, input);
            while (running && SDL_PollEvent(&event)) running = handleEvent(event, window, input);
            const Uint64 now = SDL_GetPerformanceCounter();
            const double elapsed = static_cast<double>(now - previous) / frequency;
            previous = now;
            if (!running || !director->isAnimating()) {
                pending = 0.0;
                continue;
            }
            const double interval = std::clamp(director->getAnimationInterval(), 1.0 / 240.0, 1.0 / 10.0);
            pending += elapsed;
            int steps = 0;
            bool lastFrame = false;
            while (pending >= interval && steps < SdlBackend::kMaxUpdatesPerDraw && !director->isEnding() && !lastFrame) {
                ++updates;
                for (const ScriptEvent& e : script.takeEventsFor(updates)) input.apply(e);
                director->mainLoopStep();
                pending -= interval;
                ++steps;
                lastFrame = options.frames != 0 && updates >= options.frames;
            }
            pending = std::min(pending, interval);  // a stall longer than the cap is dropped
            if (steps == 0) {
                SDL_Delay(1);
                continue;
            }
            drawFrame(renderer);
            maybeScreenshot(lastFrame || director->isEnding());
            SDL_RenderPresent(sdlRenderer);
            if (lastFrame) break;
        }
        for (size_t i = 0; i < shotTaken.size(); ++i)
            if (!shotTaken[i])
                logLine("WINDOW: no screenshot %s written: the program ended after %llu frames",
                        options.screenshots[i].path.c_str(), static_cast<unsigned long long>(updates));
        logInfo("WINDOW: ran %llu frames", static_cast<unsigned long long>(updates));
    }

    // Read back after drawing and before presenting: the back buffer holds this frame.
    void maybeScreenshot(bool lastFrame) {
        for (size_t i = 0; i < shotTaken.size(); ++i) {
            const ScreenshotRequest& shot = options.screenshots[i];
            const bool due = shot.frame != 0 ? updates >= shot.frame : lastFrame;
            if (shotTaken[i] || !due) continue;
            shotTaken[i] = true;
            if (!saveRendererPng(sdlRenderer, shot.path)) exitCode = 1;
        }
    }
};

}  // namespace

int SdlBackend::runProgram(Application& app, const LaunchOptions& options) {
    InputScript script;
    if (!options.inputScript.empty() && !script.load(options.inputScript)) return 2;
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        logLine("WINDOW: cannot start SDL video: %s", SDL_GetError());
        return 1;
    }
    int exitCode = 1;
    {
        Window window;
        if (openWindow(options, &window)) {
            auto renderer = std::make_unique<Renderer>(window.sdlRenderer);
            Director::getInstance()->setFrameSize(windowSize(window.window));
            if (app.applicationDidFinishLaunching()) {
                setWindowIcon(window.window);  // after launch: the resource folders are known then
                Loop loop{options, window.window, window.sdlRenderer, *renderer, script, {}};
                loop.run();
                exitCode = loop.exitCode;
            } else {
                logLine("WINDOW: the application did not launch");
            }
            shutDownEngine();
            renderer.reset();  // drops texture uploads before the SDL renderer goes
        }
    }
    SDL_QuitSubSystem(kSubsystems);
    return exitCode;
}

}  // namespace tw
