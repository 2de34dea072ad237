// The two objective panels a run shows: at its start, the objective the player is after; at a
// completion, the objective just done. Each is a "scrollBar.png" strip with an icon and one
// wrapped line, that rises from below the window to 0.15 h in 0.8 s, stays 3 s, sinks back in
// 0.8 s and then leaves the layer. A panel asked for while another is on the layer waits, hidden,
// until the one before it has left. The trace lists a panel on screen as "objectivePanel".
#pragma once

#include "run/loop/RunControl.h"  // RunControl

namespace tw {
class Sprite;
}

namespace ObjectivePanel {

constexpr float kRiseSeconds = 0.8f;
constexpr float kStaySeconds = 3.f;
/// From its creation to leaving the layer, when no other panel is on the layer.
constexpr float kShownSeconds = 2 * kRiseSeconds + kStaySeconds;

/// The run-start panel (trophy icon; the description of the highest active objective 1-40, or
/// no text when none is active), added to `run` at drawing order 2. Returns the panel, owned by
/// the layer.
tw::Sprite* showRunStart(RunControl run);
/// The completion panel of n (tick icon, n's title), added to `run` at drawing order 0; then
/// flushes the profile. Returns the panel, owned by the layer.
tw::Sprite* showCompletion(RunControl run, int n);

/// Hides the panels on screen while the pause screen covers `run` (their moves are frozen with
/// the run); showAfterPause shows those same panels again.
void hideUnderPause(RunControl run);
void showAfterPause(RunControl run);

}  // namespace ObjectivePanel
