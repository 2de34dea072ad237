// The desktop's controls: which key does what. Two keys can be changed by the player (thrust and
// pause, kept in "desktop.plist"); every other key has a fixed meaning. Keys are named as SDL
// names them ("Space", "P", "Left Shift", "F10"), so the names can be shown to the player and
// stored as they are. The settings screen lists these lines and refuses a key that is taken.
#pragma once

#include <functional>  // std::function
#include <string>   // std::string
#include <utility>  // std::pair
#include <vector>   // std::vector

namespace tw {

namespace Controls {

/// The default keys of the two changeable controls.
constexpr const char* kDefaultThrustKey = "Space";
constexpr const char* kDefaultPauseKey = "P";

/// What a key with a fixed meaning does ("fullscreen", "menu focus", ...), or null when the key
/// has none (it is free for the thrust or the pause control).
const char* fixedUse(const std::string& keyName);

/// Whether `keyName` can be given to a changeable control: a non-empty name of at most 32
/// printable ASCII characters that has no fixed use.
bool canBeChosen(const std::string& keyName);

/// Every control of the desktop, in reading order, as (input, what it does) pairs, naming the
/// current thrust and pause keys.
std::vector<std::pair<std::string, std::string>> lines(const std::string& thrustKey, const std::string& pauseKey);

}  // namespace Controls

/// The next key press, taken from the keyboard's usual meaning (a settings screen waiting for
/// the player to choose a key). Main thread only.
namespace KeyCapture {

/// Gets the name of the next key pressed (Escape too: the receiver decides what it means);
/// replaces a capture under way. The capture ends before `onKey` is called.
void begin(std::function<void(const std::string& keyName)> onKey);
/// Ends a capture under way without a key (the screen that asked leaves).
void cancel();
bool isActive();
/// A key was pressed: true when a capture took it (it has no other meaning then).
bool offer(const std::string& keyName);

}  // namespace KeyCapture

}  // namespace tw
