// The frame trace (--trace FILE): one JSON object per line for every frame the director steps,
// in every scene. It is how end-to-end tests see the game, so its fields are fixed:
//
//   "frame"       the director's frame number (1 for the first update)
//   "scene"       the running scene's name (Scene::setSceneName), "" when it has none
//   "overlays"    the names of the overlays shown (Node::setOverlayName), in drawing order,
//                 bottom to top; [] when none
//   "touchables"  on the first frame and on every frame where the set changes: every enabled
//                 menu item of the running scene that a touch can reach now (visible, inside the
//                 top modal node when one is shown), with "name" (its picture's sprite-frame
//                 name, the image file name, or a label's text) and "rect" [x, y, w, h], its
//                 lower-left corner and size in window fractions with the origin at the lower
//                 left (the coordinates the input scripts use); an item in a scroll view is
//                 listed only while some of it is in the view, with the part in the view
//   "audioChannels"   mixer channels allocated; "effectsPlaying": effects audible this frame
//                 (both 0 when the audio engine is silent, as in a headless run without --sound)
//   ...           then the fields that the visible nodes append (Node::appendTraceFields), parents
//                 before children: the run's counters, the HUD's texts, ...
#pragma once

#include <cstdint>  // uint64_t
#include <string>   // std::string

namespace tw {

class FrameTrace {
public:
    /// Starts writing the trace to `path` after every frame the director steps (replacing an
    /// earlier trace); `path` is a regular file or a terminal. Logs one line and returns false
    /// when it cannot be opened.
    static bool start(const std::string& path);
    /// Stops and closes the file (also at exit).
    static void stop();
    static bool isOn();

    /// The JSON object for the current state of the running scene as frame `frame`, without
    /// the newline. `withTouchables` adds the "touchables" array even when it did not change.
    static std::string line(uint64_t frame, bool withTouchables);
    /// The "touchables" array alone (e.g. `[{"name":"btnPlay.png","rect":[...]}]`).
    static std::string touchables();
    /// Appends `text` as a JSON string (quotes, backslashes and control characters escaped),
    /// for nodes that append texts in appendTraceFields.
    static void appendJsonString(std::string& json, const std::string& text);
};

}  // namespace tw
