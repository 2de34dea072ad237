// Which ghost a daily run shows: the day's best attempt, kept as "dailyBest.twr" in the profile
// folder, when it is of the same day, the same device class and the same rules as the run that
// starts, flew somewhere, and the player has not switched the ghost off in the settings.
#pragma once

#include <memory>  // std::shared_ptr

#include "run/daily/GhostTrack.h"  // run::GhostRun
#include "shell/RunRecording.h"    // RunRecording

/// The ghost for the run whose start `run` holds (its day, class and rules filled in), or null.
/// A kept file that cannot be read is logged once ("GHOST: ..."); another day's is not.
std::shared_ptr<const run::GhostRun> chooseDailyGhost(const RunRecording& run);
