// RunControl: the run as the floors above it see it. The HUD, the pause screen, the continue
// offer, the game-over screen, the objectives and the flow read the run's counters through a
// const view and change the run only through the named operations below; none of them touches
// the layer's fields or its internal steps. The operations keep the order of the side effects
// the run has always had (the frame trace of a seed and its input does not change).
#pragma once

#include "engine/core/Types.h"    // tw::Size
#include "run/state/RunEvents.h"  // RunEventHub
#include "run/state/RunState.h"   // RunState

class GameLayer;
namespace tw {
class Node;
}

class RunControl {
public:
    /// A handle on `run`, not retained: whoever holds it keeps the run's layer alive (its
    /// scene, or a reference of the holder's own). Null gives an empty handle. Implicit, as a
    /// view is: the screens are built with the run's layer.
    RunControl(GameLayer* run = nullptr) : run_(run) {}
    RunControl(GameLayer& run) : run_(&run) {}
    /// The run that announced an event to a listener (RunListener::onRunEvent).
    explicit RunControl(RunSource& run);

    /// False for an empty handle; every other call below needs a run (asserted).
    explicit operator bool() const { return run_ != nullptr; }

    // ---- what a screen may see --------------------------------------------------------------
    /// Every counter and flag of the run, read-only.
    const RunState& state() const;
    /// The run's layer: overlays open over it, objective panels are added to it.
    tw::Node& layer() const;
    /// The window size the run was laid out for, points.
    tw::Size winSize() const;
    /// Who hears the run's events; a listener adds itself and removes itself before it dies.
    RunEventHub& events() const;
    /// Where the run's character is on screen (points) and whether it flies: not while it dies
    /// and waits for the continue offer. `present` is false while the run has no character.
    struct CharacterPlace {
        bool present = false;
        bool alive = false;
        tw::Vec2 at;
    };
    CharacterPlace character() const;

    // ---- the flow ---------------------------------------------------------------------------
    /// Makes this run the idle main menu's demo: nothing of it is kept. (The flow attaches the
    /// autopilot that flies it: the autopilot sits above the run's loop.)
    void playAsDemo() const;

    // ---- the continue offer -----------------------------------------------------------------
    /// A continue is offered: the run's continueCount grows by one. Returns the new count,
    /// which is the offer's price in stars.
    int offerContinue() const;
    /// The player paid for the continue: a pause asked for by a trip to the background during
    /// the offer is dropped, the stars' change is announced (StarsChanged), the controls unlock
    /// and the run goes on with a fresh character and a second of wall breaking (Resumed).
    void resumeAfterContinue() const;
    /// The offer was declined: announces ContinueDeclined with the continueCount as its value
    /// and 1 as its detail when the player closed it (0: the countdown ran out).
    void declineContinue(bool closedByPlayer) const;
    /// Adds the touches of this run to the profile's lifetime count ("totalRovArovs").
    void addTapsToProfile() const;

    // ---- the HUD ----------------------------------------------------------------------------
    /// Starts one owned extra of ExtrasType `type` in the run and takes it from the profile,
    /// flushed at once (a used extra stays used if the game is killed now). False, with
    /// nothing done, in a run without extras (a help run) or when none of `type` is owned.
    bool useExtra(int type) const;

    // ---- the pause screen ---------------------------------------------------------------------
    /// The back-pack sounds pause with the run: under a paused director the run no longer
    /// pauses them each frame, and a thrust held into the pause would roar on.
    void pauseSounds() const;
    /// The back-pack sounds go on after a pause while a touch still holds the climb.
    void resumeSounds() const;
    /// The player leaves the run for another screen: it takes no more touches (the run-end
    /// bookkeeping does not run).
    void leaveRun() const;

    // ---- what the objectives keep in the run ----------------------------------------------------
    /// The streak of consecutive wall tags starts again from 0.
    void restartWallTagStreak() const;
    /// The power of pick-up kind `kind` (400-403) took effect in this run; other kinds are
    /// ignored.
    void notePowerKindTaken(int kind) const;
    /// Records the score as checked now; returns the score at the previous check.
    int markScoreChecked() const;
    /// Records `distance` as checked now; returns the distance at the previous check.
    int markDistanceChecked(int distance) const;
    /// The part of the score the objectives have not counted yet, and whether the game itself
    /// is counted with it (the first run end of a run; a continued run is one game).
    struct UncountedScore {
        int points = 0;
        bool firstOfGame = false;
    };
    /// Returns the uncounted part and marks it, and the game, counted.
    UncountedScore takeUncountedScore() const;

private:
    GameLayer& run() const;

    GameLayer* run_;
};
