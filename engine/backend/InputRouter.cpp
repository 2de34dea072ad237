// InputRouter: pointer/keys/lifecycle to TouchDispatcher, BackKeyDispatcher and Application.
#include "engine/backend/InputRouter.h"

#include "engine/core/Application.h"         // Application::getInstance
#include "engine/core/Director.h"            // Director: conversion, dispatchers
#include "engine/core/BackKeyDispatcher.h"  // BackKeyDispatcher::dispatchBackKey
#include "engine/core/TouchDispatcher.h"    // TouchDispatcher

namespace tw {
namespace {
Vec2 toDesign(Vec2 windowPixel) { return Director::getInstance()->convertFrameToDesign(windowPixel); }
Vec2 windowCentre() {
    const Size frame = Director::getInstance()->getFrameSize();
    return {frame.width / 2.f, frame.height / 2.f};
}
}  // namespace

void InputRouter::pointerDown(int touchId, Vec2 windowPixel) {
    if (background_ || hasActive()) return;  // one touch at a time, as the dispatcher follows
    activeId_ = touchId;
    activePixel_ = windowPixel;
    Director::getInstance()->getTouchDispatcher()->touchBegan(touchId, toDesign(windowPixel));
}

void InputRouter::pointerMove(int touchId, Vec2 windowPixel) {
    if (touchId != activeId_) return;
    activePixel_ = windowPixel;
    Director::getInstance()->getTouchDispatcher()->touchMoved(touchId, toDesign(windowPixel));
}

void InputRouter::pointerUp(int touchId, Vec2 windowPixel) {
    if (touchId != activeId_) return;
    activeId_ = -1;
    Director::getInstance()->getTouchDispatcher()->touchEnded(touchId, toDesign(windowPixel));
}

void InputRouter::spaceDown() {
    if (spaceHeld_ || background_) return;
    spaceHeld_ = true;
    pointerDown(kSpaceTouch, windowCentre());
}

void InputRouter::spaceUp() {
    if (!spaceHeld_) return;
    spaceHeld_ = false;
    pointerUp(kSpaceTouch, windowCentre());
}

void InputRouter::back() {
    if (background_) return;
    Director::getInstance()->getBackKeyDispatcher()->dispatchBackKey();
}

void InputRouter::wheel(Vec2 windowPixel, float notches) {
    if (background_ || notches == 0.f) return;
    Director::getInstance()->getTouchDispatcher()->scrollWheel(toDesign(windowPixel), notches);
}

void InputRouter::enterBackground() {
    if (background_) return;
    if (hasActive()) pointerUp(activeId_, activePixel_);
    spaceHeld_ = false;
    background_ = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void InputRouter::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void InputRouter::apply(const ScriptEvent& event) {
    Director* director = Director::getInstance();
    const Vec2 at = event.windowPixel(director->getWinSize(), director->designToFrameTransform());
    switch (event.kind) {
        case ScriptEvent::Kind::Down: pointerDown(kMouseTouch, at); break;
        case ScriptEvent::Kind::Move: pointerMove(kMouseTouch, at); break;
        case ScriptEvent::Kind::Up: pointerUp(kMouseTouch, event.hasPosition ? at : activePixel_); break;
        case ScriptEvent::Kind::SpaceDown: spaceDown(); break;
        case ScriptEvent::Kind::SpaceUp: spaceUp(); break;
        case ScriptEvent::Kind::Back: back(); break;
        case ScriptEvent::Kind::Background: enterBackground(); break;
        case ScriptEvent::Kind::Foreground: enterForeground(); break;
        case ScriptEvent::Kind::Wheel: wheel(at, event.notches); break;
    }
}

}  // namespace tw
