// TouchDispatcher: offer order, claiming and delivery of one touch at a time; see the header.
#include "engine/core/TouchDispatcher.h"

#include <algorithm>  // std::find_if

#include "engine/core/Director.h"  // running scene
#include "engine/core/Node.h"      // Node (visibility, running, parents), RefPtr
#include "engine/core/Scene.h"     // Scene

namespace tw {

TouchReceiver::~TouchReceiver() { Director::getInstance()->getTouchDispatcher()->removeReceiver(this); }
void TouchReceiver::onTouchMoved(const Touch&) {}
void TouchReceiver::onTouchEnded(const Touch&) {}
void TouchReceiver::onTouchCancelled(const Touch&) {}
bool TouchReceiver::onScrollWheel(Vec2, float) { return false; }

void TouchDispatcher::addReceiver(TouchReceiver* receiver, int priority, bool swallows) {
    if (!receiver) return;
    auto found = std::find_if(receivers_.begin(), receivers_.end(),
                              [receiver](const Registration& r) { return r.receiver == receiver; });
    if (found != receivers_.end()) {
        if (found->priority == priority && found->swallows == swallows) return;
        removeReceiver(receiver);
    }
    // Lower priority first; the newest registration before older ones of the same priority.
    auto position = std::find_if(receivers_.begin(), receivers_.end(),
                                 [priority](const Registration& r) { return r.priority >= priority; });
    receivers_.insert(position, Registration{receiver, priority, swallows, nextSerial_++});
}

void TouchDispatcher::removeReceiver(const TouchReceiver* receiver) {
    auto found = std::find_if(receivers_.begin(), receivers_.end(),
                              [receiver](const Registration& r) { return r.receiver == receiver; });
    if (found != receivers_.end()) receivers_.erase(found);
}

bool TouchDispatcher::hasReceiver(const TouchReceiver* receiver) const {
    return std::any_of(receivers_.begin(), receivers_.end(),
                       [receiver](const Registration& r) { return r.receiver == receiver; });
}

void TouchDispatcher::removeAllReceivers() {
    receivers_.clear();
    claimers_.clear();
    active_ = false;
}

bool TouchDispatcher::isRegistered(uint64_t serial, TouchReceiver** receiver) const {
    for (const Registration& r : receivers_) {
        if (r.serial == serial) {
            *receiver = r.receiver;
            return true;
        }
    }
    return false;
}

bool TouchDispatcher::isEligible(TouchReceiver* receiver) {
    Node* node = receiver->touchReceiverNode();
    if (!node) return true;
    if (!node->isRunning()) return false;
    const Node* root = node;
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        root = n;
    }
    return root == Director::getInstance()->getRunningScene();
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    if (active_ && id == touch_.id) {
        // The end of the previous touch of this id was lost (e.g. the button was released
        // outside the window): close it for its claimers before the new one begins.
        touchCancelled(touch_.id, touch_.location);
    }
    if (active_) return;  // single touch: a second finger is ignored
    active_ = true;
    touch_.id = id;
    touch_.location = location;
    touch_.previousLocation = location;
    touch_.startLocation = location;
    claimers_.clear();
    // Offer over a snapshot: handlers may change the registrations.
    offer_.assign(receivers_.begin(), receivers_.end());
    const Node* modal = Node::topModalNode(Director::getInstance()->getRunningScene());
    for (const Registration& offered : offer_) {
        TouchReceiver* receiver = nullptr;
        if (!isRegistered(offered.serial, &receiver)) continue;  // removed during this offer
        if (!isEligible(receiver)) continue;
        if (modal && !modal->isAncestorOf(receiver->touchReceiverNode())) continue;
        RefPtr<Node> keep(receiver->touchReceiverNode());  // it may close itself in the handler
        if (!receiver->onTouchBegan(touch_)) continue;
        claimers_.push_back(offered.serial);
        if (offered.swallows) break;
    }
    offer_.clear();
    // A touch nobody claimed is still followed, so that its later events are not mistaken for
    // a new touch; they reach no one.
}

void TouchDispatcher::deliver(Phase phase, Vec2 location) {
    touch_.previousLocation = touch_.location;
    touch_.location = location;
    for (size_t i = 0; i < claimers_.size(); ++i) {
        TouchReceiver* receiver = nullptr;
        if (!isRegistered(claimers_[i], &receiver)) continue;
        RefPtr<Node> keep(receiver->touchReceiverNode());  // it may close itself in the handler
        switch (phase) {
            case Phase::Moved: receiver->onTouchMoved(touch_); break;
            case Phase::Ended: receiver->onTouchEnded(touch_); break;
            case Phase::Cancelled: receiver->onTouchCancelled(touch_); break;
        }
    }
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    if (!active_ || id != touch_.id) return;
    deliver(Phase::Moved, location);
}

void TouchDispatcher::touchEnded(int id, Vec2 location) {
    if (!active_ || id != touch_.id) return;
    active_ = false;
    deliver(Phase::Ended, location);
    claimers_.clear();
}

void TouchDispatcher::touchCancelled(int id, Vec2 location) {
    if (!active_ || id != touch_.id) return;
    active_ = false;
    deliver(Phase::Cancelled, location);
    claimers_.clear();
}

bool TouchDispatcher::scrollWheel(Vec2 location, float notches) {
    // A snapshot of its own (handlers may change the registrations), kept apart from the
    // touch offer's so that neither can disturb the other.
    wheelOffer_.assign(receivers_.begin(), receivers_.end());
    const Node* modal = Node::topModalNode(Director::getInstance()->getRunningScene());
    bool taken = false;
    for (const Registration& offered : wheelOffer_) {
        TouchReceiver* receiver = nullptr;
        if (!isRegistered(offered.serial, &receiver)) continue;
        if (!isEligible(receiver)) continue;
        if (modal && !modal->isAncestorOf(receiver->touchReceiverNode())) continue;
        RefPtr<Node> keep(receiver->touchReceiverNode());
        if (receiver->onScrollWheel(location, notches)) {
            taken = true;
            break;
        }
    }
    wheelOffer_.clear();
    return taken;
}

void TouchDispatcher::cancelActiveTouch() {
    if (active_) touchCancelled(touch_.id, touch_.location);
}

}  // namespace tw
