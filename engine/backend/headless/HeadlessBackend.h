// The headless backend: no window and (unless --sound) no audio device; frames run as fast as
// they are asked for, input comes from code or from an --input script, and every frame is drawn with SDL's
// software renderer into memory, so screenshots hold the real pixels.
//
// Tests and benchmarks use it directly:
//     auto backend = tw::HeadlessBackend::create(1024, 768);   // sets the director's frame size
//     tw::Director::getInstance()->runWithScene(scene);
//     backend->touchDown(tw::Vec2(512, 100));                    // design points
//     backend->step(30);                                         // 30 updates, each drawn
//     tw::Color4B c = backend->readPixel(10, 10);                // window pixel, y down
// The program's --headless mode is HeadlessBackend::runProgram.
#pragma once

#include <cstdint>  // uint64_t
#include <memory>   // std::unique_ptr
#include <string>   // std::string

#include "engine/backend/InputRouter.h"                // InputRouter
#include "engine/backend/InputScript.h"                // InputScript
#include "engine/backend/headless/OffscreenSurface.h"  // OffscreenSurface
#include "engine/core/Types.h"                         // Vec2, Color4B

namespace tw {

class Application;
class Renderer;
struct LaunchOptions;

class HeadlessBackend {
public:
    /// A `widthPx` × `heightPx` frame. Sets the director's frame size (the design size stays
    /// whatever the game sets, stretched to fill). Null (logged) when SDL cannot make the surface.
    static std::unique_ptr<HeadlessBackend> create(int widthPx, int heightPx);
    /// Leaves the director as it is (tests reset it themselves).
    ~HeadlessBackend();

    /// Runs `frames` frames. Each frame: scripted events due in it, one director update (unless
    /// the animation is stopped), then drawing (unless drawing is off).
    void step(uint64_t frames = 1);
    /// Frames stepped so far (the next frame has number framesRun() + 1).
    uint64_t framesRun() const { return frames_; }
    /// Drawing every frame is the default; tests that only look at state may switch it off.
    void setDrawing(bool enabled) { drawing_ = enabled; }
    /// Draws the running scene now (black background), regardless of setDrawing.
    void draw();

    /// Input in design points (origin lower-left, y up).
    void touchDown(Vec2 design);
    void touchMove(Vec2 design);
    void touchUp(Vec2 design);
    /// Direct access for window-pixel input, Space, back and lifecycle events.
    InputRouter& input() { return input_; }
    /// Replaces the scripted input; its frame numbers count from the next step.
    void setScript(InputScript script) { script_ = std::move(script); scriptBase_ = frames_; }

    Renderer& renderer() { return surface_->renderer(); }
    OffscreenSurface& surface() { return *surface_; }
    /// A pixel of the last drawing, window pixels, origin top-left.
    Color4B readPixel(int x, int y) const { return surface_->readPixel(x, y); }
    bool saveScreenshot(const std::string& path) const { return surface_->savePng(path); }

    /// The --headless program: launches `app`, runs options.frames frames (default 600, or up
    /// to the last screenshot frame), stops early on Director::end() or on SIGINT / SIGTERM / SIGHUP,
    /// writes every screenshot, shuts the engine down. Returns the process exit code: 0, 1 when
    /// a screenshot could not be written, 2 for a bad input script, 128 + signal when stopped.
    /// Sound is silent (the audio engine's silent backend) unless options.sound, which plays
    /// through SDL_mixer and paces frames at 60 a second of wall time.
    static int runProgram(Application& app, const LaunchOptions& options);

private:
    HeadlessBackend() = default;
    Vec2 designToWindow(Vec2 design) const;

    std::unique_ptr<OffscreenSurface> surface_;
    InputRouter input_;
    InputScript script_;
    uint64_t scriptBase_ = 0;
    uint64_t frames_ = 0;
    bool drawing_ = true;
};

}  // namespace tw
