// The chain of objectives: three are offered at a time, completing n offers n + 3. These are the
// status operations every screen uses; statuses live in the profile (Utility's "kAchievement_<n>"
// with its help-run gate: during a help run every objective reads 0 and nothing is written).
//
// Status values: 0 not yet offered, 1 active, 2 completed (kNotOffered, kActive, kCompleted).
#pragma once

#include <vector>  // std::vector

#include "run/loop/RunControl.h"  // RunControl

namespace objectives {

constexpr int kNotOffered = 0;
constexpr int kActive = 1;
constexpr int kCompleted = 2;

/// Status of n (1-41); 0 during a help run.
int status(int n);
bool isActive(int n);

/// The initial offer, run each time the main menu is entered: when objective 1 reads 0 (a fresh
/// or reset profile), objectives 1, 2 and 3 become active (the first write sets all others to 0).
void offerFirstObjectives();

/// The completion procedure, whatever the site: the log line, n completed, its successor active,
/// the achievement unlock (once per identifier, also across resets), and the completion panel on
/// `run` when n shows one and `run` is not empty. Does nothing unless n is active.
/// Returns true when n was completed.
bool completeIfActive(int n, RunControl run);

/// The active objectives in number order, at most `limit` of them (the pause screen and the
/// objectives screen list the first three).
std::vector<int> activeObjectives(int limit = 41);
/// Every completed objective, in number order.
std::vector<int> completedObjectives();

/// The objective the run-start panel describes: the highest active one from 40 down to 1
/// (41 is never shown); 0 when none is active.
int objectiveForRunStart();

}  // namespace objectives
