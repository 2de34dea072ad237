// The game's contact rules: what a recorded contact does to the run (grass walls stop the cave,
// bare rock kills, powered flight bounces off walls, walls are smashed, pick-ups and coins are
// taken, the squeeze sensor notes near misses), and which contacts Box2D must not solve.
#pragma once

#include "run/contacts/ContactNote.h"  // run::ContactNote, run::ContactSide

class UserData;

namespace run {

struct RunCast;
struct RunContext;

/// What the rules ask the run to do beyond changing its state (implemented by the run's layer).
/// `record` is the touched body's record.
class ContactSteps {
public:
    /// The character's death begins.
    virtual void playCharDestroy() = 0;
    /// The grass of a cave piece bends.
    virtual void playGrassAnimation(UserData* record) = 0;
    /// A touched wall is smashed: chips, sound, counters, points, blast label, crumble, blink.
    virtual void playWallBreakAnimation(UserData* record) = 0;
    /// A pick-up is counted and starts its effect, lasting `bonusSeconds` longer.
    virtual void runPower(UserData* record, float bonusSeconds) = 0;
    /// The objectives' counters of a speed burst, a super rocket and a bubble shield.
    virtual void countSpeedBurst() = 0;
    virtual void countRocket() = 0;
    virtual void countBubbleShield() = 0;
    /// The squeeze sensor met the wall or cave piece of `record`.
    virtual void checkTightSqueezes(UserData* record) = 0;

protected:
    ~ContactSteps() = default;
};

/// The run the rules apply to. Not owned; valid as long as the run's layer lives.
struct ContactRun {
    const RunContext* context = nullptr;  ///< the state changed, the events announced
    const RunCast* cast = nullptr;        ///< the coins found by tag
    ContactSteps* steps = nullptr;
};

/// Applies the rules of `note`'s phase to `run`, in their fixed order. Called outside the
/// physics step (the world is unlocked), so what the rules announce may create or destroy
/// bodies. Every rule looks at both sides, whichever Box2D called A.
void applyContactRules(const ContactRun& run, const ContactNote& note);

/// Whether a contact is disabled (not solved in the current step) at its begin / at its
/// pre-solve. Depends on the fixtures only, so the listener decides it inside the step.
bool disabledAtBegin(const ContactSide& a, const ContactSide& b);
bool disabledAtPreSolve(const ContactSide& a, const ContactSide& b);

}  // namespace run
