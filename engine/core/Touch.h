// A single touch as receivers see it, and the interface of a touch receiver. Locations are in
// world (design) coordinates: y grows upwards, origin at the lower-left of the design area.
#pragma once

#include "engine/core/Types.h"  // Vec2

namespace tw {

class Node;

struct Touch {
    int id = 0;                 ///< stable for the life of one touch
    Vec2 location;              ///< current location
    Vec2 previousLocation;      ///< location at the previous event of this touch
    Vec2 startLocation;         ///< location where the touch began

    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

/// Something that takes part in single-touch dispatch (layers, menus, scroll views). Register it
/// with TouchDispatcher::addReceiver; a receiver unregisters itself when it is destroyed.
class TouchReceiver {
public:
    virtual ~TouchReceiver();

    /// Return true to claim the touch: only claimers see its moves and its end.
    virtual bool onTouchBegan(const Touch& touch) = 0;
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    /// The touch was taken away (the system interrupted it); no end follows.
    virtual void onTouchCancelled(const Touch& touch);
    /// The mouse wheel turned by `notches` (> 0 away from the player; fractions come from
    /// touchpads) with the pointer at `location`. Return true to take it: it is offered to no
    /// one else. Default: not taken.
    virtual bool onScrollWheel(Vec2 location, float notches);

    /// The node whose state decides whether this receiver is offered a touch: it must be in the
    /// running scene, running, and visible together with all its ancestors. Null: always offered.
    virtual Node* touchReceiverNode() = 0;
};

}  // namespace tw
