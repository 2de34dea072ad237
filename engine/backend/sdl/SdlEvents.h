// SdlEvents: what each SDL event means for the game on the desktop.
//
//   Left mouse button, fingers       touches
//   keys, by SDL's name for them     InputRouter::keyDown / keyUp: the player's thrust key
//                                    (Space) and pause key (P), W and Up thrust, the arrows,
//                                    Return, Escape, Backspace, F10 letterbox, F11 fullscreen
//   Alt+Enter                        fullscreen on / off
//   Ctrl+Q, closing the window       quit (the profile is saved on the way out)
//   Game controller A                press the focused button, else thrust
//   right trigger (held)             thrust
//   B                                the back key
//   Start                            the pause request
//   D-pad, left stick                move the menu focus
//   focus lost, minimised            the application goes to the background; back on regain
// While a text box has the keyboard, keys edit its text instead (Escape closes it).
// Controllers are opened when they are plugged in (also those present at start) and closed when
// they are pulled; a thrust they held ends with them.
#pragma once

#include <SDL.h>  // SDL_Event, SDL_GameController, SDL_JoystickID

#include <map>  // controllers by instance id

#include "engine/backend/InputRouter.h"  // InputRouter
#include "engine/core/Types.h"           // Size

namespace tw {

/// What the events need of the window (the window backend implements it; tests fake it).
class WindowControls {
public:
    virtual ~WindowControls() = default;
    /// The window was moved or resized by the player (to remember its place).
    virtual void windowMovedOrResized() = 0;
    /// The window's size in pixels (for finger positions).
    virtual Size windowSize() = 0;
};

class SdlEvents {
public:
    SdlEvents(InputRouter& input, WindowControls& window) : input_(input), window_(window) {}
    /// Closes the controllers it opened.
    ~SdlEvents();
    SdlEvents(const SdlEvents&) = delete;
    SdlEvents& operator=(const SdlEvents&) = delete;

    /// Handles one event; false when the program should quit.
    bool handle(const SDL_Event& event);
    /// Controllers open now.
    size_t controllerCount() const { return controllers_.size(); }

private:
    bool handleKeyDown(const SDL_KeyboardEvent& key);
    void handleKeyUp(const SDL_KeyboardEvent& key);
    void handleTextBoxKey(SDL_Keycode key);
    void handleControllerButton(const SDL_ControllerButtonEvent& button, bool down);
    void handleControllerAxis(const SDL_ControllerAxisEvent& axis);
    void handleWindowEvent(const SDL_WindowEvent& window);
    void addController(int deviceIndex);
    void removeController(SDL_JoystickID id);

    InputRouter& input_;
    WindowControls& window_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    bool triggerHeld_ = false;
    int stickX_ = 0, stickY_ = 0;  ///< -1, 0, 1: where the left stick points now
};

}  // namespace tw
