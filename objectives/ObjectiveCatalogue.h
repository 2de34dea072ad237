// The 41 objectives as data: each one's platform identifiers, its debug log name, the objective
// its completion offers, whether it shows a completion panel, and its texts from
// "objectives.plist". What completes an objective, and where that is tested, is the tracker's
// (ObjectiveTracker.h); the status rules are the chain's (ObjectiveChain.h).
//
// Screens that list objectives (pause screen, objectives screen) read titles and descriptions
// here, so a missing text is reported and falls back the same way everywhere.
#pragma once

#include <string>  // std::string

namespace objectives {

constexpr int kCount = 41;  ///< objectives are numbered 1-41

/// The short name in the catalogue ("goldrush", "spreadyourwings", ...) for n = 1-41.
const char* identifierName(int n);
/// The identifier the platform knows the achievement by: the Android form
/// ("thrustwick.achievement.<name>") while Utility::isAndroid is set, else "com.quavorn.<name>".
/// The achievement-sent flag is stored under this identifier.
std::string platformIdentifier(int n);
/// The debug log name written when n completes; empty for objectives that log nothing (1, 20, 29).
const char* logName(int n);
/// The objective that n's completion makes active: n + 3 for n <= 38, 0 (none) for 39-41.
int successor(int n);
/// False for the objectives completed without a panel (20, 29 and 30).
bool showsCompletionPanel(int n);

/// Title ("kAchievement_<n>_0") and description ("kAchievement_<n>_1") from "objectives.plist".
/// A text missing from a loaded file reads as empty, with one "OBJECTIVES:" log line per missing
/// text for the life of the process (a missing file is reported once by the loader instead).
std::string title(int n);
std::string description(int n);

}  // namespace objectives
