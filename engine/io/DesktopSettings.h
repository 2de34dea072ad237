// The desktop's own settings, kept beside the profile in "desktop.plist" (an XML property list,
// replaced atomically): the player's choices on the settings screen (volumes, how thrust works,
// the thrust and pause keys, fullscreen, letterbox, the ghost) and where the window was and how
// big it was.
// They belong to this machine and this player's hands, not to the game's progress, so they are
// not in the profile; a missing or unreadable file gives the defaults with one log line, and a
// bad value gives that value's default.
//
//   musicVolume, effectsVolume  <integer>  percent, 0-100 in steps of 10 (default 100)
//   thrustMode  <string>  "hold" (default: climb while held) | "toggle" (a press starts the
//               climb, the next press ends it)
//   thrustKey, pauseKey  <string>  SDL key names (default "Space", "P"); a key with a fixed use
//               (Controls::fixedUse) or the same key twice gives the defaults
//   fullscreen  <true/> | <false/>            (F11; an older game kept it in the profile)
//   letterbox   <true/> | <false/>            (F10, --letterbox)
//   ghost       <true/> (default) | <false/>  a daily run shows the day's best attempt as a ghost
//   windowX, windowY, windowWidth, windowHeight  <integer>  (the last windowed place, pixels)
#pragma once

#include <functional>  // std::function
#include <string>      // std::string
#include <utility>     // std::pair
#include <vector>      // std::vector

namespace tw {

/// A window's place on the desktop, pixels (origin top-left of the virtual screen).
struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

enum class ThrustMode { Hold, Toggle };
/// "hold" or "toggle" (the file's and the trace's word).
const char* thrustModeName(ThrustMode mode);

struct DesktopSettings {
    static constexpr int kVolumeStep = 10;  ///< percent

    int musicVolume = 100;    ///< percent, a multiple of kVolumeStep
    int effectsVolume = 100;  ///< percent, a multiple of kVolumeStep
    ThrustMode thrustMode = ThrustMode::Hold;
    std::string thrustKey;    ///< SDL key name; set by the constructor to the default
    std::string pauseKey;
    bool fullscreen = false;
    bool letterbox = false;
    bool ghost = true;       ///< daily runs show the day's best attempt flying alongside
    bool hasWindow = false;  ///< a window place was remembered
    WindowRect window;

    DesktopSettings();
    /// The player's choices back to their defaults (the window's place is kept).
    void resetChoices();
    /// `percent` rounded to the nearest step and kept within 0-100.
    static int stepVolume(int percent);

    /// The file in `folder` (the profile folder); its bare name for an empty folder.
    static std::string pathIn(const std::string& folder);
    /// Reads `path`; defaults when it is missing or unreadable (logged). `hasFullscreen` tells
    /// whether the file said anything about fullscreen.
    static DesktopSettings load(const std::string& path, bool* hasFullscreen = nullptr);
    /// Writes atomically; false (logged) when it cannot. A copy of the game whose profile is
    /// read-only (another copy owns it) writes nothing and returns false.
    bool save(const std::string& path) const;
};

/// The live desktop settings of this process: what the settings screen changes and what the
/// window, the audio engine, the keyboard and the run read. Every change is saved at once (when
/// a file was loaded) and then told to every observer. Main thread only.
class DesktopPreferences {
public:
    using Observer = std::function<void(const DesktopSettings& now)>;

    static DesktopPreferences& getInstance();

    /// Loads "desktop.plist" from `folder` (the profile folder) and saves changes there from now
    /// on. Without an "fullscreen" entry the profile's old "fullscreen" flag is taken over.
    void load(const std::string& folder);
    const DesktopSettings& get() const { return settings_; }
    /// Edits the settings, saves them and tells the observers (also when nothing changed).
    void change(const std::function<void(DesktopSettings&)>& edit);
    /// The window's place only: saved, observers not told (the window itself reports it).
    void rememberWindow(const WindowRect& place);

    /// Registers an observer; returns its id. Observers are not called at registration.
    int addObserver(Observer observer);
    void removeObserver(int id);
    /// Defaults, no file, no observers (tests, engine shutdown).
    void reset();

    /// Play that must leave the player's choices as they are (a replay watched inside the game
    /// takes the recorded thrust mode and letterbox): until endScratch() a change is told to the
    /// observers but not saved (the window's place still is). endScratch() puts the choices of
    /// beginScratch() back and, when they differ from the scratch's, tells the observers.
    /// Nesting asserts.
    void beginScratch();
    void endScratch();
    bool inScratch() const { return scratch_; }

private:
    DesktopPreferences() = default;
    void save() const;
    void tellObservers() const;
    /// The same choices (the window's place aside).
    static bool sameChoices(const DesktopSettings& a, const DesktopSettings& b);

    DesktopSettings settings_;
    bool scratch_ = false;
    DesktopSettings saved_;  ///< the player's choices while in scratch
    std::string path_;
    std::vector<std::pair<int, Observer>> observers_;
    int nextObserver_ = 1;
};

}  // namespace tw
