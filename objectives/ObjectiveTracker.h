// ObjectiveTracker: tests the objectives' conditions where they happen. It listens to every
// normal run (attached by the flow after the HUD) and tests, at each run event, the objectives
// of that site in their fixed order; the sites outside the run's events (the continue offer, the
// game-over screen, the main menu) call its functions below. A help run changes nothing.
//
// Sites and the order in which they test (each test is "condition holds and the objective is
// active", then the chain's completion procedure):
//   coin taken          1 (75 coins in the run)
//   wall smashed        26 (10th powered smash), 13 (10 consecutive wall tags; the streak then
//                       restarts), 4, 5, 19 (5, 10, 100 walls), 40 (lifetime walls, as stored at
//                       the last run end, exactly 5000); a moving wall then 16, 28 (4 moving)
//   pick-up taken       15 (2nd pick-up), 35 (speed burst, super rocket, bubble shield and tiny
//                       mode all taken in this run); then the counters: 7 (2nd speed burst),
//                       32 (10th super rocket), 12 (any bubble shield)
//   tight squeeze       21, 22 (tiny, 2+ squeezes), 25 (tiny, 4+ squeezes)
//   score ticker        10 (the score passed 4000 since the last tick), 17 (over 4999), 27 (the
//                       score passed 10000 since the last tick, no wall smashed in the run)
//   game clock          29 ("scoreNo" over 4999); on a completed minute 8 (nothing picked up), 18;
//                       at 30 seconds 2, 3 (nothing touched)
//   distance check      6, 9 (by 15 s), 24: the distance reaching 800, 300, 10000 m
//   over-under          14
//   floor drop          20 (the 2nd in the run)
//   touch began         33 (2500th)
//   extras              31 (10 mystery boxes opened in all), 36 (5 broken-wall specials started
//                       in all), 41 (120 or more wide-lane seconds in all)
//   run end             37, 38 (every upgrade at its top level), 11 (exactly 10000 coins owned);
//                       then the run's score is added to "scoreNo" (and the game to "gameNo")
#pragma once

#include "run/loop/RunControl.h"  // RunControl
#include "run/state/RunEvents.h"  // RunListener

class ObjectiveTracker : public RunListener {
public:
    /// The one tracker; it keeps no state of its own (the run's counters are in RunState).
    static ObjectiveTracker& instance();

    /// Listens to `run` and, in a normal run, shows the run-start panel. Call once per run, when
    /// its layer has been created (GameFlow::attachToRun).
    void attach(RunControl run);

    void onRunEvent(RunSource& run, const RunEvent& event) override;

    // ---- sites outside the run's events ------------------------------------------------------
    /// A continue offer was created; `continueCount` offers in this run so far (39 at 5).
    void continueOffered(RunControl run, int continueCount);
    /// The player closed the continue offer, after its thrusts were added to "totalRovArovs"
    /// (34 when they exceed 25000).
    void continueClosed(RunControl run);
    /// The game-over screen opens, before this run's score enters the table (23 when the score at
    /// place 19 exceeds 10000).
    void gameOverOpened(RunControl run);
    /// The main-menu layer is built (30: every character is always available; no panel).
    void mainMenuBuilt();

private:
    ObjectiveTracker() = default;
    void coinTaken(RunControl run);
    void wallSmashed(RunControl run);
    void movingWallSmashed(RunControl run, int movingWalls);
    void pickUpTaken(RunControl run, int kind);
    void powerCounted(RunControl run, int kind, int count);
    void squeeze(RunControl run);
    void scoreTick(RunControl run);
    void clockTick(RunControl run);
    void distanceCheck(RunControl run, int distance);
    void extraCounted(RunControl run, int extrasType, int count);
    void runEnded(RunControl run);
};
