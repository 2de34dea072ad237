// InputRouter: turns what a backend sees (pointer events in window pixels, Space, Escape,
// focus changes, scripted events) into the engine's touches, back key and lifecycle calls.
// Both the window backend and the headless backend go through it, so a script replays the same
// way in either.
#pragma once

#include "engine/backend/InputScript.h"  // ScriptEvent
#include "engine/core/Types.h"           // Vec2

namespace tw {

class InputRouter {
public:
    /// Touch ids handed to the dispatcher: the mouse, the Space key, and fingers from kFirstFinger.
    static constexpr int kMouseTouch = 0;
    static constexpr int kSpaceTouch = 1;
    static constexpr int kFirstFinger = 2;

    /// Pointer events, positions in window pixels (origin top-left, y down); converted to design
    /// points through the director's frame and design sizes.
    void pointerDown(int touchId, Vec2 windowPixel);
    void pointerMove(int touchId, Vec2 windowPixel);
    void pointerUp(int touchId, Vec2 windowPixel);

    /// Space held = a touch held at the centre of the window. Repeats are ignored.
    void spaceDown();
    void spaceUp();
    /// One press of the back key.
    void back();
    /// The mouse wheel turned by `notches` (> 0 away from the player) with the pointer at
    /// `windowPixel`. Ignored in the background.
    void wheel(Vec2 windowPixel, float notches);

    /// The application leaves / regains the foreground. A touch still held is ended first (the
    /// finger or button is gone as far as the game is concerned). Repeated calls do nothing.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

    /// Delivers one scripted event (pixels are taken for a window of the director's frame size).
    void apply(const ScriptEvent& event);

private:
    bool hasActive() const { return activeId_ >= 0; }

    int activeId_ = -1;   ///< touch id we told the dispatcher about and did not end yet
    Vec2 activePixel_;    ///< its last window position
    bool spaceHeld_ = false;
    bool background_ = false;
};

}  // namespace tw
