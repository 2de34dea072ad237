// The window backend: an SDL window with a vsynced renderer, the design area stretched to fill
// it, mouse / finger / Space as touches, Escape and Android back as the back key, focus and
// minimising as the application's background and foreground, and a fixed 60 Hz update with a
// capped catch-up (at most kMaxUpdatesPerDraw updates between two drawn frames; a longer stall
// is dropped rather than replayed, so the game slows down instead of jumping).
#pragma once

namespace tw {

class Application;
struct LaunchOptions;

class SdlBackend {
public:
    static constexpr int kMaxUpdatesPerDraw = 5;

    /// Opens the window (options.windowWidth × windowHeight, or the desktop with fullscreen),
    /// launches `app`, runs until the window is closed, Director::end() is called or
    /// options.frames updates have run; honours --input and --screenshot. Returns the exit code.
    static int runProgram(Application& app, const LaunchOptions& options);
};

}  // namespace tw
