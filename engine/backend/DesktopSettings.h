// The desktop's own settings, kept beside the profile in "desktop.plist" (an XML property list,
// replaced atomically): whether the picture is letterboxed, and where the window was and how big
// it was. They belong to this machine's screen, not to the player's progress, so they are not in
// the profile; a missing or unreadable file gives the defaults with one log line.
//
//   letterbox  <true/> | <false/>            (F10, --letterbox)
//   windowX, windowY, windowWidth, windowHeight  <integer>  (the last windowed place, pixels)
#pragma once

#include <string>  // std::string

namespace tw {

/// A window's place on the desktop, pixels (origin top-left of the virtual screen).
struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

struct DesktopSettings {
    bool letterbox = false;
    bool hasWindow = false;  ///< a window place was remembered
    WindowRect window;

    /// The file in `folder` (the profile folder); its bare name for an empty folder.
    static std::string pathIn(const std::string& folder);
    /// Reads `path`; defaults when it is missing or unreadable (logged).
    static DesktopSettings load(const std::string& path);
    /// Writes atomically; false (logged) when it cannot. A copy of the game whose profile is
    /// read-only (another copy owns it) writes nothing and returns false.
    bool save(const std::string& path) const;
};

}  // namespace tw
