// TouchDispatcher: single-touch dispatch by priority with claiming. The backend feeds it touch
// events in design coordinates; the director owns the one instance.
//
// Rules:
//  - Only one touch is followed at a time; events of other touch ids are ignored until it ends.
//    A new beginning with the id of the touch under way means its end was lost: the old touch
//    is cancelled for its claimers and the new one begins.
//  - A beginning touch is offered to the registered receivers in order: lower priority number
//    first; among equal priorities, the receiver registered last first (overlays are usually
//    registered after what they cover). A receiver is offered the touch only when its node is in
//    the running scene, running, and visible with all its ancestors, and, while a modal node
//    is shown (Node::setModal), only when its node lies inside the top modal node.
//  - A receiver that returns true from onTouchBegan claims the touch. A swallowing claimer (the
//    usual case) ends the offer; a non-swallowing claimer lets the offer go on to the next ones.
//  - Moves, the end and a cancel go to the claimers only, in claiming order, as long as they
//    stay registered (visibility is not checked again). A receiver that did not claim the
//    beginning never sees the end.
//  - A turn of the mouse wheel is offered like a beginning touch (same order, eligibility and
//    modal confinement) until one receiver takes it (onScrollWheel returns true). It is not a
//    touch: it does not disturb the touch under way.
//  - Receivers may register or unregister (themselves or others) inside their handlers; a
//    receiver registered during an offer is not offered the touch under way. A receiver's node
//    is kept alive while its handler runs, so a layer may remove itself from the tree there.
// A steady frame allocates nothing (buffers are reused).
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // uint64_t
#include <vector>   // std::vector

#include "engine/core/Types.h"  // Vec2
#include "engine/core/Touch.h"  // Touch, TouchReceiver

namespace tw {

/// Priority that menus use so that their items see touches before layers (priority 0).
constexpr int kMenuTouchPriority = -128;
/// A modal overlay's own catch-all (it is offered a touch after everything inside it; nothing
/// outside it is offered touches while it is shown).
constexpr int kModalTouchPriority = 1000;

class TouchDispatcher {
public:
    /// Registers `receiver` (not retained). Registering it again with the same settings changes
    /// nothing; with another priority or swallowing it counts as a new registration (also for
    /// the order among equal priorities).
    void addReceiver(TouchReceiver* receiver, int priority, bool swallows = true);
    /// Unregisters; it receives nothing more, also not the rest of a touch it claimed.
    void removeReceiver(const TouchReceiver* receiver);
    bool hasReceiver(const TouchReceiver* receiver) const;
    void removeAllReceivers();
    size_t receiverCount() const { return receivers_.size(); }

    // Events from the backend, locations in design coordinates.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    /// The mouse wheel turned at `location` (design coordinates); see the rules above.
    /// Returns whether a receiver took it.
    bool scrollWheel(Vec2 location, float notches);
    /// Cancels the touch under way, if any (e.g. when the application goes to the background).
    void cancelActiveTouch();
    bool hasActiveTouch() const { return active_; }

private:
    struct Registration {
        TouchReceiver* receiver;
        int priority;
        bool swallows;
        uint64_t serial;  ///< distinguishes registrations (a freed receiver's address may return)
    };
    enum class Phase { Moved, Ended, Cancelled };

    bool isRegistered(uint64_t serial, TouchReceiver** receiver) const;
    void deliver(Phase phase, Vec2 location);
    static bool isEligible(TouchReceiver* receiver);

    std::vector<Registration> receivers_;  ///< in offer order
    std::vector<Registration> offer_;      ///< reused snapshot for one dispatch
    std::vector<Registration> wheelOffer_;  ///< the same for one wheel turn
    std::vector<uint64_t> claimers_;       ///< serials of the claimers of the active touch
    uint64_t nextSerial_ = 1;
    bool active_ = false;
    Touch touch_;
};

}  // namespace tw
