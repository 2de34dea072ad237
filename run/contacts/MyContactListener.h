// MyContactListener: the run's Box2D contact listener. Inside the physics step it only records
// what touched what and disables the contacts that must not be solved; the game's contact rules
// (run/contacts/ContactRules.h) run on the records once the step is over, when the world is unlocked.
#pragma once

#include <box2d/b2_world_callbacks.h>  // b2ContactListener

#include <vector>  // std::vector

#include "run/contacts/ContactNote.h"   // run::ContactNote, run::ContactPhase
#include "run/contacts/ContactRules.h"  // run::ContactRun

class MyContactListener : public b2ContactListener {
public:
    /// Keeps `run` (its pointers not owned; the run's layer owns the listener): the run the rules
    /// apply to.
    explicit MyContactListener(const run::ContactRun& run);
    ~MyContactListener() override = default;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    /// Applies the rules of everything recorded since the last call, in the order Box2D reported
    /// it, and forgets the records. Call it right after every `b2World::Step`. A contact that
    /// ends outside a step (a body destroyed or disabled between steps) is applied at once.
    void applyRecorded();

    /// Contacts recorded and not yet applied.
    size_t pending() const { return notes_.size(); }
    /// The run the rules apply to.
    const run::ContactRun& target() const { return run_; }

private:
    void record(run::ContactPhase phase, b2Contact* contact);

    run::ContactRun run_;
    std::vector<run::ContactNote> notes_;  ///< keeps its capacity: a steady step allocates nothing
    bool applying_ = false;                ///< applyRecorded is under way
};
