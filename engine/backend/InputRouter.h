// InputRouter: turns what a backend sees (pointer events in window pixels, keys and controller
// buttons by meaning, focus changes, scripted events) into the engine's touches, back key,
// pause request, menu focus and lifecycle calls. Both the window backend and the headless
// backend go through it, so a script replays the same way in either.
#pragma once

#include <string>  // std::string

#include "engine/backend/InputScript.h"  // ScriptEvent
#include "engine/core/Types.h"           // Vec2
#include "engine/ui/MenuFocus.h"         // MenuFocus::Direction

namespace tw {

class InputRouter {
public:
    /// Touch ids handed to the dispatcher: the mouse, the thrust keys, and fingers from kFirstFinger.
    static constexpr int kMouseTouch = 0;
    static constexpr int kSpaceTouch = 1;
    static constexpr int kFirstFinger = 2;

    /// What holds a thrust: each is a held touch at the centre of the window, and the touch
    /// lasts while any of them is held. `Key` is the player's thrust key (Space unless changed).
    enum class Thrust { Key, Up, W, ControllerA, ControllerTrigger };

    /// Pointer events, positions in window pixels (origin top-left, y down); converted to design
    /// points through the director's viewport. A pointer hides the menu focus.
    void pointerDown(int touchId, Vec2 windowPixel);
    void pointerMove(int touchId, Vec2 windowPixel);
    void pointerUp(int touchId, Vec2 windowPixel);

    /// A thrust key or button pressed / released. Repeats are ignored.
    void thrustDown(Thrust source);
    void thrustUp(Thrust source);
    /// The player's thrust key pressed / released (a script's space-down / space-up).
    void spaceDown() { thrustDown(Thrust::Key); }
    void spaceUp() { thrustUp(Thrust::Key); }
    /// A key of the keyboard pressed / released, by SDL's name for it ("Space", "P", "F10"),
    /// with its desktop meaning: a key capture under way (KeyCapture) takes any key; then the
    /// player's thrust and pause keys (DesktopPreferences); then the fixed keys: W and Up thrust
    /// in a run (Up moves the focus on menus or while the focus is shown), the arrows move the
    /// focus, Return and keypad Enter confirm, Escape is escapeKey, Backspace and AC Back the
    /// back key, F10 letterbox and F11 fullscreen on / off. Thrust keys act only while a run is
    /// on the stage (on a menu a touch at the window's centre would press whatever sits there).
    /// Repeats must not be passed.
    void keyDown(const std::string& keyName);
    void keyUp(const std::string& keyName);
    /// Fullscreen / letterbox on or off, stored in the desktop preferences (the window follows).
    void toggleFullscreen();
    void toggleLetterbox();
    /// One press of the back key (Backspace, a controller's B, Escape where nothing pauses).
    void back();
    /// The mouse wheel turned by `notches` (> 0 away from the player) with the pointer at
    /// `windowPixel`. Ignored in the background.
    void wheel(Vec2 windowPixel, float notches);
    /// The pause key (P, a controller's Start): the pause request to the screen on top.
    void pauseKey();
    /// Escape: the pause request in a run (or on its pause screen), the back key elsewhere.
    void escapeKey();
    /// Arrows, D-pad, stick: shows the menu focus or moves it.
    void moveFocus(MenuFocus::Direction direction);
    /// Return: presses the focused button, or shows the focus when it is hidden.
    void confirm();
    /// A controller's A: presses the focused button while the focus is shown, else thrusts.
    void controllerADown();
    void controllerAUp();

    /// The application leaves / regains the foreground. A touch still held is ended first (the
    /// finger or button is gone as far as the game is concerned). Repeated calls do nothing.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

    /// Keys typed to the text box that has the keyboard: text, '\b' = Backspace, '\n' = Return.
    /// Nothing happens when no box has it.
    void type(const std::string& keys);
    /// Escape while a text box has the keyboard: the box lets it go.
    void dismissTextBox();

    /// Delivers one scripted event (pixels are taken for a window of the director's frame size).
    void apply(const ScriptEvent& event);

private:
    bool hasActive() const { return activeId_ >= 0; }
    void beginTouch(int touchId, Vec2 windowPixel);
    static bool runOnStage();

    int activeId_ = -1;   ///< touch id we told the dispatcher about and did not end yet
    Vec2 activePixel_;    ///< its last window position
    unsigned thrustHeld_ = 0;  ///< one bit per Thrust source held
    bool aPressedButton_ = false;  ///< the A press in progress pressed a button, not a thrust
    bool upThrusts_ = false;       ///< the Up key held now thrusts (decided when pressed)
    bool background_ = false;
};

}  // namespace tw
