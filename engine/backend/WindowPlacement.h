// Where the game's window opens: pure geometry over the displays' usable areas, so it can be
// tested without a screen.
//
// - With a remembered place that still lies on a display (at least its title strip and most of
//   its width on screen), the window opens there, with that size.
// - Otherwise it opens on the first display: at the asked size (--window), or at the largest
//   4:3 size up to 1024 x 768 that fits nine tenths of the display, centred in its usable area
//   and never above or left of it (a 1024 x 768 window centred on a 720-pixel-high screen would
//   start 24 pixels above the top and lose its top and bottom).
#pragma once

#include <vector>  // std::vector

#include "engine/io/DesktopSettings.h"  // WindowRect

namespace tw {

/// The default window size for a display whose usable area is `usable`: 4:3, at most 1024 x 768.
WindowRect defaultWindowSize(const WindowRect& usable);
/// `size` (only w, h used) centred in `usable`, moved right and down so its top-left corner is
/// on the display.
WindowRect centredOn(const WindowRect& size, const WindowRect& usable);
/// Whether `rect` is well on one of the displays.
bool isOnADisplay(const WindowRect& rect, const std::vector<WindowRect>& displays);

/// The window to open. `displays` are the usable areas (the first is the main display; empty:
/// nothing known, 1024 x 768 at 0, 0); `asked` has w, h > 0 when a size was given.
WindowRect chooseWindowRect(const std::vector<WindowRect>& displays, const WindowRect& asked, bool hasRemembered,
                            const WindowRect& remembered);

}  // namespace tw
