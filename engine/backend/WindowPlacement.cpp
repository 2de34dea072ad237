// WindowPlacement: the default 4:3 size, centring, and checking a remembered place.
#include "engine/backend/WindowPlacement.h"

#include <algorithm>  // std::min, std::max

namespace tw {
namespace {

constexpr int kDefaultWidth = 1024, kDefaultHeight = 768;
constexpr double kScreenShare = 0.9;  // room for the desktop's panels and the title bar
constexpr int kTitleStrip = 32;       // pixels of the window's top that must be on screen

int overlap(int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }

}  // namespace

WindowRect defaultWindowSize(const WindowRect& usable) {
    // The largest 4:3 that fits the share of the screen, in steps of 4 x 3 pixels.
    const int byWidth = static_cast<int>(usable.w * kScreenShare) / 4;
    const int byHeight = static_cast<int>(usable.h * kScreenShare) / 3;
    const int steps = std::max(1, std::min({byWidth, byHeight, kDefaultWidth / 4}));
    WindowRect r;
    r.w = steps * 4;
    r.h = steps * 3;
    return r;
}

WindowRect centredOn(const WindowRect& size, const WindowRect& usable) {
    WindowRect r = size;
    r.x = usable.x + std::max(0, (usable.w - size.w) / 2);
    r.y = usable.y + std::max(0, (usable.h - size.h) / 2);
    return r;
}

bool isOnADisplay(const WindowRect& rect, const std::vector<WindowRect>& displays) {
    for (const WindowRect& d : displays) {
        const int across = overlap(rect.x, rect.x + rect.w, d.x, d.x + d.w);
        const bool titleOnScreen = rect.y >= d.y && rect.y + kTitleStrip <= d.y + d.h;
        if (titleOnScreen && across * 2 >= rect.w) return true;
    }
    return false;
}

WindowRect chooseWindowRect(const std::vector<WindowRect>& displays, const WindowRect& asked, bool hasRemembered,
                            const WindowRect& remembered) {
    if (displays.empty()) {
        WindowRect r;
        r.w = asked.w > 0 ? asked.w : kDefaultWidth;
        r.h = asked.h > 0 ? asked.h : kDefaultHeight;
        return r;
    }
    const WindowRect& main = displays.front();
    if (asked.w > 0 && asked.h > 0) return centredOn(asked, main);
    if (hasRemembered && isOnADisplay(remembered, displays)) return remembered;
    return centredOn(defaultWindowSize(main), main);
}

}  // namespace tw
