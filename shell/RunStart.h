// The start of a normal run as the process holds it: the random generators, the tag counters,
// the character, the profile, the window, the thrust mode and the day of a daily run. Taken when
// a run is recorded and put back when it is replayed, so the replayed run starts exactly where
// the recorded one did (a daily run as a daily run of its own day).
#pragma once

#include "shell/RunRecording.h"  // RunRecording

/// Fills the start fields of `recording` (everything but rules, inputs and frames) from now.
void captureRunStart(RunRecording* recording);
/// Puts back the generators, tag counters, character, daily day and profile of `recording` (the
/// window, thrust mode, letterbox and autopilot are the launch's business).
void restoreRunStart(const RunRecording& recording);
