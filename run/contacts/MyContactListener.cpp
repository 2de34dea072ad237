// Contact call-backs of a run: a note of what touched what, and the contact disabled there where
// Box2D must not solve it (to "disable" is to disable it for the current step only).
#include "run/contacts/MyContactListener.h"

#include <box2d/b2_body.h>     // b2Body::GetUserData, GetWorld
#include <box2d/b2_contact.h>  // b2Contact
#include <box2d/b2_fixture.h>  // b2Fixture::GetFilterData
#include <box2d/b2_world.h>    // b2World::IsLocked

#include "run/contacts/ContactRules.h"  // run::applyContactRules, disabledAtBegin, disabledAtPreSolve

namespace {

constexpr size_t kExpectedNotesPerStep = 64;

run::ContactSide sideOf(b2Fixture* fixture) {
    run::ContactSide side;
    side.record = reinterpret_cast<UserData*>(fixture->GetBody()->GetUserData().pointer);
    side.category = fixture->GetFilterData().categoryBits;
    return side;
}

}  // namespace

MyContactListener::MyContactListener(const run::ContactRun& run) : run_(run) { notes_.reserve(kExpectedNotesPerStep); }

void MyContactListener::BeginContact(b2Contact* contact) { record(run::ContactPhase::Begin, contact); }

void MyContactListener::PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) {
    record(run::ContactPhase::PreSolve, contact);
}

void MyContactListener::EndContact(b2Contact* contact) { record(run::ContactPhase::End, contact); }

void MyContactListener::PostSolve(b2Contact* /*contact*/, const b2ContactImpulse* /*impulse*/) {}

void MyContactListener::record(run::ContactPhase phase, b2Contact* contact) {
    run::ContactNote note{phase, sideOf(contact->GetFixtureA()), sideOf(contact->GetFixtureB())};
    if ((phase == run::ContactPhase::Begin && run::disabledAtBegin(note.a, note.b)) ||
        (phase == run::ContactPhase::PreSolve && run::disabledAtPreSolve(note.a, note.b))) {
        contact->SetEnabled(false);
    }
    notes_.push_back(std::move(note));
    if (!contact->GetFixtureA()->GetBody()->GetWorld()->IsLocked()) applyRecorded();
}

void MyContactListener::applyRecorded() {
    if (applying_) return;  // a rule's listener changed the world: the loop below reaches its notes
    applying_ = true;
    for (size_t i = 0; i < notes_.size(); ++i) {
        const run::ContactNote note = notes_[i];  // a copy: applying it may add notes
        run::applyContactRules(run_, note);
    }
    notes_.clear();
    applying_ = false;
}
