// The start of a normal run as the process holds it: the random generators, the tag counters,
// the character, the profile, the window, the thrust mode and the day of a daily run. Taken when
// a run is recorded and put back when it is replayed, so the replayed run starts exactly where
// the recorded one did (a daily run as a daily run of its own day).
#pragma once

#include <cstdint>  // uint64_t

#include "shell/RunRecording.h"  // RunRecording

/// What the process counts on for every run: the game's and the particles' random generators
/// and the next tag of each of the cave's object counters.
struct RunCounters {
    uint64_t random = 0;
    uint64_t particles = 0;
    int sceneryTag = 0, pickUpTag = 0, obstacleTag = 0, coinTag = 0;
};
RunCounters captureRunCounters();
void restoreRunCounters(const RunCounters& counters);

/// Fills the start fields of `recording` (everything but rules, inputs and frames) from now.
void captureRunStart(RunRecording* recording);
/// Puts back the generators, tag counters, character, daily day and profile of `recording` (the
/// window, thrust mode, letterbox and autopilot are the launch's business).
void restoreRunStart(const RunRecording& recording);
