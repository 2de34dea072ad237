// Status operations and the completion procedure of the objective chain.
#include "objectives/ObjectiveChain.h"

#include "engine/core/Log.h"                // tw::logLine
#include "objectives/ObjectiveCatalogue.h"  // logName, successor, platformIdentifier
#include "objectives/ObjectivePanel.h"      // ObjectivePanel::showCompletion
#include "profile/Utility.h"                // Utility::getAchievementStatus, ...

namespace objectives {

// Moves objectives from not offered through active to completed. Nothing is cached: queries read
// the profile afresh, so they see a completion at once. offerFirstObjectives starts the chain and
// completeIfActive carries it on by activating the successor.
int status(int n) { return Utility::getAchievementStatus(n); }

bool isActive(int n) { return status(n) == kActive; }

void offerFirstObjectives() {
    if (status(1) != kNotOffered) return;
    for (int n = 1; n <= 3; ++n) Utility::setAchievementStatus(n, kActive);
}

bool completeIfActive(int n, RunControl run) {
    // Also stops repeats: after the first completion the status is no longer active, so a second
    // call returns false.
    if (!isActive(n)) return false;
    if (*logName(n)) tw::logInfo("OBJECTIVES: %s", logName(n));
    Utility::setAchievementStatus(n, kCompleted);
    // Completing 38 activates 41; for 39 the successor is 0 and nothing is offered.
    if (const int next = successor(n)) Utility::setAchievementStatus(next, kActive);
    Utility::unlockAchievemnt(platformIdentifier(n), "");
    if (run && showsCompletionPanel(n)) ObjectivePanel::showCompletion(run, n);
    return true;
}

std::vector<int> activeObjectives(int limit) {
    std::vector<int> found;
    for (int n = 1; n <= kCount && static_cast<int>(found.size()) < limit; ++n)
        if (isActive(n)) found.push_back(n);
    return found;
}

std::vector<int> completedObjectives() {
    std::vector<int> found;
    for (int n = 1; n <= kCount; ++n)
        if (status(n) == kCompleted) found.push_back(n);
    return found;
}

int objectiveForRunStart() {
    // Starts at 40, so with 5, 7 and 41 active it returns 7.
    for (int n = kCount - 1; n >= 1; --n)
        if (isActive(n)) return n;
    return 0;
}

}  // namespace objectives
