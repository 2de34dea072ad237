// Command-line parsing for the desktop program: strict values, one message per mistake.
#include "engine/backend/CommandLine.h"

#include <cerrno>   // errno
#include <cstdlib>  // std::strtoull

namespace tw {
namespace {

// The static is built on the first call, so the options exist with their defaults before anyone
// sets them. setCurrent assigns into this same object, so a reference obtained earlier from
// current() shows the new values.
LaunchOptions& currentOptions() {
    static LaunchOptions options;
    return options;
}

// Whole-string unsigned decimal number; no sign, no spaces, no overflow. Up to 20 digits, so
// every 64-bit value (18446744073709551615 the largest) is accepted; strtoull catches overflow.
bool parseUnsigned(const std::string& text, uint64_t* out) {
    // The length limit lets 20-digit numbers above the 64-bit maximum through; strtoull reports
    // those by setting errno. On failure *out keeps its old value.
    if (text.empty() || text.size() > 20) return false;
    // strtoull itself would skip leading spaces and accept a sign, turning "-1" into a huge
    // number, so everything but digits is refused first.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // strtoull sets errno on overflow but does not clear it on success, so a leftover error would
    // otherwise reject a good number.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0) return false;
    *out = value;
    return true;
}

// "YYYY-MM-DD", a day that exists (leap years counted), 1970 to 9999.
bool isCalendarDate(const std::string& text) {
    // With the length and both dashes fixed, the substr calls below stay in range and years,
    // months and days need their leading zeros: "2024-2-5" fails here.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    uint64_t year = 0, month = 0, day = 0;
    if (!parseUnsigned(text.substr(0, 4), &year) || !parseUnsigned(text.substr(5, 2), &month) ||
        !parseUnsigned(text.substr(8, 2), &day))
        return false;
    // The month must be known to be 1 to 12 before it indexes kDays.
    if (year < 1970 || month < 1 || month > 12 || day < 1) return false;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: 2000 has a 29 February, 1900 and 2100 do
    // not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const uint64_t inMonth = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= inMonth;
}

// Splits at the first x of either case, so "1024x768" gives 1024 and 768. A second x lands in the
// height and fails as a non-digit, and a missing side fails as an empty number. The outputs are
// written only when both sides are valid.
bool parseWindowSize(const std::string& text, int* width, int* height) {
    const size_t x = text.find_first_of("xX");
    uint64_t w = 0, h = 0;
    if (x == std::string::npos || !parseUnsigned(text.substr(0, x), &w) ||
        !parseUnsigned(text.substr(x + 1), &h))
        return false;
    // The bound also guarantees that both values fit an int when they are cast below.
    constexpr uint64_t kMaxSide = 16384;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// Tells a frame number of any length from ordinary text. Unlike parseUnsigned it accepts digits
// that overflow, which lets parseScreenshot report them instead of taking them for a file name.
bool isAllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "shot.png" or "shot.png@120": the frame is the part after the last '@' when it is all digits;
// a number too large for a frame is an error, not part of the file name.
bool parseScreenshot(const std::string& text, std::string* path, uint64_t* frame) {
    const size_t at = text.rfind('@');
    uint64_t number = 0;
    if (at != std::string::npos && isAllDigits(text.substr(at + 1))) {
        // Frames count from 1, so "shot.png@0" is refused, as is "@5", which has no path before
        // the '@'.
        if (!parseUnsigned(text.substr(at + 1), &number) || number == 0 || at == 0) return false;
        *path = text.substr(0, at);
        *frame = number;
        return true;
    }
    // Without a frame suffix the frame is stored as 0, which no explicit request can have, so 0
    // marks a screenshot whose frame was not given.
    if (text.empty()) return false;
    *path = text;
    *frame = 0;
    return true;
}

}  // namespace

const LaunchOptions& LaunchOptions::current() { return currentOptions(); }
void LaunchOptions::setCurrent(const LaunchOptions& options) { currentOptions() = options; }

// Works through the arguments once, from index 1 because argv[0] is the program. Flags are handled
// first, then options with a value, given as "--name value" or "--name=value". The first mistake
// stops the parse with a message in *error. When a single-valued option is repeated the last one
// wins, while screenshots add up.
bool parseCommandLine(int argc, const char* const* argv, LaunchOptions* options, std::string* error) {
    // Results gather in a local copy, so *options is untouched when any argument is refused.
    LaunchOptions parsed;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool hasInlineValue = false;
        // Only names starting with "--" are split, so a stray "a=b" is reported whole as an
        // unknown option.
        if (name.rfind("--", 0) == 0) {
            // The first '=' divides name from value, so the value may hold more of them:
            // "--log=a=b" gives "a=b".
            const size_t eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                hasInlineValue = true;
            }
        }
        // Flags first: they never take a value.
        if (name == "--help" || name == "-h") { parsed.help = true; continue; }
        if (name == "--version") { parsed.version = true; continue; }
        if (name == "--verbose") { parsed.verbose = true; continue; }
        if (name == "--letterbox") { parsed.letterbox = true; continue; }
        if (name == "--fullscreen") { parsed.fullscreen = true; continue; }
        if (name == "--headless") { parsed.headless = true; continue; }
        if (name == "--sound") { parsed.sound = true; continue; }
        if (name == "--autopilot") { parsed.autopilot = true; continue; }
        // Unknown names are refused before a value is looked for, so a mistyped option is reported
        // as unknown rather than as lacking a value. A new option with a value needs an entry here
        // and a branch below.
        if (name != "--window" && name != "--resources" && name != "--profile-dir" && name != "--seed" &&
            name != "--frames" && name != "--input" && name != "--screenshot" && name != "--log" &&
            name != "--trace" && name != "--record" && name != "--replay" &&
            name != "--start" && name != "--date" && name != "--renderer") {
            *error = "unknown option " + name;
            return false;
        }
        if (!hasInlineValue) {
            if (i + 1 >= argc) {
                *error = name + " needs a value";
                return false;
            }
            // Advancing i consumes the value, so the loop does not read it again as an option.
            value = argv[++i];
        }
        // Catches "--seed=" as well as an empty separate argument, so the branches below can count
        // on a non-empty value.
        if (value.empty()) {
            *error = name + " needs a value";
            return false;
        }
        if (name == "--window") {
            if (!parseWindowSize(value, &parsed.windowWidth, &parsed.windowHeight)) {
                *error = "--window wants WIDTHxHEIGHT in pixels (1..16384), got " + value;
                return false;
            }
            parsed.windowSizeGiven = true;
        } else if (name == "--seed") {
            if (!parseUnsigned(value, &parsed.seed)) {
                *error = "--seed wants a non-negative whole number, got " + value;
                return false;
            }
            parsed.hasSeed = true;
        } else if (name == "--date") {
            if (!isCalendarDate(value)) {
                *error = "--date wants a day as YYYY-MM-DD (1970-01-01 to 9999-12-31), got " + value;
                return false;
            }
            parsed.date = value;
        } else if (name == "--frames") {
            // Zero is refused here, so it can never come from the command line as a frame limit.
            if (!parseUnsigned(value, &parsed.frames) || parsed.frames == 0) {
                *error = "--frames wants a positive whole number, got " + value;
                return false;
            }
        } else if (name == "--screenshot") {
            ScreenshotRequest shot;
            if (!parseScreenshot(value, &shot.path, &shot.frame)) {
                *error = "--screenshot wants FILE or FILE@FRAME (FRAME from 1), got " + value;
                return false;
            }
            parsed.screenshots.push_back(shot);
        } else if (name == "--renderer") {
            // Only ASCII letters and digits pass. Whether such a driver exists is not checked
            // here.
            if (value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") !=
                std::string::npos) {
                *error = "--renderer wants the name of an SDL render driver (software, opengl, ...), got " + value;
                return false;
            }
            parsed.renderer = value;
        } else if (name == "--resources") {
            parsed.resourcesDir = value;
        } else if (name == "--profile-dir") {
            parsed.profileDir = value;
        } else if (name == "--input") {
            parsed.inputScript = value;
        } else if (name == "--log") {
            parsed.logFile = value;
        } else if (name == "--start") {
            parsed.startScene = value;
        } else if (name == "--record") {
            parsed.recordFile = value;
        } else if (name == "--replay") {
            parsed.replayFile = value;
        } else {
            // The list of known names above leaves only --trace for this branch; a name added
            // there without its own branch would end up here.
            parsed.traceFile = value;
        }
    }
    // Checked after the loop so that the order of the options does not matter: "--autopilot
    // --replay f" fails just like "--replay f --autopilot".
    if (!parsed.replayFile.empty() && (!parsed.recordFile.empty() || !parsed.startScene.empty() ||
                                       !parsed.inputScript.empty() || parsed.autopilot)) {
        *error = "--replay plays its own run: it takes no --record, --start, --input or --autopilot";
        return false;
    }
    *options = parsed;
    return true;
}

// The text is kept by hand, apart from the parser, so a changed option or default has to be
// updated here too.
std::string commandLineUsage(const std::string& programName) {
    return "Usage: " + programName + " [options]\n"
           "  --window WxH           window size in pixels (default: the last window, else 4:3 fitting\n"
           "                         the screen; headless 1024x768; widths below 768, such as\n"
           "                         480x320, give the small-screen layout)\n"
           "  --fullscreen           use the whole screen\n"
           "  --letterbox            keep the picture's proportions, with bars (default: stretch)\n"
           "  --renderer NAME        the window's SDL render driver: software, opengl, opengles2, ...\n"
           "                         (default: software where no GPU is reachable, else SDL's choice)\n"
           "  --resources DIR        folder with the game's resources\n"
           "  --profile-dir DIR      folder for the saved profile (default: the per-user data folder)\n"
           "  --seed N               seed of the random generator (default: from the clock)\n"
           "  --date YYYY-MM-DD      the day whose daily cave the Daily button starts (default:\n"
           "                         today, UTC)\n"
           "  --headless             no window and no sound; frames run as fast as possible\n"
           "  --sound                with --headless: play through the real mixer (the device\n"
           "                         SDL_AUDIODRIVER names), frames paced at 60 a second\n"
           "  --frames N             quit after N frames\n"
           "  --input FILE           scripted touches and keys by frame (see docs/DEVELOPING.md)\n"
           "  --screenshot FILE[@N]  write frame N (default: the last frame) as a PNG; may be repeated\n"
           "  --log FILE             also write the log to FILE\n"
           "  --trace FILE           write one JSON line per frame (scene, overlays, buttons, run)\n"
           "  --start SCENE          open SCENE first: mainMenu, game, help, upgrade, objectives,\n"
           "                         scores, about or settings\n"
           "  --record FILE          write each normal run as a replay: the first to FILE, the n-th\n"
           "                         to FILE with -n before its extension\n"
           "  --replay FILE          play a recorded run again (exit 2 when the file is damaged or\n"
           "                         from other rules); the player's profile is not touched\n"
           "  --verbose              also report on the console what loaded and what was written\n"
           "  --version              print the version and exit\n"
           "  --autopilot            every run flies itself (reads the cave, seeks coins)\n"
           "  --help                 this text\n";
}

// Gives the highest frame number asked for, or 0 when there are no requests or none names a frame.
// Requests for frames 120, 0 and 30 give 120.
uint64_t lastScreenshotFrame(const LaunchOptions& options) {
    uint64_t last = 0;
    for (const ScreenshotRequest& shot : options.screenshots) last = shot.frame > last ? shot.frame : last;
    return last;
}

}  // namespace tw
