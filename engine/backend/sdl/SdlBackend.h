// The window backend: an SDL window with SDL's accelerated, vsynced renderer (or its software
// renderer on the window's surface where GL would be drawn by the CPU: RendererChoice.h, paced
// by the frame loop's clock), the design area stretched to fill
// it (or letterboxed), keys, mouse, fingers and game controllers as SdlEvents describes, focus
// and minimising as the application's background and foreground, and a fixed 60 Hz update with a
// capped catch-up (at most kMaxUpdatesPerDraw updates between two drawn frames; a longer stall
// is dropped rather than replayed, so the game slows down instead of jumping).
#pragma once

namespace tw {

class Application;
struct LaunchOptions;

class SdlBackend {
public:
    static constexpr int kMaxUpdatesPerDraw = 5;

    /// Opens the window (where it was last time, else a 4:3 window that fits the screen, or the
    /// --window size; fullscreen with --fullscreen or when the profile says so),
    /// launches `app`, runs until the window is closed, Director::end() is called or
    /// options.frames updates have run; honours --input and --screenshot. Returns the exit code.
    static int runProgram(Application& app, const LaunchOptions& options);
};

}  // namespace tw
