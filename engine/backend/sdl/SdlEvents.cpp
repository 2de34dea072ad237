// SdlEvents: keyboard, mouse, fingers, controllers and window events to the InputRouter.
#include "engine/backend/sdl/SdlEvents.h"

#include "engine/core/Director.h"              // Director (frame size)
#include "engine/core/Log.h"                   // logInfo
#include "engine/input/TextInput.h"            // TextInput (edit boxes)
#include "engine/ui/MenuFocus.h"               // MenuFocus

namespace tw {
namespace {

using Direction = MenuFocus::Direction;

// A trigger counts as held above the first value and released below the second, so a trigger
// resting near the threshold does not flutter.
constexpr Sint16 kTriggerPressed = 16000;
constexpr Sint16 kTriggerReleased = 8000;
// The stick moves the focus once when it leaves the middle, again only after coming back.
constexpr int kStickPushed = 20000;
constexpr int kStickCentred = 10000;

// Fingers get touch ids from kFirstFinger on; SDL finger ids are large and arbitrary.
int fingerTouchId(SDL_FingerID finger) {
    return InputRouter::kFirstFinger + static_cast<int>(static_cast<Uint64>(finger) % 1000000u);
}

int stickSide(int value, int previous) {
    if (value >= kStickPushed) return 1;
    if (value <= -kStickPushed) return -1;
    if (value > -kStickCentred && value < kStickCentred) return 0;
    return previous;  // between the thresholds: as it was
}

}  // namespace

SdlEvents::~SdlEvents() {
    for (auto& entry : controllers_) SDL_GameControllerClose(entry.second);
}

bool SdlEvents::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: return false;
        // Mouse events that SDL makes up from fingers are skipped: the fingers come on their own.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input_.pointerDown(InputRouter::kMouseTouch, Vec2(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                input_.pointerMove(InputRouter::kMouseTouch, Vec2(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input_.pointerUp(InputRouter::kMouseTouch, Vec2(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEWHEEL:
            // preciseY keeps a touchpad's fractions; a "natural" (flipped) system setting is
            // already in its sign, so lists follow the player's choice.
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                input_.wheel(Vec2(float(e.wheel.mouseX), float(e.wheel.mouseY)), e.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Size size = window_.windowSize();
            const Vec2 at(e.tfinger.x * size.width, e.tfinger.y * size.height);
            const int id = fingerTouchId(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) input_.pointerDown(id, at);
            else if (e.type == SDL_FINGERMOTION) input_.pointerMove(id, at);
            else input_.pointerUp(id, at);
            break;
        }
        case SDL_TEXTINPUT: input_.type(e.text.text); break;
        case SDL_KEYDOWN: return handleKeyDown(e.key);
        case SDL_KEYUP: handleKeyUp(e.key); break;
        case SDL_CONTROLLERDEVICEADDED: addController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: removeController(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN: handleControllerButton(e.cbutton, true); break;
        case SDL_CONTROLLERBUTTONUP: handleControllerButton(e.cbutton, false); break;
        case SDL_CONTROLLERAXISMOTION: handleControllerAxis(e.caxis); break;
        case SDL_APP_WILLENTERBACKGROUND: input_.enterBackground(); break;
        case SDL_APP_DIDENTERFOREGROUND: input_.enterForeground(); break;
        case SDL_WINDOWEVENT: handleWindowEvent(e.window); break;
        default: break;
    }
    return true;
}

// ---- Keyboard ------------------------------------------------------------------------------

void SdlEvents::handleTextBoxKey(SDL_Keycode key) {
    // Typing a name: space is text, not a touch; editing keys go to the edit box.
    if (key == SDLK_BACKSPACE) input_.type("\b");
    else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) input_.type("\n");
    else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) input_.dismissTextBox();
}

bool SdlEvents::handleKeyDown(const SDL_KeyboardEvent& e) {
    const SDL_Keycode key = e.keysym.sym;
    const Uint16 mod = e.keysym.mod;
    if (key == SDLK_q && (mod & KMOD_CTRL)) return false;
    if (TextInput::isOpen()) {
        handleTextBoxKey(key);
        return true;
    }
    if (e.repeat) return true;
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
        input_.toggleFullscreen();
        return true;
    }
    input_.keyDown(SDL_GetKeyName(key));
    return true;
}

void SdlEvents::handleKeyUp(const SDL_KeyboardEvent& e) { input_.keyUp(SDL_GetKeyName(e.keysym.sym)); }

// ---- Controllers ---------------------------------------------------------------------------

void SdlEvents::addController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        logLine("INPUT: cannot open game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (controllers_.count(id)) {
        SDL_GameControllerClose(controller);  // already open (SDL also reports those present at start)
        return;
    }
    controllers_[id] = controller;
    const char* name = SDL_GameControllerName(controller);
    logInfo("INPUT: game controller %s connected", name ? name : "(unnamed)");
}

void SdlEvents::removeController(SDL_JoystickID id) {
    auto found = controllers_.find(id);
    if (found == controllers_.end()) return;
    SDL_GameControllerClose(found->second);
    controllers_.erase(found);
    // What it held is let go: a pulled controller does not keep the character climbing.
    input_.controllerAUp();
    input_.thrustUp(InputRouter::Thrust::ControllerTrigger);
    triggerHeld_ = false;
    stickX_ = stickY_ = 0;
    logInfo("INPUT: game controller disconnected");
}

void SdlEvents::handleControllerButton(const SDL_ControllerButtonEvent& e, bool down) {
    if (!controllers_.count(e.which)) return;
    if (e.button == SDL_CONTROLLER_BUTTON_A) {
        if (down) input_.controllerADown();
        else input_.controllerAUp();
        return;
    }
    if (!down) return;
    switch (e.button) {
        case SDL_CONTROLLER_BUTTON_B: input_.back(); break;
        case SDL_CONTROLLER_BUTTON_START: input_.pauseKey(); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: input_.moveFocus(Direction::Up); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: input_.moveFocus(Direction::Down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: input_.moveFocus(Direction::Left); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: input_.moveFocus(Direction::Right); break;
        default: break;
    }
}

void SdlEvents::handleControllerAxis(const SDL_ControllerAxisEvent& e) {
    if (!controllers_.count(e.which)) return;
    switch (e.axis) {
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            if (!triggerHeld_ && e.value >= kTriggerPressed) {
                triggerHeld_ = true;
                input_.thrustDown(InputRouter::Thrust::ControllerTrigger);
            } else if (triggerHeld_ && e.value <= kTriggerReleased) {
                triggerHeld_ = false;
                input_.thrustUp(InputRouter::Thrust::ControllerTrigger);
            }
            break;
        case SDL_CONTROLLER_AXIS_LEFTX: {
            const int side = stickSide(e.value, stickX_);
            if (side != stickX_ && side != 0) input_.moveFocus(side > 0 ? Direction::Right : Direction::Left);
            stickX_ = side;
            break;
        }
        case SDL_CONTROLLER_AXIS_LEFTY: {  // SDL's y grows downwards
            const int side = stickSide(e.value, stickY_);
            if (side != stickY_ && side != 0) input_.moveFocus(side > 0 ? Direction::Down : Direction::Up);
            stickY_ = side;
            break;
        }
        default: break;
    }
}

// ---- Window --------------------------------------------------------------------------------

void SdlEvents::handleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: input_.enterBackground(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: input_.enterForeground(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Director::getInstance()->setFrameSize(window_.windowSize());
            window_.windowMovedOrResized();
            break;
        case SDL_WINDOWEVENT_MOVED: window_.windowMovedOrResized(); break;
        default: break;
    }
}

}  // namespace tw
