// InputActivity: a process-wide count of the player's input (touches, pointer moves, keys,
// controller buttons, the back key, the wheel, focus changes), so that a screen can tell how
// long nobody has touched the game (the main menu's demo) without listening to every kind of
// input itself. Only what comes from outside counts: the autopilot touches a run directly.
#pragma once

#include <cstdint>  // uint64_t

namespace tw {
namespace InputActivity {

/// Called by the input router for every event of the player's (main thread).
void note();
/// Events noted since the process started; compare two readings to see whether input came.
uint64_t count();

}  // namespace InputActivity
}  // namespace tw
