// InputActivity: a process-wide count of the player's input (touches, pointer moves, keys,
// controller buttons, the back key, the wheel, focus changes), so that a screen can tell how
// long nobody has touched the game (the main menu's demo) without listening to every kind of
// input itself. Only what comes from outside counts: the autopilot touches a run directly.
// Presses (a touch or a key going down, a button, the back key, the wheel) are also counted on
// their own, so that a screen can wait for a new press without being ended by the release of a
// press made before it (a replay watched until a key is pressed).
#pragma once

#include <cstdint>  // uint64_t

namespace tw {
namespace InputActivity {

/// Called by the input router for every event of the player's that continues or ends a press
/// (a pointer moved or lifted, a key released) or that presses nothing (the application going
/// to the background). Main thread.
void note();
/// Called by the input router for every press of the player's; counts as activity too.
void notePress();
/// Events noted since the process started; compare two readings to see whether input came.
uint64_t count();
/// Presses noted since the process started.
uint64_t presses();

}  // namespace InputActivity
}  // namespace tw
