// The game's contact rules: what a recorded contact does to the run (grass walls stop the cave,
// bare rock kills, powered flight bounces off walls, walls are smashed, pick-ups and coins are
// taken, the squeeze sensor notes near misses), and which contacts Box2D must not solve.
#pragma once

#include "run/contacts/ContactNote.h"  // run::ContactNote, run::ContactSide

class GameLayer;

namespace run {

/// Applies the rules of `note`'s phase to `run`, in their fixed order. Called outside the
/// physics step (the world is unlocked), so what the rules announce may create or destroy
/// bodies. Every rule looks at both sides, whichever Box2D called A.
void applyContactRules(GameLayer& run, const ContactNote& note);

/// Whether a contact is disabled (not solved in the current step) at its begin / at its
/// pre-solve. Depends on the fixtures only, so the listener decides it inside the step.
bool disabledAtBegin(const ContactSide& a, const ContactSide& b);
bool disabledAtPreSolve(const ContactSide& a, const ContactSide& b);

}  // namespace run
