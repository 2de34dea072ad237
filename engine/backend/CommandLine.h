// The desktop program's command-line options, parsed once by main() and readable by the
// platform glue and the game's start-up (seed, profile folder, resource folder).
#pragma once

#include <cstdint>  // uint64_t
#include <string>   // std::string
#include <vector>   // std::vector

namespace tw {

/// One --screenshot FILE[@FRAME].
struct ScreenshotRequest {
    std::string path;
    uint64_t frame = 0;  ///< 0 = the last frame
};

struct LaunchOptions {
    int windowWidth = 1024;   ///< window size in pixels (--window WxH); headless default 1024x768
    int windowHeight = 768;
    bool windowSizeGiven = false;  ///< --window given (else a window picks a size that fits)
    bool fullscreen = false;  ///< --fullscreen: the desktop's size, no decorations
    bool letterbox = false;   ///< --letterbox: keep the design's aspect, bars around it
    std::string renderer;     ///< --renderer NAME: the window's SDL render driver ("software",
                              ///< "opengl", ...); empty: chosen by the machine (RendererChoice.h)
    std::string resourcesDir; ///< --resources DIR; empty: main() picks the default
    std::string profileDir;   ///< --profile-dir DIR; empty: the per-user data folder
    bool hasSeed = false;     ///< --seed N given
    uint64_t seed = 0;
    std::string date;         ///< --date YYYY-MM-DD: the day of the daily cave (empty: today, UTC)
    bool headless = false;    ///< --headless: no window, no audio device
    bool sound = false;       ///< --sound: a headless run plays through SDL_mixer on whatever
                              ///< device SDL_AUDIODRIVER names, paced at 60 frames of wall time
                              ///< a second (a window always plays sound)
    uint64_t frames = 0;      ///< --frames N: quit after N frames; 0 = run until quit
    std::string inputScript;  ///< --input FILE: scripted touches and keys (see InputScript.h)
    std::vector<ScreenshotRequest> screenshots;  ///< every --screenshot, in command-line order
    std::string logFile;      ///< --log FILE: also write every log line there
    std::string traceFile;    ///< --trace FILE: one JSON line per frame (engine/backend/FrameTrace.h)
    std::string startScene;   ///< --start SCENE: the screen shown first (checked by the game)
    std::string recordFile;   ///< --record FILE: normal runs written as replays (see docs/DEVELOPING.md)
    std::string replayFile;   ///< --replay FILE: a recorded run played again (see docs/DEVELOPING.md)
    bool verbose = false;     ///< --verbose: success lines (files loaded, ...) on the console too
    bool autopilot = false;   ///< --autopilot: every run flies itself
    bool help = false;        ///< --help / -h
    bool version = false;     ///< --version

    /// The options of this process (set by main() after parsing; defaults before).
    static const LaunchOptions& current();
    static void setCurrent(const LaunchOptions& options);
};

/// Parses argv[1..]. Options take their value as the next argument or after '='
/// (--window=480x320). On an unknown option or a bad value returns false and says why in
/// `error` (the caller prints usage and exits with code 2).
bool parseCommandLine(int argc, const char* const* argv, LaunchOptions* options, std::string* error);

/// The usage text printed by --help and after a bad option.
std::string commandLineUsage(const std::string& programName);

/// The last frame any screenshot asks for (0 when none names a frame).
uint64_t lastScreenshotFrame(const LaunchOptions& options);

}  // namespace tw
