// InputRouter: pointer, keys and lifecycle to the touch, back-key and key-command dispatchers,
// the menu focus and the Application, each call through RoutedInput::deliver.
#include "engine/backend/InputRouter.h"

#include <string>   // std::string
#include <utility>  // std::move

#include "engine/backend/RoutedInput.h"        // RoutedInput::deliver (every call into the game)
#include "engine/core/Director.h"              // Director: conversion, dispatchers
#include "engine/core/InputActivity.h"         // InputActivity::note, notePress (idle checks)
#include "engine/core/KeyCommandDispatcher.h"  // KeyCommandDispatcher::hasOfferedReceiver
#include "engine/input/Controls.h"             // KeyCapture
#include "engine/io/DesktopSettings.h"         // DesktopPreferences (keys, display)

namespace tw {
namespace {
Vec2 toDesign(Vec2 windowPixel) { return Director::getInstance()->convertFrameToDesign(windowPixel); }
Vec2 windowCentre() {
    const Size frame = Director::getInstance()->getFrameSize();
    return {frame.width / 2.f, frame.height / 2.f};
}
// One bit per source, by its place in the enum: Key is 1, Up 2, W 4, ControllerA 8,
// ControllerTrigger 16.
unsigned bit(InputRouter::Thrust source) { return 1u << static_cast<unsigned>(source); }

using Kind = RoutedInput::Kind;
// Packs one event and returns the answer of RoutedInput::deliver. escapeKey, confirm,
// controllerADown and keyDown choose their next step by that answer. `id` carries a touch id, a
// focus direction or an on/off flag, depending on `kind`.
bool deliver(Kind kind, int id = 0, Vec2 at = Vec2(), float amount = 0.f, std::string text = std::string()) {
    RoutedInput input;
    input.kind = kind;
    input.id = id;
    input.at = at;
    input.amount = amount;
    input.text = std::move(text);
    return RoutedInput::deliver(input);
}
}  // namespace

void InputRouter::pointerDown(int touchId, Vec2 windowPixel) {
    InputActivity::notePress();
    if (background_) return;
    // Goes out before the touch begins. Thrust sources call beginTouch directly and so leave the
    // focus as it is.
    deliver(Kind::FocusHide);
    beginTouch(touchId, windowPixel);
}

void InputRouter::beginTouch(int touchId, Vec2 windowPixel) {
    // A second finger is dropped for good: activeId_ keeps the first one, so the later moves and
    // release of the second fail the id check in pointerMove and pointerUp.
    if (background_ || hasActive()) return;  // one touch at a time, as the dispatcher follows
    activeId_ = touchId;
    // Kept so that enterBackground, or a scripted release without a position, can end the touch
    // where it was last seen.
    activePixel_ = windowPixel;
    deliver(Kind::TouchBegan, touchId, toDesign(windowPixel));
}

void InputRouter::pointerMove(int touchId, Vec2 windowPixel) {
    InputActivity::note();
    if (touchId != activeId_) return;
    activePixel_ = windowPixel;
    deliver(Kind::TouchMoved, touchId, toDesign(windowPixel));
}

void InputRouter::pointerUp(int touchId, Vec2 windowPixel) {
    InputActivity::note();
    // Needs no background check: enterBackground has already ended the touch and left activeId_ at
    // -1, so a late release stops here. Real touch ids must therefore not be negative.
    if (touchId != activeId_) return;
    activeId_ = -1;
    deliver(Kind::TouchEnded, touchId, toDesign(windowPixel));
}

void InputRouter::thrustDown(Thrust source) {
    InputActivity::notePress();
    if (background_ || (thrustHeld_ & bit(source))) return;
    const bool first = thrustHeld_ == 0;
    thrustHeld_ |= bit(source);
    // Only the change from nothing held to something held starts a touch. With Key then W pressed,
    // thrustHeld_ goes 0, 1, 5 and one touch begins; releasing Key leaves 4 and the touch goes on;
    // releasing W gives 0 and thrustUp ends it. If a pointer already has the touch, beginTouch
    // refuses, and the final pointerUp with kSpaceTouch does nothing to the pointer's touch.
    if (first) beginTouch(kSpaceTouch, windowCentre());
}

void InputRouter::thrustUp(Thrust source) {
    InputActivity::note();
    // A release counts only if its press was recorded; presses that did nothing on a menu, or that
    // enterBackground cleared, end here.
    if (!(thrustHeld_ & bit(source))) return;
    thrustHeld_ &= ~bit(source);
    if (thrustHeld_ == 0) pointerUp(kSpaceTouch, windowCentre());
}

void InputRouter::back() {
    InputActivity::notePress();
    if (background_) return;
    deliver(Kind::Back);
}

void InputRouter::wheel(Vec2 windowPixel, float notches) {
    InputActivity::notePress();
    if (background_ || notches == 0.f) return;
    deliver(Kind::Wheel, 0, toDesign(windowPixel), notches);
}

void InputRouter::pauseKey() {
    InputActivity::notePress();
    if (background_) return;
    deliver(Kind::Pause);
}

void InputRouter::escapeKey() {
    InputActivity::notePress();
    if (background_) return;
    // The pause request goes first; only when nothing takes it does Escape act as the back key.
    if (!deliver(Kind::Pause)) back();
}

void InputRouter::moveFocus(MenuFocus::Direction direction) {
    InputActivity::notePress();
    if (!background_) deliver(Kind::FocusMove, static_cast<int>(direction));
}

void InputRouter::confirm() {
    InputActivity::notePress();
    if (background_) return;
    // A refused press shows the focus, so the first Return on a menu without a visible focus
    // presses nothing.
    if (!deliver(Kind::FocusPress)) deliver(Kind::FocusShow);
}

void InputRouter::controllerADown() {
    InputActivity::notePress();
    if (background_) return;
    // Remembered until the release, because the press itself may change what is on the screen;
    // controllerAUp must undo what was started here, not what A would mean by then.
    aPressedButton_ = deliver(Kind::FocusPress);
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
    // Must come before the Background event, so the game sees the touch end while still in the
    // foreground.
    if (hasActive()) pointerUp(activeId_, activePixel_);
    // Without this, a key released while away would leave its bit set, and its next press would be
    // ignored as a repeat.
    thrustHeld_ = 0;
    aPressedButton_ = false;
    background_ = true;
    deliver(Kind::Background);
}

void InputRouter::enterForeground() {
    InputActivity::note();
    if (!background_) return;
    background_ = false;
    deliver(Kind::Foreground);
}

// A run is on the stage when something there takes the pause request.
bool InputRouter::runOnStage() { return Director::getInstance()->getKeyCommandDispatcher()->hasOfferedReceiver(); }

void InputRouter::keyDown(const std::string& key) {
    InputActivity::notePress();
    // A captured key goes no further; if the capture does not take it, the key keeps its ordinary
    // meaning below.
    if (background_ || (KeyCapture::isActive() && deliver(Kind::KeyCaptured, 0, Vec2(), 0.f, key))) return;
    const DesktopSettings& chosen = DesktopPreferences::getInstance().get();
    // The player's keys are tested before the fixed ones, so a thrust key set to "F10" thrusts and
    // no longer toggles the letterbox. Off a run it does nothing, rather than falling through to
    // the fixed meaning.
    if (key == chosen.thrustKey) {
        if (runOnStage()) thrustDown(Thrust::Key);
    } else if (key == chosen.pauseKey) {
        pauseKey();
    } else if (key == "W") {
        if (runOnStage()) thrustDown(Thrust::W);
    } else if (key == "Up") {
        // Decided once per press, since the run or the focus may change before keyUp.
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
    deliver(Kind::Fullscreen, DesktopPreferences::getInstance().get().fullscreen ? 0 : 1);
}

void InputRouter::toggleLetterbox() {
    // Reads the director's scale policy in use, whereas toggleFullscreen reads the stored
    // preference.
    const bool on = Director::getInstance()->getScalePolicy() != ScalePolicy::Letterbox;
    deliver(Kind::Letterbox, on ? 1 : 0);
}

void InputRouter::apply(const ScriptEvent& event) {
    Director* director = Director::getInstance();
    const Vec2 at = event.windowPixel(director->getFrameSize());
    using Kind = ScriptEvent::Kind;
    switch (event.kind) {
        case Kind::Down: pointerDown(kMouseTouch, at); break;
        case Kind::Move: pointerMove(kMouseTouch, at); break;
        case Kind::Up: pointerUp(kMouseTouch, event.hasPosition ? at : activePixel_); break;
        // Goes straight to thrustDown without the runOnStage check in keyDown, so a scripted
        // space-down on a menu does touch the window's centre.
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

void InputRouter::dismissTextBox() {
    InputActivity::note();
    if (!background_) deliver(Kind::TextDismissed);
}

// Splits the keys at editing keys and keeps their order: "ab\bc\n" is delivered as Text "ab",
// Backspace, Text "c", Return. UTF-8 characters of several bytes stay whole, as neither control
// byte occurs inside one.
void InputRouter::type(const std::string& keys) {
    InputActivity::notePress();
    if (background_) return;
    std::string run;  // characters between editing keys go in one piece, as a keyboard sends them
    auto flush = [&run] {
        if (!run.empty()) deliver(Kind::Text, 0, Vec2(), 0.f, run);
        run.clear();
    };
    for (char c : keys) {
        if (c == '\b') {
            flush();
            deliver(Kind::Backspace);
        } else if (c == '\n') {
            flush();
            deliver(Kind::Return);
        } else {
            run += c;
        }
    }
    flush();
}

}  // namespace tw
