// Extras: the one-shot boosts a player selects in the shop and launches once per normal run
// from the HUD. Four are timed: the rocket special (3 s of powered, wall-smashing flight with a
// rocket flame; the speed lasts 3.5 s), the extra life (20 s in which the character cannot
// die), the broken-wall special (15 s of wall smashing and coin attraction) and the wide-lane
// special (10 s in which the cave walls move apart). The mystery box starts one of the four at
// random. Every timed action runs on the run's stage or the character's sprite, so an extra
// pauses and resumes with the run.
//
// The run announces RunEventKind::ExtraStarted (detail = the timed extra that starts, value =
// its seconds) and ExtraEnded (detail = that extra) for the HUD's timer and button, and
// ExtraCounted for the counters the objectives follow.
#pragma once

#include "engine/core/Node.h"  // tw::Node

namespace run {
struct RunCast;
struct RunContext;
}

class Extras : public tw::Node {
public:
    static constexpr int kRocketSeconds = 3;  ///< the flame and the timer; the speed lasts 3.5 s
    static constexpr int kExtraLifeSeconds = 20;
    static constexpr int kBrokenWallSeconds = 15;
    static constexpr int kWideLaneSeconds = 10;

    /// The extras of one normal run, in the run of `context` and `cast` (kept, not owned; the
    /// run's layer keeps the extras). Autoreleased.
    static Extras* create(const run::RunContext& context, const run::RunCast& cast);
    ~Extras() override;

    /// Starts the extra `type` (ExtrasType 500-504). Any other value does nothing.
    void initWithExtras(int type);

    void performedMysteryBox();
    void performedRocketspecial();
    void performedExtraLifeSpecial();
    void performedBrokenWallSpecial();
    void performedWideLaneSpecial(float seconds);

    void resetExtraLifeSpecial();
    void resetBrokenWallSpecial();
    /// Shows the character's rocket flame.
    void addRocketPower();
    /// Ends the rocket special's flame and its HUD timer.
    void removeRocketPower();

    const run::RunContext* context = nullptr;  ///< not owned
    const run::RunCast* cast = nullptr;         ///< not owned

    Extras() = default;  ///< use create()

private:
    /// Runs `end` on the run's stage after `seconds`.
    void endAfter(float seconds, void (Extras::*end)());
};
