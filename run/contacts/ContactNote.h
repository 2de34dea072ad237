// What touched what: one contact call-back of the physics step as the contact listener records
// it, for the contact rules that run once the step is over (run/contacts/ContactRules.h).
#pragma once

#include <cstdint>  // uint16_t

#include "engine/core/Ref.h"  // tw::RefPtr
#include "run/objects/UserData.h"     // UserData

namespace run {

/// Which call-back of Box2D saw the contact.
enum class ContactPhase { Begin, PreSolve, End };

/// One side of a contact: the body's record (null for a body without one) and the fixture's
/// category bits. The record is held, so it stays readable when a body is destroyed between the
/// call-back and its rules.
struct ContactSide {
    tw::RefPtr<UserData> record;
    uint16_t category = 0;

    int kind() const { return record ? record->getUserDataType() : 0; }
    int groupKind() const { return record ? record->getVirtualUserDataType() : 0; }
};

/// One call-back: its phase and its two sides, in the order Box2D calls them A and B.
struct ContactNote {
    ContactPhase phase = ContactPhase::Begin;
    ContactSide a;
    ContactSide b;
};

}  // namespace run
