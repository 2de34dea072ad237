// InputRouter: pointer, keys and lifecycle to the touch, back-key and key-command dispatchers,
// the menu focus and the Application.
#include "engine/backend/InputRouter.h"

#include "engine/core/Application.h"           // Application::getInstance
#include "engine/core/BackKeyDispatcher.h"     // BackKeyDispatcher::dispatchBackKey
#include "engine/core/Director.h"              // Director: conversion, dispatchers
#include "engine/core/InputActivity.h"         // InputActivity::note (idle checks)
#include "engine/core/KeyCommandDispatcher.h"  // KeyCommandDispatcher, KeyCommand
#include "engine/core/TouchDispatcher.h"       // TouchDispatcher
#include "engine/input/Controls.h"             // KeyCapture
#include "engine/input/TextInput.h"            // TextInput (typed text)
#include "engine/io/DesktopSettings.h"         // DesktopPreferences (keys, display)

namespace tw {
namespace {
Vec2 toDesign(Vec2 windowPixel) { return Director::getInstance()->convertFrameToDesign(windowPixel); }
Vec2 windowCentre() {
    const Size frame = Director::getInstance()->getFrameSize();
    return {frame.width / 2.f, frame.height / 2.f};
}
unsigned bit(InputRouter::Thrust source) { return 1u << static_cast<unsigned>(source); }
}  // namespace

void InputRouter::pointerDown(int touchId, Vec2 windowPixel) {
    InputActivity::note();
    if (background_) return;
    MenuFocus::getInstance().hide();
    beginTouch(touchId, windowPixel);
}

void InputRouter::beginTouch(int touchId, Vec2 windowPixel) {
    if (background_ || hasActive()) return;  // one touch at a time, as the dispatcher follows
    activeId_ = touchId;
    activePixel_ = windowPixel;
    Director::getInstance()->getTouchDispatcher()->touchBegan(touchId, toDesign(windowPixel));
}

void InputRouter::pointerMove(int touchId, Vec2 windowPixel) {
    InputActivity::note();
    if (touchId != activeId_) return;
    activePixel_ = windowPixel;
    Director::getInstance()->getTouchDispatcher()->touchMoved(touchId, toDesign(windowPixel));
}

void InputRouter::pointerUp(int touchId, Vec2 windowPixel) {
    InputActivity::note();
    if (touchId != activeId_) return;
    activeId_ = -1;
    Director::getInstance()->getTouchDispatcher()->touchEnded(touchId, toDesign(windowPixel));
}

void InputRouter::thrustDown(Thrust source) {
    InputActivity::note();
    if (background_ || (thrustHeld_ & bit(source))) return;
    const bool first = thrustHeld_ == 0;
    thrustHeld_ |= bit(source);
    if (first) beginTouch(kSpaceTouch, windowCentre());
}

void InputRouter::thrustUp(Thrust source) {
    InputActivity::note();
    if (!(thrustHeld_ & bit(source))) return;
    thrustHeld_ &= ~bit(source);
    if (thrustHeld_ == 0) pointerUp(kSpaceTouch, windowCentre());
}

void InputRouter::back() {
    InputActivity::note();
    if (background_) return;
    Director::getInstance()->getBackKeyDispatcher()->dispatchBackKey();
}

void InputRouter::wheel(Vec2 windowPixel, float notches) {
    InputActivity::note();
    if (background_ || notches == 0.f) return;
    Director::getInstance()->getTouchDispatcher()->scrollWheel(toDesign(windowPixel), notches);
}

void InputRouter::pauseKey() {
    InputActivity::note();
    if (background_) return;
    Director::getInstance()->getKeyCommandDispatcher()->dispatch(KeyCommand::Pause);
}

void InputRouter::escapeKey() {
    InputActivity::note();
    if (background_) return;
    if (!Director::getInstance()->getKeyCommandDispatcher()->dispatch(KeyCommand::Pause)) back();
}

void InputRouter::moveFocus(MenuFocus::Direction direction) {
    InputActivity::note();
    if (!background_) MenuFocus::getInstance().move(direction);
}

void InputRouter::confirm() {
    InputActivity::note();
    if (background_) return;
    MenuFocus& focus = MenuFocus::getInstance();
    if (!focus.press()) focus.show();
}

void InputRouter::controllerADown() {
    InputActivity::note();
    if (background_) return;
    aPressedButton_ = MenuFocus::getInstance().press();
    if (!aPressedButton_) thrustDown(Thrust::ControllerA);
}

void InputRouter::controllerAUp() {
    InputActivity::note();
    if (!aPressedButton_) thrustUp(Thrust::ControllerA);
    aPressedButton_ = false;
}

void InputRouter::enterBackground() {
    InputActivity::note();
    if (background_) return;
    if (hasActive()) pointerUp(activeId_, activePixel_);
    thrustHeld_ = 0;
    aPressedButton_ = false;
    background_ = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void InputRouter::enterForeground() {
    InputActivity::note();
    if (!background_) return;
    background_ = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

// A run is on the stage when something there takes the pause request.
bool InputRouter::runOnStage() { return Director::getInstance()->getKeyCommandDispatcher()->hasOfferedReceiver(); }

void InputRouter::keyDown(const std::string& key) {
    InputActivity::note();
    if (background_ || KeyCapture::offer(key)) return;
    const DesktopSettings& chosen = DesktopPreferences::getInstance().get();
    if (key == chosen.thrustKey) {
        if (runOnStage()) thrustDown(Thrust::Key);
    } else if (key == chosen.pauseKey) {
        pauseKey();
    } else if (key == "W") {
        if (runOnStage()) thrustDown(Thrust::W);
    } else if (key == "Up") {
        upThrusts_ = runOnStage() && !MenuFocus::getInstance().isShown();
        if (upThrusts_) thrustDown(Thrust::Up);
        else moveFocus(MenuFocus::Direction::Up);
    } else if (key == "Down") {
        moveFocus(MenuFocus::Direction::Down);
    } else if (key == "Left") {
        moveFocus(MenuFocus::Direction::Left);
    } else if (key == "Right") {
        moveFocus(MenuFocus::Direction::Right);
    } else if (key == "Return" || key == "Keypad Enter") {
        confirm();
    } else if (key == "Escape") {
        escapeKey();
    } else if (key == "Backspace" || key == "AC Back") {
        back();
    } else if (key == "F11") {
        toggleFullscreen();
    } else if (key == "F10") {
        toggleLetterbox();
    }
}

void InputRouter::keyUp(const std::string& key) {
    InputActivity::note();
    if (key == DesktopPreferences::getInstance().get().thrustKey) thrustUp(Thrust::Key);
    else if (key == "W") thrustUp(Thrust::W);
    else if (key == "Up") {
        if (upThrusts_) thrustUp(Thrust::Up);
        upThrusts_ = false;
    }
}

void InputRouter::toggleFullscreen() {
    DesktopPreferences::getInstance().change([](DesktopSettings& s) { s.fullscreen = !s.fullscreen; });
}

void InputRouter::toggleLetterbox() {
    const bool on = Director::getInstance()->getScalePolicy() != ScalePolicy::Letterbox;
    DesktopPreferences::getInstance().change([on](DesktopSettings& s) { s.letterbox = on; });
}

void InputRouter::apply(const ScriptEvent& event) {
    Director* director = Director::getInstance();
    const Vec2 at = event.windowPixel(director->getFrameSize());
    using Kind = ScriptEvent::Kind;
    switch (event.kind) {
        case Kind::Down: pointerDown(kMouseTouch, at); break;
        case Kind::Move: pointerMove(kMouseTouch, at); break;
        case Kind::Up: pointerUp(kMouseTouch, event.hasPosition ? at : activePixel_); break;
        case Kind::SpaceDown: spaceDown(); break;
        case Kind::SpaceUp: spaceUp(); break;
        case Kind::Back: back(); break;
        case Kind::Pause: pauseKey(); break;
        case Kind::Escape: escapeKey(); break;
        case Kind::FocusUp: moveFocus(MenuFocus::Direction::Up); break;
        case Kind::FocusDown: moveFocus(MenuFocus::Direction::Down); break;
        case Kind::FocusLeft: moveFocus(MenuFocus::Direction::Left); break;
        case Kind::FocusRight: moveFocus(MenuFocus::Direction::Right); break;
        case Kind::Press: confirm(); break;
        case Kind::Background: enterBackground(); break;
        case Kind::Foreground: enterForeground(); break;
        case Kind::Wheel: wheel(at, event.notches); break;
        case Kind::Text: type(event.text); break;
        case Kind::KeyDown: keyDown(event.text); break;
        case Kind::KeyUp: keyUp(event.text); break;
    }
}

void InputRouter::type(const std::string& keys) {
    InputActivity::note();
    if (background_) return;
    std::string run;  // characters between editing keys go in one piece, as a keyboard sends them
    auto flush = [&run] {
        if (!run.empty()) TextInput::deliverText(run);
        run.clear();
    };
    for (char c : keys) {
        if (c == '\b') {
            flush();
            TextInput::deliverBackspace();
        } else if (c == '\n') {
            flush();
            TextInput::deliverReturn();
        } else {
            run += c;
        }
    }
    flush();
}

}  // namespace tw
